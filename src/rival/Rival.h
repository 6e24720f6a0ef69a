#pragma once

// The rival of a course: the pilot's run of it, kept in the player's rival files so each course
// is sailed once per version of the game, replayed from its inputs into the ghost a player races
// and the times its medals are set by.

#include <optional>
#include <string>
#include <vector>

#include "player/GhostRun.h"
#include "player/Medals.h"
#include "player/RivalFile.h"
#include "race/Race.h"
#include "rival/Pilot.h"

// A step's actions as the rival file keeps them, and back.
uint8_t stepActionsOf(const RaceInput& input);
RaceInput raceInputOf(uint8_t actions);

// The most steps a run can take: the race's length in the pilot's steps, and one more.
std::size_t maxRunSteps();

// The steps of the race's run as its file keeps them beside its ghost; none when the run took
// too many steps to keep.
std::optional<RivalFile> keptRunOf(const Race& race, const std::string& gameVersion);
// A kept run's steps, to sail it again.
std::vector<RecordedStep> recordedStepsOf(const RivalFile& run);

struct Rival {
  std::vector<RaceInput> inputs;
  RunOutcome outcome = RunOutcome::Time;
  // The run's race time in tenths, as the race clock shows it.
  int tenths = 0;
  // The run as a ghost, recorded step by step as it was replayed.
  GhostRun ghost{Race::TimeLimit};

  bool won() const { return outcome == RunOutcome::Won; }
  // The medal boundaries it sets; none when it did not reach the lighthouse.
  std::optional<MedalTimes> medalTimes() const;
};

// The race sailed from its start with the inputs, as a rival: where it ended, and its ghost.
Rival replayAsRival(Race race, const std::vector<RaceInput>& inputs);

struct WorkedOutRival {
  Rival rival;
  // Lines about the rival's file that could not be used or saved; "" for none.
  std::string message;
};

// The rival of the course the race is laid out for: read from its file when that holds this
// version's run of this layout and the run replays to the end it names; otherwise sailed by the
// pilot and saved. Reads only the race and the files: runs on any thread. None when stop was set
// before it was done.
std::optional<WorkedOutRival> workOutRival(const Race& start, const RivalPlace& place,
                                           const std::string& gameVersion,
                                           const std::atomic<bool>* stop = nullptr);
