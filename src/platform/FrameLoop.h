#pragma once

// The game's frame loop, one frame at a time: shadow pass, scene, the frames-per-second line,
// swap, events, gamepad, simulation step and the scene's resolution judged on the frames' working
// time, which the GPU reports a frame or two later. The game runs it until its window closes; the
// frame benchmark, the scene capture and the tests' game runners run the very same frames, with
// options for what a tool leaves out, so what they time, picture and test is what a player gets.

#include <optional>

#include "gl/FrameTimer.h"

struct GLFWwindow;

// What a frame asks of the game, in the order the loop asks it: the shadow pass and the scene
// (the frame finished before the swap), the gamepad after the window's events, the simulation of
// the frame's seconds, and the scene's resolution judged on the frame's working time.
class FrameSteps {
 public:
  virtual void renderDepthPass() = 0;
  virtual void render() = 0;
  virtual void pollGamepad() = 0;
  virtual void update(float dt) = 0;
  virtual void adaptRenderScale(double frameSeconds) = 0;

 protected:
  // The game is never deleted through the frame's steps.
  ~FrameSteps() = default;
};

// What one frame took, in seconds.
struct FrameTimes {
  // From the end of the last frame's drawing to the end of this one's: a whole turn of the loop,
  // the time a player sees between two frames.
  double frameSeconds = 0.0;
  // Shadow pass and scene, without the swap, events and update: up to the finished frame when
  // the loop waits for each frame, otherwise up to the last command's submission.
  double drawingSeconds = 0.0;
};

class FrameLoop {
 public:
  struct Options {
    // The game prints its frames-per-second line; a benchmark keeps its own table.
    bool printFrameStats = true;
    // Slow race frames make the scene coarser; off pins it at its present resolution.
    bool adaptResolution = true;
    // A tool that delivers its own keys may leave the window's events or the gamepad unread.
    bool pollEvents = true;
    bool pollGamepad = true;
    // Waits for each frame's drawing before the swap and judges it by the processor's clock, as
    // a benchmark measures. Otherwise the processor goes on with the next frame while the GPU
    // draws, and the scene's resolution is judged on the GPU's own times of earlier frames. A
    // software rasteriser is always waited for: it has no GPU to work beside, and its timer
    // queries see only the commands' submission.
    bool finishEachFrame = false;
  };

  FrameLoop(FrameSteps& game, GLFWwindow* window, Options options);

  // A whole frame that simulates the time it took.
  FrameTimes runFrame();
  // A whole frame that simulates the given seconds, whatever it took: a tool's frame.
  FrameTimes runFrame(float simulatedSeconds);
  // The two halves of a frame, for a tool that reads the finished picture before the swap: the
  // drawing, then the rest, simulating the given seconds or, without them, the time it took.
  void drawFrame();
  FrameTimes finishFrame(std::optional<float> simulatedSeconds = std::nullopt);
  // A frame that draws nothing: events, gamepad and the simulation of the given seconds, for a
  // tool that steps through time faster than it could draw it.
  void runUndrawnFrame(float simulatedSeconds);

 private:
  // Events, gamepad, then the simulation.
  void advance(float simulatedSeconds);

  FrameSteps& application;
  GLFWwindow* window;
  Options options;
  double lastTime;
  double statsStart;
  double frameStart = 0.0;
  int frameCount = 0;
  bool waitForEachFrame;
  FrameTimer gpuTimer;
};
