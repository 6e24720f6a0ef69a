// One turn of the frame loop, shared by the game, its benchmark, the scene capture and the tests.
#include "platform/FrameLoop.h"

#include <cstdio>

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include "gl/SoftwareRasteriser.h"
#include "platform/FrameTiming.h"

namespace {

bool softwareRasteriser() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name != nullptr && isSoftwareRasteriser(name);
}

}  // namespace

FrameLoop::FrameLoop(FrameSteps& game, GLFWwindow* gameWindow, Options loopOptions)
    : application(game),
      window(gameWindow),
      options(loopOptions),
      lastTime(glfwGetTime()),
      statsStart(lastTime),
      waitForEachFrame(loopOptions.finishEachFrame || softwareRasteriser()) {}

FrameTimes FrameLoop::runFrame() {
  drawFrame();
  return finishFrame();
}

FrameTimes FrameLoop::runFrame(float simulatedSeconds) {
  drawFrame();
  return finishFrame(simulatedSeconds);
}

void FrameLoop::drawFrame() {
  frameStart = glfwGetTime();
  if (!waitForEachFrame) {
    gpuTimer.begin();
  }
  application.renderDepthPass();
  application.render();
  // Either way the working time that decides the scene's resolution leaves out any wait for the
  // display's refresh.
  if (waitForEachFrame) {
    glFinish();
  } else {
    gpuTimer.end();
  }
}

FrameTimes FrameLoop::finishFrame(std::optional<float> simulatedSeconds) {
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
    // After a stall the next window starts now: the windows the stall swallowed have no frames
    // to report.
    if (currentTime - statsStart >= FrameStatsWindow) {
      statsStart = currentTime;
    }
  }

  glfwSwapBuffers(window);
  advance(simulatedSeconds.value_or(static_cast<float>(times.frameSeconds)));
  if (options.adaptResolution) {
    if (waitForEachFrame) {
      application.adaptRenderScale(times.drawingSeconds);
    } else {
      while (const std::optional<double> gpuSeconds = gpuTimer.take()) {
        application.adaptRenderScale(*gpuSeconds);
      }
    }
  }
  lastTime = currentTime;
  return times;
}

void FrameLoop::runUndrawnFrame(float simulatedSeconds) {
  advance(simulatedSeconds);
  lastTime = glfwGetTime();
}

void FrameLoop::advance(float simulatedSeconds) {
  if (options.pollEvents) {
    glfwPollEvents();
  }
  if (options.pollGamepad) {
    application.pollGamepad();
  }
  application.update(simulatedSeconds);
}
