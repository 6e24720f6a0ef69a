// The rival in the game: its ghost sails until the player has a best and G cycles the ghosts
// there are, its time sets the title's and the win screen's medals and the medal counted, and V
// on the title plays its run, or the player's best first, as a race that counts for nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/Story.h"
#include "rival/Rival.h"

namespace {

class RivalRaceTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The open sea's rival: it sails straight ahead at full speed to the lighthouse.
    RaceInput ahead;
    ahead.accelerate = true;
    app->rival = replayAsRival(app->race, std::vector<RaceInput>(60 * 60, ahead));
    ASSERT_TRUE(app->rival->won());
  }
};

TEST_F(RivalRaceTest, TheRivalSailsUntilThePlayerHasABestAndThenGCyclesTheGhosts) {
  startRun();
  EXPECT_EQ(app->ghostKind(), GhostKind::Rival);
  EXPECT_TRUE(app->ghostSails());
  press(GLFW_KEY_G);
  EXPECT_FALSE(app->ghostSails());
  press(GLFW_KEY_G);
  EXPECT_EQ(app->ghostKind(), GhostKind::Rival);

  // With a best, the rival chosen stays chosen, and G turns through all three.
  sailHome();
  press(GLFW_KEY_R);
  const GhostKind cycle[] = {GhostKind::Rival, GhostKind::None, GhostKind::Best, GhostKind::Rival};
  for (const GhostKind expected : cycle) {
    EXPECT_EQ(app->ghostKind(), expected);
    EXPECT_EQ(app->ghostSails(), expected != GhostKind::None);
    press(GLFW_KEY_G);
  }
}

TEST_F(RivalRaceTest, TheRivalsTimeSetsTheMedalsOfTheTitleTheWinScreenAndTheRecords) {
  const MedalTimes medals = *app->medalTimes();
  EXPECT_EQ(medals.rivalTenths(), app->rival->tenths);
  EXPECT_EQ(titleCourseText(app->course, false, std::nullopt, app->medalTimes()),
            courseText(app->course) + " \u00b7 bronze " + tenthsText(medals.bronze));

  // A win from just short of the lighthouse is far ahead of the rival.
  startRun();
  sailHome();
  const int tenths = raceTenths(app->race.raceSeconds);
  EXPECT_TRUE(notesHold(winMedalLine(tenths, medals)));
  EXPECT_EQ(medals.medalFor(tenths), Medal::AheadOfRival);
  EXPECT_EQ(app->courseRecords.find(app->course, app->race.layout)->bestMedal(),
            Medal::AheadOfRival);
  EXPECT_EQ(titleCourseText(app->course, false, app->records.best(), app->medalTimes()),
            courseText(app->course) + " \u00b7 best " + tenthsText(tenths) + " \u00b7 rival " +
                tenthsText(medals.rivalTenths()));
}

TEST_F(RivalRaceTest, VOnTheTitlePlaysTheRivalsRunWithTheControlsOffAndCountsNothing) {
  app->gameState = Title;
  press(GLFW_KEY_V);
  ASSERT_EQ(app->gameState, Playing);
  ASSERT_TRUE(app->watching);
  EXPECT_FALSE(app->ghostSails());
  // The player's keys do not steer it, and giving up does not end it.
  press(GLFW_KEY_A);
  press(GLFW_KEY_X);
  // Played at an uneven frame rate, it ends as the rival's run ended.
  for (int frame = 0; frame < 3000 && app->race.racing(); ++frame) {
    app->update(frame % 3 == 0 ? 1.0f / 25.0f : 1.0f / 144.0f);
  }
  release(GLFW_KEY_A);
  EXPECT_TRUE(app->race.won);
  EXPECT_EQ(raceTenths(app->race.raceSeconds), app->rival->tenths);
  EXPECT_LE(glm::length(app->race.boatPos - app->rival->ghost.poseAt(1e9).position), 0.001f);
  EXPECT_TRUE(app->records.runs().empty()) << "a watched run is not the player's";
  EXPECT_TRUE(notesHold(watchingText(GhostKind::Rival, false)));

  press(GLFW_KEY_ESCAPE);
  EXPECT_EQ(app->gameState, Title);
  EXPECT_FALSE(app->watching);
  EXPECT_FALSE(glfwWindowShouldClose(window));
}

TEST_F(RivalRaceTest, OnceThePlayerHasABestVPlaysItFirstAndVAgainTheRivals) {
  // The player's best, steered off the straight line and back at an uneven frame rate.
  startRun();
  press(GLFW_KEY_W);
  for (int frame = 0; frame < 6000 && app->race.racing(); ++frame) {
    if (frame == 40 || frame == 160) {
      press(frame == 40 ? GLFW_KEY_RIGHT : GLFW_KEY_LEFT);
    }
    if (frame == 100 || frame == 220) {
      release(frame == 100 ? GLFW_KEY_RIGHT : GLFW_KEY_LEFT);
    }
    app->update(frame % 4 == 0 ? 1.0f / 30.0f : 1.0f / 165.0f);
  }
  release(GLFW_KEY_W);
  ASSERT_TRUE(app->race.won);
  const glm::vec3 end = app->race.boatPos;
  const int tenths = raceTenths(app->race.raceSeconds);
  ASSERT_FALSE(app->bestRunSteps.empty());

  app->gameState = Title;
  press(GLFW_KEY_V);
  ASSERT_TRUE(app->watching);
  EXPECT_EQ(app->watched, GhostKind::Best);
  EXPECT_EQ(app->watchingLine(), watchingText(GhostKind::Best, true));
  for (int frame = 0; frame < 6000 && app->race.racing(); ++frame) {
    app->update(1.0f / 60.0f);
  }
  EXPECT_TRUE(app->race.won);
  EXPECT_LE(glm::length(app->race.boatPos - end), 0.001f);
  EXPECT_EQ(raceTenths(app->race.raceSeconds), tenths);
  EXPECT_EQ(app->records.runs().size(), 1u) << "a watched run counts for nothing";

  // V again: the rival's run from its start.
  press(GLFW_KEY_V);
  ASSERT_TRUE(app->watching);
  EXPECT_EQ(app->watched, GhostKind::Rival);
  EXPECT_TRUE(app->race.racing());
  EXPECT_EQ(app->race.raceSeconds, 0.0);
  press(GLFW_KEY_ESCAPE);
  EXPECT_EQ(app->gameState, Title);
  EXPECT_FALSE(app->watching);
}

}  // namespace
