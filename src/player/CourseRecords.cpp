// The records of every course: counting runs, and the records file's text both ways.
#include "player/CourseRecords.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ctime>
#include <sstream>

#include "player/TextFields.h"
#include "world/Random.h"

namespace {

// The first line that is neither blank nor a comment must begin with this word and then the format
// version.
const char FormatLine[] = "galeskerry-records";
// parse takes a higher version as a newer format; at this version or below, the format line may
// hold nothing else.
constexpr int FormatVersion = 1;
// The longest time a best may have, in tenths: far beyond any race, short of any overflow.
constexpr long MaxTenths = 1000000;
constexpr long MaxCount = 1000000000;

// "38.4": seconds with exactly one decimal.
bool readBest(const std::string& text, int& tenths) {
  // Exactly one digit must follow the point: "38.4" has the point at 2 and size 4, giving 38 × 10
  // + 4 = 384 tenths; "38.45" and "38" are refused.
  const size_t point = text.find('.');
  long whole = 0;
  long tenth = 0;
  if (point == std::string::npos || point + 2 != text.size() ||
      !readCount(text.substr(0, point), MaxTenths / 10, whole) ||
      !readCount(text.substr(point + 1), 9, tenth)) {
    return false;
  }
  tenths = static_cast<int>(whole * 10 + tenth);
  return true;
}

// "2026-12-13T11:22:33Z", a moment that exists.
bool readTimestamp(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char end = '\0';
  if (text.size() != 20 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month,
                                       &day, &hour, &minute, &second, &end) != 7 ||
      end != 'Z') {
    return false;
  }
  // The sscanf pattern matched the separators at 4, 7, 10, 13 and 16; the other positions must be
  // digits, since %d would also take a sign or leading whitespace.
  for (const size_t digit : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
    if (text[digit] < '0' || text[digit] > '9') {
      return false;
    }
  }
  // A second of 60 is let through for a leap second.
  return year >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour < 24 &&
         minute < 60 && second < 61;
}

// Reads one "course" line's fields after the word; "" or what is wrong with them.
std::string readRecord(const std::vector<std::string>& fields, CourseRecord& record) {
  // fields[0] is the word "course", so seven fields are the word and its six values; an eighth,
  // the medal, is optional.
  if (fields.size() < 7) {
    return "a course line has 6 fields: course, layout, best, when, runs, wins";
  }
  long course = 0;
  if (!readCount(fields[1], LastCourse, course) || course < FirstCourse) {
    return "course " + fields[1] + " is not a course from " + std::to_string(FirstCourse) +
           " to " + std::to_string(LastCourse);
  }
  record.course = static_cast<int>(course);
  if (!readHexDigits(fields[2], 16, record.layout)) {
    return "layout " + fields[2] + " is not 16 hexadecimal digits";
  }
  // "-" stands for no best, and the when field must be "-" exactly when this one is.
  const bool hasBest = fields[3] != "-";
  int tenths = 0;
  if (hasBest && !readBest(fields[3], tenths)) {
    return "best time " + fields[3] + " is not seconds with one decimal";
  }
  // Setting the best before the remaining checks leaves no trace on failure, since parse keeps a
  // record only when this returns an empty text.
  if (hasBest) {
    record.bestTenths = tenths;
  }
  if (hasBest != (fields[4] != "-")) {
    return "a best time and the moment it was set come together";
  }
  if (hasBest && !readTimestamp(fields[4])) {
    return "when " + fields[4] + " is not a UTC time such as 2026-12-13T11:22:33Z";
  }
  record.bestSetAt = hasBest ? fields[4] : "";
  long runs = 0;
  long wins = 0;
  if (!readCount(fields[5], MaxCount, runs) || !readCount(fields[6], MaxCount, wins)) {
    return "runs and wins are whole numbers";
  }
  // add sets a best only on a win, so a best with no wins is refused just like more wins than
  // runs.
  if (wins > runs || (hasBest && wins == 0)) {
    return "there are more wins or bests than runs";
  }
  record.runs = static_cast<int>(runs);
  record.wins = static_cast<int>(wins);
  if (fields.size() > 7) {
    record.medal = fields[7];
    const std::optional<Medal> medal = record.bestMedal();
    // A medal word this version does not know makes bestMedal empty, so it passes unchecked and is
    // kept as written.
    if (medal && *medal != Medal::None && !hasBest) {
      return "a medal comes with a best time";
    }
    record.laterFields.assign(fields.begin() + 8, fields.end());
  }
  return "";
}

}  // namespace

// A linear search over records; an add that appends may move the vector and invalidate the
// returned pointer.
const CourseRecord* CourseRecords::find(int course, uint64_t layout) const {
  for (const CourseRecord& record : records) {
    if (record.course == course && record.layout == layout) {
      return &record;
    }
  }
  return nullptr;
}

bool CourseRecords::add(const CountedRun& run) {
  CourseRecord* record = nullptr;
  // parse keeps each course and layout pair once and add appends only when none matches, so at
  // most one candidate matches.
  for (CourseRecord& candidate : records) {
    if (candidate.course == run.course && candidate.layout == run.layout) {
      record = &candidate;
    }
  }
  if (record == nullptr) {
    records.push_back({run.course, run.layout, std::nullopt, "", 0, 0, "-", {}});
    record = &records.back();
  }
  // Every counted run raises runs; only a win goes on to raise wins, the medal and the best.
  ++record->runs;
  if (run.result != RunResult::Won) {
    return false;
  }
  ++record->wins;
  // A medal word of a later version cannot be weighed against this one's, so it stays.
  const std::optional<Medal> medal = record->bestMedal();
  if (medal && run.medal > *medal) {
    record->medal = medalWord(run.medal);
  }
  // An equal time is no improvement and returns false; with no best yet, the first win falls
  // through and sets it.
  if (record->bestTenths && *record->bestTenths <= run.tenths) {
    return false;
  }
  record->bestTenths = run.tenths;
  record->bestSetAt = run.endedAt;
  return true;
}

std::string CourseRecords::format() const {
  std::ostringstream out;
  out << "# Galeskerry's records: the best time of every course sailed, when it was set (UTC),\n"
         "# and the runs and wins that counted. The game rewrites this file as runs end.\n"
      << FormatLine << ' ' << FormatVersion << '\n'
      << "# course layout best when runs wins medal\n";
  for (const CourseRecord& r : records) {
    char line[160];
    // Two characters are cut from the end of either text below, so "- s" becomes "-".
    const std::string best = r.bestTenths ? tenthsText(*r.bestTenths) : "- s";
    // %04d writes course 42 as 0042, and the layout gets the 16 hex digits readRecord demands.
    std::snprintf(line, sizeof line, "course %04d %s %s %s %d %d", r.course,
                  hexDigits(r.layout, 16).c_str(), best.substr(0, best.size() - 2).c_str(),
                  r.bestTenths ? r.bestSetAt.c_str() : "-", r.runs, r.wins);
    out << line << ' ' << r.medal;
    for (const std::string& field : r.laterFields) {
      out << ' ' << field;
    }
    out << '\n';
  }
  // parse compares this count with the course lines it read, telling a file cut after a whole line
  // from a complete one.
  out << "end " << records.size() << '\n';
  return out.str();
}

CourseRecords::Parsed CourseRecords::parse(const std::string& text, const std::string& fileName) {
  Parsed parsed;
  if (text.empty()) {
    parsed.problem = fileName + " is empty";
    return parsed;
  }
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  bool formatSeen = false;
  bool ended = false;
  // A newer format's lines may mean what this version cannot know: those it can read are kept,
  // the others passed over.
  bool newer = false;
  while (std::getline(lines, line)) {
    ++number;
    const std::string where = fileName + ":" + std::to_string(number) + ": ";
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) {
      fields.push_back(word);
    }
    // Blank lines and words starting with '#' are skipped wherever they stand, even before the
    // format line.
    if (fields.empty() || fields[0][0] == '#') {
      continue;
    }
    if (!formatSeen) {
      long version = 0;
      if (fields.size() < 2 || fields[0] != FormatLine ||
          !readCount(fields[1], MaxCount, version) || version == 0 ||
          (fields.size() != 2 && version <= FormatVersion)) {
        parsed.problem = fileName + " is not a records file";
        return parsed;
      }
      if (version > FormatVersion) {
        newer = true;
        parsed.newerFormat = fileName + " is in records format " + fields[1] +
                             ", newer than this game reads (" + std::to_string(FormatVersion) +
                             ")";
      }
      formatSeen = true;
      continue;
    }
    // In a newer format only clean, not yet listed course lines are kept; any other line, the end
    // line too, is passed over without a problem, and no end line is needed.
    if (newer) {
      CourseRecord record;
      if (fields[0] == "course" && readRecord(fields, record).empty() &&
          parsed.records.find(record.course, record.layout) == nullptr) {
        parsed.records.records.push_back(record);
      }
      continue;
    }
    if (ended) {
      parsed.problem = where + "there is more after the end line";
      parsed.records.records.clear();
      return parsed;
    }
    if (fields[0] == "end") {
      long count = 0;
      // The count is checked only while no line has failed: with 3 course lines of which one
      // failed, 2 are kept and an end line of 3 would not match.
      if (parsed.problem.empty() &&
          (fields.size() != 2 || !readCount(fields[1], MaxCount, count) ||
           count != static_cast<long>(parsed.records.records.size()))) {
        parsed.problem = where + "the end line does not count the courses above it";
        parsed.records.records.clear();
        return parsed;
      }
      ended = true;
      continue;
    }
    CourseRecord record;
    std::string problem =
        fields[0] == "course" ? readRecord(fields, record) : "\"" + fields[0] + "\" is no record";
    if (problem.empty() && parsed.records.find(record.course, record.layout) != nullptr) {
      problem = "course " + fields[1] + " on this layout is listed twice";
    }
    if (!problem.empty()) {
      // The other lines still hold good records; only a whole file is trusted for its count.
      if (parsed.problem.empty()) {
        parsed.problem = where + problem;
      }
      continue;
    }
    parsed.records.records.push_back(record);
  }
  // A file without its end line was cut short, which may have damaged its last line too.
  if (!ended && !newer) {
    parsed.problem = fileName + " is cut short: it has no end line";
    parsed.records.records.clear();
  }
  return parsed;
}

std::string recordsTable(const CourseRecords& records,
                         const std::function<uint64_t(int course)>& currentLayout) {
  // stable_sort keeps the layouts of one course in the order they were added.
  std::vector<CourseRecord> sorted = records.all();
  std::stable_sort(sorted.begin(), sorted.end(), [](const CourseRecord& a, const CourseRecord& b) {
    return a.course < b.course;
  });
  std::string table = "Course  Best      Set (UTC)               Runs   Wins  Medal\n";
  // currentLayout is asked once per course.
  std::map<int, uint64_t> layouts;
  for (const CourseRecord& r : sorted) {
    if (layouts.count(r.course) == 0) {
      layouts[r.course] = currentLayout(r.course);
    }
    char line[160];
    std::snprintf(line, sizeof line, "%04d    %-9s %-22s %6d %6d  %-6s%s\n", r.course,
                  r.bestTenths ? tenthsText(*r.bestTenths).c_str() : "-",
                  r.bestTenths ? r.bestSetAt.c_str() : "-", r.runs, r.wins, r.medal.c_str(),
                  layouts[r.course] == r.layout ? "" : "  (earlier layout)");
    table += line;
  }
  return table;
}

std::string utcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  // For four-digit years this gives exactly the 20 characters readTimestamp accepts.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}
