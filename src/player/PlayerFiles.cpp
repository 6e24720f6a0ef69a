// Loading and saving the records and ghosts with the safe-file routines, under an flock.
#include "player/PlayerFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "player/GhostRun.h"
#include "player/PlayerPaths.h"
#include "player/SafeFile.h"
#include "world/CourseLayout.h"

namespace {

// The records file is small text; anything this large is not one.
constexpr std::size_t MaxRecordsBytes = 16 * 1024 * 1024;

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string courseName(int course) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", course);
  return text;
}

// The line for a damaged file: what is wrong, and where the file now is.
std::string movedAside(const std::string& path, const std::string& problem) {
  const std::string aside = moveDamagedAside(path);
  if (aside.empty()) {
    return problem + "; it could not be moved aside and is left as it is";
  }
  return problem + "; it is kept as " + aside + " and the game goes on without it";
}

// Reads one of the player's own files whole. Missing is the first start, and says nothing; a
// folder in its place or a file too large for its kind is moved aside. Only a file that was read
// gives contents; otherwise message holds the line to show, if any.
std::optional<std::string> readOwnFile(const std::string& path, std::size_t maxBytes,
                                       std::string& message) {
  const FileRead read = readWholeFile(path, maxBytes);
  switch (read.outcome) {
    case FileReadOutcome::Missing:
      return std::nullopt;
    case FileReadOutcome::Failed:
      message = "Could not read " + read.error;
      return std::nullopt;
    case FileReadOutcome::Folder:
    case FileReadOutcome::TooLarge:
      message = movedAside(path, read.error);
      return std::nullopt;
    case FileReadOutcome::Read:
      break;
  }
  return read.contents;
}

// Holds the records lock of one place while it lives.
class RecordsLock {
 public:
  explicit RecordsLock(const std::string& path) {
    std::string error;
    if (!makeFolder(folderOf(path), error)) {
      failure = error;
      return;
    }
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
      failure = "Could not lock " + path + ": " + std::strerror(errno);
      return;
    }
    while (flock(fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        failure = "Could not lock " + path + ": " + std::strerror(errno);
        close(fd);
        fd = -1;
        return;
      }
    }
  }
  ~RecordsLock() {
    if (fd >= 0) {
      close(fd);
    }
  }
  RecordsLock(const RecordsLock&) = delete;
  RecordsLock& operator=(const RecordsLock&) = delete;
  std::string failure;

 private:
  int fd = -1;
};

}  // namespace

std::string RecordsPlace::ghostFile(int course) const {
  return ghostFolder + "/course-" + courseName(course) + ".ghost";
}

RecordsPlace playerRecordsPlace() {
  return {recordsFilePath(), recordsLockPath(), ghostFolder()};
}

LoadedRecords loadRecords(const RecordsPlace& place) {
  LoadedRecords loaded;
  if (place.recordsFile.empty()) {
    return loaded;
  }
  const std::optional<std::string> contents =
      readOwnFile(place.recordsFile, MaxRecordsBytes, loaded.message);
  if (!contents) {
    return loaded;
  }
  CourseRecords::Parsed parsed = CourseRecords::parse(*contents, place.recordsFile);
  loaded.records = std::move(parsed.records);
  if (!parsed.problem.empty()) {
    loaded.message = movedAside(place.recordsFile, parsed.problem);
  }
  return loaded;
}

LoadedGhost loadCourseGhost(const RecordsPlace& place, int course, uint64_t layout,
                            std::size_t maxSamples) {
  LoadedGhost loaded;
  if (place.ghostFolder.empty()) {
    return loaded;
  }
  const std::string path = place.ghostFile(course);
  const std::optional<std::string> contents =
      readOwnFile(path, maxGhostFileBytes(maxSamples), loaded.message);
  if (!contents) {
    return loaded;
  }
  GhostFileRead decoded = decodeGhostFile(*contents, maxSamples);
  if (decoded.problem == GhostFileProblem::None && decoded.ghost.course != course) {
    decoded.problem = GhostFileProblem::ImpossibleValue;
    decoded.detail = "holds a run of course " + courseName(decoded.ghost.course);
  }
  if (decoded.problem != GhostFileProblem::None) {
    loaded.message = movedAside(path, path + " " + decoded.detail);
    return loaded;
  }
  if (decoded.ghost.layout == layout) {
    loaded.ghost = std::move(decoded.ghost);
  }
  return loaded;
}

LoadedGhost loadSharedGhost(const std::string& path, double longestSeconds) {
  LoadedGhost loaded;
  const std::size_t maxSamples = GhostRun::capacityFor(longestSeconds);
  const FileRead read = readWholeFile(path, maxGhostFileBytes(maxSamples));
  if (read.outcome == FileReadOutcome::Missing) {
    loaded.message = path + " does not exist";
    return loaded;
  }
  if (read.outcome == FileReadOutcome::TooLarge) {
    loaded.message = path + " is not a ghost file: it is too large for one";
    return loaded;
  }
  if (read.outcome != FileReadOutcome::Read) {
    loaded.message = read.error;
    return loaded;
  }
  GhostFileRead decoded = decodeGhostFile(read.contents, maxSamples);
  const std::string named =
      decoded.course > 0 ? path + " (course " + courseName(decoded.course) + ")" : path;
  if (decoded.problem != GhostFileProblem::None) {
    loaded.message = named + " " + decoded.detail;
    return loaded;
  }
  std::string problem;
  if (!GhostRun::fromSamples(longestSeconds, decoded.ghost.samples, problem)) {
    loaded.message = named + " is damaged: " + problem;
    return loaded;
  }
  if (courseLayoutFingerprint(decoded.ghost.course) != decoded.ghost.layout) {
    loaded.message = named + " was sailed on another layout of course " +
                     courseName(decoded.ghost.course) + " (Galeskerry " +
                     (decoded.ghost.gameVersion.empty() ? "?" : decoded.ghost.gameVersion) +
                     "); this game lays that course out differently";
    return loaded;
  }
  loaded.ghost = std::move(decoded.ghost);
  return loaded;
}

std::string saveCountedRun(const RecordsPlace& place, const CountedRun& run,
                           const std::optional<GhostFile>& ghostOfRun) {
  if (place.recordsFile.empty()) {
    return "Could not save the records: there is no home folder to keep them in";
  }
  const RecordsLock lock(place.lockFile);
  if (!lock.failure.empty()) {
    return "Could not save " + place.recordsFile + ": " + lock.failure;
  }
  std::string messages;
  const auto note = [&messages](const std::string& line) {
    messages += (messages.empty() ? "" : "\n") + line;
  };
  CourseRecords records;
  const FileRead read = readWholeFile(place.recordsFile, MaxRecordsBytes);
  if (read.outcome == FileReadOutcome::Failed) {
    // What is on disk cannot be merged with, so it is not replaced.
    return "Could not save " + place.recordsFile + ": " + read.error;
  }
  if (read.outcome == FileReadOutcome::Folder || read.outcome == FileReadOutcome::TooLarge) {
    note(movedAside(place.recordsFile, read.error));
  }
  if (read.outcome == FileReadOutcome::Read) {
    CourseRecords::Parsed parsed = CourseRecords::parse(read.contents, place.recordsFile);
    records = std::move(parsed.records);
    if (!parsed.problem.empty()) {
      note(movedAside(place.recordsFile, parsed.problem));
    }
  }
  const bool newBest = records.add(run);
  if (newBest && ghostOfRun) {
    std::string error;
    if (!writeFileSafely(place.ghostFile(run.course), encodeGhostFile(*ghostOfRun), error)) {
      note(error);
    }
  }
  std::string error;
  if (!writeFileSafely(place.recordsFile, records.format(), error)) {
    note(error);
  }
  return messages;
}

void removeLeftoverRecordFiles(const RecordsPlace& place) {
  if (!place.recordsFile.empty()) {
    removeLeftoverTempFiles(folderOf(place.recordsFile));
    removeLeftoverTempFiles(place.ghostFolder);
  }
}
