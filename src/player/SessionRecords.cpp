// The session's records: finished runs, the course's best counted win and the lines about it.
#include "player/SessionRecords.h"

#include <algorithm>
#include <cmath>

namespace {

// A race clock summed from float steps lands a hair under a tenth it has reached.
constexpr double ClockRounding = 1e-6;

// Shared by the loss line and the win lines that carry no news of their own, so all of them read
// the same.
std::string bestText(int tenths) { return "Best on this course: " + tenthsText(tenths); }

}  // namespace

// A negative clock counts as zero. The small addition lifts a sum such as 38.39999999 s to
// 384.0000009 tenths, which floors to 384 rather than 383, while 38.47 s still floors to 384.
int raceTenths(double seconds) {
  return static_cast<int>(std::floor(std::max(0.0, seconds) * 10.0 + ClockRounding));
}

// Whole seconds, then the one remaining tenth: 384 gives "38.4 s", 5 gives "0.5 s".
std::string tenthsText(int tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

// Every run is kept, lost or won. The checks run in this order so that a lost run never reaches
// the fast-mode test and a fast-mode win never touches the best. A win equal to the best is
// NoRecord.
RecordNews SessionRecords::add(const FinishedRun& run) {
  finished.push_back(run);
  if (run.result != RunResult::Won) {
    return RecordNews::NotAWin;
  }
  if (run.fastMode) {
    return RecordNews::FastModeWin;
  }
  if (!bestTenths) {
    bestTenths = run.tenths;
    return RecordNews::FirstEscape;
  }
  if (run.tenths < *bestTenths) {
    // Set only on a new best, so it keeps the last gain. For example, a best of 400 beaten by 384
    // gives 16, shown as "1.6 s faster".
    improvement = *bestTenths - run.tenths;
    bestTenths = run.tenths;
    return RecordNews::NewBest;
  }
  return RecordNews::NoRecord;
}

std::string SessionRecords::winLine(RecordNews news) const {
  switch (news) {
    case RecordNews::FirstEscape:
      return "Your first escape on this course";
    case RecordNews::NewBest:
      return "A new best for this course! " + tenthsText(improvement) + " faster";
    case RecordNews::FastModeWin:
      return bestTenths ? "Fast mode sets no record. " + bestText(*bestTenths)
                        : "Fast mode sets no record";
    case RecordNews::NoRecord:
    case RecordNews::NotAWin:
      break;
  }
  // NoRecord and NotAWin end here: the best so far, or an empty line before any counted win.
  return bestTenths ? bestText(*bestTenths) : std::string();
}

std::optional<std::string> SessionRecords::lossLine() const {
  if (!bestTenths) {
    return std::nullopt;
  }
  return bestText(*bestTenths);
}
