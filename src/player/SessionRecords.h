#pragma once

// The records of a session on one course: every finished run with its result and race time, the
// course's best winning time among the runs that count (from earlier sessions too), and the line
// the win and loss screens show about it.

#include <optional>
#include <string>
#include <vector>

// How a run ended.
enum class RunResult { Won, HitObstacle, TimeUp, GaveUp };

struct FinishedRun {
  RunResult result = RunResult::Won;
  // Race time in tenths of a second, pause excluded.
  int tenths = 0;
  // Fast mode was on at some moment of the run: such a run never sets a record.
  bool fastMode = false;
};

// What a finished run means for the records.
enum class RecordNews {
  NotAWin,      // lost or given up
  FastModeWin,  // won, but with fast mode: not a record
  FirstEscape,  // the course's first win that counts
  NewBest,      // faster than the best so far
  NoRecord,     // won, no faster than the best
};

// Race time in whole tenths, dropping the rest as the timer drops its fraction: 38.47 s is 38.4.
int raceTenths(double seconds);
// "38.4 s".
std::string tenthsText(int tenths);

class SessionRecords {
 public:
  // Starts from the course's best of earlier sessions, if it has one.
  explicit SessionRecords(std::optional<int> courseBest = std::nullopt)
      : bestTenths(courseBest) {}

  // Keeps a finished run and says what it meant; the best moves only for a faster counted win.
  RecordNews add(const FinishedRun& run);

  const std::vector<FinishedRun>& runs() const { return finished; }
  // The fastest counted win in tenths, if any.
  std::optional<int> best() const { return bestTenths; }
  // By how many tenths the last new best beat the one before it.
  int lastImprovement() const { return improvement; }

  // The line under the win screen's result for the news of the run just won.
  std::string winLine(RecordNews news) const;
  // The line under the loss screen: the best so far, or nothing before the first win.
  std::optional<std::string> lossLine() const;

 private:
  std::vector<FinishedRun> finished;
  std::optional<int> bestTenths;
  int improvement = 0;
};
