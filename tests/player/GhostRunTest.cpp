// The ghost: a recording played back by race time, the same at any update rate, and the live gap
// to it, on a small hand-made run.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "player/GhostRun.h"

namespace {

// The goal stands at the origin; a boat on this run starts 200 units south of it, sails north
// with a steady acceleration and turns about the vertical as it goes.
constexpr float StartDistance = 200.0f;

BoatPose poseAtTime(double t) {
  const auto s = static_cast<float>(t);
  const float heading = 0.2f * s;
  BoatPose pose;
  pose.position = glm::vec3(3.0f * std::sin(heading), 1.0f, -StartDistance + 0.25f * s * s + 2.0f * s);
  pose.heading = glm::vec3(std::sin(heading), 0.0f, std::cos(heading));
  pose.up = glm::normalize(glm::vec3(0.1f * std::sin(3.0f * s), 1.0f, 0.0f));
  return pose;
}

float distanceAt(double t) { return glm::length(glm::vec2(poseAtTime(t).position.x, poseAtTime(t).position.z)); }

GhostRun recordAt(double updatesPerSecond, double seconds) {
  GhostRun run(90.0);
  const double step = 1.0 / updatesPerSecond;
  run.record(0.0, poseAtTime(0.0), distanceAt(0.0));
  const int steps = static_cast<int>(std::lround(seconds * updatesPerSecond));
  for (int i = 1; i <= steps; ++i) {
    const double t = i * step;
    run.record(t, poseAtTime(t), distanceAt(t));
  }
  return run;
}

TEST(GhostRun, PlaysBackAlikeRecordedAt30And60And144UpdatesASecond) {
  const double seconds = 12.0;
  const GhostRun at30 = recordAt(30.0, seconds);
  const GhostRun at60 = recordAt(60.0, seconds);
  const GhostRun at144 = recordAt(144.0, seconds);
  for (const GhostRun* run : {&at30, &at60, &at144}) {
    EXPECT_NEAR(run->duration(), seconds, 1e-4);
    const BoatPose end = run->poseAt(seconds);
    EXPECT_NEAR(glm::length(end.position - poseAtTime(seconds).position), 0.0f, 1e-3f);
    // Played back at any rate of its own, between the samples.
    for (double t = 0.0; t <= seconds; t += 1.0 / 144.0) {
      const BoatPose played = run->poseAt(t);
      ASSERT_NEAR(glm::length(played.position - poseAtTime(t).position), 0.0f, 0.02f) << t;
      ASSERT_NEAR(glm::dot(glm::normalize(played.heading), poseAtTime(t).heading), 1.0f, 1e-3f)
          << t;
    }
  }
  // A fast display does not make the recording longer than 90 samples a second.
  EXPECT_LE(at144.sampleCount(), static_cast<size_t>(seconds * 90.0) + 2);
  EXPECT_EQ(at60.sampleCount(), static_cast<size_t>(seconds * 60.0) + 1);
}

TEST(GhostRun, WaitsAtTheStartAndRestsWhereItEnded) {
  const GhostRun run = recordAt(60.0, 5.0);
  EXPECT_EQ(run.poseAt(-1.0).position, poseAtTime(0.0).position);
  EXPECT_NEAR(glm::length(run.poseAt(30.0).position - poseAtTime(5.0).position), 0.0f, 1e-4f);
  EXPECT_TRUE(GhostRun(90.0).empty());
}

TEST(GhostRun, AWholeRaceAtAFastDisplayCostsAFewHundredKilobytes) {
  GhostRun run(90.0);
  for (int i = 0; i <= 90 * 240; ++i) {
    const double t = i / 240.0;
    run.record(t, poseAtTime(t), distanceAt(t));
  }
  EXPECT_LE(run.bytes(), 400u * 1024u);
  EXPECT_NEAR(glm::length(run.poseAt(90.0).position - poseAtTime(90.0).position), 0.0f, 1e-3f);
}

TEST(GhostRun, StepsBeyondTheLongestRaceOnlyMoveTheLastSample) {
  GhostRun run(1.0);
  for (int i = 0; i <= 3 * 60; ++i) {
    const double t = i / 60.0;
    run.record(t, poseAtTime(t), distanceAt(t));
  }
  EXPECT_LT(run.sampleCount(), 100u);
  EXPECT_NEAR(run.duration(), 3.0, 1e-5);
  EXPECT_EQ(run.poseAt(3.0).position, poseAtTime(3.0).position);
}

TEST(GhostRun, ThePoseTurnsTheModelBowAlongTheHeadingAndMastAlongUp) {
  BoatPose pose;
  pose.heading = glm::vec3(1.0f, 0.0f, 0.0f);
  pose.up = glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::mat4 turned = poseRotation(pose);
  const glm::mat4 expected = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0));
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      EXPECT_NEAR(turned[column][row], expected[column][row], 1e-6f);
    }
  }
}

// A hand-made run along a line to the goal: 100 units away at 0 s, 60 at 4 s, then back out to
// 70 at 5 s (a wide turn), 20 at 10 s.
GhostRun handMadeRun() {
  GhostRun run(90.0);
  const struct {
    double time;
    float distance;
  } samples[] = {{0.0, 100.0f}, {4.0, 60.0f}, {5.0, 70.0f}, {10.0, 20.0f}};
  for (const auto& s : samples) {
    BoatPose pose;
    pose.position = glm::vec3(0.0f, 0.0f, -s.distance);
    run.record(s.time, pose, s.distance);
  }
  return run;
}

TEST(GhostGap, IsTheRaceTimeMinusWhenTheGhostFirstCameAsClose) {
  const GhostRun ghost = handMadeRun();
  const struct {
    const char* moment;
    double raceSeconds;
    float distance;
    std::optional<double> gap;
    const char* text;
  } cases[] = {
      {"at the start together", 0.0, 100.0f, 0.0, "+0.0 s"},
      {"behind the start, before the ghost has moved", 1.0, 120.0f, 1.0, "+1.0 s"},
      {"ahead", 1.0, 80.0f, -1.0, "-1.0 s"},
      {"behind", 3.0, 90.0f, 2.0, "+2.0 s"},
      {"where the ghost turned back out, its first pass counts", 6.0, 65.0f, 2.5, "+2.5 s"},
      {"after the ghost's wide turn", 8.0, 50.0f, 1.0, "+1.0 s"},
      {"after the ghost has finished", 14.0, 30.0f, 5.0, "+5.0 s"},
      {"closer than the ghost ever came", 9.0, 10.0f, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const std::optional<double> gap = gapToGhost(ghost, c.raceSeconds, c.distance);
    ASSERT_EQ(gap.has_value(), c.gap.has_value()) << c.moment;
    if (gap) {
      EXPECT_NEAR(*gap, *c.gap, 1e-4) << c.moment;
      EXPECT_EQ(gapText(*gap), c.text) << c.moment;
    }
  }
  EXPECT_FALSE(gapToGhost(GhostRun(90.0), 3.0, 50.0f)) << "no ghost, no gap";
}

// At 240 updates a second, steps closer than the sample spacing merge into one sample that keeps
// the last step's distance but the closest of them all: a sample's own distance can then equal,
// or exceed, the distance of the sample before it while the closest distance falls.
TEST(GhostGap, StaysFiniteWhereStepsMergedIntoOneSample) {
  const double step = 1.0 / 240.0;
  const struct {
    const char* merge;
    float distances[3];  // of three steps in a row; the last two merge
    float asked;
    double ghostSeconds;  // when the ghost was first as close
  } cases[] = {
      {"a merged sample as far as the one before", {100.0f, 60.0f, 100.0f}, 80.0f, 0.5 * 2 * step},
      {"a merged sample farther than the one before", {100.0f, 60.0f, 110.0f}, 90.0f, 0.25 * 2 * step},
      {"a merged sample nearer, as usual", {100.0f, 60.0f, 50.0f}, 75.0f, 0.5 * 2 * step},
  };
  for (const auto& c : cases) {
    GhostRun ghost(90.0);
    for (int i = 0; i < 3; ++i) {
      BoatPose pose;
      pose.position = glm::vec3(0.0f, 0.0f, -c.distances[i]);
      ghost.record(i * step, pose, c.distances[i]);
    }
    ASSERT_EQ(ghost.sampleCount(), 2u) << c.merge;
    const std::optional<double> gap = gapToGhost(ghost, 1.0, c.asked);
    ASSERT_TRUE(gap) << c.merge;
    EXPECT_NEAR(*gap, 1.0 - c.ghostSeconds, 1e-6) << c.merge;
    EXPECT_EQ(gapText(*gap), "+1.0 s") << c.merge;
  }
}

TEST(GhostGap, TextShowsTenthsAndAlwaysTheSign) {
  EXPECT_EQ(gapText(2.44), "+2.4 s");
  EXPECT_EQ(gapText(-0.06), "-0.1 s");
  EXPECT_EQ(gapText(-12.36), "-12.4 s");
  EXPECT_EQ(gapText(0.04), "+0.0 s");
  EXPECT_EQ(gapText(-0.04), "+0.0 s");
}

}  // namespace
