// Frames turned into the run's steps.
#include "rival/RunReplay.h"

#include <algorithm>
#include <cmath>

#include "rival/Pilot.h"

RunReplay RunReplay::ofPilotSteps(const std::vector<RaceInput>& inputs) {
  std::vector<RecordedStep> steps;
  steps.reserve(inputs.size());
  for (const RaceInput& input : inputs) {
    steps.push_back({input, Pilot::StepSeconds});
  }
  return RunReplay(std::move(steps));
}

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
  // Each step as it was sailed, its length unchanged, so the run ends where it ended.
  while (next < steps.size() && race.racing() &&
         carried >= static_cast<double>(steps[next].seconds)) {
    carried -= static_cast<double>(steps[next].seconds);
    events += race.step(steps[next].seconds, steps[next].input);
    ++next;
  }
  // After the fade, as in a race's frame.
  events.strike = race.scheduleLightning();
  return events;
}
