// The session's records: which finished runs set the best, and the line each win or loss shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "player/SessionRecords.h"

namespace {

// One session fed run by run, checked after each add: the news, the best in tenths, the line the
// run shows, and that runs() grew by one, with this run last and its result and fast-mode flag.
// Worked numbers: the first counted win at 417 sets the best without a comparison. Then 384 beats
// it by 417 - 384 = 33 tenths, shown as "3.3 s faster". A tie at 384 is NoRecord, so only a
// strictly faster win that is not in fast mode moves the best.
TEST(SessionRecords, EachRunInTurnMovesTheBestOnlyForAFasterCountedWin) {
  const struct {
    FinishedRun run;
    RecordNews news;
    // nullopt until the first counted win, so give-ups and fast-mode wins before it leave no best.
    std::optional<int> best;  // after the run
    std::string winLine;      // for a win; the loss line for a loss
  } session[] = {
      {{RunResult::GaveUp, 123, false}, RecordNews::NotAWin, std::nullopt, ""},
      {{RunResult::HitObstacle, 402, false}, RecordNews::NotAWin, std::nullopt, ""},
      {{RunResult::Won, 350, true}, RecordNews::FastModeWin, std::nullopt,
       "Fast mode sets no record"},
      {{RunResult::Won, 417, false}, RecordNews::FirstEscape, 417, "Your first escape on this course"},
      {{RunResult::TimeUp, 900, false}, RecordNews::NotAWin, 417, "Best on this course: 41.7 s"},
      {{RunResult::Won, 384, false}, RecordNews::NewBest, 384, "A new best for this course! 3.3 s faster"},
      {{RunResult::Won, 395, false}, RecordNews::NoRecord, 384, "Best on this course: 38.4 s"},
      {{RunResult::Won, 384, false}, RecordNews::NoRecord, 384, "Best on this course: 38.4 s"},
      {{RunResult::Won, 201, true}, RecordNews::FastModeWin, 384,
       "Fast mode sets no record. Best on this course: 38.4 s"},
      {{RunResult::GaveUp, 52, false}, RecordNews::NotAWin, 384, "Best on this course: 38.4 s"},
      {{RunResult::Won, 383, false}, RecordNews::NewBest, 383, "A new best for this course! 0.1 s faster"},
  };
  SessionRecords records;
  size_t kept = 0;
  for (const auto& step : session) {
    const RecordNews news = records.add(step.run);
    ++kept;
    const std::string context = "run " + std::to_string(kept);
    EXPECT_EQ(news, step.news) << context;
    EXPECT_EQ(records.best(), step.best) << context;
    // A win shows winLine of its news. Anything else shows lossLine, which gives no line while
    // there is no best (the first two runs) and the best once there is one.
    const std::string line = step.run.result == RunResult::Won
                                 ? records.winLine(news)
                                 : records.lossLine().value_or("");
    EXPECT_EQ(line, step.winLine) << context;
    ASSERT_EQ(records.runs().size(), kept);
    EXPECT_EQ(records.runs().back().result, step.run.result) << context;
    EXPECT_EQ(records.runs().back().fastMode, step.run.fastMode) << context;
  }
}

// A best passed in at construction is there before any run, so even the first loss can show it.
// The 394 win is 417 - 394 = 23 tenths faster: "2.3 s faster".
TEST(SessionRecords, ASessionOnACourseSailedBeforeStartsFromItsBest) {
  SessionRecords records(417);
  EXPECT_EQ(records.lossLine(), "Best on this course: 41.7 s");
  const struct {
    FinishedRun run;
    RecordNews news;
    std::string line;
  } session[] = {
      {{RunResult::Won, 420, false}, RecordNews::NoRecord, "Best on this course: 41.7 s"},
      {{RunResult::Won, 394, false}, RecordNews::NewBest, "A new best for this course! 2.3 s faster"},
  };
  for (const auto& step : session) {
    const RecordNews news = records.add(step.run);
    EXPECT_EQ(news, step.news) << step.run.tenths;
    EXPECT_EQ(records.winLine(news), step.line) << step.run.tenths;
  }
}

// raceTenths drops to the tenth reached rather than rounding (38.47 gives 384, not 385) and clamps
// negatives to 0. A value a hair under 38.4 still gives 384, so the conversion must allow for
// floating error below the next tenth rather than flooring bare.
TEST(SessionRecords, RaceTimesAreKeptToTheTenthTheClockHasReached) {
  const struct {
    double seconds;
    int tenths;
    const char* text;
  } cases[] = {
      {0.0, 0, "0.0 s"},         {38.47, 384, "38.4 s"},
      {38.4, 384, "38.4 s"},     {38.399999999, 384, "38.4 s"},
      {90.0, 900, "90.0 s"},     {-0.5, 0, "0.0 s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(raceTenths(c.seconds), c.tenths) << c.seconds;
    EXPECT_EQ(tenthsText(c.tenths), c.text) << c.seconds;
  }
  // A race clock summed from 60 Hz steps.
  double clock = 0.0;
  // 60 * 38 + 24 = 2304 steps of 1/60 s make exactly 38.4 s in theory. A float's 1/60 is not
  // exact, so the summed clock drifts off 38.4, and it must still count as 384.
  for (int i = 0; i < 60 * 38 + 24; ++i) {
    clock += static_cast<double>(1.0f / 60.0f);
  }
  EXPECT_EQ(raceTenths(clock), 384);
}

}  // namespace
