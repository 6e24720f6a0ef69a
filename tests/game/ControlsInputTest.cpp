// The player's controls in the game: keys bound on the Controls list drive the race, the hold
// or toggle accelerate, and Escape backing out of one list at a time.
#include <gtest/gtest.h>

#include "GameFixture.h"

using ControlsInputTest = GameTest;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A key pressed and let go, as a keyboard sends it.
void tap(Application& app, GLFWwindow* window, int key) {
  app.keyCallback(window, key, 0, GLFW_PRESS, 0);
  app.keyCallback(window, key, 0, GLFW_RELEASE, 0);
}

}  // namespace

// A player binds accelerate to Up on the Controls list from the pause screen, and the boat then
// sails with Up, not with W.
TEST_F(ControlsInputTest, ARaceIsDrivenByTheBoundKeys) {
  startRun();
  press(GLFW_KEY_P);
  while (app->settingsMenu.chosen() != ControlsLine) {
    tap(*app, window, GLFW_KEY_DOWN);
  }
  tap(*app, window, GLFW_KEY_ENTER);
  ASSERT_TRUE(app->controlsOpen);
  tap(*app, window, GLFW_KEY_ENTER);
  ASSERT_TRUE(app->controlsMenu.waiting());
  tap(*app, window, GLFW_KEY_UP);
  EXPECT_EQ(app->settings.keys[static_cast<size_t>(Action::Accelerate)], GLFW_KEY_UP);
  tap(*app, window, GLFW_KEY_ESCAPE);
  tap(*app, window, GLFW_KEY_ESCAPE);
  ASSERT_FALSE(app->paused);
  EXPECT_FALSE(app->held.brake) << "no key is left held by the lists";

  press(GLFW_KEY_W);
  simulate(0.5f, Frame);
  EXPECT_FLOAT_EQ(app->race.boatSpeed, 0.0f) << "W no longer accelerates";
  release(GLFW_KEY_W);
  press(GLFW_KEY_UP);
  simulate(0.5f, Frame);
  EXPECT_GT(app->race.boatSpeed, 1.0f);
  release(GLFW_KEY_UP);
  EXPECT_FALSE(app->held.accelerate);
}

TEST_F(ControlsInputTest, ToggleAccelerateSailsOnUntilPressedAgainOrBraked) {
  app->settings.toggleAccelerate = true;
  startRun();
  struct Step {
    const char* what;
    int key;
    bool pressNotRelease;
    bool sailingAhead;
  };
  const Step steps[] = {
      {"a press starts it", GLFW_KEY_W, true, true},
      {"letting go keeps it", GLFW_KEY_W, false, true},
      {"the next press stops it", GLFW_KEY_W, true, false},
      {"and lets go", GLFW_KEY_W, false, false},
      {"on again", GLFW_KEY_W, true, true},
      {"brake stops it", GLFW_KEY_S, true, false},
      {"brake let go", GLFW_KEY_S, false, false},
      {"the up arrow starts it as W does", GLFW_KEY_UP, true, true},
      {"turning leaves it on", GLFW_KEY_D, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.pressNotRelease) {
      press(step.key);
    } else {
      release(step.key);
    }
    EXPECT_EQ(app->held.sailAhead, step.sailingAhead);
    EXPECT_EQ(app->accelerateLatched(), step.sailingAhead);
  }
  simulate(0.5f, Frame);
  EXPECT_GT(app->race.boatSpeed, 1.0f) << "it sails with no key held";

  // It never survives the end of a run: not a loss, and not into the next run.
  press(GLFW_KEY_X);
  EXPECT_FALSE(app->held.sailAhead);
  press(GLFW_KEY_R);
  EXPECT_FALSE(app->held.sailAhead);
  press(GLFW_KEY_W);
  app->race.boatPos = app->race.lighthousePos + glm::vec3(0.0f, 0.0f, -15.0f);
  simulate(Frame, Frame);
  ASSERT_TRUE(app->race.won);
  EXPECT_FALSE(app->held.sailAhead) << "a win ends it too";
}

// Escape goes back one level in each list; with none open it ends the game.
TEST_F(ControlsInputTest, EscapeBacksOutOfOneListAtATime) {
  const auto openControls = [this] {
    while (app->settingsMenu.chosen() != ControlsLine) {
      tap(*app, window, GLFW_KEY_DOWN);
    }
    tap(*app, window, GLFW_KEY_ENTER);
  };
  app->gameState = Title;
  press(GLFW_KEY_O);
  openControls();
  ASSERT_TRUE(app->controlsOpen);
  press(GLFW_KEY_ENTER);
  press(GLFW_KEY_ESCAPE);
  EXPECT_TRUE(app->controlsOpen) << "Escape first cancels the wait for a key";
  EXPECT_FALSE(app->controlsMenu.waiting());
  press(GLFW_KEY_ESCAPE);
  EXPECT_FALSE(app->controlsOpen);
  EXPECT_TRUE(app->settingsOpenOnTitle) << "Controls back to the settings list";
  press(GLFW_KEY_ESCAPE);
  EXPECT_FALSE(app->settingsOpenOnTitle) << "the title's list back to the title";
  EXPECT_EQ(app->gameState, Title);
  EXPECT_FALSE(glfwWindowShouldClose(window));

  startRun();
  press(GLFW_KEY_P);
  openControls();
  press(GLFW_KEY_ESCAPE);
  EXPECT_TRUE(app->paused);
  press(GLFW_KEY_ESCAPE);
  EXPECT_FALSE(app->paused) << "the pause list resumes the race";
  EXPECT_FALSE(glfwWindowShouldClose(window));

  press(GLFW_KEY_ESCAPE);
  EXPECT_TRUE(glfwWindowShouldClose(window)) << "with no list open, Escape ends the game";
  glfwSetWindowShouldClose(window, GLFW_FALSE);
}

// A key that works a list works only the list: give-up bound to Down moves down the pause list
// and never ends the run, mute bound to Up moves up the title's list and never mutes, and the
// race's own keys wait while a list is shown.
TEST_F(ControlsInputTest, InAListTheListsKeysDoOnlyTheListsWork) {
  app->settings.keys[static_cast<size_t>(Action::GiveUp)] = GLFW_KEY_DOWN;
  app->settings.keys[static_cast<size_t>(Action::Mute)] = GLFW_KEY_UP;
  startRun();
  press(GLFW_KEY_P);
  tap(*app, window, GLFW_KEY_DOWN);
  EXPECT_EQ(app->settingsMenu.chosen(), "music-volume");
  EXPECT_TRUE(app->race.racing()) << "Down on the list is not give-up";
  EXPECT_TRUE(app->paused);
  tap(*app, window, GLFW_KEY_UP);
  EXPECT_EQ(app->settingsMenu.chosen(), ResumeLine);
  EXPECT_FALSE(app->settings.muted) << "Up on the list is not mute";
  tap(*app, window, GLFW_KEY_W);
  EXPECT_FALSE(app->held.accelerate);
  press(GLFW_KEY_P);
  ASSERT_FALSE(app->paused);
  tap(*app, window, GLFW_KEY_UP);
  EXPECT_TRUE(app->settings.muted) << "in the race Up mutes";
  tap(*app, window, GLFW_KEY_DOWN);
  EXPECT_TRUE(app->race.gameOver) << "in the race Down gives up";

  app->gameState = Title;
  press(GLFW_KEY_O);
  ASSERT_TRUE(app->settingsListShown());
  tap(*app, window, GLFW_KEY_DOWN);
  tap(*app, window, GLFW_KEY_UP);
  EXPECT_EQ(app->settingsMenu.chosen(), ResumeLine);
  EXPECT_TRUE(app->settings.muted) << "Up on the title's list leaves the sound as it was";
}
