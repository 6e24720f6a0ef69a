#pragma once

// The records and the ghosts on disk: read at start-up, a damaged file named and moved aside
// under the lock the writers take, so a file another copy of the game has just written in its
// place is never moved; a counted run merged into the records file under that lock, so two
// copies of the game at once never lose each other's runs, with the ghost of a faster run saved
// beside it. A file from a newer version of the game is read as far as this one can and never
// written over; a file that cannot be read, or is not a file at all, is named and left alone.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "player/CourseRecords.h"
#include "player/GhostFile.h"
#include "player/RivalFile.h"

// Where one player's records and ghosts are; PlayerPaths gives the real ones.
struct RecordsPlace {
  std::string recordsFile;
  std::string lockFile;
  std::string ghostFolder;
  // course-NNNN.ghost: the course's ghost, unless that name holds one this version must keep
  // (another layout's, or a newer format's).
  std::string ghostFile(int course) const;
  // course-NNNN-LAYOUT.ghost: where this version keeps its ghost of the course then.
  std::string layoutGhostFile(int course, uint64_t layout) const;
  // course-NNNN-LAYOUT.run: the steps of the run whose ghost is kept, to watch it again.
  std::string bestRunFile(int course, uint64_t layout) const;
};
// The player's own place, from the XDG folders.
RecordsPlace playerRecordsPlace();

// What a reader may do with a damaged file.
enum class DamagedFiles {
  MoveAside,  // move it aside when the writers' lock is free at once (the game's start-up)
  Leave,      // only name it (--records, which changes nothing)
};

struct LoadedRecords {
  CourseRecords records;
  // One line for each file that could not be used; "" for none.
  std::string message;
};

// Reads the records file; none on the first start. A damaged one is moved aside and named, and
// the records that could still be read are kept.
LoadedRecords loadRecords(const RecordsPlace& place,
                          DamagedFiles damaged = DamagedFiles::MoveAside);

struct LoadedGhost {
  std::optional<GhostFile> ghost;
  std::string message;
};

// Reads the course's saved ghost of this layout. A damaged file is moved aside and named; a
// whole one from another layout or a newer format is left as it is and not used.
LoadedGhost loadCourseGhost(const RecordsPlace& place, int course, uint64_t layout,
                            std::size_t maxSamples);

struct LoadedBestRun {
  std::optional<RivalFile> run;
  std::string message;
};

// Reads the steps of the course's best run, kept beside its ghost of ghostTenths. They are used
// when the file is whole and holds a won run of this course and layout whose steps are no longer
// than longestStep and add up to the ghost's time; a damaged or mismatched file is moved aside
// and named, one of a newer format left as it is. The ghost is raced whatever becomes of it.
LoadedBestRun loadBestRun(const RecordsPlace& place, int course, uint64_t layout, int ghostTenths,
                          std::size_t maxSteps, float longestStep);

// Reads a ghost file a player was given, to race it. None, with one line that says what is wrong
// and names the course where it can, when it cannot be raced on this build: not a ghost, damaged,
// a newer format, or another layout of its course.
LoadedGhost loadSharedGhost(const std::string& path, double longestSeconds);

// Counts the runs waiting in the records file, under the lock (waited for SaveLockWait at most):
// the file on disk is read, the runs added and the file written back, so runs saved by another
// copy of the game meanwhile are kept. Once they are counted, waiting is emptied; a save that
// fails (a full disk, a lock held too long) leaves them to be counted with the next run's. The
// last run's ghost (if given) is saved first when the ghost kept for its course and layout is
// slower or missing, with the run's steps beside it (or, without them, no steps of a slower run
// left there). Returns "" or one line per failure.
std::string saveCountedRuns(const RecordsPlace& place, std::vector<CountedRun>& waiting,
                            const std::optional<GhostFile>& ghostOfLastRun,
                            const std::optional<RivalFile>& stepsOfLastRun = std::nullopt);
// The same for one run, with nothing waiting before it.
std::string saveCountedRun(const RecordsPlace& place, const CountedRun& run,
                           const std::optional<GhostFile>& ghostOfRun,
                           const std::optional<RivalFile>& stepsOfRun = std::nullopt);

// Removes the temporary files a killed writer left in the records' and ghosts' folders.
void removeLeftoverRecordFiles(const RecordsPlace& place);
