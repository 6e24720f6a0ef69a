// Working out a course's rival: its file read and checked by replaying it, or the course sailed.
#include "rival/Rival.h"

#include <cmath>

#include "player/SessionRecords.h"

namespace {

// Appends the line to the message, with a newline only between lines. An empty line is skipped, so
// the message stays "" while there is nothing to report.
void addLine(std::string& lines, const std::string& line) {
  if (!line.empty()) {
    lines += (lines.empty() ? "" : "\n") + line;
  }
}

}  // namespace

// Packs the four actions into one byte of StepActions bits. The accelerate bit is read through
// accelerating(), and raceInputOf writes it back into the accelerate field.
uint8_t stepActionsOf(const RaceInput& input) {
  return static_cast<uint8_t>((input.accelerating() ? StepActions::Accelerate : 0) |
                              (input.brake ? StepActions::Brake : 0) |
                              (input.turnLeft ? StepActions::TurnLeft : 0) |
                              (input.turnRight ? StepActions::TurnRight : 0));
}

RaceInput raceInputOf(uint8_t actions) {
  RaceInput input;
  input.accelerate = (actions & StepActions::Accelerate) != 0;
  input.brake = (actions & StepActions::Brake) != 0;
  input.turnLeft = (actions & StepActions::TurnLeft) != 0;
  input.turnRight = (actions & StepActions::TurnRight) != 0;
  return input;
}

// For example, a 60-second limit at steps of 1/60 second gives ceil(3600) + 1, about 3601 steps.
// Float rounding of the quotient can move the ceiling by one.
std::size_t maxRunSteps() {
  // The steps' seconds are summed in single precision, so the timer may need one step more.
  return static_cast<std::size_t>(std::ceil(Race::TimeLimit / Pilot::StepSeconds)) + 1;
}

// The byte list and the seconds list are filled side by side, so both have one entry per recorded
// step.
std::optional<RivalFile> keptRunOf(const Race& race, const std::string& gameVersion) {
  if (!race.stepsKept()) {
    return std::nullopt;
  }
  RivalFile run{race.course, race.layout, gameVersion, outcomeOf(race), {}, {}};
  run.steps.reserve(race.steps.size());
  run.stepSeconds.reserve(race.steps.size());
  for (const RecordedStep& step : race.steps) {
    run.steps.push_back(stepActionsOf(step.input));
    run.stepSeconds.push_back(step.seconds);
  }
  return run;
}

std::vector<RecordedStep> recordedStepsOf(const RivalFile& run) {
  std::vector<RecordedStep> steps;
  steps.reserve(run.steps.size());
  for (std::size_t i = 0; i < run.steps.size(); ++i) {
    // at() throws std::out_of_range when the file holds fewer step seconds than steps.
    steps.push_back({raceInputOf(run.steps[i]), run.stepSeconds.at(i)});
  }
  return steps;
}

std::optional<MedalTimes> Rival::medalTimes() const {
  if (!won()) {
    return std::nullopt;
  }
  return MedalTimes(tenths);
}

// The race is taken by value and restarted with fast mode off, so the caller's race is left as it
// was. Inputs left over after the race stops racing are dropped, so rival.inputs holds only the
// steps that were sailed. If the race is still racing after the last input, the outcome is Time.
Rival replayAsRival(Race race, const std::vector<RaceInput>& inputs) {
  race.fastMode = false;
  race.restart();
  Rival rival;
  for (const RaceInput& input : inputs) {
    if (!race.racing()) {
      break;
    }
    race.step(Pilot::StepSeconds, input);
    rival.inputs.push_back(input);
  }
  rival.outcome = race.racing() ? RunOutcome::Time : outcomeOf(race);
  rival.tenths = raceTenths(race.raceSeconds);
  rival.ghost = std::move(race.recording);
  return rival;
}

std::optional<WorkedOutRival> workOutRival(const Race& start, const RivalPlace& place,
                                           const std::string& gameVersion,
                                           const std::atomic<bool>* stop) {
  WorkedOutRival worked;
  const LoadedRival loaded = loadRivalFile(place, start.course, start.layout, maxRunSteps());
  addLine(worked.message, loaded.message);
  bool leftAlone = loaded.leftAlone;
  // A file from another game version is not replayed. It falls through to sailing the course, and
  // the new run is saved over it. A replay is accepted only when it uses every stored step and
  // ends as the file says; ending early, or with another outcome, rejects it.
  if (loaded.rival && loaded.rival->gameVersion == gameVersion) {
    std::vector<RaceInput> inputs;
    for (const uint8_t actions : loaded.rival->steps) {
      inputs.push_back(raceInputOf(actions));
    }
    Rival replayed = replayAsRival(start, inputs);
    if (replayed.inputs.size() == inputs.size() && replayed.outcome == loaded.rival->outcome) {
      worked.rival = std::move(replayed);
      return worked;
    }
    std::string line;
    // Setting the file aside can fail. Then leftAlone becomes true, and the freshly sailed run is
    // not saved over it.
    leftAlone = !setRivalFileAside(place, start.course, start.layout,
                                   "does not sail to the end it names (damaged)", line);
    addLine(worked.message, line);
  }
  const SailedRun run = sailCourse(start, stop);
  // When stopped, the partial run is thrown away and no rival or file comes back.
  if (stop != nullptr && stop->load()) {
    return std::nullopt;
  }
  // The sailed inputs are replayed to give the ghost and the outcome. The file is built from the
  // replayed inputs, so it holds only the steps the replay took. Its step seconds stay empty.
  worked.rival = replayAsRival(start, run.inputs);
  if (!leftAlone) {
    RivalFile file{start.course, start.layout, gameVersion, worked.rival.outcome, {}, {}};
    for (const RaceInput& input : worked.rival.inputs) {
      file.steps.push_back(stepActionsOf(input));
    }
    addLine(worked.message, saveRivalFile(place, file));
  }
  return worked;
}
