#pragma once

// The fixture the game tests share, so each starts from a fresh run without repeating the
// start-up steps.
#include <memory>
#include <string>

#include "game/Application.h"
#include "platform/FrameLoop.h"
#include "GLTestContext.h"

// A fresh Application on the shared test window, placed at the start of a run in phase 3.
// The sound engines use OpenAL Soft's silent null device.
class GameTest : public GLTest {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Starts a run as Enter on the title screen does.
  void startRun();
  // Runs the frame loop's simulation for the given time in frames of dt seconds, undrawn.
  void simulate(float seconds, float dt);
  // The shadow map, the models and the shader programs, built as start-up builds them, with
  // start-up's console lines kept out of the test output.
  void buildScene();
  void press(int key);
  void release(int key);
  // Sails from just short of the lighthouse until the run is won, at 60 updates a second.
  void sailHome();
  // Whether the lines under the run's result hold this one.
  bool notesHold(const std::string& line) const;

  Application* app = nullptr;
  // The game's frame loop reading neither the window's events nor the gamepad: the tests
  // deliver their keys themselves.
  std::unique_ptr<FrameLoop> loop;
  GLFWwindow* window = nullptr;
};
