// Frames turned into the pilot's steps.
#include "rival/RunReplay.h"

#include <algorithm>
#include <cmath>

#include "rival/Pilot.h"

RaceEvents RunReplay::advance(Race& race, float dt) {
  RaceEvents events;
  if (!std::isfinite(dt) || dt <= 0.0f) {
    return events;
  }
  const float frame = std::min(dt, Race::MaxFrameSimulation);
  if (!race.racing() || next == steps.size()) {
    return race.update(frame, RaceInput{});
  }
  carried += static_cast<double>(frame);
  const auto step = static_cast<double>(Pilot::StepSeconds);
  while (carried >= step && next < steps.size() && race.racing()) {
    events += race.update(Pilot::StepSeconds, steps[next++]);
    carried -= step;
  }
  return events;
}
