// The same inputs give the same race: the world runs on the race's own clock, so neither a long
// wait before the run, nor earlier runs, nor a pause in the middle changes where the boat, the
// tentacles and the bolts end up, and the update rate changes it only by the integration's
// rounding. A pause of any length leaves the sea and the tentacles where they stood.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "GameRun.h"
#include "gl/Program.h"

namespace {

// Where a race stands at the end of the script.
struct RaceState {
  glm::vec3 boatPos;
  glm::vec3 boatDir;
  std::vector<glm::vec2> tentacles;
  // Whether each tentacle has turned back at a rock or at the arena's edge.
  std::vector<bool> turned;
  glm::vec3 firstBolt;
  glm::vec3 secondBolt;
  double raceSeconds;
  double worldSeconds;
  GhostRun recording{90.0};
};

// The script: W held throughout, a turn to port and one to starboard, four seconds of race.
constexpr float RaceSeconds = 4.0f;
constexpr float PauseAt = 2.0f;
struct Turn {
  int key;
  float from;
  float to;
};
constexpr Turn Turns[] = {{GLFW_KEY_A, 1.0f, 1.6f}, {GLFW_KEY_D, 2.5f, 2.9f}};
// Drawn frames go between the undrawn ones, so drawing is part of what must not change the race.
constexpr float DrawEvery = 0.5f;

class SameRace : public GameRun {
 protected:
  // The wall clock jumps as though the player had left the game for this long.
  static void wallClockJumps(double seconds) { glfwSetTime(glfwGetTime() + seconds); }

  void frames(float seconds, int rate) {
    const float dt = 1.0f / static_cast<float>(rate);
    const int count = static_cast<int>(seconds * static_cast<float>(rate) + 0.5f);
    for (int i = 0; i < count; ++i) {
      loop->runUndrawnFrame(dt);
    }
  }

  // Sails the script at rate updates a second from the run's start, paused for pauseSeconds of
  // frames (and pauseWall more seconds of the wall clock) at PauseAt when pauseSeconds > 0.
  RaceState sail(int rate, float pauseSeconds, double pauseWall) {
    const int steps = static_cast<int>(RaceSeconds * static_cast<float>(rate) + 0.5f);
    const int pauseStep = static_cast<int>(PauseAt * static_cast<float>(rate) + 0.5f);
    const int drawEvery = static_cast<int>(DrawEvery * static_cast<float>(rate) + 0.5f);
    const float dt = 1.0f / static_cast<float>(rate);
    press(GLFW_KEY_W);
    bool turning[std::size(Turns)] = {};
    for (int step = 0; step < steps; ++step) {
      const float t = static_cast<float>(step) * dt;
      for (size_t i = 0; i < std::size(Turns); ++i) {
        const bool hold = t >= Turns[i].from && t < Turns[i].to;
        if (hold != turning[i]) {
          hold ? press(Turns[i].key) : release(Turns[i].key);
          turning[i] = hold;
        }
      }
      if (step == pauseStep && pauseSeconds > 0.0f) {
        tap(GLFW_KEY_P);
        EXPECT_TRUE(app->paused);
        frame(dt);
        frames(pauseSeconds, rate);
        wallClockJumps(pauseWall);
        frame(dt);
        tap(GLFW_KEY_P);
      }
      if (step % drawEvery == 0) {
        frame(dt);
      } else {
        loop->runUndrawnFrame(dt);
      }
    }
    for (const Turn& turn : Turns) {
      release(turn.key);
    }
    release(GLFW_KEY_W);
    RaceState state;
    state.boatPos = app->race.boatPos;
    state.boatDir = app->race.boatDir;
    for (const Dummy& d : app->race.dummyManager.getDummies()) {
      state.tentacles.push_back(d.position);
      state.turned.push_back(std::isfinite(d.lastTurnTime));
    }
    state.firstBolt = app->race.lightning1.getCentre();
    state.secondBolt = app->race.lightning2.getCentre();
    state.raceSeconds = app->race.raceSeconds;
    state.worldSeconds = app->race.worldClock.seconds();
    state.recording = app->race.recording;
    return state;
  }
};

float planeDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The same race at one rate: every position to a float's rounding, the bolts the same, and the
// recordings (the ghost a run leaves) coinciding.
void expectSameRace(const RaceState& a, const RaceState& b, const char* what) {
  SCOPED_TRACE(what);
  constexpr float Rounding = 1e-4f;
  EXPECT_NEAR(planeDistance(a.boatPos, b.boatPos), 0.0f, Rounding);
  EXPECT_NEAR(glm::length(a.boatDir - b.boatDir), 0.0f, Rounding);
  ASSERT_EQ(a.tentacles.size(), b.tentacles.size());
  for (size_t i = 0; i < a.tentacles.size(); ++i) {
    EXPECT_NEAR(glm::length(a.tentacles[i] - b.tentacles[i]), 0.0f, Rounding) << "tentacle " << i;
  }
  EXPECT_NEAR(glm::length(a.firstBolt - b.firstBolt), 0.0f, Rounding);
  EXPECT_NEAR(glm::length(a.secondBolt - b.secondBolt), 0.0f, Rounding);
  EXPECT_NEAR(a.raceSeconds, b.raceSeconds, 1e-9);
  EXPECT_NEAR(a.worldSeconds, b.worldSeconds, 1e-9);
  for (double t = 0.0; t <= RaceSeconds; t += 0.25) {
    EXPECT_NEAR(planeDistance(a.recording.poseAt(t).position, b.recording.poseAt(t).position),
                0.0f, Rounding)
        << "the ghosts part at " << t << " s";
  }
}

}  // namespace

TEST_F(SameRace, TheSameInputsGiveTheSameRaceWhateverCameBefore) {
  // Each rate starts a game of its own and waits a different time on the title; its first run
  // is the reference its later runs must match, after a wait on the lost screen and with a
  // pause of a few frames or of an hour in the middle.
  const struct {
    int rate;
    double titleWait;
  } rates[] = {{60, 0.0}, {30, 600.0}, {144, 3600.0}, {1000, 60.0}};
  const struct {
    const char* name;
    float lostScreenSeconds;
    float pauseSeconds;
    double pauseWall;
  } laterRuns[] = {
      {"straight after the first", 0.0f, 0.0f, 0.0},
      {"after seconds on the lost screen, paused briefly", 3.0f, 0.1f, 0.0},
      {"paused for an hour", 0.5f, 2.0f, 3600.0},
  };
  std::vector<RaceState> firstRuns;
  for (const auto& r : rates) {
    SCOPED_TRACE(r.rate);
    startGame();
    CaptureStdout quiet;
    tap(GLFW_KEY_ENTER);
    tap(GLFW_KEY_ENTER);
    ASSERT_EQ(app->gameState, Title);
    frames(0.5f, r.rate);
    wallClockJumps(r.titleWait);
    tap(GLFW_KEY_ENTER);
    ASSERT_EQ(app->gameState, Playing);
    const RaceState first = sail(r.rate, 0.0f, 0.0);
    ASSERT_FALSE(app->race.gameOver) << "the script sails clear of the field";
    for (const auto& later : laterRuns) {
      tap(GLFW_KEY_X);
      frames(later.lostScreenSeconds, r.rate);
      tap(GLFW_KEY_R);
      ASSERT_FALSE(app->race.gameOver);
      const RaceState again = sail(r.rate, later.pauseSeconds, later.pauseWall);
      expectSameRace(first, again, later.name);
    }
    quiet.stop();
    firstRuns.push_back(first);
  }

  // Across rates the integration differs only by its rounding: within 1.1 % of the way sailed.
  const RaceState& reference = firstRuns.front();
  const glm::vec3 start(0.0f, 1.0f, -225.0f);
  const float sailed = planeDistance(reference.boatPos, start);
  ASSERT_GT(sailed, 10.0f);
  for (size_t i = 1; i < firstRuns.size(); ++i) {
    const RaceState& other = firstRuns[i];
    std::printf("%d updates a second: boat %.4f from 60/s's after %.2f sailed\n", rates[i].rate,
                static_cast<double>(planeDistance(other.boatPos, reference.boatPos)),
                static_cast<double>(sailed));
    EXPECT_LT(planeDistance(other.boatPos, reference.boatPos), 0.011f * sailed) << rates[i].rate;
    // A tentacle swims five units a second: 1.1 % of its way in the race. One that turns back at
    // a rock turns in the step its box first touches the rock's, which the rate decides, and
    // steps back from it; from there its course is its own.
    float furthestTentacle = 0.0f;
    size_t compared = 0;
    for (size_t t = 0; t < reference.tentacles.size(); ++t) {
      if (!reference.turned[t] && !other.turned[t]) {
        ++compared;
        furthestTentacle =
            std::max(furthestTentacle, glm::length(other.tentacles[t] - reference.tentacles[t]));
      }
    }
    std::printf("%d updates a second: %zu tentacles that never turned back, %.4f apart at most\n",
                rates[i].rate, compared, static_cast<double>(furthestTentacle));
    EXPECT_GE(compared, 10u) << "enough tentacles to compare";
    EXPECT_LT(furthestTentacle, 0.011f * 5.0f * RaceSeconds) << rates[i].rate;
    EXPECT_NEAR(glm::length(other.firstBolt - reference.firstBolt), 0.0f, 1e-3f)
        << "the same bolts strike at " << rates[i].rate;
    EXPECT_NEAR(glm::length(other.secondBolt - reference.secondBolt), 0.0f, 1e-3f);
  }
}

// A pause of any length leaves the sea's waves as drawn (the wave program's time) and the
// tentacles (places and stances) where they were.
TEST_F(SameRace, APauseOfAnyLengthLeavesTheSeaAndTheTentaclesStill) {
  startGame();
  CaptureStdout quiet;
  tap(GLFW_KEY_ENTER);
  tap(GLFW_KEY_ENTER);
  tap(GLFW_KEY_ENTER);
  ASSERT_EQ(app->gameState, Playing);
  play(1.0f);
  const auto waveTime = [this] {
    GLfloat seconds = -1.0f;
    glGetUniformfv(app->renderer.waveShader->getPID(), app->renderer.waveShader->getUniform("time"), &seconds);
    return seconds;
  };
  const auto stances = [this] {
    std::vector<glm::vec3> all;
    for (const Dummy& d : app->race.dummyManager.getDummies()) {
      const TentaclePose pose = tentaclePose(d.phase, app->race.worldClock.seconds());
      all.emplace_back(d.position.x, pose.lift, d.position.y);
    }
    return all;
  };
  for (const double pauseSeconds : {0.1, 5.0, 3600.0}) {
    SCOPED_TRACE(pauseSeconds);
    tap(GLFW_KEY_P);
    ASSERT_TRUE(app->paused);
    frame();
    const GLfloat seaBefore = waveTime();
    const glm::vec3 somewhere(30.0f, 0.0f, -200.0f);
    const float heightBefore = waveHeight(somewhere, app->race.worldClock.seconds());
    const std::vector<glm::vec3> tentaclesBefore = stances();
    play(static_cast<float>(std::min(pauseSeconds, 5.0)));
    glfwSetTime(glfwGetTime() + pauseSeconds);
    frame();
    EXPECT_EQ(waveTime(), seaBefore);
    EXPECT_EQ(waveHeight(somewhere, app->race.worldClock.seconds()), heightBefore);
    EXPECT_EQ(stances(), tentaclesBefore);
    tap(GLFW_KEY_P);
    play(0.5f);
    EXPECT_GT(waveTime(), seaBefore) << "the sea moves on once the race does";
  }
}
