// The records and ghost files: round trips, every damaged form refused with one line naming the
// file and moved aside under the writers' lock, two copies of the game merging their runs, a
// ghost replaced only by a faster run of its layout, files of a newer format and things that are
// not files left where they are, and a shared ghost checked.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "FileFaults.h"
#include "ScratchFolder.h"
#include "player/CourseRecords.h"
#include "player/GhostFile.h"
#include "player/GhostRun.h"
#include "player/PlayerFiles.h"
#include "player/SessionRecords.h"
#include "world/CourseLayout.h"

namespace fs = std::filesystem;

namespace {

// The longest race in seconds: GhostRun::capacityFor turns it into the most samples a ghost may
// hold, while fromSamples and loadSharedGhost take it as seconds.
constexpr double LongestRace = 90.0;

// Lists the entries in the file's folder whose full path begins with path + ".damaged-" (rfind at
// 0 tests the prefix), so the tests can count the copies a loader moved aside without knowing the
// rest of their names. The folder must exist, since directory_iterator throws otherwise.
std::vector<std::string> damagedCopies(const std::string& path) {
  std::vector<std::string> copies;
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    const std::string name = entry.path().string();
    if (name.rfind(path + ".damaged-", 0) == 0) {
      copies.push_back(name);
    }
  }
  return copies;
}

// Records file, lock file and ghost folder inside one scratch folder, in the order of
// RecordsPlace's fields.
RecordsPlace placeIn(const std::string& folder) {
  return {folder + "/records.txt", folder + "/records.lock", folder + "/ghosts"};
}

// Sample i is at i/60 s and 200 − i units from the goal, so each time within the run has a known
// distance: sample 9 at 0.15 s is 191 away. The recorded tenths (38.4 s by default) are set apart
// from the samples, so a test can give a ghost any time.
GhostFile sampleGhost(int course, uint64_t layout, int samples, int tenths = 384) {
  GhostFile ghost{course, layout, tenths, "0.1", {}};
  for (int i = 0; i < samples; ++i) {
    GhostSample s;
    s.time = static_cast<float>(i) / 60.0f;
    s.pose.position = glm::vec3(0.5f * static_cast<float>(i), 1.0f, -200.0f + static_cast<float>(i));
    s.pose.heading = glm::normalize(glm::vec3(0.1f, 0.0f, 1.0f));
    s.distance = 200.0f - static_cast<float>(i);
    ghost.samples.push_back(s);
  }
  return ghost;
}

// Only a win faster than the current best on the same course and layout moves the best and its
// medal, while every run adds to runs. Course 42 on layout 0xA sees five runs and three wins, with
// bests of 41.7 s then 38.4 s; the 42.0 s win and the time-up leave the best alone. Layout 0xB
// gets a record of its own with a best and no medal, and course 7's give-up makes a record with no
// best.
TEST(CourseRecords, CountEveryRunAndMoveTheBestOnlyForAFasterWinOnTheSameLayout) {
  CourseRecords records;
  const struct {
    CountedRun run;
    bool newBest;
    std::string bestMedalOn0xA;  // of the run's course, after it
  } runs[] = {
      {{42, 0xA, RunResult::HitObstacle, 300, "2026-12-13T10:00:00Z"}, false, "-"},
      {{42, 0xA, RunResult::Won, 417, "2026-12-13T10:01:00Z", Medal::Silver}, true, "silver"},
      {{42, 0xA, RunResult::Won, 420, "2026-12-13T10:02:00Z", Medal::Bronze}, false, "silver"},
      {{42, 0xA, RunResult::Won, 384, "2026-12-13T10:03:00Z", Medal::Gold}, true, "gold"},
      {{42, 0xA, RunResult::TimeUp, 900, "2026-12-13T10:04:00Z"}, false, "gold"},
      {{42, 0xB, RunResult::Won, 500, "2026-12-13T10:05:00Z"}, true, "gold"},
      {{7, 0xA, RunResult::GaveUp, 12, "2026-12-13T10:06:00Z"}, false, "-"},
  };
  // find always asks for layout 0xA, so the 0xB row checks that course 42's record on 0xA still
  // holds gold.
  for (const auto& r : runs) {
    EXPECT_EQ(records.add(r.run), r.newBest) << r.run.tenths;
    EXPECT_EQ(records.find(r.run.course, 0xA)->medal, r.bestMedalOn0xA) << r.run.tenths;
  }
  EXPECT_EQ(records.find(42, 0xB)->medal, "-");
  const CourseRecord* course42 = records.find(42, 0xA);
  ASSERT_NE(course42, nullptr);
  EXPECT_EQ(course42->bestTenths, 384);
  EXPECT_EQ(course42->bestSetAt, "2026-12-13T10:03:00Z");
  EXPECT_EQ(course42->runs, 5);
  EXPECT_EQ(course42->wins, 3);
  EXPECT_EQ(records.find(42, 0xB)->bestTenths, 500);
  EXPECT_FALSE(records.find(7, 0xA)->bestTenths.has_value());
  EXPECT_EQ(records.find(8, 0xA), nullptr);

  // format and parse must round-trip to the same text. A course line holds the course in four
  // digits, the layout in 16 hexadecimal digits, the best in seconds with one decimal, when it was
  // set, runs, wins and the medal, with "-" for each missing value.
  const std::string text = records.format();
  const CourseRecords::Parsed again = CourseRecords::parse(text, "records.txt");
  EXPECT_EQ(again.problem, "");
  EXPECT_EQ(again.records.format(), text);
  EXPECT_NE(text.find("course 0042 000000000000000a 38.4 2026-12-13T10:03:00Z 5 3 gold\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("course 0007 000000000000000a - - 1 0 -\n"), std::string::npos) << text;
}

TEST(CourseRecords, ADamagedFileIsNamedWithItsLineAndKeepsOnlyWhatCanBeTrusted) {
  const std::string head = "galeskerry-records 1\n";
  const std::string good = "course 0042 000000000000000a 38.4 2026-12-13T10:03:00Z 5 3\n";
  const std::string good7 = "course 0007 000000000000000a - - 1 0\n";
  const struct {
    std::string text;
    std::string problem;
    size_t kept;
  } cases[] = {
      {"", "r is empty", 0},
      {"\x89PNG\r\n\x1a\n\xff\xfe", "r is not a records file", 0},
      {head + good + good7.substr(0, 20), "r is cut short: it has no end line", 0},
      {head + good + good7, "r is cut short: it has no end line", 0},
      {head + good + "end 2\n", "r:3: the end line does not count the courses above it", 0},
      {head + good + "end 1\ncourse 0007\n", "r:4: there is more after the end line", 0},
      {head + "course 0042 000000000000000a -38.4 2026-12-13T10:03:00Z 5 3\n" + good7 + "end 2\n",
       "r:2: best time -38.4 is not seconds with one decimal", 1},
      {head + "course 0042 000000000000000a nan 2026-12-13T10:03:00Z 5 3\n" + good7 + "end 2\n",
       "r:2: best time nan is not seconds with one decimal", 1},
      {head + good + "course 10000 000000000000000a - - 1 0\nend 2\n",
       "r:3: course 10000 is not a course from 1 to 9999", 1},
      {head + good + "course 0 000000000000000a - - 1 0\nend 2\n",
       "r:3: course 0 is not a course from 1 to 9999", 1},
      {head + good + "course 0007 xyz - - 1 0\nend 2\n", "r:3: layout xyz is not 16 hexadecimal digits", 1},
      {head + good + "course 0007 000000000000000a - - 1 2\nend 2\n",
       "r:3: there are more wins or bests than runs", 1},
      {head + good + "course 0007 000000000000000a 40.0 - 1 1\nend 2\n",
       "r:3: a best time and the moment it was set come together", 1},
      {head + good + "course 0007 000000000000000a 40.0 yesterday 1 1\nend 2\n",
       "r:3: when yesterday is not a UTC time such as 2026-12-13T11:22:33Z", 1},
      {head + good + good + "end 2\n", "r:3: course 0042 on this layout is listed twice", 1},
      {head + good + "course 0007 000000000000000a - - -1 0\nend 2\n", "r:3: runs and wins are whole numbers", 1},
      {head + good + "best 0042\nend 2\n", "r:3: \"best\" is no record", 1},
      {head + good + "course 0007 000000000000000a - - 1 0 gold\nend 2\n",
       "r:3: a medal comes with a best time", 1},
      {"# a comment\n\n" + head + "# another\n" + good + good7 + "end 2\n", "", 2},
  };
  // Parsed under the name "r" so each expected problem reads short.
  for (const auto& c : cases) {
    const CourseRecords::Parsed parsed = CourseRecords::parse(c.text, "r");
    EXPECT_EQ(parsed.problem, c.problem) << c.text;
    EXPECT_EQ(parsed.records.all().size(), c.kept) << c.text;
  }
}

// A later version adds fields to a course line and may change the format: this one keeps what
// it does not know and reads a newer file as far as it can, as damage neither.
TEST(CourseRecords, FieldsOfALaterVersionAreKeptAndANewerFormatIsReadAsFarAsItCan) {
  // A course line with tokens after its medal: they are kept, in order, in laterFields.
  const std::string withLaterFields =
      "galeskerry-records 1\ncourse 0042 000000000000000a 38.4 2026-12-13T10:03:00Z 5 3 silver "
      "later=1 x\nend 1\n";
  CourseRecords::Parsed parsed = CourseRecords::parse(withLaterFields, "r");
  ASSERT_EQ(parsed.problem, "");
  EXPECT_EQ(parsed.newerFormat, "");
  EXPECT_EQ(parsed.records.find(42, 0xA)->bestMedal(), Medal::Silver);
  EXPECT_EQ(parsed.records.find(42, 0xA)->laterFields, (std::vector<std::string>{"later=1", "x"}));
  // A faster win on this record rewrites its time, moment, counts and medal, 5 runs and 3 wins
  // becoming 6 and 4, and writes the later fields back after the medal.
  parsed.records.add({42, 0xA, RunResult::Won, 370, "2026-12-13T11:00:00Z", Medal::Gold});
  EXPECT_NE(parsed.records.format().find(
                "course 0042 000000000000000a 37.0 2026-12-13T11:00:00Z 6 4 gold later=1 x\n"),
            std::string::npos)
      << parsed.records.format();
  // A medal this version does not know cannot be weighed against its own: it stays.
  parsed = CourseRecords::parse(
      "galeskerry-records 1\ncourse 0042 000000000000000a 38.4 2026-12-13T10:03:00Z 5 3 "
      "platinum\nend 1\n",
      "r");
  ASSERT_EQ(parsed.problem, "");
  // AheadOfRival would outrank gold, yet the unknown word is kept as it was.
  parsed.records.add({42, 0xA, RunResult::Won, 370, "2026-12-13T11:00:00Z", Medal::AheadOfRival});
  EXPECT_EQ(parsed.records.find(42, 0xA)->medal, "platinum");

  // Version 2 in the header makes the reader lenient: the unknown rival line and the course line
  // with a comma and a word for its moment are passed over without a problem, the one readable
  // course is kept, and newerFormat names the file and both versions.
  const std::string newer =
      "galeskerry-records 2 with-rivals\n"
      "rival 0042 41.0\n"
      "course 0042 000000000000000a 38.4 2026-12-13T10:03:00Z 5 3 medal=gold\n"
      "course 0007 000000000000000a 38,4 tomorrow 5 3\n"
      "end 3 courses\n";
  parsed = CourseRecords::parse(newer, "r");
  EXPECT_EQ(parsed.problem, "");
  EXPECT_EQ(parsed.newerFormat, "r is in records format 2, newer than this game reads (1)");
  ASSERT_EQ(parsed.records.all().size(), 1u);
  EXPECT_EQ(parsed.records.find(42, 0xA)->bestTenths, 384);
}

// The encoded size equals maxGhostFileBytes for the sample count; decodeGhostFile takes the most
// samples it will accept.
TEST(GhostFile, ARunSavedIsReadBackAsItWas) {
  const GhostFile ghost = sampleGhost(42, 0x0123456789ABCDEFull, 500);
  const std::string bytes = encodeGhostFile(ghost);
  EXPECT_EQ(bytes.size(), maxGhostFileBytes(500));
  const GhostFileRead read = decodeGhostFile(bytes, GhostRun::capacityFor(LongestRace));
  ASSERT_EQ(read.problem, GhostFileProblem::None) << read.detail;
  EXPECT_EQ(read.ghost.course, 42);
  EXPECT_EQ(read.ghost.layout, 0x0123456789ABCDEFull);
  EXPECT_EQ(read.ghost.tenths, 384);
  EXPECT_EQ(read.ghost.gameVersion, "0.1");
  ASSERT_EQ(read.ghost.samples.size(), 500u);
  EXPECT_EQ(read.ghost.samples[321].pose.position, ghost.samples[321].pose.position);
  EXPECT_EQ(read.ghost.samples[321].distance, ghost.samples[321].distance);
  // Little-endian whatever the machine: the course number's bytes as written.
  EXPECT_EQ(bytes.substr(28, 4), std::string("\x2a\0\0\0", 4));
  // A whole race at a fast display is about as large as the recording in memory.
  EXPECT_LE(maxGhostFileBytes(GhostRun::capacityFor(LongestRace)), 389u * 1024u);
}

// Rewrites the checksum after a change, so the damage is the value itself and not the CRC.
std::string withChecksum(std::string bytes) {
  // The last four bytes hold the CRC-32 of everything before them, low byte first: drop them, run
  // zlib's crc32 from its start value over the rest, and append the result byte by byte.
  bytes.resize(bytes.size() - 4);
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                    static_cast<uInt>(bytes.size()));
  for (int byte = 0; byte < 4; ++byte) {
    bytes.push_back(static_cast<char>((crc >> (8 * byte)) & 0xFFu));
  }
  return bytes;
}

// Writes value low byte first over the four bytes at at, then rewrites the checksum, so the
// decoder meets a sound CRC and must refuse the value itself.
std::string withU32(std::string bytes, size_t at, uint32_t value) {
  for (int byte = 0; byte < 4; ++byte) {
    bytes[at + static_cast<size_t>(byte)] = static_cast<char>((value >> (8 * byte)) & 0xFFu);
  }
  return withChecksum(bytes);
}

// Offsets follow the file as the cases use it: eight bytes of magic, the format version at 8, the
// course at 28, the sample count at 44, and the checksum last. The bit flipped at 100 keeps the
// old checksum, so only the CRC catches it.
TEST(GhostFile, EveryDamagedFormIsRefusedWithWhatIsWrong) {
  const std::string good = encodeGhostFile(sampleGhost(42, 7, 20));
  std::string flipped = good;
  flipped[100] = static_cast<char>(flipped[100] ^ 0x10);
  // The most samples accepted; the too-many case expects this number in its message.
  const std::size_t limit = GhostRun::capacityFor(LongestRace);
  const struct {
    const char* form;
    std::string bytes;
    GhostFileProblem problem;
    std::string detail;
  } cases[] = {
      {"empty", "", GhostFileProblem::NotAGhost, "is not a ghost file"},
      {"random bytes", "\x12\x9a\xff\x00 some bytes of nothing in particular", GhostFileProblem::NotAGhost,
       "is not a ghost file"},
      {"wrong magic", "GALEGHSX" + good.substr(8), GhostFileProblem::NotAGhost, "is not a ghost file"},
      {"only the magic", good.substr(0, 8), GhostFileProblem::Truncated, "is cut short (damaged)"},
      {"cut short", good.substr(0, good.size() - 30), GhostFileProblem::Truncated,
       "is cut short (damaged)"},
      {"bytes after its end", good + "x", GhostFileProblem::ImpossibleValue,
       "has bytes after its end (damaged)"},
      {"a flipped bit", flipped, GhostFileProblem::BadChecksum, "fails its checksum (damaged)"},
      {"a newer format", withU32(good, 8, 2), GhostFileProblem::NewerFormat,
       "is in ghost format 2, newer than this game reads (1)"},
      {"format 0", withU32(good, 8, 0), GhostFileProblem::ImpossibleValue,
       "has no format version (damaged)"},
      {"course 0", withU32(good, 28, 0), GhostFileProblem::ImpossibleValue,
       "names course 0, which does not exist (damaged)"},
      {"course 10000", withU32(good, 28, 10000), GhostFileProblem::ImpossibleValue,
       "names course 10000, which does not exist (damaged)"},
      {"too many samples", withU32(good, 44, 4000000000u), GhostFileProblem::ImpossibleValue,
       "holds 4000000000 samples, more than the " + std::to_string(limit) +
           " a run can have (damaged)"},
  };
  // The count of four billion is refused as an impossible value, not as a file cut short, though
  // only 20 samples follow it: the count is judged against limit first.
  for (const auto& c : cases) {
    const GhostFileRead read = decodeGhostFile(c.bytes, limit);
    EXPECT_EQ(read.problem, c.problem) << c.form;
    EXPECT_EQ(read.detail, c.detail) << c.form;
  }
}

// fromSamples checks each sample and fills problem, numbering samples from 1, so damage to s[3] is
// reported as sample 4. A NaN time or position is impossible, and so is a zero heading, which has
// no direction.
TEST(GhostFile, SamplesThatCannotBeARunAreRefusedWhenTheRunIsBuilt) {
  const struct {
    const char* form;
    void (*damage)(std::vector<GhostSample>&);
    std::string problem;
  } cases[] = {
      {"a negative time", [](std::vector<GhostSample>& s) { s[3].time = -1.0f; },
       "sample 4 has an impossible time"},
      {"a time that is not a number", [](std::vector<GhostSample>& s) { s[3].time = std::nanf(""); },
       "sample 4 has an impossible time"},
      {"times falling", [](std::vector<GhostSample>& s) { s[5].time = s[4].time - 0.01f; },
       "sample 6 is earlier than the one before it"},
      {"a position that is not a number",
       [](std::vector<GhostSample>& s) { s[2].pose.position.y = std::nanf(""); },
       "sample 3 has an impossible pose"},
      {"no heading", [](std::vector<GhostSample>& s) { s[2].pose.heading = glm::vec3(0.0f); },
       "sample 3 has an impossible pose"},
      {"a negative distance", [](std::vector<GhostSample>& s) { s[0].distance = -3.0f; },
       "sample 1 has an impossible distance to the goal"},
  };
  for (const auto& c : cases) {
    std::vector<GhostSample> samples = sampleGhost(42, 7, 20).samples;
    c.damage(samples);
    std::string problem;
    EXPECT_FALSE(GhostRun::fromSamples(LongestRace, samples, problem)) << c.form;
    EXPECT_EQ(problem, c.problem) << c.form;
  }
  std::string problem;
  const auto run = GhostRun::fromSamples(LongestRace, sampleGhost(42, 7, 20).samples, problem);
  ASSERT_TRUE(run) << problem;
  EXPECT_EQ(run->sampleCount(), 20u);
  // timeFirstWithin interpolates between samples: 190.5 lies halfway between sample 9 (191 away at
  // 9/60 s) and sample 10 (190 away at 10/60 s), giving 9.5/60 s.
  EXPECT_NEAR(*run->timeFirstWithin(190.5f), 9.5 / 60.0, 1e-5);
}

// Each form damages the records file and the course 42 ghost alike; each loader is expected to
// move its file aside once and give one line naming the path, what is wrong, the name of the copy,
// and that the game goes on without it.
TEST(PlayerFiles, DamagedRecordsAndGhostsAreNamedMovedAsideAndNeverOverwritten) {
  const std::string good = encodeGhostFile(sampleGhost(42, 7, 20));
  const struct {
    const char* form;
    bool folder;
    std::string bytes;
    std::string recordsLine;  // after the path
    std::string ghostLine;
  } cases[] = {
      {"empty", false, "", " is empty", " is not a ghost file"},
      {"random bytes", false, "\x01\xfe\x99 nothing", " is not a records file", " is not a ghost file"},
      {"cut short", false, "galeskerry-records 1\ncourse 0042 000", " is cut short: it has no end line",
       " is cut short (damaged)"},
      {"a folder", true, "", " is a folder, not a file", " is a folder, not a file"},
  };
  for (const auto& c : cases) {
    ScratchFolder scratch;
    const RecordsPlace place = placeIn(scratch.path());
    const std::string ghostPath = place.ghostFile(42);
    if (c.folder) {
      fs::create_directories(place.recordsFile);
      fs::create_directories(ghostPath);
    } else {
      putFile(place.recordsFile, c.bytes);
      // For the ghost, cut short means the first 60 bytes of a good ghost, which pass the magic
      // and then end.
      putFile(ghostPath, c.form == std::string("cut short") ? good.substr(0, 60) : c.bytes);
    }
    const LoadedRecords records = loadRecords(place);
    EXPECT_TRUE(records.records.all().empty()) << c.form;
    const std::vector<std::string> recordsAside = damagedCopies(place.recordsFile);
    ASSERT_EQ(recordsAside.size(), 1u) << c.form;
    EXPECT_EQ(records.message, place.recordsFile + c.recordsLine + "; it is kept as " +
                                   recordsAside[0] + " and the game goes on without it");
    const LoadedGhost ghost = loadCourseGhost(place, 42, 7, GhostRun::capacityFor(LongestRace));
    EXPECT_FALSE(ghost.ghost) << c.form;
    const std::vector<std::string> ghostAside = damagedCopies(ghostPath);
    ASSERT_EQ(ghostAside.size(), 1u) << c.form;
    EXPECT_EQ(ghost.message, ghostPath + c.ghostLine + "; it is kept as " + ghostAside[0] +
                                 " and the game goes on without it");
    // The damaged records file was moved, not copied, so nothing is left at its path.
    EXPECT_FALSE(fs::exists(place.recordsFile)) << c.form;
    // The next save writes a new file and leaves the damaged copy as it was.
    EXPECT_EQ(saveCountedRun(place, {42, 7, RunResult::Won, 384, "2026-12-13T10:00:00Z"},
                             sampleGhost(42, 7, 20)),
              "")
        << c.form;
    // The list of asides is unchanged: the save made no second copy.
    EXPECT_EQ(damagedCopies(place.recordsFile), recordsAside) << c.form;
    EXPECT_EQ(loadRecords(place).records.find(42, 7)->bestTenths, 384) << c.form;
    EXPECT_TRUE(loadCourseGhost(place, 42, 7, GhostRun::capacityFor(LongestRace)).ghost) << c.form;
  }
}

// A ghost sailed on layout 7, asked for on layout 8, is not raced, gives no message and is not
// moved aside, and still loads for layout 7.
TEST(PlayerFiles, AGhostOfAnotherLayoutIsKeptButNotRaced) {
  ScratchFolder scratch;
  const RecordsPlace place = placeIn(scratch.path());
  putFile(place.ghostFile(42), encodeGhostFile(sampleGhost(42, 7, 20)));
  const LoadedGhost loaded = loadCourseGhost(place, 42, 8, GhostRun::capacityFor(LongestRace));
  EXPECT_FALSE(loaded.ghost);
  EXPECT_EQ(loaded.message, "");
  EXPECT_TRUE(damagedCopies(place.ghostFile(42)).empty());
  EXPECT_TRUE(loadCourseGhost(place, 42, 7, GhostRun::capacityFor(LongestRace)).ghost);
}

// Writes a ghost file of a newer format: version 2, with four bytes of a field this version
// does not know after the header, and its checksum made good.
std::string newerGhost(int course, uint64_t layout) {
  // Byte 8 is the low byte of the format version, as withU32 writes it; the four inserted bytes
  // sit at offset 48, after the header, and withChecksum makes the CRC good again so that only the
  // version sets the file apart.
  std::string bytes = encodeGhostFile(sampleGhost(course, layout, 20, 300));
  bytes[8] = 2;
  bytes.insert(48, "new!");
  return withChecksum(bytes);
}

// A player who tried a newer build and came back keeps that build's files as they were.
TEST(PlayerFiles, RecordsAndGhostsOfANewerFormatAreLeftExactlyWhereTheyAre) {
  ScratchFolder scratch;
  const RecordsPlace place = placeIn(scratch.path());
  const std::string records =
      "galeskerry-records 2\ncourse 0042 0000000000000007 30.0 2026-12-13T10:03:00Z 5 3 medal=gold\n"
      "end 1\n";
  putFile(place.recordsFile, records);
  const std::string ghost = newerGhost(42, 7);
  putFile(place.ghostFile(42), ghost);
  const std::size_t limit = GhostRun::capacityFor(LongestRace);

  // In both modes a newer records file is read as far as it can be and never moved, and the
  // message says that runs are not counted in it.
  for (const DamagedFiles damaged : {DamagedFiles::Leave, DamagedFiles::MoveAside}) {
    const LoadedRecords loaded = loadRecords(place, damaged);
    EXPECT_EQ(loaded.records.find(42, 7)->bestTenths, 300);
    EXPECT_EQ(loaded.message, place.recordsFile +
                                  " is in records format 2, newer than this game reads (1); it "
                                  "is read as far as this game can and left as it is, and runs "
                                  "are not counted in it");
  }
  const LoadedGhost before = loadCourseGhost(place, 42, 7, limit);
  EXPECT_FALSE(before.ghost);
  EXPECT_EQ(before.message, place.ghostFile(42) +
                                " is in ghost format 2, newer than this game reads (1); it is "
                                "left as it is");

  // The save refuses to count the run and leaves the records and the newer ghost byte for byte,
  // yet the 25.0 s ghost is written to layoutGhostFile(42, 7), where loadCourseGhost then finds
  // it.
  EXPECT_EQ(saveCountedRun(place, {42, 7, RunResult::Won, 250, "2026-12-13T11:00:00Z"},
                           sampleGhost(42, 7, 30, 250)),
            "The run of course 0042 is not counted: " + place.recordsFile +
                " is in records format 2, newer than this game reads (1), which this game never "
                "writes over");
  EXPECT_EQ(fileText(place.recordsFile), records);
  EXPECT_EQ(fileText(place.ghostFile(42)), ghost);
  EXPECT_TRUE(damagedCopies(place.recordsFile).empty());
  EXPECT_TRUE(damagedCopies(place.ghostFile(42)).empty());
  // The faster run's ghost is kept beside the newer one, and raced from there.
  const LoadedGhost after = loadCourseGhost(place, 42, 7, limit);
  ASSERT_TRUE(after.ghost) << after.message;
  EXPECT_EQ(after.ghost->tenths, 250);
  EXPECT_TRUE(fs::exists(place.layoutGhostFile(42, 7)));
}

// The ghost is judged by its own time, not by what the records file says: with the records
// missing, damaged or newer, any win looks like a best.
TEST(PlayerFiles, AGhostIsReplacedOnlyByAFasterRunOfItsOwnLayout) {
  // The stored ghost's own tenths decide: a slower or equal run leaves it, a faster one replaces
  // it. A ghost of layout 8 stays in ghostFile(42) while the layout-7 run's ghost is raced from
  // another file, and a damaged ghost gives way to the run.
  const struct {
    const char* form;
    std::string kept;  // the ghost file before the run
    int runTenths;
    int ghostTenthsAfter;  // of the ghost raced on layout 7 afterwards
    bool keptUntouched;
  } cases[] = {
      {"a slower run", encodeGhostFile(sampleGhost(42, 7, 20, 300)), 350, 300, true},
      {"as fast", encodeGhostFile(sampleGhost(42, 7, 20, 300)), 300, 300, true},
      {"a faster run", encodeGhostFile(sampleGhost(42, 7, 20, 300)), 250, 250, false},
      {"another layout's ghost", encodeGhostFile(sampleGhost(42, 8, 20, 200)), 350, 350, true},
      {"a damaged ghost", "GALEGHST and then nothing of use", 350, 350, false},
  };
  for (const auto& c : cases) {
    ScratchFolder scratch;
    const RecordsPlace place = placeIn(scratch.path());
    putFile(place.ghostFile(42), c.kept);
    // The save may return a message; the test only requires that none contains "Could not".
    EXPECT_EQ(saveCountedRun(place, {42, 7, RunResult::Won, c.runTenths, "2026-12-13T11:00:00Z"},
                             sampleGhost(42, 7, 25, c.runTenths))
                  .find("Could not"),
              std::string::npos)
        << c.form;
    const LoadedGhost raced = loadCourseGhost(place, 42, 7, GhostRun::capacityFor(LongestRace));
    ASSERT_TRUE(raced.ghost) << c.form;
    EXPECT_EQ(raced.ghost->tenths, c.ghostTenthsAfter) << c.form;
    // keptUntouched compares the ghost file's bytes with what was put there; the last check lets
    // the damaged ghost be moved aside, but never vanish with no copy.
    EXPECT_EQ(fileText(place.ghostFile(42)) == c.kept, c.keptUntouched) << c.form;
    EXPECT_EQ(fs::exists(place.ghostFile(42)) || !damagedCopies(place.ghostFile(42)).empty(), true)
        << c.form << ": nothing deleted";
  }
}

// A best run's steps, each a step of a display at 144 frames a second, and the tenths the race
// clock shows at their end.
RivalFile sampleBestRun(int course, uint64_t layout, int steps) {
  // Of each 40 steps, 30 hold 1 and 10 hold 5, and every step lasts 1/144 s, so 3600 steps make 25
  // s.
  RivalFile run{course, layout, "0.1", RunOutcome::Won, {}, {}};
  for (int i = 0; i < steps; ++i) {
    run.steps.push_back(i % 40 < 30 ? 1 : 5);
    run.stepSeconds.push_back(1.0f / 144.0f);
  }
  return run;
}

// Sums the step lengths in double before raceTenths turns the seconds into the clock's tenths, so
// 3600 steps of 1/144 s give the tenths of 25 s.
int tenthsOf(const RivalFile& run) {
  double seconds = 0.0;
  for (const float step : run.stepSeconds) {
    seconds += static_cast<double>(step);
  }
  return raceTenths(seconds);
}

// Limits loadBestRun checks a file against: at most 90000 steps, none longer than 1/60 s.
constexpr std::size_t MostSteps = 90000;
constexpr float LongestStep = 1.0f / 60.0f;

// The fast run is 25 s, the slow one 4000/144 ≈ 27.8 s, the last 3000/144 ≈ 20.8 s. Each save
// passes a ghost of the run's own tenths, with the run's steps or without them.
TEST(PlayerFiles, ABestRunsStepsAreSavedWithItsGhostAndGoWhenAGhostIsSavedWithoutThem) {
  ScratchFolder scratch;
  const RecordsPlace place = placeIn(scratch.path());
  const RivalFile fast = sampleBestRun(42, 7, 3600);
  const RivalFile slow = sampleBestRun(42, 7, 4000);
  const auto save = [&](const RivalFile& run, bool withSteps) {
    const int tenths = tenthsOf(run);
    return saveCountedRun(place, {42, 7, RunResult::Won, tenths, "2026-12-13T11:00:00Z"},
                          sampleGhost(42, 7, 25, tenths),
                          withSteps ? std::optional<RivalFile>(run) : std::nullopt);
  };
  ASSERT_EQ(save(fast, true), "");
  // loadBestRun is given the ghost's tenths, which the steps must add up to.
  const LoadedBestRun kept = loadBestRun(place, 42, 7, tenthsOf(fast), MostSteps, LongestStep);
  ASSERT_TRUE(kept.run) << kept.message;
  EXPECT_EQ(kept.run->steps, fast.steps);
  EXPECT_EQ(kept.run->stepSeconds, fast.stepSeconds);
  // A slower run keeps neither its ghost nor its steps.
  const std::string fastText = fileText(place.bestRunFile(42, 7));
  ASSERT_EQ(save(slow, true), "");
  EXPECT_EQ(fileText(place.bestRunFile(42, 7)), fastText);
  // A faster ghost whose steps were not kept takes the slower run's steps away with it.
  ASSERT_EQ(save(sampleBestRun(42, 7, 3000), false), "");
  // The steps of the displaced ghost are deleted, not moved aside: they are not damaged, only no
  // longer the ghost's.
  EXPECT_FALSE(fs::exists(place.bestRunFile(42, 7)));
  EXPECT_TRUE(damagedCopies(place.bestRunFile(42, 7)).empty());
}

// Each case puts one text at the best-run path and loads it against a ghost of the given tenths. A
// file that cannot be this ghost's steps is moved aside, the copy byte for byte and the path in
// the message; a newer format is left as it is; only the whole file is read.
TEST(PlayerFiles, ABestRunsStepsThatAreDamagedOrNotTheGhostsAreSetAsideAndTheGhostRacesOn) {
  const RivalFile run = sampleBestRun(42, 7, 3600);
  const std::string whole = encodeBestRunFile(run);
  RivalFile longSteps = run;
  // The same 25 seconds in steps of a thirtieth of a second, longer than a race ever steps.
  longSteps.stepSeconds.assign(750, 1.0f / 30.0f);
  longSteps.steps.resize(750);
  RivalFile otherCourse = run;
  otherCourse.course = 43;
  RivalFile lost = run;
  lost.outcome = RunOutcome::Rock;
  std::string newer = whole;
  // "run 1" marks the text's format, and "run 9" makes it a newer one.
  newer.replace(newer.find("run 1"), 5, "run 9");
  const struct {
    const char* form;
    std::string text;
    int ghostTenths;
    bool read;
    bool movedAside;
  } cases[] = {
      {"whole", whole, tenthsOf(run), true, false},
      {"the steps of another run", whole, tenthsOf(run) + 3, false, true},
      {"steps longer than a race takes", encodeBestRunFile(longSteps), tenthsOf(run), false, true},
      {"another course's run", encodeBestRunFile(otherCourse), tenthsOf(run), false, true},
      {"a lost run", encodeBestRunFile(lost), tenthsOf(run), false, true},
      {"the rival's file", encodeRivalFile(RivalFile{42, 7, "0.1", RunOutcome::Won, run.steps, {}}),
       tenthsOf(run), false, true},
      {"cut short", whole.substr(0, whole.size() / 3), tenthsOf(run), false, true},
      {"a newer format", newer, tenthsOf(run), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    ScratchFolder scratch;
    const RecordsPlace place = placeIn(scratch.path());
    const std::string path = place.bestRunFile(42, 7);
    putFile(path, c.text);
    const LoadedBestRun loaded = loadBestRun(place, 42, 7, c.ghostTenths, MostSteps, LongestStep);
    EXPECT_EQ(loaded.run.has_value(), c.read);
    // A message comes exactly when no run is read.
    EXPECT_EQ(loaded.message.empty(), c.read) << loaded.message;
    const std::vector<std::string> asides = damagedCopies(path);
    ASSERT_EQ(asides.size(), c.movedAside ? 1u : 0u);
    if (c.movedAside) {
      EXPECT_EQ(fileText(asides[0]), c.text);
      EXPECT_NE(loaded.message.find(path), std::string::npos) << loaded.message;
    } else {
      EXPECT_EQ(fileText(path), c.text);
    }
  }
}

// A loader moves a damaged file only under the writers' lock; while another copy of the game
// holds it, the file stays for the writer to judge.
TEST(PlayerFiles, ALoaderMovesADamagedFileAsideOnlyUnderTheWritersLock) {
  ScratchFolder scratch;
  const RecordsPlace place = placeIn(scratch.path());
  // A records file cut short in the middle of a course line.
  putFile(place.recordsFile, "galeskerry-records 1\ncourse 0042");
  {
    // The holder is a stopped process holding the lock, so the loader cannot take it; the watchdog
    // ends the program if the load is still going after 20 s instead of giving up.
    const StoppedLockHolder saving(place.lockFile);
    const Watchdog watchdog(std::chrono::seconds(20), "loading the records");
    const LoadedRecords loaded = loadRecords(place);
    EXPECT_EQ(loaded.message, place.recordsFile +
                                  " is cut short: it has no end line; it is left in place for "
                                  "now (Could not lock " +
                                  place.lockFile + ": another copy of the game holds it)");
    EXPECT_TRUE(damagedCopies(place.recordsFile).empty());
    EXPECT_TRUE(fs::exists(place.recordsFile));
  }
  // The holder was killed when its scope ended, so this load takes the lock and moves the file
  // aside.
  loadRecords(place);
  EXPECT_EQ(damagedCopies(place.recordsFile).size(), 1u);
}

// One copy of the game loads a damaged records file while another counts a run in its place:
// the whole file the second one wrote is never moved aside or deleted by the first.
TEST(PlayerFiles, AWholeFileAnotherCopyJustWroteIsNeverMovedAside) {
  // 9000 course lines and no end line: damaged, and long enough that loading it takes time while
  // the other copy saves.
  std::string damaged = "galeskerry-records 1\n";
  for (int course = 1; course <= 9000; ++course) {
    char line[80];
    std::snprintf(line, sizeof line, "course %04d 0000000000000007 - - 1 0\n", course);
    damaged += line;
  }
  // Twenty rounds, each in a new scratch folder, give the load and the save more chances to
  // interleave.
  for (int round = 0; round < 20; ++round) {
    ScratchFolder scratch;
    const RecordsPlace place = placeIn(scratch.path());
    putFile(place.recordsFile, damaged);
    // Both copies are processes of their own released together: copy 0 loads, which may move the
    // damaged file aside, and copy 1 counts a run without a ghost, which writes a whole file.
    // Whichever comes first, the file afterwards must be whole and hold the run once.
    CopiesAtOnce copies(2, [&](int copy, const std::function<void()>& waitToGo) {
      waitToGo();
      if (copy == 0) {
        loadRecords(place);
      } else {
        saveCountedRun(place, {42, 7, RunResult::HitObstacle, 100, "2026-12-13T11:00:00Z"},
                       std::nullopt);
      }
      return 0;
    });
    EXPECT_EQ(copies.letGoAndWait(), (std::vector<int>{0, 0}));
    // Leave keeps this check from moving anything itself.
    const LoadedRecords after = loadRecords(place, DamagedFiles::Leave);
    ASSERT_EQ(after.message, "") << "round " << round;
    ASSERT_NE(after.records.find(42, 7), nullptr) << "round " << round;
    EXPECT_EQ(after.records.find(42, 7)->runs, 1) << "round " << round;
  }
}

// A named pipe, a link and a file without read permission in a file's place: each is named, the
// game goes on at once, and none is moved or written over.
TEST(PlayerFiles, ThingsThatAreNotReadableFilesAreNamedAndLeftAlone) {
  // Opening a named pipe for reading blocks until a writer opens it, so a loader that opened one
  // would hang; the watchdog turns that into a failure after 30 s.
  const Watchdog watchdog(std::chrono::seconds(30), "the records or ghost in a named pipe");
  const std::size_t limit = GhostRun::capacityFor(LongestRace);
  const CountedRun won{42, 7, RunResult::Won, 300, "2026-12-13T11:00:00Z"};
  {
    ScratchFolder scratch;
    const RecordsPlace place = placeIn(scratch.path());
    fs::create_directories(place.ghostFolder);
    ASSERT_EQ(mkfifo(place.recordsFile.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(place.ghostFile(42).c_str(), 0600), 0);
    EXPECT_EQ(loadRecords(place).message,
              place.recordsFile + " is a named pipe, not a file; it is left as it is");
    EXPECT_EQ(loadCourseGhost(place, 42, 7, limit).message,
              place.ghostFile(42) + " is a named pipe, not a file; it is left as it is");
    // With the records file a pipe, the run is not counted.
    EXPECT_EQ(saveCountedRun(place, won, sampleGhost(42, 7, 20, 300)),
              "The run of course 0042 is not counted: " + place.recordsFile +
                  " is a named pipe, not a file; it is left as it is");
    putFile(place.recordsFile + "-elsewhere", "");
    // Once the pipe at the records path is gone, the save writes a new records file and counts the
    // run, but the ghost still in a pipe is not written over, and the message gives both lines.
    fs::remove(place.recordsFile);
    EXPECT_EQ(saveCountedRun(place, won, sampleGhost(42, 7, 20, 300)),
              place.ghostFile(42) +
                  " is a named pipe, not a file; it is left as it is\nThe run's ghost is not "
                  "saved over " +
                  place.ghostFile(42));
    EXPECT_TRUE(fs::is_fifo(place.ghostFile(42)));
    EXPECT_EQ(loadRecords(place).records.find(42, 7)->runs, 1) << "the run itself is counted";
  }
  {
    ScratchFolder scratch;
    const RecordsPlace place = placeIn(scratch.path() + "/data");
    // putFile then remove leaves the synced folder with no file in it, so the link points at
    // nothing.
    const std::string synced = scratch.path() + "/synced/records.txt";
    putFile(synced, "");
    fs::remove(synced);
    fs::create_directories(scratch.path() + "/data");
    fs::create_symlink(synced, place.recordsFile);
    EXPECT_EQ(saveCountedRun(place, won, std::nullopt),
              "The run of course 0042 is not counted: Could not read " + place.recordsFile +
                  ": it is a link to " + synced + ", which does not exist; it is left as it is");
    putFile(synced, CourseRecords().format());
    // With its target present and holding empty records, the save writes through the link and the
    // link stays a link.
    EXPECT_EQ(saveCountedRun(place, won, std::nullopt), "");
    EXPECT_TRUE(fs::is_symlink(place.recordsFile));
    EXPECT_EQ(loadRecords(place).records.find(42, 7)->runs, 1);
  }
  {
    ScratchFolder scratch;
    const RecordsPlace place = placeIn(scratch.path());
    const std::string mine = CourseRecords().format();
    putFile(place.recordsFile, mine);
    // No permission bits at all, so only privilege could read it.
    fs::permissions(place.recordsFile, fs::perms::none);
    // Mismatches are gathered as text so the check, run in a child when the tests run as root,
    // comes back as one string; empty means load and save both gave the expected line.
    const std::optional<std::string> failures = asUnprivileged([&] {
      std::string wrong;
      const std::string unreadable =
          "Could not read " + place.recordsFile + ": Permission denied; it is left as it is";
      const LoadedRecords loaded = loadRecords(place);
      if (loaded.message != unreadable) {
        wrong += "load said: " + loaded.message + "\n";
      }
      const std::string saved = saveCountedRun(place, won, std::nullopt);
      if (saved != "The run of course 0042 is not counted: " + unreadable) {
        wrong += "save said: " + saved + "\n";
      }
      return wrong;
    });
    // No value means the tests run as root and the child could not give up the override, so
    // permission bits cannot be tested here.
    if (!failures) {
      GTEST_SKIP() << "running as root, and the child could not give up overriding permission bits";
    }
    EXPECT_EQ(*failures, "");
    // The unreadable file stays exactly as written, and nothing was moved aside.
    EXPECT_EQ(fileText(place.recordsFile), mine);
    EXPECT_TRUE(damagedCopies(place.recordsFile).empty());
  }
}

// Another copy of the game stopped while it holds the lock: the save gives up in a bounded time
// and says why, and the next one, once the lock is free, counts its run.
TEST(PlayerFiles, ASaveWaitsForALockHeldByAStoppedCopyOnlySoLong) {
  ScratchFolder scratch;
  const RecordsPlace place = placeIn(scratch.path());
  const CountedRun run{42, 7, RunResult::GaveUp, 100, "2026-12-13T11:00:00Z"};
  {
    // The stopped holder keeps the lock; the expected message shows the save gives up after 2.0 s,
    // and the watchdog catches a wait with no end.
    const StoppedLockHolder stopped(place.lockFile);
    const Watchdog watchdog(std::chrono::seconds(20), "saving past a stopped copy's lock");
    EXPECT_EQ(saveCountedRun(place, run, std::nullopt),
              "The run of course 0042 is not counted: Could not lock " + place.lockFile +
                  ": another copy of the game has held it for 2.0 s");
  }
  // The holder is killed when its scope ends, so the lock is free and this save counts its run.
  EXPECT_EQ(saveCountedRun(place, run, std::nullopt), "");
}

// A save that fails keeps its run for the next save: behind a copy stopped while it holds the
// lock, and on a full disk. Each run is counted once the file can be written again, and once.
TEST(PlayerFiles, RunsASaveCouldNotCountAreCountedWithTheNext) {
  // saveCountedRuns takes the runs waiting to be counted and empties the list only when they are
  // written; a failed save leaves them all for the next.
  ScratchFolder scratch;
  const RecordsPlace place = placeIn(scratch.path());
  const CountedRun run{42, 7, RunResult::GaveUp, 100, "2026-12-13T11:00:00Z"};
  std::vector<CountedRun> waiting{run};
  {
    const StoppedLockHolder stopped(place.lockFile);
    EXPECT_NE(saveCountedRuns(place, waiting, std::nullopt), "");
    EXPECT_EQ(waiting.size(), 1u);
  }
  // Two runs now wait, the one held back and a new one, and both are counted together.
  waiting.push_back(run);
  EXPECT_EQ(saveCountedRuns(place, waiting, std::nullopt), "");
  EXPECT_TRUE(waiting.empty());

  // The full disk is made in a child, so its limits stay out of the test process; its waiting list
  // starts empty after the save above.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Ignoring SIGXFSZ turns a write past the file size limit into an error ("File too large")
    // instead of a signal ending the process; 16 bytes is shorter than the records header line
    // alone.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit full{16, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &full);
    waiting.push_back(run);
    const std::string failed = saveCountedRuns(place, waiting, std::nullopt);
    const rlimit room{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &room);
    // The failed save must name the error and keep its one run.
    const bool kept = failed.find("File too large") != std::string::npos && waiting.size() == 1;
    waiting.push_back(run);
    // _exit skips atexit handlers, so only the parent reports the test; the status is 0 only when
    // the second save counted both waiting runs.
    _exit(kept && saveCountedRuns(place, waiting, std::nullopt).empty() && waiting.empty() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Four runs in all: two counted behind the lock, two after the full disk.
  EXPECT_EQ(loadRecords(place).records.find(42, 7)->runs, 4);
}

// Two copies of the game each count 50 runs into one records file at the same time; the last
// run of the second is the faster win.
TEST(PlayerFiles, TwoCopiesMergingFiftyRunsEachLoseNone) {
  // Each copy is a forked process; wins fall on runs 0, 5, …, 45, ten per copy, at 400 + run
  // tenths, except copy 1's run 45 at 350, the fastest. Ghosts hold 10 samples from copy 0 and 11
  // from copy 1, so the sample count tells whose ghost was kept.
  ScratchFolder scratch;
  const RecordsPlace place = placeIn(scratch.path());
  std::vector<pid_t> children;
  for (int copy = 0; copy < 2; ++copy) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string messages;
      for (int run = 0; run < 50; ++run) {
        const bool win = run % 5 == 0;
        const int tenths = copy == 1 && run == 45 ? 350 : 400 + run;
        messages += saveCountedRun(
            place, {42, 7, win ? RunResult::Won : RunResult::HitObstacle, tenths,
                    "2026-12-13T10:00:00Z"},
            win ? std::optional<GhostFile>(sampleGhost(42, 7, 10 + copy, tenths)) : std::nullopt);
      }
      // The child exits 0 only if every save returned no message.
      _exit(messages.empty() ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const LoadedRecords loaded = loadRecords(place);
  EXPECT_EQ(loaded.message, "");
  const CourseRecord* record = loaded.records.find(42, 7);
  ASSERT_NE(record, nullptr);
  // 100 runs and 20 wins across both copies mean no run was lost to the other copy's writes.
  EXPECT_EQ(record->runs, 100);
  EXPECT_EQ(record->wins, 20);
  EXPECT_EQ(record->bestTenths, 350);
  // The merged best keeps its own ghost: the second copy's.
  const LoadedGhost ghost = loadCourseGhost(place, 42, 7, GhostRun::capacityFor(LongestRace));
  ASSERT_TRUE(ghost.ghost);
  EXPECT_EQ(ghost.ghost->samples.size(), 11u);
}

// A shared ghost is read from any path and checked against this game's layout of its course; once
// its header can be read, the message names the course.
TEST(PlayerFiles, ASharedGhostIsRefusedWithOneLineSayingWhyAndNamingTheCourse) {
  ScratchFolder scratch;
  // courseLayoutFingerprint(42) is this game's layout of course 42; flipping its lowest bit gives
  // another layout.
  const uint64_t layout42 = courseLayoutFingerprint(42);
  const std::string good = encodeGhostFile(sampleGhost(42, layout42, 20));
  const std::string path = scratch.path() + "/friend.ghost";
  const struct {
    const char* form;
    std::string bytes;
    std::string line;  // after the path
  } cases[] = {
      {"not a ghost", "hello", " is not a ghost file"},
      {"damaged", good.substr(0, good.size() - 1) + "!", " (course 0042) fails its checksum (damaged)"},
      {"another layout", encodeGhostFile(sampleGhost(42, layout42 ^ 1, 20)),
       " (course 0042) was sailed on another layout of course 0042 (Galeskerry 0.1); this game "
       "lays that course out differently"},
  };
  for (const auto& c : cases) {
    putFile(path, c.bytes);
    // loadSharedGhost takes the longest race in seconds, where loadCourseGhost takes a sample
    // count.
    const LoadedGhost loaded = loadSharedGhost(path, LongestRace);
    EXPECT_FALSE(loaded.ghost) << c.form;
    EXPECT_EQ(loaded.message, path + c.line) << c.form;
    // A shared file is only read: never moved or changed.
    EXPECT_EQ(fileText(path), c.bytes) << c.form;
  }
  putFile(path, good);
  const LoadedGhost loaded = loadSharedGhost(path, LongestRace);
  ASSERT_TRUE(loaded.ghost) << loaded.message;
  EXPECT_EQ(loaded.ghost->course, 42);
  // A missing file gives only that it does not exist.
  EXPECT_EQ(loadSharedGhost(scratch.path() + "/nothing.ghost", LongestRace).message,
            scratch.path() + "/nothing.ghost does not exist");
}

}  // namespace
