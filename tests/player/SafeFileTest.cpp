// Safe writing against the faults that lose players' files: a crash mid-write, a full disk, a
// folder that cannot be made, a named pipe or a link in the file's place; reads that tell a
// missing file from a damaged one and never block; damaged files kept aside; locks and the
// background writer's wait at exit that always end.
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
#include "FileFaults.h"
#include "ScratchFolder.h"
#include "player/BackgroundWriter.h"
#include "player/PlayerPaths.h"
#include "player/SafeFile.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Sets a file's times two minutes back.
void makeOld(const std::string& path) {
  const auto then = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  fs::last_write_time(path, then);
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
  ASSERT_EQ(mkfifo((scratch.path() + "/pipe").c_str(), 0600), 0);
  fs::create_symlink(scratch.path() + "/gone", scratch.path() + "/link-to-nothing");
  // Permission bits do not stop root, so the folders that cannot be made sit under a file.
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {blocker + "/galeskerry/records.txt", "Not a directory"},
      {blocker + "/records.txt", "Not a directory"},
      {scratch.path() + "/folder-in-the-way", "Is a directory"},
      {scratch.path() + "/pipe", "it is a named pipe, not a file, and is left as it is"},
      {scratch.path() + "/link-to-nothing",
       "it is a link to " + scratch.path() + "/gone, which does not exist; it is left as it is"},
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
            (std::vector<std::string>{"folder-in-the-way", "kept.txt", "link-to-nothing", "pipe",
                                      "plain-file"}));
  EXPECT_TRUE(fs::is_fifo(scratch.path() + "/pipe"));
  EXPECT_TRUE(fs::is_symlink(scratch.path() + "/link-to-nothing"));
}

// A player who keeps the file elsewhere (a synced folder) and links to it keeps the link.
TEST(SafeFile, AWriteThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
  ScratchFolder scratch;
  const std::string synced = scratch.path() + "/synced/records.txt";
  putFile(synced, "old");
  const std::string link = scratch.path() + "/data/records.txt";
  fs::create_directories(scratch.path() + "/data");
  fs::create_symlink(synced, link);
  std::string error;
  ASSERT_TRUE(writeFileSafely(link, "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fileText(synced), "new");
  EXPECT_EQ(namesIn(scratch.path() + "/synced"), std::vector<std::string>{"records.txt"});
  EXPECT_EQ(readWholeFile(link, 100).contents, "new");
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
  // The killed writers' temporaries are removed at a later start, once a minute old, and only
  // those.
  putFile(scratch.path() + "/kept.tmp-notes", "a player's own file");
  for (const std::string& name : namesIn(scratch.path())) {
    makeOld(scratch.path() + "/" + name);
  }
  removeLeftoverTempFiles(scratch.path());
  EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"ghost", "kept.tmp-notes"}));
}

// A copy of the game in another process namespace shows process ids that mean nothing here:
// what tells a write under way is the writer's lock on its temporary file, and its age.
TEST(SafeFile, LeftoverTemporariesAreJudgedByTheirLockAndAgeNeverByAProcessId) {
  ScratchFolder scratch;
  const auto temp = [&](const std::string& pid) {
    return scratch.path() + "/records.txt.tmp-" + pid + "-Ab3xYz";
  };
  // Process 1 always runs; 999999999 never does.
  const std::string oldOfALivePid = temp("1");
  const std::string oldButLocked = temp("999999999");
  const std::string young = scratch.path() + "/settings.conf.tmp-999999999-Cd4eFg";
  for (const std::string& path : {oldOfALivePid, oldButLocked, young}) {
    putFile(path, "half");
  }
  makeOld(oldOfALivePid);
  makeOld(oldButLocked);
  const StoppedLockHolder writer(oldButLocked);
  EXPECT_EQ(removeLeftoverTempFiles(scratch.path()), 1);
  EXPECT_FALSE(fs::exists(oldOfALivePid));
  EXPECT_TRUE(fs::exists(oldButLocked)) << "its writer holds its lock";
  EXPECT_TRUE(fs::exists(young)) << "a write under way by a copy that does not lock";
}

TEST(SafeFile, ReadsTellMissingFromFolderFromTooLargeFromRead) {
  ScratchFolder scratch;
  putFile(scratch.path() + "/small", "abc");
  putFile(scratch.path() + "/large", std::string(101, 'x'));
  fs::create_directory(scratch.path() + "/folder");
  putFile(scratch.path() + "/file", "");
  // A named pipe with no writer blocks an ordinary open for ever.
  ASSERT_EQ(mkfifo((scratch.path() + "/pipe").c_str(), 0600), 0);
  fs::create_symlink("small", scratch.path() + "/link");
  fs::create_symlink("gone", scratch.path() + "/link-to-nothing");
  fs::create_symlink("loop", scratch.path() + "/loop");
  const Watchdog watchdog(std::chrono::seconds(20), "reading a named pipe");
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
      {"pipe", FileReadOutcome::NotAFile, "", " is a named pipe, not a file"},
      {"link", FileReadOutcome::Read, "abc", ""},
      {"link-to-nothing", FileReadOutcome::Failed, "", ": it is a link to gone, which does not exist"},
      {"loop", FileReadOutcome::Failed, "", ": Too many levels of symbolic links"},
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

TEST(SafeFile, AFileWithoutReadPermissionIsTheReadsFailureAndNotMissing) {
  ScratchFolder scratch;
  const std::string path = scratch.path() + "/records.txt";
  putFile(path, "mine");
  fs::permissions(path, fs::perms::none);
  const std::optional<std::string> failures = asUnprivileged([&] {
    const FileRead read = readWholeFile(path, 100);
    return read.outcome == FileReadOutcome::Failed && read.error == path + ": Permission denied"
               ? std::string()
               : "read as " + std::to_string(static_cast<int>(read.outcome)) + ": " + read.error;
  });
  if (!failures) {
    GTEST_SKIP() << "running as root, and the child could not give up overriding permission bits";
  }
  EXPECT_EQ(*failures, "");
}

// Another copy of the game stopped while it holds the lock never holds this one for longer
// than the wait it was given.
TEST(FileLock, AWaitForALockAnotherProcessHoldsEndsInTime) {
  ScratchFolder scratch;
  const std::string lockFile = scratch.path() + "/records.lock";
  {
    const StoppedLockHolder stopped(lockFile);
    const Watchdog watchdog(std::chrono::seconds(20), "a lock held by a stopped process");
    const FileLock waited(lockFile, std::chrono::milliseconds(200));
    EXPECT_FALSE(waited.held());
    EXPECT_EQ(waited.failure(),
              "Could not lock " + lockFile + ": another copy of the game has held it for 0.2 s");
    const FileLock tried(lockFile, std::chrono::milliseconds(0));
    EXPECT_EQ(tried.failure(), "Could not lock " + lockFile + ": another copy of the game holds it");
  }
  EXPECT_TRUE(FileLock(lockFile, std::chrono::milliseconds(0)).held());
  ASSERT_EQ(mkfifo((scratch.path() + "/pipe").c_str(), 0600), 0);
  const FileLock onAPipe(scratch.path() + "/pipe", std::chrono::milliseconds(0));
  EXPECT_FALSE(onAPipe.held());
  EXPECT_EQ(onAPipe.failure(),
            "Could not lock " + scratch.path() + "/pipe: it is a named pipe, not a file");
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

// A save that never ends (a disk that stopped answering) holds the game's exit only for the
// wait given; it and the saves queued behind it are named.
TEST(BackgroundWriter, FinishingWaitsABoundedTimeAndNamesWhatWasNotSaved) {
  std::vector<std::string> reports;
  std::mutex reportsLock;
  auto release = std::make_shared<std::atomic<bool>>(false);
  BackgroundWriter writer([&](const std::string& message) {
    std::lock_guard<std::mutex> guard(reportsLock);
    reports.push_back(message);
  });
  writer.run([] { return std::string(); }, "the settings");
  writer.run(
      [release] {
        while (!*release) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::string("never reported");
      },
      "the run of course 0042");
  writer.save("/nowhere/settings.conf", "queued behind it");
  const Watchdog watchdog(std::chrono::seconds(20), "finishing the writer");
  const std::vector<std::string> unsaved = writer.finish(std::chrono::milliseconds(300));
  EXPECT_EQ(unsaved, (std::vector<std::string>{"the run of course 0042", "/nowhere/settings.conf"}));
  {
    std::lock_guard<std::mutex> guard(reportsLock);
    EXPECT_EQ(reports, std::vector<std::string>{"Could not finish saving before the game closed: "
                                                "the run of course 0042; /nowhere/settings.conf"});
  }
  *release = true;
  EXPECT_TRUE(writer.finish(std::chrono::milliseconds(300)).empty()) << "only the first waits";
}

// The writer of a child that ends by std::exit, as the game's is when a failure ends it: never
// destroyed, and held here so the leak checker does not count it.
BackgroundWriter* leftAtExit = nullptr;

// A failure deep inside the game ends the process with std::exit, past its owners: the saves
// already queued are finished first.
TEST(BackgroundWriter, AnExitByStdExitFinishesTheSavesQueued) {
  ScratchFolder scratch;
  const std::string path = scratch.path() + "/records.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    leftAtExit = new BackgroundWriter;
    leftAtExit->run([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      return std::string();
    });
    leftAtExit->save(path, "the run");
    std::exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(fileText(path), "the run");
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
