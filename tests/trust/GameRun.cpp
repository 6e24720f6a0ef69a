// Drives the real game through its frame loop for the whole-game tests, and measures the
// sound voices and memory a run leaves behind.
#include "GameRun.h"

#include <AL/al.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "CaptureOutput.h"

void GameRun::SetUpTestSuite() {
  // The final 0 keeps any ALSOFT_DRIVERS the environment already names; otherwise OpenAL Soft gets
  // its null backend, so the game's sounds play without a sound device.
  setenv("ALSOFT_DRIVERS", "null", 0);
  GLTest::SetUpTestSuite();
}

void GameRun::SetUp() {
  GLTest::SetUp();
  window = windowManager->getHandle();
  // A test that ended on Escape leaves the close flag raised; clearing it lets the next test's
  // loop run.
  glfwSetWindowShouldClose(window, GLFW_FALSE);
}

void GameRun::TearDown() {
  // What was collected is printed only for a failing test.
  const std::string printed = stopWatching();
  if (HasFailure()) {
    std::fputs(printed.c_str(), stdout);
  }
  // Callbacks are detached first so that no event reaches the Application while it is destroyed,
  // and the loop, built on a reference to app, goes before app does.
  windowManager->setEventCallbacks(nullptr);
  loop.reset();
  app.reset();
  // Undoes any wireframe mode the game switched on.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glfwSetWindowShouldClose(window, GLFW_FALSE);
}

std::string GameRun::startGame(const std::string& resourceDir) {
  app = std::make_unique<Application>();
  return startMadeGame(resourceDir);
}

std::string GameRun::startMadeGame(const std::string& resourceDir) {
  CaptureStderr errors;
  CaptureStdout out;
  app->loadSettings();
  app->startUp(windowManager, resourceDir);
  // Other test windows come and go beside this one; a scripted race must not pause when they
  // take the focus.
  glfwSetWindowFocusCallback(window, nullptr);
  FrameLoop::Options options;
  options.printFrameStats = false;
  options.adaptResolution = false;
  loop = std::make_unique<FrameLoop>(*app, window, options);
  // The stdout text is returned ahead of the stderr text.
  const std::string printed = out.stop();
  return printed + errors.stop();
}

void GameRun::frame(float dt) { loop->runFrame(dt); }

void GameRun::play(float seconds, int drawEvery, float dt) {
  // Steps round to the nearest whole: 1.0 s at 1/30 gives 30.5, so 30 steps; with drawEvery 6,
  // steps 0, 6, 12, 18 and 24 are drawn and the other 25 are not.
  const int steps = static_cast<int>(seconds / dt + 0.5f);
  for (int i = 0; i < steps; ++i) {
    if (i % drawEvery == 0) {
      frame(dt);
    } else {
      loop->runUndrawnFrame(dt);
    }
  }
}

void GameRun::press(int key) { app->keyCallback(window, key, 0, GLFW_PRESS, 0); }

void GameRun::release(int key) { app->keyCallback(window, key, 0, GLFW_RELEASE, 0); }

void GameRun::tap(int key) {
  press(key);
  release(key);
}

void GameRun::watchOutput() {
  watchedOut = std::make_unique<CaptureStdout>();
  watchedErr = std::make_unique<CaptureStderr>();
}

// Either capture may be absent, as when watchOutput was never called; then its part is empty.
std::string GameRun::stopWatching() {
  std::string printed;
  if (watchedErr) {
    printed += watchedErr->stop();
  }
  if (watchedOut) {
    printed = watchedOut->stop() + printed;
  }
  watchedOut.reset();
  watchedErr.reset();
  return printed;
}

int liveSoundSources() {
  int live = 0;
  // Only names 1 to 4095 are checked.
  for (ALuint name = 1; name < 4096; ++name) {
    live += alIsSource(name) == AL_TRUE ? 1 : 0;
  }
  return live;
}

long allocatedKilobytes() {
  const struct mallinfo2 heap = mallinfo2();
  // Bytes in use in malloc's arenas plus bytes in its mmapped blocks.
  return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
}

long residentKilobytes() {
  std::ifstream status("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  // The second field of statm is the resident page count.
  status >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE) / 1024;
}
