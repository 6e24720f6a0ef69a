#pragma once

// A run played back from its inputs, drawn as a race: each frame sails the pilot's whole steps
// its time holds, so the run is the same at any frame rate, and once the inputs are spent the
// race goes on as after any run (the wreck sinks, the storm strikes).

#include <cstddef>
#include <vector>

#include "race/Race.h"

class RunReplay {
 public:
  explicit RunReplay(std::vector<RaceInput> inputs) : steps(std::move(inputs)) {}

  // Sails the race on by a frame of dt seconds (at most a quarter second counts, as in a race).
  RaceEvents advance(Race& race, float dt);

 private:
  std::vector<RaceInput> steps;
  std::size_t next = 0;
  // The frame time not yet sailed: less than a step.
  double carried = 0.0;
};
