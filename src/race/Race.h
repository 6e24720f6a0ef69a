#pragma once

// The race apart from its picture: the boat, the chase camera's follow, the obstacle field, the
// world clock, the storm's schedule and bolts, the timer, the win and loss tests, the race clock
// and the run's recording, stepped by the seconds it simulates and the player's actions alone.
// It knows no window, GPU or sound: a race is a value, so a copy can be stepped ahead to look
// where a course leads without moving the original, and two races can step on two threads.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "player/GhostRun.h"
#include "race/Bolt.h"
#include "race/Camera.h"
#include "race/ObstacleModels.h"
#include "race/RaceInput.h"
#include "world/Obstacles.h"
#include "world/Random.h"
#include "world/WorldClock.h"

class BVHTree;

// World position of the lighthouse standing in a grid cell; its foot sits just below the sea.
inline glm::vec3 lighthouseWorldPosition(const glm::vec3& cell) {
  return glm::vec3((cell.x - 50.0f) * 5.0f, -1.0f, (cell.z - 50.0f) * 5.0f);
}

// How the boat model is turned for a hull leaning tiltX and tiltZ degrees about the world's x
// and z axes and heading angleDegrees about the vertical.
glm::mat4 boatRotation(float tiltX, float tiltZ, float angleDegrees);

// The ways a run is lost.
enum class RunEnd { Collision, TimeUp, GaveUp };

// What happened during a step or a frame of the race, for the game to answer with its cues and
// the player's files.
struct RaceEvents {
  // A pair of bolts struck.
  bool strike = false;
  // The run was lost in the step, and how: a hit (Collision) or the timer running out.
  std::optional<RunEnd> lost;
  // The boat reached the lighthouse.
  bool won = false;

  bool runEnded() const { return lost.has_value() || won; }
  RaceEvents& operator+=(const RaceEvents& later);
};

class Race {
 public:
  // The longest step the simulation takes: one frame at 60 frames a second.
  static constexpr float MaxSimulationStep = 1.0f / 60.0f;
  // The most one frame simulates; the rest of a longer frame passes like a pause, the race
  // clock and the world clock not counting it.
  static constexpr float MaxFrameSimulation = 0.25f;
  // The race's length in seconds; also the longest ghost a file may hold.
  static constexpr double TimeLimit = 90.0;
  // The boat's top speed in world units a second, outside fast mode.
  static constexpr float TopSpeed = 15.0f;
  // The most steps a run keeps to be sailed again: the race's length at a thousand frames a
  // second. A run of more steps is not kept.
  static constexpr std::size_t MostRecordedSteps = 90000;

  // An open sea without obstacles, a run started at the start line.
  Race();
  // The course's rocks and its tentacles laid out from its number, their boxes from the models'
  // bounds, and a run started at the start line with the timer full.
  Race(int course, const ObstacleModels& models);

  // Starts a run afresh: the boat at the start line, the timer full, the world clock at zero,
  // the storm's sequence from its start for this course and the tentacles as every run of the
  // course meets them. Fast mode carries over.
  void restart();

  // Simulates dt seconds (at most MaxFrameSimulation), in equal steps no longer than
  // MaxSimulationStep with the same input, then the lightning schedule: what the game does each
  // frame, so the same inputs give the same race at any frame rate.
  RaceEvents update(float dt, const RaceInput& input);
  // One step of dt seconds: the world clock, the tentacles' boxes to their stance, boat, camera,
  // the race clock and the recording (in a watched race), timer, obstacles, the win test, the
  // bolts' fade.
  RaceEvents step(float dt, const RaceInput& input);
  // Strikes a pair of bolts once the interval of the world clock has passed since the last pair;
  // true when it struck.
  bool scheduleLightning();
  void moveBoat(float dt, const RaceInput& input);
  // Wins the run when pos is within reach of the lighthouse; true when this call won it.
  bool checkWin(const glm::vec3& pos);
  // Ends the run as lost: the boat sinks from the next step on.
  void lose() { gameOver = true; }
  // Still sailing: neither lost nor won.
  bool racing() const { return !gameOver && !won; }
  // Nobody watches this race from now on: what it recorded is let go and its steps record
  // nothing more.
  void setUnwatched();

  // The boat's pose now, its turn (heading, and the lean on the swell under it now) and its
  // distance to the lighthouse on the sea plane.
  BoatPose boatPose() const;
  glm::mat4 boatRotationNow() const;
  float distanceToGoal(const glm::vec3& pos) const;
  // Where the bow stands, and its spray (0..1): while the bow drives fast up the face of a swell.
  glm::vec3 bowPosition() const;
  float bowSpray() const;

 private:
  // The grid the rocks were placed on and the tree of their boxes: set when the course is laid
  // out and never changed after, so every copy of the race shares them.
  std::shared_ptr<WorldGrid> grid;
  std::shared_ptr<BVHTree> bvh;
  CourseSequence courseSequence;
  StormSequence storm;
  // An open sea, never laid out, has no tentacles to raise at a restart.
  bool laidOut = false;

  void layOut();
  void placeBoat();

 public:
  // The bounds of the models the obstacles' boxes come from.
  ObstacleModels models;
  // The course this race was laid out from, and its layout's fingerprint.
  int course = FirstCourse;
  uint64_t layout = 0;

  float boatRadius = 1.0f;
  float boatSpeed = 0.0f;
  glm::vec3 boatDir{0.0f};
  glm::vec3 boatPos{0.0f};
  glm::vec3 boatUp{0.0f, 1.0f, 0.0f};
  float boatAngle = 0.0f;
  glm::vec3 boatRight{0.0f};
  float boatAccel = 7.0f;
  // The goal: the lighthouse's grid cell and its place in the world.
  glm::vec3 lighthouseCell{50.0f, 0.0f, 95.0f};
  glm::vec3 lighthousePos = lighthouseWorldPosition(lighthouseCell);
  float lighthouseRadius = 20.0f;

  Camera camera;
  DummyManager dummyManager;
  RockManager rockManager;

  // The world's own time, which the simulation and the world's drawing read.
  WorldClock worldClock;
  // When the last pair of bolts struck, on the world clock. The second bolt of a pair shows
  // once the first has faded.
  double lastLightningTime = 0.0;
  Bolt lightning1;
  Bolt lightning2;

  bool gameOver = false;
  bool won = false;
  // Fast mode (the developers' C key): faster, and touching nothing, with no timer.
  bool fastMode = false;
  bool fastModeThisRun = false;
  double timeLimit = TimeLimit;
  double timeLeft = TimeLimit;
  // The race clock, which counts what the run has sailed, and the run recorded step by step.
  double raceSeconds = 0.0;
  GhostRun recording{TimeLimit};
  // Each step of the run as it was sailed, to sail it again exactly; one more than
  // MostRecordedSteps once the run has taken too many to keep.
  std::vector<RecordedStep> steps;
  bool stepsKept() const { return steps.size() <= MostRecordedSteps; }
  // Nobody watches this race nor keeps its run: the pilot's, and the copies it steps ahead to see
  // where a course leads. Its steps record nothing (neither ghost nor steps) and leave the chase
  // camera where it stood (what only a race on screen needs); the boat, the tentacles, the clocks
  // and the outcome step exactly as in a watched race, so copies made from it are cheap and sail
  // the same run.
  bool unwatched = false;
};
