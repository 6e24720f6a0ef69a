// Keys, mouse and window events as the player sends them: held keys, toggles, phase
// changes, restarts and resizes, so no key sticks or acts twice and no event breaks a run.
#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "GameFixture.h"

using InputTest = GameTest;

// Repeat events must leave a key's flag as it is: still set after a press, still clear after a
// release.
TEST_F(InputTest, HeldKeysFollowPressAndReleaseAndIgnoreRepeats) {
  using Flag = bool (*)(const Application&);
  // Each key is paired with a function that reads the flag it should hold while down.
  const struct {
    int key;
    Flag flag;
  } bindings[] = {
      {GLFW_KEY_W, [](const Application& a) { return a.held.accelerate; }},
      {GLFW_KEY_S, [](const Application& a) { return a.held.brake; }},
      {GLFW_KEY_A, [](const Application& a) { return a.held.turnLeft; }},
      {GLFW_KEY_D, [](const Application& a) { return a.held.turnRight; }},
      {GLFW_KEY_Q, [](const Application& a) { return a.showBoxes; }},
  };
  for (const auto& b : bindings) {
    press(b.key);
    EXPECT_TRUE(b.flag(*app)) << b.key;
    app->keyCallback(window, b.key, 0, GLFW_REPEAT, 0);
    EXPECT_TRUE(b.flag(*app)) << b.key;
    release(b.key);
    EXPECT_FALSE(b.flag(*app)) << b.key;
    app->keyCallback(window, b.key, 0, GLFW_REPEAT, 0);
    EXPECT_FALSE(b.flag(*app)) << b.key;
  }
}

// C flips fast mode on press only. The release and the repeat that follow leave it on, and the
// next press turns it off.
TEST_F(InputTest, ToggleKeysActOnPressOnly) {
  press(GLFW_KEY_C);
  release(GLFW_KEY_C);
  app->keyCallback(window, GLFW_KEY_C, 0, GLFW_REPEAT, 0);
  EXPECT_TRUE(app->race.fastMode);
  press(GLFW_KEY_C);
  EXPECT_FALSE(app->race.fastMode);

  // The cursor starts captured, and each press of 1 switches between captured and free.
  ASSERT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_DISABLED);
  press(GLFW_KEY_1);
  EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_NORMAL);
  press(GLFW_KEY_1);
  EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_DISABLED);

  // Escape marks the window to close. The mark is cleared so that later tests can use the shared
  // window.
  press(GLFW_KEY_ESCAPE);
  EXPECT_TRUE(glfwWindowShouldClose(window));
  glfwSetWindowShouldClose(window, GLFW_FALSE);
}

TEST_F(InputTest, EnterWalksThroughThePhasesIntoARun) {
  EXPECT_EQ(app->gameState, StartPrompt);
  // Each Enter moves on one phase. A fourth Enter during a run leaves it in Playing.
  const int expected[] = {Intro, Title, Playing, Playing};
  for (const int phase : expected) {
    press(GLFW_KEY_ENTER);
    release(GLFW_KEY_ENTER);
    EXPECT_EQ(app->gameState, phase);
  }
  EXPECT_EQ(app->race.timeLeft, 90.0);
  EXPECT_FALSE(app->race.gameOver);
}

// Giving up and restarting belong to the race: on the start prompt, the story and the title
// they do nothing (no loss sting over the title's music, no run marked lost); in the race X
// loses and R restarts only a finished run.
TEST_F(InputTest, XAndRWorkOnlyOnTheRace) {
  for (const int phase : {StartPrompt, Intro, Title}) {
    app->gameState = phase;
    press(GLFW_KEY_X);
    EXPECT_FALSE(app->race.gameOver) << phase;
    // The 42 s left is a marker: a restart by R would set it back to 90.
    app->race.timeLeft = 42.0;
    press(GLFW_KEY_R);
    EXPECT_EQ(app->race.timeLeft, 42.0) << phase;
    EXPECT_EQ(app->gameState, phase);
  }
  app->gameState = Playing;
  press(GLFW_KEY_R);
  // The run is still going here, so R must leave the marker alone.
  EXPECT_EQ(app->race.timeLeft, 42.0) << "R restarts only a finished run";
  press(GLFW_KEY_X);
  EXPECT_TRUE(app->race.gameOver);
  // The boat is moved and accelerate is held so the test can show that the restart puts back both
  // the position and the held keys.
  app->race.boatPos = glm::vec3(10.0f, -3.0f, 10.0f);
  app->held.accelerate = true;
  press(GLFW_KEY_R);
  EXPECT_FALSE(app->race.gameOver);
  EXPECT_EQ(app->gameState, Playing);
  EXPECT_EQ(app->race.timeLeft, 90.0);
  EXPECT_EQ(app->race.boatPos, glm::vec3(0.0f, 1.0f, -225.0f));
  EXPECT_FALSE(app->held.accelerate) << "a reset sees held keys as released";
  // A won run also counts as finished, so R restarts it.
  app->race.won = true;
  press(GLFW_KEY_R);
  EXPECT_FALSE(app->race.won);
}

TEST_F(InputTest, FastModeSurvivesARestart) {
  // C is pressed on the start prompt, before any run exists.
  press(GLFW_KEY_C);
  startRun();
  EXPECT_TRUE(app->race.fastMode);
  press(GLFW_KEY_X);
  press(GLFW_KEY_R);
  EXPECT_TRUE(app->race.fastMode);
}

TEST_F(InputTest, AZeroSizeResizeIsIgnoredUntilARealSizeReturns) {
  app->resizeCallback(window, 0, 0);
  // A zero height with a real width is ignored too.
  app->resizeCallback(window, 1080, 0);
  GLint viewport[4] = {};
  app->resizeCallback(window, 640, 480);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 640);
  EXPECT_EQ(viewport[3], 480);
  app->resizeCallback(window, 0, 0);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 640);
  // The text projection must still map the corner of the last real size, 640 × 480, to (1, 1).
  const glm::vec4 corner = app->renderer.textRenderer.projection * glm::vec4(640.0f, 480.0f, 0.0f, 1.0f);
  EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-6f);
}

TEST_F(InputTest, TheFirstCursorEventMeasuresFromTheWindowCentre) {
  int width = 0;
  int height = 0;
  glfwGetFramebufferSize(window, &width, &height);
  const float pitchBefore = app->race.camera.pitch;
  // The first event lies 240 px straight above the centre, so only pitch changes, by 0.25 ×
  // 1.4137163.
  app->cursorCallback(window, width / 2.0, height / 2.0 - 240.0);
  EXPECT_FLOAT_EQ(app->race.camera.pitch, pitchBefore + 0.25f * 1.4137163f);
  EXPECT_FALSE(app->firstMouse);
  // The same position again means no movement since the last event, so pitch stays put. The second
  // event is therefore measured from the first, not from the centre.
  app->cursorCallback(window, width / 2.0, height / 2.0 - 240.0);
  EXPECT_FLOAT_EQ(app->race.camera.pitch, pitchBefore + 0.25f * 1.4137163f);

  CaptureStdout capturedStdout;
  // Scrolling prints its vertical offset to stdout.
  app->scrollCallback(window, 0.0, -1.5);
  EXPECT_EQ(capturedStdout.stop(), "-1.5\n");
}

// The player's mouse speed scales the look and inversion flips it up and down; the first event
// after a reset still measures from the window's centre.
TEST_F(InputTest, MouseSpeedAndInversionShapeTheLook) {
  int width = 0;
  int height = 0;
  glfwGetFramebufferSize(window, &width, &height);
  const struct {
    float speed;
    bool inverted;
    float pitchFactor;
  } cases[] = {{1.0f, false, 1.0f}, {0.5f, false, 0.5f}, {2.0f, true, -2.0f}, {0.25f, true, -0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.speed) + (c.inverted ? " inverted" : ""));
    app->settings.mouseSpeed = c.speed;
    app->settings.invertMouse = c.inverted;
    app->race.camera.pitch = 0.0f;
    const float yawBefore = app->race.camera.yaw;
    // firstMouse is set again so that each case measures from the window's centre.
    app->firstMouse = true;
    app->cursorCallback(window, width / 2.0 + 40.0, height / 2.0 - 40.0);
    // For speed 0.5 with no inversion, the expected pitch is 0.5 × 40 × 0.25 × 1.4137163 / 240.
    EXPECT_FLOAT_EQ(app->race.camera.pitch, c.pitchFactor * 40.0f * 0.25f * 1.4137163f / 240.0f);
    // Yaw follows speed × 0.25 × 40 / 320 × π. Speed 1 gives 0.03125π, and inversion does not flip
    // it.
    EXPECT_NEAR(app->race.camera.yaw - yawBefore, c.speed * 0.25f * 40.0f / 320.0f * swell::Pi, 1e-5f);
  }
}
