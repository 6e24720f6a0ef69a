// The session's records as the game keeps them: every run that ends is kept with its result and
// race time, a fast-mode run never sets the best, a won run becomes the ghost of the runs after
// it, G hides and shows it, and the win and loss screens say where the records stand.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/Story.h"

namespace {

class RaceRecordsTest : public GameTest {};

TEST_F(RaceRecordsTest, EveryWayARunEndsIsKeptWithItsRaceTime) {
  startRun();
  // Given up with X after two seconds of racing, and a second of pause that does not count.
  simulate(2.0f, 1.0f / 60.0f);
  press(GLFW_KEY_P);
  simulate(1.0f, 1.0f / 60.0f);
  press(GLFW_KEY_P);
  press(GLFW_KEY_X);
  ASSERT_EQ(app->records.runs().size(), 1u);
  EXPECT_EQ(app->records.runs()[0].result, RunResult::GaveUp);
  EXPECT_EQ(app->records.runs()[0].tenths, 20);
  press(GLFW_KEY_X);
  EXPECT_EQ(app->records.runs().size(), 1u) << "giving up a lost run keeps nothing more";

  // Run out of time.
  press(GLFW_KEY_R);
  app->race.timeLeft = 0.5;
  simulate(1.0f, 1.0f / 30.0f);
  ASSERT_EQ(app->records.runs().size(), 2u);
  EXPECT_EQ(app->records.runs()[1].result, RunResult::TimeUp);
  EXPECT_EQ(app->records.runs()[1].tenths, 5);

  // Sailed onto a rock.
  press(GLFW_KEY_R);
  Rock rock;
  rock.position = glm::vec2(app->race.boatPos.x, app->race.boatPos.z + 3.0f);
  app->race.rockManager.getRocks().push_back(rock);
  simulate(0.1f, 1.0f / 60.0f);
  app->race.rockManager.getRocks().clear();
  ASSERT_EQ(app->records.runs().size(), 3u);
  EXPECT_EQ(app->records.runs()[2].result, RunResult::HitObstacle);
  EXPECT_TRUE(app->resultNotes().empty()) << "no best to show before a win";
  EXPECT_TRUE(app->bestRun.empty()) << "a lost run is no ghost";
}

TEST_F(RaceRecordsTest, AWinBecomesTheGhostOfTheNextRunAndGHidesIt) {
  startRun();
  EXPECT_FALSE(app->ghostSails());
  sailHome();
  ASSERT_EQ(app->records.runs().size(), 1u);
  EXPECT_EQ(app->records.runs()[0].result, RunResult::Won);
  EXPECT_EQ(app->records.best(), raceTenths(app->race.raceSeconds));
  EXPECT_EQ(app->lastRunNews, RecordNews::FirstEscape);
  EXPECT_TRUE(notesHold("Your first escape on this course"));
  EXPECT_TRUE(notesHold(courseText(app->course)));
  EXPECT_FALSE(app->ghostSails()) << "the ghost does not sail over the win screen";

  press(GLFW_KEY_R);
  ASSERT_TRUE(app->ghostSails());
  // At the start the ghost sets off where the boat does, the won run's first pose.
  EXPECT_EQ(app->bestRun.poseAt(0.0).position, app->race.boatPos);
  press(GLFW_KEY_G);
  EXPECT_FALSE(app->ghostSails());
  press(GLFW_KEY_G);
  EXPECT_TRUE(app->ghostSails());

  // A loss now shows the best so far.
  press(GLFW_KEY_X);
  EXPECT_TRUE(notesHold("Best on this course: " + tenthsText(*app->records.best())));
}

TEST_F(RaceRecordsTest, ARunWithFastModeOnAtAnyMomentSetsNoRecord) {
  startRun();
  simulate(0.5f, 1.0f / 60.0f);
  press(GLFW_KEY_C);
  simulate(0.1f, 1.0f / 60.0f);
  press(GLFW_KEY_C);
  sailHome();
  ASSERT_EQ(app->records.runs().size(), 1u);
  EXPECT_TRUE(app->records.runs()[0].fastMode);
  EXPECT_EQ(app->lastRunNews, RecordNews::FastModeWin);
  EXPECT_FALSE(app->records.best());
  EXPECT_TRUE(app->bestRun.empty());
  EXPECT_TRUE(notesHold("Fast mode sets no record"));
  press(GLFW_KEY_R);
  EXPECT_FALSE(app->ghostSails());
}

}  // namespace
