// One turn of the frame loop, shared by the game and the frame benchmark.
#include "platform/FrameLoop.h"

#include <cstdio>

#include "game/Application.h"
#include "platform/FrameTiming.h"

FrameLoop::FrameLoop(Application& game, GLFWwindow* gameWindow, Options loopOptions)
    : application(game),
      window(gameWindow),
      options(loopOptions),
      lastTime(glfwGetTime()),
      statsStart(lastTime) {}

FrameTimes FrameLoop::runFrame() {
  const double frameStart = glfwGetTime();
  application.renderDepthPass();
  application.render();
  // The frame is finished before the swap so that its working time, which decides the scene's
  // resolution, leaves out any wait for the display's refresh.
  glFinish();
  const double currentTime = glfwGetTime();
  const FrameTimes times{currentTime - lastTime, currentTime - frameStart};

  ++frameCount;
  if (currentTime - statsStart >= FrameStatsWindow) {
    if (options.printFrameStats) {
      std::fputs(frameStatsLine(frameCount).c_str(), stdout);
      std::fflush(stdout);
    }
    frameCount = 0;
    statsStart += FrameStatsWindow;
  }

  glfwSwapBuffers(window);
  glfwPollEvents();
  application.pollGamepad();

  application.update(static_cast<float>(times.frameSeconds));
  *deltaTime = times.frameSeconds;
  if (options.adaptResolution) {
    application.adaptRenderScale(times.drawingSeconds);
  }
  lastTime = currentTime;
  return times;
}
