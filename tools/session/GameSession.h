#pragma once

// Runs the real game in its own window through its own frame loop, with key presses from a
// script instead of a player and frames of chosen lengths; the scene capture and the frame
// benchmark are built on it. Every session draws the same obstacle field and the same bolts.

#include <memory>
#include <string>
#include <vector>

#include "game/Application.h"
#include "platform/FrameLoop.h"
#include "platform/WindowManager.h"

// The course every scripted session sails; its number also starts each run's storm.
constexpr int ScriptedSessionCourse = 42;

class GameSession {
 public:
  GameSession() = default;
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Opens the 1080 × 810 window and runs the game's start-up on resourceDir, sailing the given
  // course: each course lays out its own obstacle field. Returns false, having said why, when
  // there is no window.
  // The picture is the whole one unless another detail level is asked for, whatever renderer
  // draws it.
  bool open(const std::string& resourceDir, int course = ScriptedSessionCourse,
            DetailSetting detail = DetailSetting::High);

  // The first half of a frame: the shadow pass and the frame itself, left in the back buffer.
  void drawFrame();
  // The second half: swap, event poll and the simulation of dt seconds.
  void finishFrame(float dt);
  // A whole frame simulating dt seconds.
  void step(float dt);

  void press(int key);
  void release(int key);
  void tap(int key);

  // The back buffer as tightly packed RGB rows, bottom row first; width and height are set.
  std::vector<unsigned char> readBackBuffer(int& width, int& height) const;

  Application& game() { return *application; }
  GLFWwindow* window() const { return windowManager->getHandle(); }

 private:
  std::unique_ptr<WindowManager> windowManager;
  std::unique_ptr<Application> application;
  // The game's frame loop without the gamepad, the frames-per-second line or the changes of
  // resolution: a script presses the keys and a picture keeps its size.
  std::unique_ptr<FrameLoop> loop;
};

// The game reads some files at paths relative to its bin directory; tools run from there too,
// wherever they were started. Returns false, having said why, when that is not possible.
bool enterExecutableDirectory();
