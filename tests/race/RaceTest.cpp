// The race as a value: a course laid out from its number, what each step reports, copies that
// step apart from the original, and the same inputs giving the same race at any frame rate,
// in any run, and on two threads at once.
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "race/Race.h"
#include "world/CourseLayout.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
const std::string Fixtures = GALESKERRY_TEST_FIXTURES;

// Boxes of the size the game's models have about, so that the tentacles' hunt and their turns
// at rocks play as in the game.
ObstacleModels modelBoxes() {
  ObstacleModels models;
  models.rock = AABB{glm::vec3(-5.3f, -4.2f, -4.9f), glm::vec3(5.4f, 5.7f, 5.0f)};
  models.tentacle = AABB{glm::vec3(-0.6f, 0.0f, -0.6f), glm::vec3(0.6f, 4.0f, 0.6f)};
  models.cube = AABB{glm::vec3(-1.0f), glm::vec3(1.0f)};
  return models;
}

// The script every comparison sails: ahead throughout, a turn to port and one to starboard.
RaceInput scriptAt(float seconds) {
  RaceInput input;
  input.accelerate = true;
  input.turnLeft = seconds >= 1.0f && seconds < 1.6f;
  input.turnRight = seconds >= 2.5f && seconds < 2.9f;
  return input;
}

// Sails the script for the given seconds at rate frames a second.
void sail(Race& race, float seconds, int rate) {
  const float dt = 1.0f / static_cast<float>(rate);
  const int frames = static_cast<int>(seconds * static_cast<float>(rate) + 0.5f);
  for (int i = 0; i < frames; ++i) {
    race.update(dt, scriptAt(static_cast<float>(i) * dt));
  }
}

float planeDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Two races in the same state, to the given rounding: the boat, every tentacle, the bolts, the
// clocks and the recording.
void expectSameRace(const Race& a, const Race& b, float rounding) {
  EXPECT_NEAR(planeDistance(a.boatPos, b.boatPos), 0.0f, rounding);
  EXPECT_NEAR(glm::length(a.boatDir - b.boatDir), 0.0f, rounding);
  const std::vector<Dummy>& tentaclesA = a.dummyManager.getDummies();
  const std::vector<Dummy>& tentaclesB = b.dummyManager.getDummies();
  ASSERT_EQ(tentaclesA.size(), tentaclesB.size());
  for (size_t i = 0; i < tentaclesA.size(); ++i) {
    EXPECT_NEAR(glm::length(tentaclesA[i].position - tentaclesB[i].position), 0.0f, rounding)
        << "tentacle " << i;
  }
  EXPECT_NEAR(glm::length(a.lightning1.getCentre() - b.lightning1.getCentre()), 0.0f, rounding);
  EXPECT_NEAR(glm::length(a.lightning2.getCentre() - b.lightning2.getCentre()), 0.0f, rounding);
  EXPECT_NEAR(a.worldClock.seconds(), b.worldClock.seconds(), 1e-9);
  EXPECT_NEAR(a.raceSeconds, b.raceSeconds, 1e-9);
  EXPECT_EQ(a.timeLeft, b.timeLeft);
  for (double t = 0.0; t <= a.raceSeconds; t += 0.25) {
    EXPECT_NEAR(planeDistance(a.recording.poseAt(t).position, b.recording.poseAt(t).position),
                0.0f, rounding)
        << "the recordings part at " << t << " s";
  }
}

}  // namespace

TEST(RaceCourse, ACourseIsLaidOutFromItsNumberAndStartsAtTheLineWithTheTimerFull) {
  const Race race(42, modelBoxes());
  EXPECT_EQ(race.course, 42);
  EXPECT_EQ(race.layout, courseLayoutFingerprint(42));
  EXPECT_NE(race.layout, Race(43, modelBoxes()).layout);
  EXPECT_EQ(race.rockManager.getRocks().size(), static_cast<size_t>(RockManager::RockCount));
  EXPECT_EQ(race.dummyManager.getDummies().size(), DummyManager::MaxTentacles);
  EXPECT_EQ(race.boatPos, glm::vec3(0.0f, 1.0f, -225.0f));
  EXPECT_EQ(race.timeLeft, Race::TimeLimit);
  EXPECT_EQ(race.worldClock.seconds(), 0.0);
  EXPECT_TRUE(race.racing());
  // The rocks' boxes come from the model's bounds, turned and placed with each rock.
  for (const Rock& rock : race.rockManager.getRocks()) {
    EXPECT_GT(rock.aabb.max.y - rock.aabb.min.y, 9.0f);
    EXPECT_LE(rock.aabb.min.x, rock.position.x);
    EXPECT_GE(rock.aabb.max.x, rock.position.x);
  }
}

TEST(RaceCourse, ModelBoundsComeFromTheVerticesAndAMissingModelGivesNone) {
  std::string problem;
  const std::optional<AABB> quad = readModelBounds(Fixtures + "/quad_shared.obj", problem);
  ASSERT_TRUE(quad.has_value()) << problem;
  EXPECT_EQ(quad->min, glm::vec3(-1.0f, 0.0f, -1.0f));
  EXPECT_EQ(quad->max, glm::vec3(1.0f, 0.0f, 1.0f));

  EXPECT_FALSE(readModelBounds(Fixtures + "/no_such_model.obj", problem).has_value());
  EXPECT_FALSE(problem.empty());
  const ObstacleModels none = readObstacleModels(Fixtures + "/no_such_folder/");
  EXPECT_EQ(none.rockBox(), nullptr);
  // Without models the field is laid out all the same, with boxes of no size.
  const Race bare(42, none);
  EXPECT_EQ(bare.layout, courseLayoutFingerprint(42));
  const Rock& first = bare.rockManager.getRocks().front();
  EXPECT_EQ(first.aabb.min, first.aabb.max);
}

// Each step of the race keeps every tentacle's box on its stance, wherever it stands, since the
// steering relies on the boxes.
TEST(RaceCourse, EveryStepRefreshesEveryTentacleBox) {
  Race race;
  race.models.tentacle = AABB{glm::vec3(-1.0f, 0.0f, -1.0f), glm::vec3(3.0f, 5.0f, 0.0f)};
  const float reach = std::sqrt(10.0f);
  for (const glm::vec2 place : {glm::vec2(0.0f, 0.0f), glm::vec2(230.0f, -230.0f)}) {
    Dummy d;
    d.position = place;
    d.phase = place.x;
    d.speed = 0.0f;
    race.dummyManager.getDummies().push_back(d);
  }
  race.update(Race::MaxSimulationStep, RaceInput{});
  for (const Dummy& d : race.dummyManager.getDummies()) {
    const AABB& box = d.aabb;
    EXPECT_NEAR(box.max.y - box.min.y, 5.0f * TentacleHeightScale, 1e-4f);
    const float halfWidth = 0.5f * (box.max.x - box.min.x);
    EXPECT_GE(halfWidth, reach - 1e-4f);
    EXPECT_LE(halfWidth, 2.0f * reach + 1e-4f);
    EXPECT_NEAR(0.5f * (box.min.x + box.max.x), d.position.x, 1e-3f);
    EXPECT_NEAR(0.5f * (box.min.z + box.max.z), d.position.y, 1e-3f);
  }
}

// Each way a step can end a run is reported once, in the step it happens; a strike is reported
// in the frame the pair strikes.
TEST(RaceEvents, EachEndOfARunIsReportedOnceInItsStep) {
  Race race(42, modelBoxes());
  const RaceInput still;
  const RaceEvents first = race.update(Frame, still);
  EXPECT_TRUE(first.strike) << "the storm is raging as the run starts";
  EXPECT_FALSE(first.runEnded());
  EXPECT_FALSE(race.update(Frame, still).strike);

  race.timeLeft = 0.01;
  EXPECT_EQ(race.update(Frame, still).lost, RunEnd::TimeUp);
  EXPECT_FALSE(race.update(Frame, still).runEnded()) << "a lost run is not lost again";

  race.restart();
  const Rock& rock = race.rockManager.getRocks().front();
  race.boatPos = glm::vec3(rock.position.x, 1.0f, rock.position.y);
  EXPECT_EQ(race.step(Frame, still).lost, RunEnd::Collision);
  EXPECT_TRUE(race.gameOver);

  race.restart();
  race.boatPos = race.lighthousePos + glm::vec3(0.0f, 2.0f, -15.0f);
  const RaceEvents won = race.update(Frame, still);
  EXPECT_TRUE(won.won);
  EXPECT_FALSE(won.lost);
  EXPECT_FALSE(race.update(Frame, still).won) << "a won run is not won again";

  race.restart();
  race.lose();
  race.boatPos = race.lighthousePos;
  EXPECT_FALSE(race.update(Frame, still).runEnded()) << "a lost run cannot also be won";
}

// A copy stepped ahead leaves the original where it was, and two copies given the same inputs
// end in the same state, bolts and recording included.
TEST(RaceCopies, ACopySteppedAheadLeavesTheOriginalAndCopiesStayTogether) {
  Race original(42, modelBoxes());
  sail(original, 1.0f, 60);
  const Race before = original;
  Race ahead = original;
  sail(ahead, 3.0f, 60);
  EXPECT_GT(planeDistance(ahead.boatPos, original.boatPos), 10.0f);
  expectSameRace(original, before, 0.0f);

  Race twin = before;
  Race other = before;
  sail(twin, 3.0f, 60);
  sail(other, 3.0f, 60);
  expectSameRace(twin, other, 0.0f);
  expectSameRace(twin, ahead, 0.0f);
  // A restarted copy meets the run's start as the first run did.
  twin.restart();
  other = Race(42, modelBoxes());
  sail(twin, 4.0f, 60);
  sail(other, 4.0f, 60);
  expectSameRace(twin, other, 0.0f);
}

// The same inputs at any frame rate give the same race but for the integration's rounding: the
// boat within 1.1 % of the way sailed, and the same bolts.
TEST(RaceCopies, TheSameInputsGiveTheSameRaceAtEveryFrameRate) {
  Race reference(42, modelBoxes());
  sail(reference, 4.0f, 60);
  ASSERT_TRUE(reference.racing()) << "the script sails clear of the field";
  const float sailed = planeDistance(reference.boatPos, glm::vec3(0.0f, 1.0f, -225.0f));
  ASSERT_GT(sailed, 10.0f);
  for (const int rate : {30, 144, 1000}) {
    SCOPED_TRACE(rate);
    Race race(42, modelBoxes());
    sail(race, 4.0f, rate);
    EXPECT_LT(planeDistance(race.boatPos, reference.boatPos), 0.011f * sailed);
    EXPECT_NEAR(glm::length(race.lightning1.getCentre() - reference.lightning1.getCentre()), 0.0f,
                1e-3f);
    EXPECT_NEAR(glm::length(race.lightning2.getCentre() - reference.lightning2.getCentre()), 0.0f,
                1e-3f);
  }
}

// Nothing a step touches is shared: two races stepped on two threads at once end as one alone.
TEST(RaceCopies, TwoRacesStepOnTwoThreadsAsOneAlone) {
  Race alone(42, modelBoxes());
  sail(alone, 4.0f, 60);
  Race first(42, modelBoxes());
  Race second = first;
  std::thread other([&second] { sail(second, 4.0f, 60); });
  sail(first, 4.0f, 60);
  other.join();
  expectSameRace(first, alone, 0.0f);
  expectSameRace(second, alone, 0.0f);
}
