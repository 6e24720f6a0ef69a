#pragma once

// The game's own pilot: it sails a race with the actions a player has, from the start line to
// the lighthouse. It follows the route around the rocks, and every few tenths of a second it
// tries a handful of manoeuvres on copies of the race (keep to the route, swing off it to one
// side or the other for a while, ease off) and takes the one that leaves the boat furthest on
// its way and clear of the tentacles that hunt it. It reads only the race it is given and keeps
// no state outside itself, so pilots may sail on any thread, and the same race gives the same
// run on every machine.

#include <atomic>
#include <memory>
#include <vector>

#include "player/RivalFile.h"
#include "race/Race.h"
#include "rival/Route.h"

class Pilot {
 public:
  // The length of the steps the pilot sails in: one frame at 60 frames a second.
  static constexpr float StepSeconds = Race::MaxSimulationStep;

  // A manoeuvre tried on a copy of the race: for holdSteps steps the boat steers offset radians
  // off the route (positive to its right), coasting instead of accelerating if asked; then it
  // keeps to the route at full speed.
  struct Manoeuvre {
    float offset = 0.0f;
    int holdSteps = 0;
    bool coast = false;
    bool operator==(const Manoeuvre& other) const {
      return offset == other.offset && holdSteps == other.holdSteps && coast == other.coast;
    }
  };

  // A pilot for this race, with its route from the race's rocks to its lighthouse.
  explicit Pilot(const Race& race);

  // True when the next step begins with a choice of manoeuvre.
  bool choosing() const { return stepsIntoManoeuvre % StepsBetweenChoices == 0; }
  // What to do in the race's next step.
  RaceInput nextInput(const Race& race);
  // The manoeuvre under way.
  const Manoeuvre& manoeuvre() const { return current; }
  // Makes the next choice one of a wider set of manoeuvres, none of those given: a run that was
  // lost goes back a little and sails on another way.
  void chooseOtherThan(const std::vector<Manoeuvre>& tried) { ruledOut = tried; }

  const Route& route() const { return *way; }

 private:
  static constexpr int StepsBetweenChoices = 15;

  // Shared by the copies of the pilot a run keeps to go back to.
  std::shared_ptr<const Route> way;
  Manoeuvre current;
  // Steps sailed since the current manoeuvre was chosen.
  int stepsIntoManoeuvre = 0;
  std::vector<Manoeuvre> ruledOut;

  RaceInput steer(const Race& race, const Manoeuvre& manoeuvre, int stepsInto) const;
  // How long the race would take from a copy of it sailed with the manoeuvre: the seconds sailed,
  // those the route still needs, and a price for ending near a tentacle or lost.
  float judge(const Race& race, const Manoeuvre& manoeuvre) const;
  Manoeuvre choose(const Race& race) const;
};

// A run as a list of the actions of each step.
struct SailedRun {
  std::vector<RaceInput> inputs;
  RunOutcome outcome = RunOutcome::Time;
  // The race time at the end, and where the boat was.
  double seconds = 0.0;
  glm::vec3 endPosition{0.0f};
};

// How the race's run was lost, or Won; none while it is still racing.
RunOutcome outcomeOf(const Race& race);

// The pilot's run of the race from its start to its end: the lighthouse, a rock, a tentacle or
// the timer. A run lost on the way goes back a few seconds and sails on another way, a bounded
// number of times. Always ends: the timer runs out at the latest. When stop is given and set,
// the sailing ends at the next step with the run as far as it came.
SailedRun sailCourse(Race race, const std::atomic<bool>* stop = nullptr);

// The race sailed again with a run's inputs, step by step.
SailedRun replayRun(Race race, const std::vector<RaceInput>& inputs);

// The course's straight-line limit in seconds: the distance from the start line to the
// lighthouse's reach sailed at the boat's top speed from a standstill.
double straightLineLimit(const Race& race);
