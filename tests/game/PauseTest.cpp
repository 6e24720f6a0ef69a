// Pausing holds the whole race still, resumes it exactly where it stood, only happens
// during a race, and follows the window losing the focus.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "player/PlayerPaths.h"

using PauseTest = GameTest;

TEST_F(PauseTest, PauseHoldsTheRaceStillAndResumesExactly) {
  startRun();
  press(GLFW_KEY_W);
  press(GLFW_KEY_A);
  simulate(2.0f, 0.02f);
  const double timeLeft = app->race.timeLeft;
  const glm::vec3 boat = app->race.boatPos;
  const glm::vec3 eye = app->race.camera.getEye();
  const double strikeMark = app->race.lastLightningTime;
  const double worldSeconds = app->race.worldClock.seconds();
  const float lifetime = app->race.lightning1.getLifetime();
  const float musicLevel = app->musicEngine->getSoundVolume();

  press(GLFW_KEY_P);
  ASSERT_TRUE(app->paused);
  EXPECT_LT(app->musicEngine->getSoundVolume(), musicLevel) << "the music plays on, quieter";
  EXPECT_GT(app->musicEngine->getSoundVolume(), 0.0f);
  simulate(3.0f, 0.02f);
  EXPECT_EQ(app->race.timeLeft, timeLeft);
  EXPECT_EQ(app->race.boatPos, boat);
  EXPECT_EQ(app->race.camera.getEye(), eye);
  EXPECT_EQ(app->race.lightning1.getLifetime(), lifetime);
  EXPECT_EQ(app->race.lastLightningTime, strikeMark) << "the strikes wait too";
  EXPECT_EQ(app->race.worldClock.seconds(), worldSeconds) << "the world clock stands still";

  press(GLFW_KEY_P);
  EXPECT_FALSE(app->paused);
  EXPECT_EQ(app->musicEngine->getSoundVolume(), musicLevel);
  simulate(1.0f, 0.02f);
  EXPECT_NEAR(app->race.timeLeft, timeLeft - 1.0, 1e-4) << "the timer goes on from where it stood";
  EXPECT_NE(app->race.boatPos, boat);
}

TEST_F(PauseTest, OnlyARaceInProgressPauses) {
  const struct {
    const char* name;
    int gameState;
    bool gameOver;
    bool won;
    bool pauses;
  } cases[] = {
      {"start prompt", StartPrompt, false, false, false},
      {"intro", Intro, false, false, false},
      {"title", Title, false, false, false},
      {"racing", Playing, false, false, true},
      {"lost", Playing, true, false, false},
      {"won", Playing, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app->paused = false;
    app->gameState = c.gameState;
    app->race.gameOver = c.gameOver;
    app->race.won = c.won;
    press(GLFW_KEY_P);
    EXPECT_EQ(app->paused, c.pauses);
    app->setPaused(false);
  }
}

TEST_F(PauseTest, LosingTheFocusPausesAndEnterEndsThePause) {
  startRun();
  app->focusCallback(window, GLFW_FALSE);
  EXPECT_TRUE(app->paused);
  app->focusCallback(window, GLFW_TRUE);
  EXPECT_TRUE(app->paused) << "coming back to the window waits for the player";
  press(GLFW_KEY_ENTER);
  EXPECT_FALSE(app->paused);
  EXPECT_EQ(app->gameState, Playing);

  // The race's own keys wait while the pause list is shown.
  press(GLFW_KEY_P);
  press(GLFW_KEY_X);
  EXPECT_TRUE(app->paused);
  EXPECT_FALSE(app->race.gameOver);
  press(GLFW_KEY_P);
  press(GLFW_KEY_X);
  EXPECT_TRUE(app->race.gameOver);
  press(GLFW_KEY_R);
  EXPECT_FALSE(app->race.gameOver);
}

TEST_F(PauseTest, TheSettingsListTakesEnterAndTheArrowsWhileShown) {
  startRun();
  press(GLFW_KEY_P);
  for (int line = 0; line < 11; ++line) {
    press(GLFW_KEY_S);
    release(GLFW_KEY_S);
  }
  EXPECT_EQ(app->settingsMenu.chosen(), QuitLine);
  EXPECT_FALSE(app->held.brake) << "a key let go on the list is not held";
  press(GLFW_KEY_ENTER);
  EXPECT_TRUE(glfwWindowShouldClose(window)) << "Quit on the list";
  glfwSetWindowShouldClose(window, GLFW_FALSE);

  // Each pause opens the list on Resume, so Enter ends it as before.
  press(GLFW_KEY_P);
  EXPECT_FALSE(app->paused);
  press(GLFW_KEY_P);
  EXPECT_EQ(app->settingsMenu.chosen(), ResumeLine);
  press(GLFW_KEY_ENTER);
  EXPECT_FALSE(app->paused);

  // During a race the same keys steer, and the settings stay as they were.
  press(GLFW_KEY_DOWN);
  press(GLFW_KEY_LEFT);
  EXPECT_EQ(app->settings.musicVolume, 100);
}

TEST_F(PauseTest, OOnTheTitleOpensTheListAndEnterActsOnIt) {
  app->gameState = Title;
  press(GLFW_KEY_O);
  ASSERT_TRUE(app->settingsListShown());
  press(GLFW_KEY_DOWN);
  press(GLFW_KEY_LEFT);
  EXPECT_EQ(app->settings.musicVolume, 90);
  press(GLFW_KEY_UP);
  press(GLFW_KEY_ENTER);
  EXPECT_EQ(app->gameState, Title) << "Resume closes the list; the race has not started";
  EXPECT_FALSE(app->settingsListShown());
  press(GLFW_KEY_ENTER);
  EXPECT_EQ(app->gameState, Playing);
  EXPECT_EQ(app->settings.musicVolume, 90) << "the setting lasts into the race";
}

// The race is stepped only while it is being sailed: on the text screens a held key moves
// nothing and the timer stays full.
TEST_F(PauseTest, NothingMovesOutsideThePlayingPhase) {
  for (const int phase : {StartPrompt, Intro, Title}) {
    app->gameState = phase;
    app->held.accelerate = true;
    simulate(1.0f, 1.0f / 60.0f);
    EXPECT_EQ(app->race.boatSpeed, 0.0f) << phase;
    EXPECT_EQ(app->race.timeLeft, 90.0) << phase;
  }
}

// Whatever ends the session, the settings as they stand are saved: here the window's close
// button, pressed with the pause list open and a setting just changed on it.
TEST_F(PauseTest, TheWayOutSavesASettingChangedOnAListStillOpen) {
  app->loadSettings();
  startRun();
  press(GLFW_KEY_P);
  press(GLFW_KEY_DOWN);
  press(GLFW_KEY_LEFT);
  ASSERT_EQ(app->settings.musicVolume, 90);
  glfwSetWindowShouldClose(window, GLFW_TRUE);
  app->closeDown();
  glfwSetWindowShouldClose(window, GLFW_FALSE);
  SettingsStore saved;
  ASSERT_TRUE(saved.load(settingsFilePath()).empty());
  EXPECT_EQ(saved.fromFile().musicVolume, 90);
}
