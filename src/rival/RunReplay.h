#pragma once

// A run played back from its steps, drawn as a race: each frame sails the whole steps its time
// holds, each with the length and actions it was sailed with, so the run is the same at any
// frame rate; once the steps are spent the race goes on as after any run (the wreck sinks, the
// storm strikes).

#include <cstddef>
#include <vector>

#include "race/Race.h"

class RunReplay {
 public:
  explicit RunReplay(std::vector<RecordedStep> recorded) : steps(std::move(recorded)) {}
  // A run of the pilot's: every step as long as the pilot's.
  static RunReplay ofPilotSteps(const std::vector<RaceInput>& inputs);

  // Sails the race on by a frame of dt seconds (at most a quarter second counts, as in a race).
  RaceEvents advance(Race& race, float dt);

 private:
  std::vector<RecordedStep> steps;
  std::size_t next = 0;
  // The frame time not yet sailed: less than the next step.
  double carried = 0.0;
};
