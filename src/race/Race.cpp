// The simulation step: the boat over the swell, the chase camera, the race timer, the obstacle
// pass, the win test and the lightning schedule. Everything here integrates seconds, so a race
// plays the same at 30 frames a second as at 1000.
#include "race/Race.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "physics/BVHTree.h"
#include "world/CourseLayout.h"

namespace {

constexpr float ArenaEdge = 248.0f;
constexpr float CameraDistance = 5.0f;
// The camera closes this share of its lag each second, as exp(-rate * t).
constexpr float CameraFollowRate = 5.0f;
constexpr double LightningInterval = static_cast<double>(2.2f);
constexpr float SinkRate = 0.5f;
constexpr float CoastingDeceleration = 5.0f;
constexpr float FastModeTopSpeed = 50.0f;
constexpr float FastModeAcceleration = 20.0f;
// Radians a second the rudder turns the heading.
constexpr float TurnRate = 1.0f;
// The swell's push was tuned as slope / 90 for each frame at 60 frames a second; as a rate it
// is that amount sixty times a second.
constexpr float SwellPushPerSecond = 60.0f / 90.0f;

// The bow stands this far ahead of the boat's centre along its heading.
constexpr float BowReach = 1.4f;
// Spray flies where the bow drives up the face of a swell: the rate at which sailing on lifts
// the bow, the boat's speed times the sea's slope along its heading, in units a second. Below
// the first rate the hull rides over the water; at the second the bow throws its full spray.
constexpr float SprayClimbStart = 0.25f;
constexpr float SprayClimbFull = 0.9f;
// The slope is taken over this stretch of sea centred on the bow, about the hull's entry.
constexpr float SpraySlopeBase = 1.0f;

}  // namespace

glm::mat4 boatRotation(float tiltX, float tiltZ, float angleDegrees) {
  glm::mat4 rotation = glm::rotate(glm::mat4(1.0f), glm::radians(tiltX), glm::vec3(1, 0, 0));
  rotation = glm::rotate(rotation, glm::radians(tiltZ), glm::vec3(0, 0, 1));
  return glm::rotate(rotation, glm::radians(angleDegrees), glm::vec3(0, 1, 0));
}

RaceEvents& RaceEvents::operator+=(const RaceEvents& later) {
  strike = strike || later.strike;
  if (!lost) {
    lost = later.lost;
  }
  won = won || later.won;
  return *this;
}

Race::Race()
    : grid(std::make_shared<WorldGrid>(freeWorldGrid())),
      bvh(std::make_shared<BVHTree>()),
      dummyManager(grid->data(), WorldGridSize),
      rockManager(grid->data(), WorldGridSize) {
  dummyManager.setBVH(bvh);
  rockManager.setBVH(bvh);
  restart();
}

Race::Race(int courseNumber, const ObstacleModels& obstacleModels)
    : grid(std::make_shared<WorldGrid>(freeWorldGrid())),
      bvh(std::make_shared<BVHTree>()),
      courseSequence(courseNumber),
      storm(courseNumber),
      models(obstacleModels),
      course(courseNumber),
      dummyManager(grid->data(), WorldGridSize),
      rockManager(grid->data(), WorldGridSize) {
  dummyManager.setBVH(bvh);
  rockManager.setBVH(bvh);
  layOut();
  restart();
}

void Race::layOut() {
  // The course's sequence places the rocks now and every run's tentacles after them.
  rockManager.spawnAll(models.rockBox(), courseSequence);
  courseSequence.markRunStart();
  dummyManager.spawnAll(models.cubeBox(), courseSequence);
  layout = layoutFingerprint(rockManager.getRocks(), dummyManager.getDummies());
  laidOut = true;
}

void Race::placeBoat() {
  const glm::vec3 view = camera.getViewDir();
  boatDir = glm::normalize(glm::vec3(view.x, 0.0f, view.z));
  boatPos = glm::vec3(camera.getEye().x, 1.0f, camera.getEye().z);
}

void Race::restart() {
  gameOver = false;
  won = false;
  camera.reset();
  boatRadius = 1.0f;
  boatSpeed = 0.0f;
  boatUp = glm::vec3(0.0f, 1.0f, 0.0f);
  boatAngle = 0.0f;
  boatAccel = 7.0f;
  placeBoat();

  timeLeft = timeLimit;
  raceSeconds = 0.0;
  // A new run's world: the world clock at zero, the storm's schedule and sequence from their
  // start for this course, so the same inputs give the same race. The storm is already raging
  // when a run starts: the first pair strikes at its first step.
  worldClock.restart();
  lastLightningTime = -LightningInterval;
  storm = StormSequence(course);
  fastModeThisRun = fastMode;
  recording.clear();
  steps.clear();
  if (!unwatched) {
    recording.record(raceSeconds, boatPose(), distanceToGoal(boatPos));
  }
  // Rocks stay for the whole session; every run gets its tentacles anew, the same as the
  // first run's.
  dummyManager.setTime(worldClock.seconds());
  if (laidOut) {
    courseSequence.rewindToRunStart();
    dummyManager.spawnAll(models.cubeBox(), courseSequence);
  }
}

void Race::setUnwatched() {
  unwatched = true;
  recording.clear();
  steps.clear();
}

RaceEvents Race::update(float dt, const RaceInput& input) {
  RaceEvents events;
  if (!std::isfinite(dt) || dt <= 0.0f) {
    return events;
  }
  // A stall of the machine passes like a pause rather than sailing the boat blind.
  const float simulated = std::min(dt, MaxFrameSimulation);
  // A long frame is cut into equal steps no longer than a 60 Hz frame, so nothing moves
  // further between two contact tests than it does at 60 frames a second.
  const int stepCount = static_cast<int>(std::ceil(simulated / MaxSimulationStep));
  const float stepSeconds = simulated / static_cast<float>(stepCount);
  for (int i = 0; i < stepCount; ++i) {
    events += step(stepSeconds, input);
  }
  // After the fade, so a pair struck now is drawn at full strength in the next frame.
  events.strike = scheduleLightning();
  return events;
}

RaceEvents Race::step(float dt, const RaceInput& input) {
  RaceEvents events;
  worldClock.advance(static_cast<double>(dt));
  dummyManager.setTime(worldClock.seconds());
  if (models.tentacle) {
    // Every tentacle's box follows its stance, so the steering always uses the current one.
    dummyManager.refreshBounds(models.tentacleBox());
  }
  if (racing()) {
    moveBoat(dt, input);
    raceSeconds += static_cast<double>(dt);
    fastModeThisRun = fastModeThisRun || fastMode;
    if (!unwatched) {
      const glm::vec3 newCamPos = boatPos;
      const glm::vec3 oldCamPos = camera.getEye() + CameraDistance * boatDir;
      const float followFactor = 1.0f - std::exp(-CameraFollowRate * dt);
      const glm::vec3 camLag = glm::mix(oldCamPos, newCamPos, followFactor);
      camera.follow(camLag, boatDir, worldClock.seconds());
      recording.record(raceSeconds, boatPose(), distanceToGoal(boatPos));
      if (stepsKept()) {
        steps.push_back({input, dt});
      }
    }
  } else if (gameOver) {
    boatPos.y -= SinkRate * dt;
  }

  if (!fastMode && racing()) {
    timeLeft -= static_cast<double>(dt);
    if (timeLeft <= 0.0) {
      lose();
      events.lost = RunEnd::TimeUp;
    }
  }

  if (racing()) {
    const bool tentacleTouched = dummyManager.update(dt, boatPos.x, boatPos.z, fastMode);
    if (tentacleTouched || rockManager.touchesBoat(boatPos.x, boatPos.z, fastMode)) {
      lose();
      events.lost = RunEnd::Collision;
    }
  }

  // A lost run stays lost: reaching the lighthouse afterwards must not play the credits.
  if (!gameOver) {
    events.won = checkWin(boatPos);
  }

  lightning1.update(dt);
  if (lightning1.getLifetime() <= 0.0f) {
    lightning2.update(dt);
  }
  return events;
}

bool Race::scheduleLightning() {
  const double now = worldClock.seconds();
  if (now - lastLightningTime < LightningInterval) {
    return false;
  }
  for (Bolt* bolt : {&lightning1, &lightning2}) {
    const float r1 = storm.nextFloat(-200.0f, 200.0f);
    const float r2 = storm.nextFloat(-200.0f, 200.0f);
    const glm::vec3 start(r2, 100.0f, r1);
    const float s1 = storm.nextFloat(-50.0f, 50.0f);
    const float s2 = storm.nextFloat(-50.0f, 50.0f);
    const glm::vec3 end(start.x + s2, 0.0f, start.z + s1);
    bolt->strike(start, end, camera.getEye(), storm);
  }
  // Advancing by the interval keeps the beat steady; a mark left far behind the clock starts
  // the beat afresh instead of striking pair after pair to catch up.
  lastLightningTime += LightningInterval;
  if (now - lastLightningTime >= LightningInterval) {
    lastLightningTime = now;
  }
  return true;
}

void Race::moveBoat(float dt, const RaceInput& input) {
  float maxSpeed = TopSpeed;
  if (fastMode) {
    maxSpeed = FastModeTopSpeed;
    boatAccel = FastModeAcceleration;
  }
  boatRight = glm::normalize(glm::cross(boatDir, boatUp));
  const float speedBefore = boatSpeed;
  const bool accelerating = input.accelerating();

  // Accelerating stops at the cap rather than one step past it; a boat already above it (fast
  // mode just switched off) keeps its speed.
  if (accelerating && maxSpeed >= boatSpeed) {
    boatSpeed = std::min(boatSpeed + dt * boatAccel, maxSpeed);
  }
  if (input.brake && boatSpeed > -maxSpeed) {
    boatSpeed -= dt * boatAccel;
  }
  // The heading turns by an angle, so the rate is the same however the second is divided.
  float turn = 0.0f;
  if (input.turnLeft) {
    turn -= TurnRate * dt;
  }
  if (input.turnRight) {
    turn += TurnRate * dt;
  }
  boatDir = std::cos(turn) * boatDir + std::sin(turn) * boatRight;
  boatAngle = std::atan2(boatDir.x, boatDir.z) * 57.29578f;

  if (!accelerating && !input.brake) {
    boatSpeed -= CoastingDeceleration * dt;
    if (boatSpeed < 0.0f) {
      boatSpeed = 0.0f;
    }
  }
  if (boatSpeed < -maxSpeed) {
    boatSpeed = -maxSpeed;
  }

  const SwellSample sea = sampleSwellAround(boatPos, worldClock.seconds());
  // The swell pushes the boat down its slope, even at rest.
  const glm::vec3 drift =
      dt * SwellPushPerSecond * glm::vec3(-sea.leanAboutZ(), 0.0f, -sea.leanAboutX());

  boatDir = glm::normalize(boatDir);
  // The step's mean speed makes the distance exact under steady acceleration, however the
  // second is divided.
  const float meanSpeed = 0.5f * (speedBefore + boatSpeed);
  boatPos += dt * (meanSpeed * boatDir) + drift;
  boatPos.x = std::clamp(boatPos.x, -ArenaEdge, ArenaEdge);
  boatPos.z = std::clamp(boatPos.z, -ArenaEdge, ArenaEdge);
  boatPos.y = sea.meanHeight();
}

bool Race::checkWin(const glm::vec3& pos) {
  if (boatRadius + lighthouseRadius >= distanceToGoal(pos) && !won) {
    won = true;
    return true;
  }
  return false;
}

float Race::distanceToGoal(const glm::vec3& pos) const {
  const float dx = pos.x - lighthousePos.x;
  const float dz = pos.z - lighthousePos.z;
  return std::sqrt(dx * dx + dz * dz);
}

glm::mat4 Race::boatRotationNow() const {
  // The hull leans with the sea's slope under it.
  const SwellSample sea = sampleSwellAround(boatPos, worldClock.seconds());
  return boatRotation(sea.leanAboutX(), sea.leanAboutZ(), boatAngle);
}

BoatPose Race::boatPose() const {
  const glm::mat4 rotation = boatRotationNow();
  return {boatPos, glm::vec3(rotation[2]), glm::vec3(rotation[1])};
}

glm::vec3 Race::bowPosition() const { return boatPos + BowReach * boatDir; }

float Race::bowSpray() const {
  const glm::vec3 bow = bowPosition();
  const glm::vec3 halfBase = 0.5f * SpraySlopeBase * boatDir;
  const double seconds = worldClock.seconds();
  const float slope =
      (waveHeight(bow + halfBase, seconds) - waveHeight(bow - halfBase, seconds)) / SpraySlopeBase;
  const float climb = std::max(boatSpeed, 0.0f) * slope;
  return std::clamp((climb - SprayClimbStart) / (SprayClimbFull - SprayClimbStart), 0.0f, 1.0f);
}
