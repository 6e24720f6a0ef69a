// What the real game keeps between sessions: a won run's records, ghost and steps survive closing
// and starting the game again (the steps offered on the version that sailed them); a friend's
// ghost races from another player's folders and never replaces theirs; a ghost of another layout
// is refused before any window opens; D on the title sails today's course.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameRun.h"
#include "ScratchPlayerFolders.h"
#include "game/Story.h"
#include "player/PlayerFiles.h"
#include "world/CourseLayout.h"
#include "world/Random.h"

namespace fs = std::filesystem;

namespace {

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class KeptBetweenSessions : public GameRun {
 protected:
  // Starts the game on course 42, as main does once it has read the command line.
  std::string startOnCourse42(std::optional<GhostFile> shared = std::nullopt) {
    app = std::make_unique<Application>();
    app->course = 42;
    app->sharedGhost = std::move(shared);
    return startMadeGame();
  }

  // From the title, a run won next to the lighthouse.
  void winARun() {
    app->gameState = Title;
    tap(GLFW_KEY_ENTER);
    ASSERT_EQ(app->gameState, Playing);
    play(1.0f);
    app->race.boatPos = app->race.lighthousePos + glm::vec3(0.0f, 0.0f, -15.0f);
    play(0.5f);
    ASSERT_TRUE(app->race.won);
  }

  // Closes the game as main does; its unfinished saves finish first.
  void closeGame() {
    windowManager->setEventCallbacks(nullptr);
    loop.reset();
    app.reset();
  }

  bool notesHold(const std::string& line) const {
    const std::vector<std::string> notes = app->resultNotes();
    return std::find(notes.begin(), notes.end(), line) != notes.end();
  }
};

TEST_F(KeptBetweenSessions, AWonRunAndItsGhostSurviveClosingAndStartingAgain) {
  startOnCourse42();
  EXPECT_EQ(titleCourseText(app->course, app->dailyCourse, app->records.best()), "Course 0042");
  EXPECT_TRUE(app->bestRun.empty());
  winARun();
  EXPECT_TRUE(notesHold("Your first escape on this course"));
  const int best = *app->records.best();
  const uint64_t layout = app->race.layout;
  EXPECT_EQ(layout, courseLayoutFingerprint(42)) << "the game lays the course out as the check does";
  closeGame();

  const RecordsPlace place = playerRecordsPlace();
  const LoadedRecords saved = loadRecords(place);
  ASSERT_EQ(saved.message, "");
  const CourseRecord* record = saved.records.find(42, layout);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->bestTenths, best);
  EXPECT_EQ(record->runs, 1);
  EXPECT_EQ(record->wins, 1);
  ASSERT_TRUE(fs::exists(place.ghostFile(42)));
  ASSERT_TRUE(fs::exists(place.bestRunFile(42, layout)));

  // The next session: the title shows the course's best, V offers its run, and its ghost sails
  // from the first run.
  const std::string startUp = startOnCourse42();
  EXPECT_EQ(startUp.find("records"), std::string::npos) << startUp;
  EXPECT_EQ(titleCourseText(app->course, app->dailyCourse, app->records.best()),
            "Course 0042 \u00b7 best " + tenthsText(best));
  EXPECT_TRUE(app->bestRunWatchable());
  app->gameState = Title;
  tap(GLFW_KEY_ENTER);
  EXPECT_TRUE(app->ghostSails());
  tap(GLFW_KEY_X);
  EXPECT_TRUE(notesHold("Best on this course: " + tenthsText(best)));
  closeGame();
  EXPECT_EQ(loadRecords(place).records.find(42, layout)->runs, 2);

  // Another version of the game may sail the same steps otherwise: they are kept, not offered.
  const std::string stepsFile = place.bestRunFile(42, layout);
  LoadedBestRun older = loadBestRun(place, 42, layout, best, 90000, 1.0f);
  ASSERT_TRUE(older.run) << older.message;
  older.run->gameVersion = "0.0.1-older";
  const std::string olderText = encodeBestRunFile(*older.run);
  std::ofstream(stepsFile, std::ios::binary) << olderText;
  startOnCourse42();
  EXPECT_FALSE(app->bestRunWatchable());
  EXPECT_FALSE(app->bestRun.empty()) << "its ghost races as ever";
  closeGame();
  EXPECT_EQ(fileText(stepsFile), olderText);
}

TEST_F(KeptBetweenSessions, AFriendsGhostRacesFromOtherFoldersAndNeverReplacesTheirs) {
  // The friend wins course 42 in folders of their own and sends the ghost file.
  startOnCourse42();
  winARun();
  closeGame();
  const std::string friendsGhost = playerRecordsPlace().ghostFile(42);
  const std::string sent = fileText(friendsGhost);

  // This player, in other folders, races it.
  useFreshPlayerFolders();
  LoadedGhost shared = loadSharedGhost(friendsGhost, Race::TimeLimit);
  ASSERT_TRUE(shared.ghost) << shared.message;
  startOnCourse42(shared.ghost);
  EXPECT_FALSE(app->bestRun.empty());
  app->gameState = Title;
  tap(GLFW_KEY_ENTER);
  EXPECT_TRUE(app->ghostSails()) << "the shared ghost sails from the first run";
  tap(GLFW_KEY_X);
  tap(GLFW_KEY_R);
  winARun();
  tap(GLFW_KEY_R);
  EXPECT_EQ(app->bestRun.sampleCount(), shared.ghost->samples.size())
      << "the shared ghost stays the one raced";
  closeGame();
  // The player's own win is kept in their own folders; the friend's file is as it was sent.
  const RecordsPlace own = playerRecordsPlace();
  EXPECT_EQ(loadRecords(own).records.find(42, courseLayoutFingerprint(42))->wins, 1);
  EXPECT_NE(own.ghostFile(42), friendsGhost);
  EXPECT_EQ(fileText(friendsGhost), sent);
}

TEST_F(KeptBetweenSessions, DOnTheTitleSailsTodaysCourseWithItsOwnRecords) {
  if (todaysCourse() == 42) {
    GTEST_SKIP() << "today's course is the one this test starts on";
  }
  startOnCourse42();
  winARun();
  tap(GLFW_KEY_R);
  app->gameState = Title;
  tap(GLFW_KEY_D);
  ASSERT_EQ(app->course, todaysCourse());
  EXPECT_EQ(app->race.layout, courseLayoutFingerprint(todaysCourse()));
  EXPECT_EQ(titleCourseText(app->course, app->dailyCourse, app->records.best()),
            "Today's course " + courseText(app->course).substr(7));
  EXPECT_TRUE(app->bestRun.empty()) << "course 42's ghost does not sail on today's course";
  tap(GLFW_KEY_ENTER);
  ASSERT_EQ(app->gameState, Playing);
}

// The real game, without a display: a file it cannot race stops it with status 2 and one line
// before it tries to open a window (which would fail with status 1).
TEST_F(KeptBetweenSessions, AGhostOfAnotherLayoutIsRefusedWithStatusTwoBeforeAnyWindow) {
  startOnCourse42();
  winARun();
  closeGame();
  const std::string own = playerRecordsPlace().ghostFile(42);
  LoadedGhost loaded = loadSharedGhost(own, Race::TimeLimit);
  ASSERT_TRUE(loaded.ghost);
  GhostFile changed = *loaded.ghost;
  changed.layout ^= 1;
  const std::string changedPath = playerFolders + "/changed-layout.ghost";
  std::ofstream(changedPath, std::ios::binary) << encodeGhostFile(changed);

  const struct {
    std::string file;
    std::string line;
  } cases[] = {
      {changedPath, "galeskerry: " + changedPath +
                        " (course 0042) was sailed on another layout of course 0042 (Galeskerry " +
                        GALESKERRY_VERSION_TEXT + "); this game lays that course out differently"},
      {playerFolders + "/none.ghost", "galeskerry: " + playerFolders + "/none.ghost does not exist"},
  };
  for (const auto& c : cases) {
    const std::string output = playerFolders + "/output";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY ./galeskerry --ghost '" +
                                c.file + "' >'" + output + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << fileText(output);
    EXPECT_EQ(fileText(output), c.line + "\n");
  }
}

}  // namespace
