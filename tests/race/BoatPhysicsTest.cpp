// The boat's handling over seconds of play: start, speed cap, turning, the arena edge, the
// swell, the timer and the win distance, so the race plays the same on every machine.
#include <cmath>

#include <gtest/gtest.h>

#include "race/Race.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A race on an open sea, sailed with the actions held in input.
class BoatPhysics : public ::testing::Test {
 protected:
  // Runs the race's frames for the given time in frames of dt seconds.
  void simulate(float seconds, float dt) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      race.update(dt, input);
    }
  }

  Race race;
  RaceInput input;
};

}  // namespace

TEST_F(BoatPhysics, StartsAtTheSouthEdgeHeadingForTheLighthouse) {
  EXPECT_EQ(race.boatPos, glm::vec3(0.0f, 1.0f, -225.0f));
  EXPECT_EQ(race.boatDir, glm::vec3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(race.lighthousePos, glm::vec3(0.0f, -1.0f, 225.0f));
  EXPECT_EQ(race.timeLeft, 90.0);
}

TEST_F(BoatPhysics, HoldingWReachesTheCapInAboutTwoSeconds) {
  input.accelerate = true;
  float reachedAt = -1.0f;
  for (int frame = 1; frame <= 240; ++frame) {
    race.update(Frame, input);
    if (reachedAt < 0.0f && race.boatSpeed >= 15.0f) {
      reachedAt = static_cast<float>(frame) * Frame;
    }
  }
  EXPECT_NEAR(reachedAt, 15.0f / 7.0f, Frame);
  EXPECT_GE(race.boatSpeed, 15.0f);
  EXPECT_LE(race.boatSpeed, 15.0f + 7.0f * Frame);
}

TEST_F(BoatPhysics, SpeedRules) {
  const struct {
    const char* name;
    float startSpeed;
    bool w, s;
    bool fast;
    float seconds;
    float expected;
    float tolerance;
  } cases[] = {
      {"coasting forward decays at 5 per second", 10.0f, false, false, false, 1.0f, 5.0f, 1e-3f},
      {"coasting stops at zero", 2.0f, false, false, false, 1.0f, 0.0f, 0.0f},
      {"braking then reversing to the cap", 5.0f, false, true, false, 5.0f, -15.0f, 0.0f},
      {"releasing S while reversing stops at once", -8.0f, false, false, false, Frame, 0.0f, 0.0f},
      {"fast mode accelerates at 20 to 50", 0.0f, true, false, true, 1.0f, 20.0f, 0.05f},
      {"fast mode cap", 0.0f, true, false, true, 4.0f, 50.0f, 20.0f * Frame},
  };
  for (const auto& c : cases) {
    race.restart();
    race.fastMode = c.fast;
    race.boatSpeed = c.startSpeed;
    input.accelerate = c.w;
    input.brake = c.s;
    simulate(c.seconds, Frame);
    EXPECT_NEAR(race.boatSpeed, c.expected, c.tolerance) << c.name;
  }
}

TEST_F(BoatPhysics, TurningRotatesTheHeadingOnTheSeaPlane) {
  const struct {
    bool RaceInput::*key;
    float sign;
  } cases[] = {{&RaceInput::turnLeft, 1.0f}, {&RaceInput::turnRight, -1.0f}};
  for (const auto& c : cases) {
    race.restart();
    input.*c.key = true;
    simulate(0.5f, Frame);
    input.*c.key = false;
    EXPECT_NEAR(glm::length(race.boatDir), 1.0f, 1e-5f);
    EXPECT_EQ(race.boatDir.y, 0.0f);
    EXPECT_GT(c.sign * race.boatDir.x, 0.3f) << c.sign;
    EXPECT_NEAR(race.boatAngle, glm::degrees(std::atan2(race.boatDir.x, race.boatDir.z)), 0.5f);
  }
}

TEST_F(BoatPhysics, TheArenaEdgeStopsTheBoat) {
  const glm::vec3 headings[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& heading : headings) {
    race.restart();
    race.boatPos = heading * 246.0f + glm::vec3(0.0f, 1.0f, 0.0f);
    race.boatDir = heading;
    race.boatSpeed = 15.0f;
    input.accelerate = true;
    simulate(1.0f, Frame);
    EXPECT_EQ(glm::dot(race.boatPos, heading), 248.0f) << heading.x << "," << heading.z;
  }
}

TEST_F(BoatPhysics, TheSwellPushesAStillBoatDownhillAtARate) {
  // Every move starts with the world clock at zero; the tolerances allow for a float's rounding
  // of the sea's slope.
  constexpr float ClockSlack = 3e-3f;

  // At x = 0, z = 15 and t = 0 both wave terms are at a crest or trough: no slope, no drift.
  race.boatSpeed = 0.0f;
  race.boatPos = glm::vec3(0.0f, 1.0f, 15.0f);
  race.worldClock.restart();
  race.moveBoat(Frame, input);
  EXPECT_NEAR(race.boatPos.x, 0.0f, ClockSlack);
  EXPECT_NEAR(race.boatPos.z, 15.0f, ClockSlack);

  // At the origin the sea slopes. The push is a rate: the boat slides downhill, as far in one
  // 60 Hz frame as in two half frames, and it sits at the sea's height under it.
  const glm::vec3 origin(0.0f, 1.0f, 0.0f);
  glm::vec2 perSecondAtSixtyHertz(0.0f);
  for (const float dt : {Frame, 0.002f, Frame / 2.0f}) {
    race.boatSpeed = 0.0f;
    race.boatPos = origin;
    race.worldClock.restart();
    race.moveBoat(dt, input);
    const glm::vec2 moved(race.boatPos.x, race.boatPos.z);
    if (dt == Frame) {
      perSecondAtSixtyHertz = moved / dt;
      EXPECT_GT(glm::length(moved), 0.01f) << "a still boat on a slope drifts";
    }
    EXPECT_NEAR(moved.x, perSecondAtSixtyHertz.x * dt, ClockSlack) << dt;
    EXPECT_NEAR(moved.y, perSecondAtSixtyHertz.y * dt, ClockSlack) << dt;
    EXPECT_LT(waveHeightAt(glm::vec3(moved.x, 0.0f, moved.y), 0.0, 0.0),
              waveHeightAt(origin, 0.0, 0.0))
        << "downhill at " << dt;
    EXPECT_NEAR(race.boatPos.y, waveHeightAt(origin, 0.0, 0.0), 0.05f)
        << "the hull rides on the sea at " << dt;
  }
}

TEST_F(BoatPhysics, ALostBoatSinksWithoutLimitAndAWonOneFreezes) {
  race.lose();
  const glm::vec3 wreck = race.boatPos;
  simulate(10.0f, Frame);
  EXPECT_NEAR(race.boatPos.y, wreck.y - 5.0f, 1e-3f);
  EXPECT_EQ(race.boatPos.x, wreck.x);

  race.restart();
  EXPECT_FALSE(race.gameOver);
  race.won = true;
  const glm::vec3 moored = race.boatPos;
  const glm::vec3 eye = race.camera.eye;
  input.accelerate = true;
  simulate(1.0f, Frame);
  EXPECT_EQ(race.boatPos, moored);
  EXPECT_EQ(race.camera.eye, eye);
}

TEST_F(BoatPhysics, TheTimerLosesTheRunAtZeroUnlessFastModeIsOn) {
  simulate(1.0f, 0.25f);
  EXPECT_NEAR(race.timeLeft, 89.0, 1e-5);
  race.timeLeft = 0.2;
  EXPECT_FALSE(race.update(0.1f, input).lost);
  EXPECT_FALSE(race.gameOver);
  EXPECT_EQ(race.update(0.1f, input).lost, RunEnd::TimeUp);
  EXPECT_TRUE(race.gameOver);
  const double frozen = race.timeLeft;
  simulate(1.0f, Frame);
  EXPECT_EQ(race.timeLeft, frozen);

  race.restart();
  race.fastMode = true;
  simulate(100.0f, 0.5f);
  EXPECT_FALSE(race.gameOver);
  EXPECT_EQ(race.timeLeft, 90.0);
}

TEST_F(BoatPhysics, ReachingWithinTwentyOneUnitsOfTheLighthouseWins) {
  const struct {
    glm::vec3 position;
    bool wins;
  } cases[] = {
      {{0.0f, 0.0f, 204.5f}, true},
      {{20.9f, 0.0f, 225.0f}, true},
      {{-14.8f, 5.0f, 239.8f}, true},
      {{0.0f, 0.0f, 203.9f}, false},
      {{21.2f, 0.0f, 225.0f}, false},
  };
  for (const auto& c : cases) {
    race.won = false;
    EXPECT_EQ(race.checkWin(c.position), c.wins) << c.position.x << "," << c.position.z;
    EXPECT_EQ(race.won, c.wins) << c.position.x << "," << c.position.z;
  }
}

TEST_F(BoatPhysics, SprayFliesWhereTheBowDrivesFastUpTheFaceOfASwell) {
  // At t = 0 the sea at the origin rises steepest along the diagonal (1, 1) and is level across
  // it; the bow is put on the origin.
  const glm::vec3 uphill = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f));
  const glm::vec3 alongTheCrest = glm::normalize(glm::vec3(1.0f, 0.0f, -1.0f));
  const struct {
    const char* name;
    glm::vec3 heading;
    float speed;
    float least;
    float most;
  } cases[] = {
      {"full speed up the face", uphill, 15.0f, 1.0f, 1.0f},
      {"slowly up the face", uphill, 3.0f, 0.01f, 0.5f},
      {"lying still on the face", uphill, 0.0f, 0.0f, 0.0f},
      {"full speed down the back", -uphill, 15.0f, 0.0f, 0.0f},
      {"full speed along the crest", alongTheCrest, 15.0f, 0.0f, 0.0f},
      {"reversing up the face", uphill, -7.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    race.boatDir = c.heading;
    race.boatSpeed = c.speed;
    race.boatPos = -1.4f * c.heading;
    race.worldClock.restart();
    const float spray = race.bowSpray();
    EXPECT_GE(spray, c.least) << c.name;
    EXPECT_LE(spray, c.most) << c.name;
  }
}
