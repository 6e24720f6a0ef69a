// Safe writing against the faults that lose players' files: a crash mid-write, a full disk, a
// folder that cannot be made; reads that tell a missing file from a damaged one; damaged files
// kept aside; the background writer's order and its wait at exit.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CaptureOutput.h"
#include "ScratchFolder.h"
#include "player/BackgroundWriter.h"
#include "player/PlayerPaths.h"
#include "player/SafeFile.h"

namespace fs = std::filesystem;

namespace {

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void putFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SafeFile, WritesMakeTheirFoldersAndReplaceTheOldFileWhole) {
  ScratchFolder scratch;
  const std::string path = scratch.path() + "/a/b/records.txt";
  std::string error;
  ASSERT_TRUE(writeFileSafely(path, "first\n", error)) << error;
  EXPECT_EQ(fileText(path), "first\n");
  EXPECT_EQ(fs::status(scratch.path() + "/a").permissions() & fs::perms::all, fs::perms::owner_all);
  ASSERT_TRUE(writeFileSafely(path, "second, longer\n", error)) << error;
  ASSERT_TRUE(writeFileSafely(path, "", error)) << error;
  EXPECT_EQ(fileText(path), "");
  EXPECT_EQ(namesIn(scratch.path() + "/a/b"), std::vector<std::string>{"records.txt"});
}

TEST(SafeFile, AFailedWriteLeavesTheOldFileAndNoTemporaryAndSaysWhere) {
  ScratchFolder scratch;
  const std::string blocker = scratch.path() + "/plain-file";
  putFile(blocker, "not a folder");
  const std::string kept = scratch.path() + "/kept.txt";
  putFile(kept, "old");
  fs::create_directory(scratch.path() + "/folder-in-the-way");
  // Permission bits do not stop root, so the folders that cannot be made sit under a file.
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {blocker + "/galeskerry/records.txt", "Not a directory"},
      {blocker + "/records.txt", "Not a directory"},
      {scratch.path() + "/folder-in-the-way", "Is a directory"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(writeFileSafely(c.path, "new", error)) << c.path;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  EXPECT_EQ(fileText(blocker), "not a folder");
  EXPECT_EQ(fileText(kept), "old");
  EXPECT_EQ(namesIn(scratch.path()),
            (std::vector<std::string>{"folder-in-the-way", "kept.txt", "plain-file"}));
}

// A full disk, in a child whose file size limit is far below the file's size.
TEST(SafeFile, OnAFullDiskTheOldFileStaysAndOneLineSaysWhy) {
  ScratchFolder scratch;
  const std::string path = scratch.path() + "/records.txt";
  putFile(path, "the old records");
  const std::string messages = scratch.path() + "/messages";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool saved = writeFileSafely(path, std::string(100000, 'x'), error);
    std::ofstream(messages) << error << "\n";
    _exit(saved ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
  EXPECT_EQ(fileText(path), "the old records");
  EXPECT_EQ(fileText(messages), "Could not save " + path + ": File too large\n");
  EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"messages", "records.txt"}));
}

// A child saves one version after another while it is killed at random moments: the file is
// always one version whole, never a part or a mix.
TEST(SafeFile, AWriterKilledAtAnyMomentLeavesAWholeVersion) {
  ScratchFolder scratch;
  const std::string path = scratch.path() + "/ghost";
  constexpr size_t Size = 300000;
  auto version = [](int n) { return std::string(Size, static_cast<char>('a' + n % 26)); };
  std::string error;
  ASSERT_TRUE(writeFileSafely(path, version(0), error)) << error;
  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int n = 1;; ++n) {
        std::string childError;
        writeFileSafely(path, version(n), childError);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::string text = fileText(path);
    ASSERT_EQ(text.size(), Size) << "round " << round;
    EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos) << "round " << round;
  }
  // The killed writers' temporaries are removed at the next start, and only those.
  putFile(scratch.path() + "/kept.tmp-notes", "a player's own file");
  removeLeftoverTempFiles(scratch.path());
  EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"ghost", "kept.tmp-notes"}));
}

TEST(SafeFile, ATemporaryOfAWriterStillRunningIsLeftAlone) {
  ScratchFolder scratch;
  const pid_t sleeper = fork();
  ASSERT_GE(sleeper, 0);
  if (sleeper == 0) {
    pause();
    _exit(0);
  }
  const std::string running = "records.txt.tmp-" + std::to_string(sleeper) + "-Ab3xYz";
  putFile(scratch.path() + "/" + running, "half");
  EXPECT_EQ(removeLeftoverTempFiles(scratch.path()), 0);
  kill(sleeper, SIGKILL);
  waitpid(sleeper, nullptr, 0);
  EXPECT_EQ(removeLeftoverTempFiles(scratch.path()), 1);
  EXPECT_TRUE(namesIn(scratch.path()).empty());
}

TEST(SafeFile, ReadsTellMissingFromFolderFromTooLargeFromRead) {
  ScratchFolder scratch;
  putFile(scratch.path() + "/small", "abc");
  putFile(scratch.path() + "/large", std::string(101, 'x'));
  fs::create_directory(scratch.path() + "/folder");
  putFile(scratch.path() + "/file", "");
  const struct {
    std::string name;
    FileReadOutcome outcome;
    std::string contents;
    std::string error;  // after the path
  } cases[] = {
      {"small", FileReadOutcome::Read, "abc", ""},
      {"missing", FileReadOutcome::Missing, "", ""},
      {"folder", FileReadOutcome::Folder, "", " is a folder, not a file"},
      {"large", FileReadOutcome::TooLarge, "", " is larger than 100 bytes"},
      {"file/below", FileReadOutcome::Failed, "", ": Not a directory"},
  };
  for (const auto& c : cases) {
    const std::string path = scratch.path() + "/" + c.name;
    const FileRead read = readWholeFile(path, 100);
    EXPECT_EQ(read.outcome, c.outcome) << c.name;
    EXPECT_EQ(read.contents, c.contents) << c.name;
    EXPECT_EQ(read.error, c.error.empty() ? "" : path + c.error) << c.name;
  }
}

TEST(SafeFile, DamagedFilesAreMovedAsideUnderNamesNeverTaken) {
  ScratchFolder scratch;
  const std::string path = scratch.path() + "/records.txt";
  std::vector<std::string> asides;
  for (int i = 0; i < 3; ++i) {
    putFile(path, "damaged " + std::to_string(i));
    asides.push_back(moveDamagedAside(path));
    ASSERT_FALSE(asides.back().empty());
    EXPECT_FALSE(fs::exists(path));
  }
  fs::create_directory(path);
  asides.push_back(moveDamagedAside(path));
  EXPECT_TRUE(fs::is_directory(asides.back()));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fileText(asides[static_cast<size_t>(i)]), "damaged " + std::to_string(i));
    EXPECT_EQ(asides[static_cast<size_t>(i)].rfind(path + ".damaged-2", 0), 0u) << asides[static_cast<size_t>(i)];
  }
  EXPECT_EQ(moveDamagedAside(scratch.path() + "/not-there"), "");
}

TEST(PlayerPaths, FollowTheXdgVariablesAndFallBackToTheHomeFolder) {
  const struct {
    const char* config;  // nullptr: unset
    const char* data;
    std::string settings;
    std::string ghost;
  } cases[] = {
      {"/c", "/d", "/c/galeskerry/settings.conf", "/d/galeskerry/ghosts/course-0042.ghost"},
      {nullptr, nullptr, "/h/.config/galeskerry/settings.conf",
       "/h/.local/share/galeskerry/ghosts/course-0042.ghost"},
      {"", "", "/h/.config/galeskerry/settings.conf",
       "/h/.local/share/galeskerry/ghosts/course-0042.ghost"},
      {"relative", "relative", "/h/.config/galeskerry/settings.conf",
       "/h/.local/share/galeskerry/ghosts/course-0042.ghost"},
  };
  const ScopedEnvironment home("HOME", "/h");
  for (const auto& c : cases) {
    const ScopedEnvironment config("XDG_CONFIG_HOME", c.config);
    const ScopedEnvironment data("XDG_DATA_HOME", c.data);
    EXPECT_EQ(settingsFilePath(), c.settings);
    EXPECT_EQ(ghostFilePath(42), c.ghost);
    EXPECT_EQ(recordsFilePath(), fs::path(c.ghost).parent_path().parent_path().string() + "/records.txt");
  }
}

TEST(BackgroundWriter, SavesInOrderAndFinishesEveryOneBeforeItGoes) {
  ScratchFolder scratch;
  const std::string path = scratch.path() + "/settings.conf";
  std::vector<std::string> reports;
  std::mutex reportsLock;
  {
    BackgroundWriter writer([&](const std::string& message) {
      std::lock_guard<std::mutex> guard(reportsLock);
      reports.push_back(message);
    });
    for (int i = 0; i < 50; ++i) {
      writer.save(path, "version " + std::to_string(i));
    }
    writer.save(scratch.path() + "/settings.conf/below", "cannot be");
    writer.run([] { return std::string("the job's own message"); });
    for (int i = 50; i < 100; ++i) {
      writer.save(path, "version " + std::to_string(i));
    }
  }
  EXPECT_EQ(fileText(path), "version 99");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("Could not save " + scratch.path() + "/settings.conf/below"),
            std::string::npos);
  EXPECT_EQ(reports[1], "the job's own message");
}

TEST(BackgroundWriter, WaitsForASaveThatIsUnderWay) {
  BackgroundWriter writer;
  std::atomic<bool> finished{false};
  writer.run([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    finished = true;
    return std::string();
  });
  EXPECT_EQ(writer.pending(), 1);
  writer.waitUntilDone();
  EXPECT_TRUE(finished);
  EXPECT_EQ(writer.pending(), 0);
}

}  // namespace
