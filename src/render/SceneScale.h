#pragma once

// How large a race's scene is drawn on a machine that cannot draw it at the window's size in
// time. Pure logic, without GL: the renderer hands the judge each race frame's working time
// and draws the next frames at the scale it answers.
//
// Frames slower than SlowFrame (40 a second) make the scene coarser at once. Frames under
// RoomForFiner (45 a second) try the next finer scale, a step a second: a software rasteriser's
// frame is largely work that stays whatever the scale (the vertices, the window-sized stretch,
// the text), so how much a finer scene costs is found out by drawing it. A try that turns out
// slow is taken back, and the next try waits twice as long as the last, so a machine at its
// limit settles instead of hunting.

#include <vector>

// The scene's scales: a share of the window's width and height, in steps from the smallest.
constexpr float SmallestSceneScale = 0.5f;
constexpr float SceneScaleStep = 0.125f;

class SceneScaleJudge {
 public:
  // Frames slower than this make the scene coarser.
  static constexpr double SlowFrame = 1.0 / 40.0;
  // Frames faster than this, for a second, try the next finer scale.
  static constexpr double RoomForFiner = 1.0 / 45.0;

  // One race frame drawn at scale, taking frameSeconds of work; the scale to draw the next
  // frames at. Judged on the median of the frames since the last change, so one slow frame (a
  // strike, a hiccup of the machine) moves nothing; a coarser scene is chosen after a quarter
  // second, so a slow race does not stutter for long, a finer one after a second.
  float judge(float scale, double frameSeconds);

  // Frames that are not a race in progress say nothing of what the scene costs: the judging
  // starts afresh with the next race frame. What tries have taught is kept.
  void restart();

  // Whether the last second of race frames was at the smallest scale and still slower than a
  // 60 Hz display's frame: only less detail can help.
  bool slowAtSmallestScale() const { return slowAtSmallest; }

  // The scale a race should start at from a frame that took the given time at the given scale:
  // that scale if the frame was not slow, else a coarser one.
  static float scaleForFrame(float scale, double frameSeconds);

 private:
  std::vector<double> recentFrameSeconds;
  double secondsSinceChange = 0.0;
  // A finer scale tried and not yet judged: it is taken back if its frames are slow.
  bool trying = false;
  // Race seconds before the next finer scale may be tried, and how long the next wait after a
  // failed try will be.
  double secondsBeforeNextTry = 0.0;
  double nextWait = 0.0;
  bool slowAtSmallest = false;
};
