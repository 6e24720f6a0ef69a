// The race must not depend on how fast a machine draws: the same second of play at very
// different update rates ends with the boat, the camera and the bolts in the same places, and a
// long frame cannot carry the boat through an obstacle or fire a burst of strikes.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "race/Race.h"
#include "world/Random.h"

namespace {

struct Outcome {
  glm::vec3 boatPos;
  glm::vec3 eye;
  float boatSpeed;
  float boltLifetime;
};

// A point where the swell slopes under the boat, so a still boat drifts.
const glm::vec3 SlopedStart(0.0f, 1.0f, 0.0f);
// The world clock's time when the second begins.
constexpr double StartClock = 10.0;

}  // namespace

class FrameRate : public ::testing::Test {
 protected:
  // One second of play from the same start at `rate` updates a second.
  Outcome playOneSecond(int rate, bool accelerate, bool turn) {
    race.restart();
    race.boatPos = SlopedStart;
    race.camera.eye = SlopedStart + glm::vec3(0.0f, 1.5f, -5.0f);
    input.accelerate = accelerate;
    input.turnLeft = turn;
    StormSequence storm;
    race.lightning1.strike(glm::vec3(0.0f, 100.0f, 50.0f), glm::vec3(10.0f, 0.0f, 60.0f),
                           race.camera.eye, storm);
    race.worldClock.advance(StartClock);
    // No new pair during the second: the struck bolt's fade is compared.
    race.lastLightningTime = race.worldClock.seconds();
    const float dt = 1.0f / static_cast<float>(rate);
    for (int frame = 1; frame <= rate; ++frame) {
      race.update(dt, input);
    }
    return {race.boatPos, race.camera.eye, race.boatSpeed, race.lightning1.getLifetime()};
  }

  Race race;
  RaceInput input;
};

TEST_F(FrameRate, OneSecondOfPlayEndsInTheSamePlaceAtAnyUpdateRate) {
  const struct {
    const char* name;
    bool accelerate;
    bool turn;
  } held[] = {{"idle", false, false}, {"W held", true, false}, {"W and A held", true, true}};
  for (const auto& keys : held) {
    const Outcome reference = playOneSecond(60, keys.accelerate, keys.turn);
    const float travelled = glm::length(glm::vec2(reference.boatPos.x - SlopedStart.x,
                                                  reference.boatPos.z - SlopedStart.z));
    ASSERT_GT(travelled, 1.0f) << keys.name;
    for (const int rate : {30, 144, 1000}) {
      const Outcome o = playOneSecond(rate, keys.accelerate, keys.turn);
      const float apart = glm::length(glm::vec2(o.boatPos.x - reference.boatPos.x,
                                                o.boatPos.z - reference.boatPos.z));
      std::printf("%-14s %4d/s: boat moved %.3f (60/s: %.3f)\n", keys.name, rate,
                  glm::length(glm::vec2(o.boatPos.x - SlopedStart.x, o.boatPos.z - SlopedStart.z)),
                  travelled);
      EXPECT_LT(apart, 0.03f * travelled) << keys.name << " at " << rate << "/s";
      EXPECT_NEAR(o.boatSpeed, reference.boatSpeed, 0.03f * 7.0f) << keys.name << " " << rate;
      const float eyeApart =
          glm::length(glm::vec2(o.eye.x - reference.eye.x, o.eye.z - reference.eye.z));
      EXPECT_LT(eyeApart, 0.03f * travelled + 0.05f) << keys.name << " camera at " << rate << "/s";
      EXPECT_NEAR(o.boltLifetime, reference.boltLifetime, 1e-3f) << rate;
    }
  }
}

TEST_F(FrameRate, ALongFrameCannotCarryTheBoatThroughAnObstacle) {
  // The boat at full speed, an obstacle seven units ahead, and one frame long enough to leap
  // past its contact radius.
  const struct {
    const char* name;
    bool rock;
    float frameSeconds;
  } cases[] = {{"rock, one second", true, 1.0f},
               {"rock, two seconds", true, 2.0f},
               {"tentacle, three quarters of a second", false, 0.75f},
               {"tentacle, two seconds", false, 2.0f}};
  for (const auto& c : cases) {
    race.restart();
    race.rockManager.getRocks().clear();
    race.dummyManager.getDummies().clear();
    race.boatPos = glm::vec3(0.0f, 1.0f, -100.0f);
    race.boatDir = glm::vec3(0.0f, 0.0f, 1.0f);
    race.boatSpeed = 15.0f;
    input.accelerate = true;
    const glm::vec2 ahead(0.0f, -93.0f);
    if (c.rock) {
      Rock rock;
      rock.position = ahead;
      race.rockManager.getRocks().push_back(rock);
    } else {
      Dummy tentacle;
      tentacle.position = ahead;
      tentacle.speed = 0.0f;
      race.dummyManager.getDummies().push_back(tentacle);
    }
    race.update(c.frameSeconds, input);
    EXPECT_TRUE(race.gameOver) << c.name;
    EXPECT_LT(race.boatPos.z, ahead.y) << c.name << ": the wreck lies short of the obstacle";
    race.rockManager.getRocks().clear();
    race.dummyManager.getDummies().clear();
  }
}

TEST_F(FrameRate, AStallIsFollowedByOneStrikePairNotABurst) {
  const float frame = 1.0f / 60.0f;
  // The game stood still for ten seconds (a dragged window, a debugger), long after the last
  // strike.
  race.lastLightningTime = race.worldClock.seconds() - 10.0;
  race.update(10.0f, input);
  EXPECT_FLOAT_EQ(race.lightning1.getLifetime(), 1.0f) << "a pair struck after the stall";
  for (int i = 0; i < 5; ++i) {
    race.update(frame, input);
    EXPECT_LT(race.lightning1.getLifetime(), 1.0f) << "no second pair in frame " << i;
  }
  EXPECT_GT(race.lastLightningTime + static_cast<double>(2.2f), race.worldClock.seconds())
      << "the next pair comes no later than one interval on";
  EXPECT_LE(race.lastLightningTime, race.worldClock.seconds());
}
