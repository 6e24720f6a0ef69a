// The game around the race: each frame's update, and the cues and records that answer what the
// race reports.
#include <algorithm>
#include <cmath>
#include <utility>

#include "ResourceNames.h"
#include "game/Application.h"

namespace {

// The loss sting after a collision takes the race music's place on its engine at this volume.
constexpr float CollisionStingVolume = 0.5f;

}  // namespace

void Application::update(float dt) {
  takeRival();
  if (!std::isfinite(dt) || dt <= 0.0f) {
    return;
  }
  if (gameState == Intro) {
    // The story keeps the race's quarter-second cap: a stall of the machine skips no line.
    advanceIntro(static_cast<double>(std::min(dt, Race::MaxFrameSimulation)));
    return;
  }
  // A paused race holds the world clock, and with it the sea, the tentacles and the storm.
  if (gameState != Playing || paused) {
    return;
  }
  answer(watching ? watching->advance(race, dt) : race.update(dt, raceInput()));
}

void Application::answer(const RaceEvents& events) {
  if (events.lost) {
    endRun(*events.lost);
  }
  if (events.won) {
    winRun();
  }
}

void Application::endRun(RunEnd cause) {
  // Giving up a run that is already over, or before one began, changes no record; a run the race
  // ended itself is over already, and counted here.
  const bool endedByRace = cause != RunEnd::GaveUp;
  // A watched run is played, not sailed: it counts for nothing.
  if (gameState == Playing && !watching && (endedByRace || race.racing())) {
    keepRunRecord(cause == RunEnd::Collision ? RunResult::HitObstacle
                  : cause == RunEnd::TimeUp  ? RunResult::TimeUp
                                             : RunResult::GaveUp);
  }
  // Every sting is an effect, so the player's effects volume sets them all. A collision and
  // giving up silence the race music; when the timer runs out the sting plays over it.
  if (effectsEngine != nullptr) {
    effectsEngine->stopAllSounds();
    effectsEngine->play2D(resources::LossSting, true);
    effectsEngine->setSoundVolume(cause == RunEnd::Collision ? CollisionStingVolume
                                                             : RaceMusicVolume);
  }
  if (cause != RunEnd::TimeUp && musicEngine != nullptr) {
    musicEngine->stopAllSounds();
  }
  race.lose();
  stopSailingAhead();
}

void Application::winRun() {
  if (gameState == Playing && !watching) {
    keepRunRecord(RunResult::Won);
  }
  stopSailingAhead();
  // The win's music is music: the player's music volume sets it.
  musicEngine->stopAllSounds();
  ambienceEngine->stopAllSounds();
  musicEngine->play2D(resources::WinMusic, false);
  musicEngine->setSoundVolume(RaceMusicVolume);
}

void Application::stopSailingAhead() {
  // A toggled accelerate never carries over into the next run; a held key is the player's.
  held.sailAhead = false;
}

void Application::keepRunRecord(RunResult result) {
  lastRunNews = records.add({result, raceTenths(race.raceSeconds), race.fastModeThisRun});
  const bool newBest =
      lastRunNews == RecordNews::FirstEscape || lastRunNews == RecordNews::NewBest;
  if (!race.fastModeThisRun) {
    saveRunRecord(result, newBest);
  }
  // A shared ghost stays the one raced for the whole session.
  if (newBest && !sharedGhost) {
    std::swap(bestRun, race.recording);
    bestRunSteps.clear();
    if (race.stepsKept()) {
      std::swap(bestRunSteps, race.steps);
    }
  }
}

GhostKind Application::ghostKind() const {
  // A shared ghost is raced alone, as its sender sailed it.
  const bool rivalThere = rival.has_value() && !sharedGhost;
  return ghostChoice.shown(!bestRun.empty(), rivalThere);
}

const GhostRun* Application::ghostRun() const {
  switch (ghostKind()) {
    case GhostKind::Best:
      return &bestRun;
    case GhostKind::Rival:
      return &rival->ghost;
    case GhostKind::None:
      break;
  }
  return nullptr;
}

bool Application::ghostSails() const {
  return ghostRun() != nullptr && gameState == Playing && race.racing() && !watching;
}
