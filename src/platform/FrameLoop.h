#pragma once

// The game's frame loop, one frame at a time: shadow pass, scene, the frame finished before the
// swap, the frames-per-second line, swap, events, gamepad, simulation step and the scene's
// resolution judged on the frame's working time. The game runs it until its window closes and
// the frame benchmark runs the very same frames, so what the benchmark times is what a player
// gets.

class Application;
struct GLFWwindow;

// What one frame took, in seconds.
struct FrameTimes {
  // From the end of the last frame's drawing to the end of this one's: a whole turn of the loop,
  // the time a player sees between two frames.
  double frameSeconds = 0.0;
  // Shadow pass and scene up to the finished frame, without the swap, events and update.
  double drawingSeconds = 0.0;
};

class FrameLoop {
 public:
  struct Options {
    // The game prints its frames-per-second line; a benchmark keeps its own table.
    bool printFrameStats = true;
    // Slow race frames make the scene coarser; off pins it at its present resolution.
    bool adaptResolution = true;
  };

  FrameLoop(Application& game, GLFWwindow* window, Options options);

  FrameTimes runFrame();

 private:
  Application& application;
  GLFWwindow* window;
  Options options;
  double lastTime;
  double statsStart;
  int frameCount = 0;
};
