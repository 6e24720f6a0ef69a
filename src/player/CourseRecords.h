#pragma once

// The records of every course the player has sailed, kept between sessions: per course and
// layout, the best time, when it was set, how many counted runs and wins, and the best medal.
// The records file is plain text, one line per course and layout:
//   course 0042 9f3c2a1b5d6e7f80 38.4 2026-12-13T11:22:33Z 12 3 gold
// (course, layout fingerprint, best in seconds or "-", when it was set (UTC) or "-", runs, wins,
// best medal or "-"), after a line naming the format and before a last line "end N" counting the
// courses, so a file cut short is told from a whole one. A line without the medal, written before
// there were medals, has none. Fields after these seven, written by a later version of the game,
// are kept as they stand and written back, so going back to this version drops nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/Medals.h"
#include "player/SessionRecords.h"

struct CourseRecord {
  int course = 0;
  uint64_t layout = 0;
  std::optional<int> bestTenths;
  // UTC, ISO 8601 ("2026-12-13T11:22:33Z"); empty while there is no best.
  std::string bestSetAt;
  int runs = 0;
  int wins = 0;
  // The best medal won on this layout as the file names it: "-", a medal's word, or a word a
  // later version of the game wrote, which is kept as it stands and never replaced.
  std::string medal = "-";
  // The line's fields after the seven above, as a later version wrote them.
  std::vector<std::string> laterFields;

  // The best medal, when this version knows the word.
  std::optional<Medal> bestMedal() const { return medalFromWord(medal); }
};

// What a counted run adds to the records.
struct CountedRun {
  int course = 0;
  uint64_t layout = 0;
  RunResult result = RunResult::GaveUp;
  int tenths = 0;
  std::string endedAt;  // UTC, ISO 8601
  // The medal a win earned against the course's rival; None for a loss or with no rival.
  Medal medal = Medal::None;
};

class CourseRecords {
 public:
  // The record of this course on this layout; none before its first counted run.
  const CourseRecord* find(int course, uint64_t layout) const;
  const std::vector<CourseRecord>& all() const { return records; }
  // Counts the run (fast-mode runs are never given), raising the best medal when it won a
  // better one; true when it is a win faster than the course's best on its layout, or its first
  // win.
  bool add(const CountedRun& run);

  std::string format() const;

  struct Parsed;
  // Reads a records file's text. A line that cannot be read makes the whole file damaged: the
  // problem names the file and the line ("records.txt:4: …"), and the records are those of the
  // lines that could be read, or none when the file is not whole. A file in a newer format is
  // not damaged: its course lines are read as far as this version can, the rest passed over,
  // and newerFormat says so.
  static Parsed parse(const std::string& text, const std::string& fileName);

 private:
  std::vector<CourseRecord> records;
};

struct CourseRecords::Parsed {
  CourseRecords records;
  std::string problem;  // "" when the file is whole and every line was read
  // "records.txt is in records format 2, newer than this game reads (1)", or "": such a file is
  // never to be written over by this version.
  std::string newerFormat;
};

// The records as a table for --records: a heading, then one line per course in course order
// (course, best or "-", when it was set (UTC) or "-", runs, wins, best medal or "-"). A record of a layout other
// than the one currentLayout gives for its course ends with "(earlier layout)".
std::string recordsTable(const CourseRecords& records,
                         const std::function<uint64_t(int course)>& currentLayout);

// The UTC time now, ISO 8601 to the second.
std::string utcTimestamp();
