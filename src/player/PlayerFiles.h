#pragma once

// The records and the ghosts on disk: read at start-up, a damaged file named and moved aside;
// a counted run merged into the records file under a lock, so two copies of the game at once
// never lose each other's runs, with the ghost of a new best saved beside it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "player/CourseRecords.h"
#include "player/GhostFile.h"

// Where one player's records and ghosts are; PlayerPaths gives the real ones.
struct RecordsPlace {
  std::string recordsFile;
  std::string lockFile;
  std::string ghostFolder;
  std::string ghostFile(int course) const;
};
// The player's own place, from the XDG folders.
RecordsPlace playerRecordsPlace();

struct LoadedRecords {
  CourseRecords records;
  // One line for each file that could not be used; "" for none.
  std::string message;
};

// Reads the records file; none on the first start. A damaged one is moved aside and named, and
// the records that could still be read are kept.
LoadedRecords loadRecords(const RecordsPlace& place);

struct LoadedGhost {
  std::optional<GhostFile> ghost;
  std::string message;
};

// Reads the course's saved ghost when it was sailed on this layout. A damaged file is moved
// aside and named; a whole one from another layout is left as it is and not used.
LoadedGhost loadCourseGhost(const RecordsPlace& place, int course, uint64_t layout,
                            std::size_t maxSamples);

// Reads a ghost file a player was given, to race it. None, with one line that says what is wrong
// and names the course where it can, when it cannot be raced on this build: not a ghost, damaged,
// a newer format, or another layout of its course.
LoadedGhost loadSharedGhost(const std::string& path, double longestSeconds);

// Counts a run in the records file, under the lock: the file on disk is read, the run added and
// the file written back, so runs saved by another copy of the game meanwhile are kept. When the
// run is the course's best on disk, its ghost (if given) is written first. Returns "" or one line
// per failure.
std::string saveCountedRun(const RecordsPlace& place, const CountedRun& run,
                           const std::optional<GhostFile>& ghostOfRun);

// Removes the temporary files a killed writer left in the records' and ghosts' folders.
void removeLeftoverRecordFiles(const RecordsPlace& place);
