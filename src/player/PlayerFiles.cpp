// Loading and saving the records and ghosts with the safe-file routines, under the writers' lock.
#include "player/PlayerFiles.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "player/GhostRun.h"
#include "player/PlayerPaths.h"
#include "player/SafeFile.h"
#include "player/SessionRecords.h"
#include "world/CourseLayout.h"

namespace {

// The records file is small text; anything this large is not one.
constexpr std::size_t MaxRecordsBytes = 16 * 1024 * 1024;
// A saved ghost is judged with room for races far longer than this game's, so a longer race of
// another version is never taken for damage.
constexpr double LongestJudgedRace = 600.0;
// So too the steps of a run kept beside its ghost, before they are written over.
constexpr std::size_t LongestJudgedRunSteps = 1000000;

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string courseName(int course) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", course);
  return text;
}

void addLine(std::string& lines, const std::string& line) {
  if (!line.empty()) {
    lines += (lines.empty() ? "" : "\n") + line;
  }
}


// The judge of a saved ghost of the course (and, for a file named by its layout, of that
// layout): damage, or a run of another course or layout. A newer format is no damage: it is
// kept and not used. decoded holds what the judge read last.
Judge ghostJudge(const std::string& path, int course, std::optional<uint64_t> namedLayout,
                 std::size_t maxSamples, GhostFileRead& decoded) {
  return [&decoded, path, course, namedLayout, maxSamples](const std::string& bytes) {
    decoded = decodeGhostFile(bytes, maxSamples);
    if (decoded.problem == GhostFileProblem::None && decoded.ghost.course != course) {
      decoded.problem = GhostFileProblem::ImpossibleValue;
      decoded.detail = "holds a run of course " + courseName(decoded.ghost.course);
    }
    if (decoded.problem == GhostFileProblem::None && namedLayout &&
        decoded.ghost.layout != *namedLayout) {
      decoded.problem = GhostFileProblem::ImpossibleValue;
      decoded.detail = "holds a run of another layout than its name says";
    }
    const bool usable = decoded.problem == GhostFileProblem::None ||
                        decoded.problem == GhostFileProblem::NewerFormat;
    return usable ? std::string() : path + " " + decoded.detail;
  };
}

// What a ghost file of the course holds for this version.
enum class GhostSlot {
  Free,       // nothing (or a damaged file, now moved aside): a ghost may be written
  Ours,       // a ghost of this layout in a format this version reads; decoded holds it
  NotOurs,    // another layout's ghost, or a newer format's: kept as it is
  LeftAlone,  // it could not be read, or is not a file
};

GhostSlot readGhostSlot(const RecordsPlace& place, const std::string& path, int course,
                        uint64_t layout, std::optional<uint64_t> namedLayout,
                        std::size_t maxSamples, LockUse lock, GhostFileRead& decoded,
                        std::string& messages) {
  const OwnFile file = readOwnFile(path, maxGhostFileBytes(maxSamples), place.lockFile, lock,
                                   ghostJudge(path, course, namedLayout, maxSamples, decoded));
  addLine(messages, file.message);
  switch (file.state) {
    case FileState::Missing:
      return GhostSlot::Free;
    case FileState::LeftAlone:
      return GhostSlot::LeftAlone;
    case FileState::Damaged:
      return lock == LockUse::Held ? GhostSlot::Free : GhostSlot::LeftAlone;
    case FileState::Good:
      break;
  }
  if (decoded.problem == GhostFileProblem::NewerFormat) {
    return GhostSlot::NotOurs;
  }
  return decoded.ghost.layout == layout ? GhostSlot::Ours : GhostSlot::NotOurs;
}

// Saves a won run's ghost, under the lock, when no faster ghost of its course and layout is kept.
// Its place is course-NNNN.ghost unless that file is another layout's or a newer format's, which
// stays; then course-NNNN-LAYOUT.ghost. True when it was written.
bool saveGhost(const RecordsPlace& place, const GhostFile& ghost, std::string& messages) {
  const std::size_t maxSamples = GhostRun::capacityFor(LongestJudgedRace);
  const std::string paths[] = {place.ghostFile(ghost.course),
                               place.layoutGhostFile(ghost.course, ghost.layout)};
  for (const std::string& path : paths) {
    const std::optional<uint64_t> namedLayout =
        &path == &paths[1] ? std::optional<uint64_t>(ghost.layout) : std::nullopt;
    GhostFileRead kept;
    switch (readGhostSlot(place, path, ghost.course, ghost.layout, namedLayout, maxSamples,
                          LockUse::Held, kept, messages)) {
      case GhostSlot::NotOurs:
        if (namedLayout) {
          addLine(messages, "The run's ghost is not saved: " + path +
                                " is in a newer format and is left as it is");
          return false;
        }
        continue;
      case GhostSlot::LeftAlone:
        addLine(messages, "The run's ghost is not saved over " + path);
        return false;
      case GhostSlot::Ours:
        if (kept.ghost.tenths <= ghost.tenths) {
          return false;
        }
        break;
      case GhostSlot::Free:
        break;
    }
    std::string error;
    if (!writeFileSafely(path, encodeGhostFile(ghost), error)) {
      addLine(messages, error);
      return false;
    }
    return true;
  }
  return false;
}

// The judge of the steps kept beside a ghost of ghostTenths: damage, or another run than the
// ghost's. A newer format is no damage; decoded says so.
Judge bestRunJudge(const std::string& path, int course, uint64_t layout, int ghostTenths,
                   std::size_t maxSteps, float longestStep, RivalFileRead& decoded) {
  return [&decoded, path, course, layout, ghostTenths, maxSteps,
          longestStep](const std::string& text) -> std::string {
    decoded = decodeBestRunFile(text, maxSteps);
    if (decoded.problem == RivalFileProblem::NewerFormat) {
      return "";
    }
    if (decoded.problem != RivalFileProblem::None) {
      return path + " " + decoded.detail;
    }
    const RivalFile& run = decoded.rival;
    if (run.course != course || run.layout != layout || run.outcome != RunOutcome::Won) {
      return path + " holds a run of another course or layout, or one that was lost (damaged)";
    }
    // The race clock sums its steps' seconds so; a run of the ghost's time ends at the same tenth.
    double seconds = 0.0;
    for (const float step : run.stepSeconds) {
      if (step > longestStep) {
        return path + " holds a step longer than a race takes (damaged)";
      }
      seconds += static_cast<double>(step);
    }
    if (raceTenths(seconds) != ghostTenths) {
      return path + " holds another run than the course's ghost";
    }
    return "";
  };
}

// Saves the steps of the run whose ghost was just saved beside it, or, with none, takes away
// those of the slower run it replaced; a newer format's file stays as it is.
void saveBestRunSteps(const RecordsPlace& place, const GhostFile& ghost,
                      const std::optional<RivalFile>& steps, std::string& messages) {
  const std::string path = place.bestRunFile(ghost.course, ghost.layout);
  RivalFileRead kept;
  const OwnFile file =
      readOwnFile(path, maxBestRunFileBytes(LongestJudgedRunSteps), place.lockFile, LockUse::Held,
                  [&kept, &path](const std::string& text) -> std::string {
                    kept = decodeBestRunFile(text, LongestJudgedRunSteps);
                    const bool usable = kept.problem == RivalFileProblem::None ||
                                        kept.problem == RivalFileProblem::NewerFormat;
                    return usable ? "" : path + " " + kept.detail;
                  });
  addLine(messages, file.message);
  if (file.state == FileState::LeftAlone ||
      (file.state == FileState::Good && kept.problem == RivalFileProblem::NewerFormat)) {
    addLine(messages, "The run's steps are not saved over " + path);
    return;
  }
  if (!steps) {
    std::error_code error;
    std::filesystem::remove(path, error);
    return;
  }
  std::string error;
  if (!writeFileSafely(path, encodeBestRunFile(*steps), error)) {
    addLine(messages, error);
  }
}

}  // namespace

std::string RecordsPlace::ghostFile(int course) const {
  return ghostFolder + "/course-" + courseName(course) + ".ghost";
}

std::string RecordsPlace::layoutGhostFile(int course, uint64_t layout) const {
  char name[64];
  std::snprintf(name, sizeof name, "/course-%04d-%016llx.ghost", course,
                static_cast<unsigned long long>(layout));
  return ghostFolder + name;
}

std::string RecordsPlace::bestRunFile(int course, uint64_t layout) const {
  char name[64];
  std::snprintf(name, sizeof name, "/course-%04d-%016llx.run", course,
                static_cast<unsigned long long>(layout));
  return ghostFolder + name;
}

RecordsPlace playerRecordsPlace() {
  return {recordsFilePath(), recordsLockPath(), ghostFolder()};
}

LoadedRecords loadRecords(const RecordsPlace& place, DamagedFiles damaged) {
  LoadedRecords loaded;
  if (place.recordsFile.empty()) {
    return loaded;
  }
  CourseRecords::Parsed parsed;
  const OwnFile file = readOwnFile(
      place.recordsFile, MaxRecordsBytes, place.lockFile,
      damaged == DamagedFiles::MoveAside ? LockUse::TryNow : LockUse::None,
      [&](const std::string& text) {
        parsed = CourseRecords::parse(text, place.recordsFile);
        return parsed.problem;
      });
  loaded.message = file.message;
  if (file.contents) {
    loaded.records = std::move(parsed.records);
    if (!parsed.newerFormat.empty()) {
      addLine(loaded.message, parsed.newerFormat +
                                  "; it is read as far as this game can and left as it is, and "
                                  "runs are not counted in it");
    }
  }
  return loaded;
}

LoadedGhost loadCourseGhost(const RecordsPlace& place, int course, uint64_t layout,
                            std::size_t maxSamples) {
  LoadedGhost loaded;
  if (place.ghostFolder.empty()) {
    return loaded;
  }
  const std::string paths[] = {place.ghostFile(course), place.layoutGhostFile(course, layout)};
  for (const std::string& path : paths) {
    const std::optional<uint64_t> namedLayout =
        &path == &paths[1] ? std::optional<uint64_t>(layout) : std::nullopt;
    GhostFileRead decoded;
    const GhostSlot slot = readGhostSlot(place, path, course, layout, namedLayout, maxSamples,
                                         LockUse::TryNow, decoded, loaded.message);
    if (slot == GhostSlot::Ours) {
      loaded.ghost = std::move(decoded.ghost);
      return loaded;
    }
    if (slot == GhostSlot::NotOurs && decoded.problem == GhostFileProblem::NewerFormat) {
      addLine(loaded.message, path + " " + decoded.detail + "; it is left as it is");
    }
  }
  return loaded;
}

LoadedBestRun loadBestRun(const RecordsPlace& place, int course, uint64_t layout, int ghostTenths,
                          std::size_t maxSteps, float longestStep) {
  LoadedBestRun loaded;
  if (place.ghostFolder.empty()) {
    return loaded;
  }
  const std::string path = place.bestRunFile(course, layout);
  RivalFileRead decoded;
  const OwnFile file =
      readOwnFile(path, maxBestRunFileBytes(maxSteps), place.lockFile, LockUse::TryNow,
                  bestRunJudge(path, course, layout, ghostTenths, maxSteps, longestStep, decoded));
  loaded.message = file.message;
  if (file.state != FileState::Good) {
    return loaded;
  }
  if (decoded.problem == RivalFileProblem::NewerFormat) {
    addLine(loaded.message, path + " " + decoded.detail + "; it is left as it is");
    return loaded;
  }
  loaded.run = std::move(decoded.rival);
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

std::string saveCountedRuns(const RecordsPlace& place, std::vector<CountedRun>& waiting,
                            const std::optional<GhostFile>& ghostOfLastRun,
                            const std::optional<RivalFile>& stepsOfLastRun) {
  if (place.recordsFile.empty()) {
    return "Could not save the records: there is no home folder to keep them in";
  }
  if (waiting.empty()) {
    return "";
  }
  const std::string notCounted =
      waiting.size() == 1
          ? "The run of course " + courseName(waiting.front().course) + " is not counted: "
          : std::to_string(waiting.size()) + " runs are not counted: ";
  const FileLock lock(place.lockFile, SaveLockWait);
  if (!lock.held()) {
    return notCounted + lock.failure();
  }
  std::string messages;
  CourseRecords::Parsed parsed;
  const OwnFile file = readOwnFile(place.recordsFile, MaxRecordsBytes, place.lockFile,
                                   LockUse::Held, [&](const std::string& text) {
                                     parsed = CourseRecords::parse(text, place.recordsFile);
                                     return parsed.problem;
                                   });
  if (file.state == FileState::LeftAlone) {
    // What is on disk cannot be merged with, so it is not replaced.
    return notCounted + file.message;
  }
  addLine(messages, file.message);
  CourseRecords records;
  if (file.contents) {
    records = std::move(parsed.records);
  }
  if (ghostOfLastRun && saveGhost(place, *ghostOfLastRun, messages)) {
    saveBestRunSteps(place, *ghostOfLastRun, stepsOfLastRun, messages);
  }
  if (!parsed.newerFormat.empty()) {
    addLine(messages, notCounted + parsed.newerFormat + ", which this game never writes over");
    return messages;
  }
  for (const CountedRun& run : waiting) {
    records.add(run);
  }
  std::string error;
  if (!writeFileSafely(place.recordsFile, records.format(), error)) {
    addLine(messages, notCounted + error);
    return messages;
  }
  waiting.clear();
  return messages;
}

std::string saveCountedRun(const RecordsPlace& place, const CountedRun& run,
                           const std::optional<GhostFile>& ghostOfRun,
                           const std::optional<RivalFile>& stepsOfRun) {
  std::vector<CountedRun> waiting{run};
  return saveCountedRuns(place, waiting, ghostOfRun, stepsOfRun);
}

void removeLeftoverRecordFiles(const RecordsPlace& place) {
  if (!place.recordsFile.empty()) {
    removeLeftoverTempFiles(folderOf(place.recordsFile));
    removeLeftoverTempFiles(place.ghostFolder);
  }
}
