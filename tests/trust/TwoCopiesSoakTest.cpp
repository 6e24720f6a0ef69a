// Two copies of the real game saving their runs into one player's records at the same time, for
// as long as asked (GALESKERRY_SOAK_SECONDS, 20 by default; ten minutes is 600): every run either
// copy played is counted, every win too, and the course's best and its ghost are the fastest win
// of either, though each copy keeps beating the other's best. The test starts the two copies as processes of this program, each running the
// SoakCopy test, which plays runs until its time is up and reports what it played.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameRun.h"
#include "ScratchPlayerFolders.h"
#include "player/GhostRun.h"
#include "player/PlayerFiles.h"
#include "world/CourseLayout.h"

namespace {

constexpr int SoakCourse = 42;

struct Played {
  int runs = 0;
  int wins = 0;
  int bestTenths = std::numeric_limits<int>::max();
};

double soakSeconds() {
  const char* text = std::getenv("GALESKERRY_SOAK_SECONDS");
  const double seconds = text != nullptr ? std::atof(text) : 0.0;
  return seconds > 0.0 ? seconds : 20.0;
}

TEST(TwoCopiesSoak, EveryRunBothCopiesPlayedIsCountedAndTheBestIsTheFastestWin) {
  // One player's folders for both copies, where the records are read back.
  useFreshPlayerFolders();
  const std::string reports = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                              "/soak-copy-" + std::to_string(getpid());
  std::vector<pid_t> copies;
  for (int copy = 0; copy < 2; ++copy) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::string report = reports + "-" + std::to_string(copy);
      setenv("GALESKERRY_SOAK_REPORT", report.c_str(), 1);
      setenv("GALESKERRY_SOAK_COPY", std::to_string(copy).c_str(), 1);
      setenv("GALESKERRY_SOAK_DATA", std::getenv("XDG_DATA_HOME"), 1);
      execl("/proc/self/exe", "soak-copy", "--gtest_filter=SoakCopy.*", nullptr);
      _exit(127);
    }
    copies.push_back(child);
  }
  Played played;
  for (int copy = 0; copy < 2; ++copy) {
    int status = 0;
    waitpid(copies[static_cast<size_t>(copy)], &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "copy " << copy;
    std::ifstream in(reports + "-" + std::to_string(copy));
    Played one;
    ASSERT_TRUE(in >> one.runs >> one.wins >> one.bestTenths) << "copy " << copy << " reported nothing";
    std::printf("copy %d played %d runs, %d of them won, the best in %d tenths\n", copy, one.runs,
                one.wins, one.bestTenths);
    played.runs += one.runs;
    played.wins += one.wins;
    played.bestTenths = std::min(played.bestTenths, one.bestTenths);
  }
  const RecordsPlace place = playerRecordsPlace();
  const LoadedRecords saved = loadRecords(place, DamagedFiles::Leave);
  EXPECT_EQ(saved.message, "");
  const uint64_t layout = courseLayoutFingerprint(SoakCourse);
  const CourseRecord* record = saved.records.find(SoakCourse, layout);
  ASSERT_NE(record, nullptr);
  std::printf("runs played %d, runs counted %d; wins %d, counted %d\n", played.runs, record->runs,
              played.wins, record->wins);
  EXPECT_EQ(record->runs, played.runs);
  EXPECT_EQ(record->wins, played.wins);
  EXPECT_EQ(record->bestTenths, played.bestTenths);
  const LoadedGhost ghost =
      loadCourseGhost(place, SoakCourse, layout, GhostRun::capacityFor(Race::TimeLimit));
  ASSERT_TRUE(ghost.ghost) << ghost.message;
  EXPECT_EQ(ghost.ghost->tenths, played.bestTenths) << "the best's own ghost";
}

using SoakCopy = GameRun;

// One of the two copies: runs given up and won by turns, each won in its own time, until the
// soak's time is up; then the game closes as the player closes it.
TEST_F(SoakCopy, PlaysRunsUntilItsTimeIsUp) {
  const char* report = std::getenv("GALESKERRY_SOAK_REPORT");
  const char* sharedData = std::getenv("GALESKERRY_SOAK_DATA");
  if (report == nullptr || sharedData == nullptr) {
    GTEST_SKIP() << "runs only as one of the copies the two-copy soak starts";
  }
  setenv("XDG_DATA_HOME", sharedData, 1);
  const float copy = static_cast<float>(std::atoi(std::getenv("GALESKERRY_SOAK_COPY")));
  app = std::make_unique<Application>();
  app->course = SoakCourse;
  startMadeGame();
  CaptureStdout quiet;
  app->gameState = Title;
  tap(GLFW_KEY_ENTER);
  ASSERT_EQ(app->gameState, Playing);
  Played played;
  const auto start = std::chrono::steady_clock::now();
  const auto until = start + std::chrono::duration<double>(soakSeconds());
  for (int run = 0; std::chrono::steady_clock::now() < until; ++run) {
    // Wins come faster as the soak goes on, the two copies' times interleaved, so each copy's
    // best keeps beating the other's.
    const std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - start;
    const float left = 1.0f - elapsed.count() / static_cast<float>(soakSeconds());
    play(run % 3 == 0 ? 0.3f + 2.7f * left + 0.05f * copy : 0.2f, 6);
    if (run % 3 == 0 && app->race.racing()) {
      app->race.boatPos = app->race.lighthousePos + glm::vec3(0.0f, 0.0f, -15.0f);
      play(0.2f, 6);
    } else if (app->race.racing()) {
      tap(GLFW_KEY_X);
    }
    ASSERT_FALSE(app->race.racing()) << "run " << run;
    ++played.runs;
    if (app->race.won) {
      ++played.wins;
      played.bestTenths = std::min(played.bestTenths, app->records.runs().back().tenths);
    }
    tap(GLFW_KEY_R);
    frame();
  }
  quiet.stop();
  app->closeDown();
  std::ofstream(report) << played.runs << ' ' << played.wins << ' ' << played.bestTenths << '\n';
}

}  // namespace
