// The pilot: a route to follow, and manoeuvres tried ahead on copies of the race.
#include "rival/Pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// How far along the route the pilot looks for the point it steers for.
constexpr float AimReach = 30.0f;
// Heading errors smaller than this are left alone: a step of the rudder turns more.
constexpr float SteadyHeading = 0.5f * Pilot::StepSeconds;

// How far ahead the pilot tries each manoeuvre.
constexpr int LookAheadSteps = 210;

// What a lost race costs in the judging, in seconds: more than any race, and more the sooner it
// is lost.
constexpr float LossPrice = 1000.0f;
// A tentacle passed nearer than this is a risk the look-ahead may not see the end of, priced in
// seconds for each unit it came closer.
constexpr float TentacleComfort = 15.0f;
constexpr float TentaclePricePerUnit = 0.4f;
// Every second of heading still to be turned at the end, and every unit a second of speed
// still to be gained, costs about this share of a second.
constexpr float TurnPrice = 0.5f;
constexpr float SpeedPrice = 0.07f;

// The manoeuvres tried at each choice besides carrying on with the current one.
constexpr float Offsets[] = {0.0f, 0.35f, -0.35f, 0.7f, -0.7f, 1.2f, -1.2f};
constexpr int HoldSteps[] = {30, 90};
// The wider set tried where a run was lost.
constexpr float WideOffsets[] = {0.0f,  0.2f,   -0.2f, 0.35f, -0.35f, 0.5f,  -0.5f, 0.7f, -0.7f,
                                 0.95f, -0.95f, 1.2f,  -1.2f, 1.6f,   -1.6f, 2.2f,  -2.2f};
constexpr int WideHoldSteps[] = {15, 30, 60, 90, 150};

// Going back after a lost run: how many choices back, how often at most in one run, and how
// many manoeuvres are tried at one choice before going back further.
constexpr int ChoicesBack = 8;
constexpr int MostGoingsBack = 12;
constexpr size_t MostTriesAtAChoice = 3;

glm::vec2 onSea(const glm::vec3& p) { return {p.x, p.z}; }

// The signed angle from a to b on the sea, positive towards the boat's right.
float angleTo(glm::vec2 from, glm::vec2 to) {
  // The boat's right of a heading (x, z) is (-z, x): the heading crossed with the world's up.
  const float cross = from.x * to.y - from.y * to.x;
  return std::atan2(cross, glm::dot(from, to));
}

glm::vec2 turned(glm::vec2 v, float radians) {
  // Positive towards the right, as angleTo measures.
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// How near the tentacles come if the boat sails straight on as it goes, a little beyond the
// look-ahead, with every tentacle heading for it: a manoeuvre that only puts a meeting off past
// the end of the look-ahead is priced for it.
float nearestPassAhead(const Race& race) {
  constexpr float Seconds = 1.5f;
  constexpr int Samples = 15;
  constexpr float Interval = Seconds / Samples;
  constexpr float Near = 60.0f;
  glm::vec2 boat = onSea(race.boatPos);
  const glm::vec2 boatStep = Interval * std::max(race.boatSpeed, 0.0f) * onSea(race.boatDir);
  float nearest = std::numeric_limits<float>::infinity();
  for (const Dummy& tentacle : race.dummyManager.getDummies()) {
    glm::vec2 at = tentacle.position;
    glm::vec2 sailing = boat;
    if (glm::length(at - sailing) > Near) {
      continue;
    }
    for (int sample = 0; sample < Samples; ++sample) {
      sailing += boatStep;
      const glm::vec2 toBoat = sailing - at;
      const float distance = glm::length(toBoat);
      nearest = std::min(nearest, distance);
      if (distance > 1e-3f) {
        at += std::min(distance, Interval * tentacle.speed) / distance * toBoat;
      }
    }
  }
  return nearest;
}

}  // namespace

Pilot::Pilot(const Race& race) {
  std::vector<glm::vec2> rocks;
  for (const Rock& rock : race.rockManager.getRocks()) {
    rocks.push_back(rock.position);
  }
  way = std::make_shared<const Route>(rocks, onSea(race.lighthousePos),
                                      race.boatRadius + race.lighthouseRadius);
}

RaceInput Pilot::steer(const Race& race, const Manoeuvre& manoeuvre, int stepsInto) const {
  const bool holding = stepsInto < manoeuvre.holdSteps;
  const glm::vec2 boat = onSea(race.boatPos);
  glm::vec2 toAim = way->aimPoint(boat, AimReach) - boat;
  if (glm::dot(toAim, toAim) < 1e-6f) {
    // No way on (the rocks close it): straight for the lighthouse.
    toAim = onSea(race.lighthousePos) - boat;
  }
  const glm::vec2 wanted = turned(glm::normalize(toAim), holding ? manoeuvre.offset : 0.0f);
  const float error = angleTo(glm::normalize(onSea(race.boatDir)), wanted);
  RaceInput input;
  input.accelerate = !(holding && manoeuvre.coast);
  input.turnRight = error > SteadyHeading;
  input.turnLeft = error < -SteadyHeading;
  return input;
}

float Pilot::judge(const Race& start, const Manoeuvre& manoeuvre) const {
  Race race = start;
  race.setUnwatched();
  float nearestTentacle = TentacleComfort;
  for (int step = 0; step < LookAheadSteps; ++step) {
    race.step(StepSeconds, steer(race, manoeuvre, step));
    const float sailed = static_cast<float>(step + 1) * StepSeconds;
    if (race.won) {
      return sailed;
    }
    if (race.gameOver) {
      return LossPrice + static_cast<float>(LookAheadSteps - step) * StepSeconds;
    }
    const glm::vec2 boat = onSea(race.boatPos);
    for (const Dummy& tentacle : race.dummyManager.getDummies()) {
      nearestTentacle = std::min(nearestTentacle, glm::length(tentacle.position - boat));
    }
  }
  const glm::vec2 boat = onSea(race.boatPos);
  float price =
      static_cast<float>(LookAheadSteps) * StepSeconds + way->costToGoal(boat) / Race::TopSpeed;
  nearestTentacle = std::min(nearestTentacle, nearestPassAhead(race));
  price += TentaclePricePerUnit * (TentacleComfort - nearestTentacle);
  const glm::vec2 toAim = way->aimPoint(boat, AimReach) - boat;
  if (glm::dot(toAim, toAim) > 1e-6f) {
    price +=
        TurnPrice * std::abs(angleTo(glm::normalize(onSea(race.boatDir)), glm::normalize(toAim)));
  }
  price += SpeedPrice * (Race::TopSpeed - race.boatSpeed);
  return price;
}

Pilot::Manoeuvre Pilot::choose(const Race& race) const {
  const auto allowed = [this](const Manoeuvre& m) {
    return std::find(ruledOut.begin(), ruledOut.end(), m) == ruledOut.end();
  };
  std::optional<Manoeuvre> best;
  float bestPrice = std::numeric_limits<float>::infinity();
  const auto consider = [&](const Manoeuvre& candidate) {
    if (!allowed(candidate)) {
      return;
    }
    const float price = judge(race, candidate);
    if (price < bestPrice) {
      bestPrice = price;
      best = candidate;
    }
  };
  // The manoeuvre under way, carried on, is judged first: a new one must do better.
  Manoeuvre carriedOn = current;
  carriedOn.holdSteps = std::max(0, current.holdSteps - stepsIntoManoeuvre);
  consider(carriedOn);
  if (ruledOut.empty()) {
    for (const float offset : Offsets) {
      for (const int hold : HoldSteps) {
        if (offset != 0.0f || hold == HoldSteps[0]) {
          consider({offset, hold, false});
        }
      }
    }
    consider({0.0f, HoldSteps[0], true});
  } else {
    for (const float offset : WideOffsets) {
      for (const int hold : WideHoldSteps) {
        consider({offset, hold, false});
        consider({offset, hold, true});
      }
    }
  }
  return best.value_or(carriedOn);
}

RaceInput Pilot::nextInput(const Race& race) {
  if (choosing()) {
    Race scratch = race;
    scratch.setUnwatched();
    current = choose(scratch);
    ruledOut.clear();
    stepsIntoManoeuvre = 0;
  }
  return steer(race, current, stepsIntoManoeuvre++);
}

RunOutcome outcomeOf(const Race& race) {
  if (race.won) {
    return RunOutcome::Won;
  }
  if (race.timeLeft <= 0.0) {
    return RunOutcome::Time;
  }
  for (const Dummy& tentacle : race.dummyManager.getDummies()) {
    if (DummyManager::hitsBoat(tentacle, race.boatPos.x, race.boatPos.z)) {
      return RunOutcome::Tentacle;
    }
  }
  return RunOutcome::Rock;
}

namespace {

SailedRun endOf(const Race& race, std::vector<RaceInput> inputs) {
  SailedRun run;
  run.inputs = std::move(inputs);
  run.outcome = outcomeOf(race);
  run.seconds = race.raceSeconds;
  run.endPosition = race.boatPos;
  return run;
}

}  // namespace

SailedRun sailCourse(Race race, const std::atomic<bool>* stop) {
  race.fastMode = false;
  // The run's ghost is recorded when it is replayed; the copies kept to go back to and those
  // stepped ahead then carry no recording.
  race.setUnwatched();
  race.restart();
  // Where the run stood at each choice of its pilot, to go back to when it is lost.
  struct Choice {
    Race race;
    Pilot pilot;
    size_t inputCount;
    std::vector<Pilot::Manoeuvre> tried;
  };
  std::vector<Choice> choices;
  Pilot pilot(race);
  std::vector<RaceInput> inputs;
  int goingsBack = 0;
  bool resumed = false;
  const auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
  for (;;) {
    while (race.racing() && !stopped()) {
      const bool choosing = pilot.choosing();
      if (choosing && !resumed) {
        choices.push_back({race, pilot, inputs.size(), {}});
      }
      resumed = false;
      inputs.push_back(pilot.nextInput(race));
      if (choosing) {
        choices.back().tried.push_back(pilot.manoeuvre());
      }
      race.step(Pilot::StepSeconds, inputs.back());
    }
    // Where the rocks close every way there is no other way to find.
    if (!race.gameOver || race.timeLeft <= 0.0 || goingsBack == MostGoingsBack || choices.empty() ||
        !pilot.route().reaches(onSea(choices.front().race.boatPos)) || stopped()) {
      break;
    }
    ++goingsBack;
    size_t back = choices.size() - 1 - std::min<size_t>(ChoicesBack, choices.size() - 1);
    while (back > 0 && choices[back].tried.size() >= MostTriesAtAChoice) {
      back -= std::min<size_t>(ChoicesBack, back);
    }
    choices.erase(choices.begin() + static_cast<std::ptrdiff_t>(back) + 1, choices.end());
    Choice& resume = choices.back();
    race = resume.race;
    pilot = resume.pilot;
    pilot.chooseOtherThan(resume.tried);
    inputs.resize(resume.inputCount);
    resumed = true;
  }
  return endOf(race, std::move(inputs));
}

SailedRun replayRun(Race race, const std::vector<RaceInput>& inputs) {
  race.setUnwatched();
  for (const RaceInput& input : inputs) {
    if (!race.racing()) {
      break;
    }
    race.step(Pilot::StepSeconds, input);
  }
  return endOf(race, inputs);
}

double straightLineLimit(const Race& race) {
  const double reach = static_cast<double>(race.boatRadius + race.lighthouseRadius);
  const double distance =
      static_cast<double>(glm::length(onSea(race.lighthousePos) - onSea(race.boatPos))) - reach;
  const double top = static_cast<double>(Race::TopSpeed);
  const double accel = static_cast<double>(race.boatAccel);
  const double rampSeconds = top / accel;
  const double rampDistance = 0.5 * top * rampSeconds;
  if (distance <= rampDistance) {
    return std::sqrt(2.0 * std::max(0.0, distance) / accel);
  }
  return rampSeconds + (distance - rampDistance) / top;
}
