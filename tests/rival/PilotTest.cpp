// The pilot and its runs: it sails pinned courses to the lighthouse, ends a run on a sea whose
// way is closed, and a run replayed from its inputs ends where it ended.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "race/ObstacleModels.h"
#include "rival/Pilot.h"
#include "rival/Rival.h"

namespace {

const ObstacleModels& models() {
  static const ObstacleModels read = readObstacleModels(GALESKERRY_RESOURCE_DIR);
  return read;
}

TEST(Pilot, SailsPinnedCoursesToTheLighthouseAndTheirReplaysEndAlike) {
  for (const int course : {42, 1853}) {
    SCOPED_TRACE(course);
    const Race race(course, models());
    ASSERT_TRUE(models().rock && models().tentacle && models().cube);
    const SailedRun run = sailCourse(race);
    EXPECT_EQ(run.outcome, RunOutcome::Won);
    EXPECT_GE(run.seconds, straightLineLimit(race));
    EXPECT_LT(run.seconds, 1.5 * straightLineLimit(race));

    // The inputs alone sail the same run: where the boat ended, how and when.
    const SailedRun replayed = replayRun(race, run.inputs);
    EXPECT_EQ(replayed.outcome, run.outcome);
    EXPECT_LE(glm::length(replayed.endPosition - run.endPosition), 0.001f);
    EXPECT_EQ(std::lround(replayed.seconds * 100.0), std::lround(run.seconds * 100.0));
    // And through the rival's file form: each step's actions and back.
    std::vector<RaceInput> kept;
    for (const RaceInput& input : run.inputs) {
      kept.push_back(raceInputOf(stepActionsOf(input)));
    }
    const Rival rival = replayAsRival(race, kept);
    EXPECT_EQ(rival.outcome, RunOutcome::Won);
    EXPECT_EQ(rival.inputs.size(), run.inputs.size());
    EXPECT_NEAR(rival.ghost.duration(), run.seconds, 1e-4);
  }
}

TEST(Pilot, ASeaClosedByRocksEndsTheRunLostInsteadOfHanging) {
  // A wall of rocks across an open sea, closer together than a boat can pass.
  Race race;
  std::vector<Rock>& rocks = race.rockManager.getRocks();
  for (int column = 0; column < WorldGridSize; column += 2) {
    Rock rock;
    rock.cell = glm::ivec2(column, WorldGridSize / 2 + 4);
    rock.position = glm::vec2(cellToWorld(column, WorldGridSize), cellToWorld(rock.cell.y, WorldGridSize));
    rocks.push_back(rock);
  }
  const Pilot pilot(race);
  EXPECT_FALSE(pilot.route().reaches(glm::vec2(race.boatPos.x, race.boatPos.z)));
  const SailedRun run = sailCourse(race);
  EXPECT_NE(run.outcome, RunOutcome::Won);
  EXPECT_LE(run.seconds, Race::TimeLimit + 0.1);
}

TEST(Pilot, TheStraightLineLimitIsTheBoatsOwnBestOnAnOpenSea) {
  // Held straight at full speed over an open sea the boat takes the limit, give or take the
  // swell's push and the last step.
  Race race;
  RaceInput ahead;
  ahead.accelerate = true;
  while (race.racing()) {
    race.step(Pilot::StepSeconds, ahead);
  }
  ASSERT_TRUE(race.won);
  EXPECT_NEAR(race.raceSeconds, straightLineLimit(Race()), 0.5);
}

}  // namespace
