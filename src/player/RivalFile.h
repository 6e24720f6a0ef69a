#pragma once

// The rival file: the game's own run of one course as this version of the game sailed it, kept
// in the data folder so each course is sailed once per version. It holds what the run did in
// every step, so the run replays exactly, and how it ended. Plain text:
//   galeskerry-rival 1
//   game 0.9.0
//   course 0042 9f3c2a1b5d6e7f80
//   result won 1942
//   inputs a120 ar15 al3 a88 -4 b10 ...
//   end 1c291ca3
// (the format; the version of the game that sailed it; the course and its layout fingerprint;
// how the run ended and how many steps it took; the actions held, step after step, as runs of
// equal steps: the letters of the actions held (a accelerate, b brake, l left, r right, or "-"
// for none) and how many steps in a row; the CRC-32 of every byte before the end line).
//
// The player's best run of a course is kept the same way beside its ghost, so it can be watched,
// under its own first line ("galeskerry-run 1"). A player's steps follow the frames of their
// display, so each run of equal steps also gives the steps' length: "a2@3c088889" is two steps of
// the seconds whose single-precision bits are 3c088889. A file gives every run's length or none.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How a run ended.
enum class RunOutcome { Won, Rock, Tentacle, Time };
// "won", "rock", "tentacle", "time".
std::string outcomeWord(RunOutcome outcome);

// The actions held in one step, as bits.
namespace StepActions {
constexpr uint8_t Accelerate = 1;
constexpr uint8_t Brake = 2;
constexpr uint8_t TurnLeft = 4;
constexpr uint8_t TurnRight = 8;
}  // namespace StepActions

constexpr uint32_t RivalFormatVersion = 1;

constexpr uint32_t BestRunFormatVersion = 1;

// A run kept as its inputs: the rival's, or the player's best.
struct RivalFile {
  int course = 0;
  uint64_t layout = 0;
  std::string gameVersion;
  RunOutcome outcome = RunOutcome::Time;
  // The actions held in each step of the run, its first step first.
  std::vector<uint8_t> steps;
  // Each step's length in seconds, for a run whose steps were not all the pilot's; else empty.
  std::vector<float> stepSeconds;
};

enum class RivalFileProblem {
  None,
  NotARival,        // empty, or not starting with the format line
  NewerFormat,      // written by a newer game in a format this one cannot read
  CutShort,         // no end line
  BadChecksum,      // the CRC does not hold: damaged
  ImpossibleValue,  // a line or value that cannot be: a course out of range, too many steps…
};

struct RivalFileRead {
  RivalFileProblem problem = RivalFileProblem::None;
  // What is wrong, to follow the file's name ("is not a rival file").
  std::string detail;
  RivalFile rival;
};

// The largest file of a run of at most maxSteps steps; a reader refuses a larger one before
// reading it.
std::size_t maxRivalFileBytes(std::size_t maxSteps);
std::size_t maxBestRunFileBytes(std::size_t maxSteps);

std::string encodeRivalFile(const RivalFile& rival);
// Reads a rival file's text with at most maxSteps steps.
RivalFileRead decodeRivalFile(const std::string& text, std::size_t maxSteps);
// The same for the player's best run, kept beside its ghost.
std::string encodeBestRunFile(const RivalFile& run);
RivalFileRead decodeBestRunFile(const std::string& text, std::size_t maxSteps);

// Where the rival files are kept, and the lock the writers of the player's files take.
struct RivalPlace {
  std::string folder;
  std::string lockFile;
  // course-NNNN-LAYOUT.rival
  std::string file(int course, uint64_t layout) const;
};
// The player's own place, from the XDG folders.
RivalPlace playerRivalPlace();

struct LoadedRival {
  // The file's run, when it is whole and of this course and layout.
  std::optional<RivalFile> rival;
  // The file is one this version must not write over: a newer format's, or one that cannot be
  // read or moved aside.
  bool leftAlone = false;
  // One line for a file that could not be used; "" for none.
  std::string message;
};

// Reads the rival file of the course and layout. Missing says nothing; a damaged one (or one
// holding another course's run) is moved aside and named; a newer format's is left as it is.
LoadedRival loadRivalFile(const RivalPlace& place, int course, uint64_t layout,
                          std::size_t maxSteps);
// Writes the rival's file safely; "" or the one line that says why it could not be.
std::string saveRivalFile(const RivalPlace& place, const RivalFile& rival);
// Moves aside a rival file that was read whole but does not hold the run it names; true when it
// was moved, and message the line that says what became of it.
bool setRivalFileAside(const RivalPlace& place, int course, uint64_t layout,
                       const std::string& problem, std::string& message);
