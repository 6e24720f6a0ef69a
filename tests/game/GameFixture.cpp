// Sets up the shared game fixture: a fresh Application on the test window, silent sound,
// and helpers that start a run, press keys and step the simulation.
#include "GameFixture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "CaptureOutput.h"

void GameTest::SetUpTestSuite() {
  // The last argument 0 keeps any ALSOFT_DRIVERS already set in the environment. It is set before
  // the base suite setup starts anything.
  setenv("ALSOFT_DRIVERS", "null", 0);
  GLTest::SetUpTestSuite();
}

void GameTest::SetUp() {
  GLTest::SetUp();
  window = windowManager->getHandle();
  // Tests that press Escape leave the shared window marked to close, so each test clears that mark
  // first.
  glfwSetWindowShouldClose(window, GLFW_FALSE);
  // Each test gets its own Application, which TearDown deletes.
  app = new Application();
  app->windowManager = windowManager;
  app->renderer.windowManager = windowManager;
  app->resetGame(810, 1080);
  FrameLoop::Options options;
  options.printFrameStats = false;
  options.adaptResolution = false;
  options.pollEvents = false;
  options.pollGamepad = false;
  loop = std::make_unique<FrameLoop>(*app, window, options);
}

void GameTest::TearDown() {
  // The frame loop holds the Application, so it is destroyed before the Application is deleted.
  loop.reset();
  delete app;
  app = nullptr;
}

void GameTest::startRun() {
  app->gameState = Title;
  press(GLFW_KEY_ENTER);
  release(GLFW_KEY_ENTER);
}

void GameTest::simulate(float seconds, float dt) {
  // Adding 0.5 rounds to the nearest frame count. 0.5 s at dt = 1/60 gives 30 frames even when the
  // division lands just under 30.
  const int frames = static_cast<int>(seconds / dt + 0.5f);
  for (int i = 0; i < frames; ++i) {
    loop->runUndrawnFrame(dt);
  }
}

void GameTest::buildScene() {
  CaptureStdout quiet;
  app->initShadowMap();
  app->initGeom(GALESKERRY_RESOURCE_DIR);
  app->renderer.initShaders(GALESKERRY_RESOURCE_DIR);
}

void GameTest::press(int key) { app->keyCallback(window, key, 0, GLFW_PRESS, 0); }

void GameTest::release(int key) { app->keyCallback(window, key, 0, GLFW_RELEASE, 0); }

void GameTest::sailHome() {
  app->race.boatPos = app->race.lighthousePos + glm::vec3(0.0f, 0.0f, -30.0f);
  app->race.boatDir = glm::vec3(0.0f, 0.0f, 1.0f);
  press(GLFW_KEY_W);
  // Up to 600 updates, which is 10 s at 60 updates a second. Updates stop as soon as the run is
  // won.
  for (int frame = 0; frame < 600 && !app->race.won; ++frame) {
    // update is called directly rather than through the frame loop.
    app->update(1.0f / 60.0f);
  }
  release(GLFW_KEY_W);
  ASSERT_TRUE(app->race.won);
}

bool GameTest::notesHold(const std::string& line) const {
  const std::vector<std::string> notes = app->resultNotes();
  return std::find(notes.begin(), notes.end(), line) != notes.end();
}
