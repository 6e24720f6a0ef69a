// The rival file: a run written and read back step for step, and every damaged form refused with
// the problem that names it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FileFaults.h"
#include "ScratchFolder.h"
#include "player/RivalFile.h"

namespace {

constexpr std::size_t MaxSteps = 5400;

RivalFile sampleRival() {
  RivalFile rival{42, 0x9f3c2a1b5d6e7f80ull, "0.9.0", RunOutcome::Won, {}, {}};
  const uint8_t pattern[] = {1, 1, 1, 9, 9, 5, 0, 0, 2, 15, 1, 1};
  for (int i = 0; i < 200; ++i) {
    rival.steps.push_back(pattern[i % 12]);
  }
  return rival;
}

// The text with its end line made to fit what stands before it, as an editor of the file would.
std::string withFreshChecksum(const std::string& text) {
  const std::size_t end = text.rfind("\nend ");
  const std::string body = text.substr(0, end + 1);
  char line[32];
  std::snprintf(line, sizeof line, "end %08lx\n",
                crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.data()),
                      static_cast<uInt>(body.size())));
  return body + line;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(RivalFile, ARunReadsBackStepForStep) {
  for (const RivalFile& rival :
       {sampleRival(), RivalFile{9999, 0, "", RunOutcome::Tentacle, {}, {}},
        RivalFile{
            1, ~0ull, "1.2.3-dev", RunOutcome::Time, std::vector<uint8_t>(MaxSteps, 1), {}}}) {
    const std::string text = encodeRivalFile(rival);
    const RivalFileRead read = decodeRivalFile(text, MaxSteps);
    ASSERT_EQ(read.problem, RivalFileProblem::None) << read.detail << "\n" << text;
    EXPECT_EQ(read.rival.course, rival.course);
    EXPECT_EQ(read.rival.layout, rival.layout);
    EXPECT_EQ(read.rival.gameVersion, rival.gameVersion.empty() ? "?" : rival.gameVersion);
    EXPECT_EQ(read.rival.outcome, rival.outcome);
    EXPECT_EQ(read.rival.steps, rival.steps);
    EXPECT_LE(text.size(), maxRivalFileBytes(MaxSteps));
  }
  // The longest file a run can make: a new set of actions every step.
  RivalFile busiest = sampleRival();
  busiest.steps.clear();
  for (std::size_t i = 0; i < MaxSteps; ++i) {
    busiest.steps.push_back(i % 2 == 0 ? 15 : 14);
  }
  EXPECT_LE(encodeRivalFile(busiest).size(), maxRivalFileBytes(MaxSteps));
}

TEST(RivalFile, EachDamagedFormIsRefusedWithItsProblem) {
  const std::string whole = encodeRivalFile(sampleRival());
  std::string flipped = whole;
  flipped[whole.find("inputs") + 9] ^= 0x04;
  const struct {
    const char* name;
    std::string text;
    RivalFileProblem problem;
  } cases[] = {
      {"empty", "", RivalFileProblem::NotARival},
      {"another kind of file", "galeskerry-records 1\nend 0\n", RivalFileProblem::NotARival},
      {"a newer format", replaced(whole, "rival 1", "rival 2"), RivalFileProblem::NewerFormat},
      {"cut in half", whole.substr(0, whole.size() / 2), RivalFileProblem::CutShort},
      {"cut before its last newline", whole.substr(0, whole.size() - 1), RivalFileProblem::CutShort},
      {"a flipped bit", flipped, RivalFileProblem::BadChecksum},
      {"a line after the end", whole + "inputs a5\n", RivalFileProblem::ImpossibleValue},
      {"format 0", withFreshChecksum(replaced(whole, "rival 1", "rival 0")),
       RivalFileProblem::ImpossibleValue},
      {"course 0", withFreshChecksum(replaced(whole, "course 0042", "course 0000")),
       RivalFileProblem::ImpossibleValue},
      {"a short layout", withFreshChecksum(replaced(whole, "9f3c2a1b5d6e7f80", "9f3c")),
       RivalFileProblem::ImpossibleValue},
      {"an unknown result", withFreshChecksum(replaced(whole, "result won", "result sunk")),
       RivalFileProblem::ImpossibleValue},
      {"steps counted wrong", withFreshChecksum(replaced(whole, "won 200", "won 201")),
       RivalFileProblem::ImpossibleValue},
      {"more steps than a race", withFreshChecksum(replaced(whole, "inputs a3", "inputs a6000")),
       RivalFileProblem::ImpossibleValue},
      {"an action that is none", withFreshChecksum(replaced(whole, "inputs a3", "inputs x3")),
       RivalFileProblem::ImpossibleValue},
      {"no steps in a run", withFreshChecksum(replaced(whole, "inputs a3", "inputs a0")),
       RivalFileProblem::ImpossibleValue},
      {"no course line", withFreshChecksum(replaced(whole, "course 0042 9f3c2a1b5d6e7f80\n", "")),
       RivalFileProblem::ImpossibleValue},
      {"a course line twice",
       withFreshChecksum(replaced(whole, "result", "course 0042 9f3c2a1b5d6e7f80\nresult")),
       RivalFileProblem::ImpossibleValue},
  };
  for (const auto& c : cases) {
    const RivalFileRead read = decodeRivalFile(c.text, MaxSteps);
    EXPECT_EQ(read.problem, c.problem) << c.name << ": " << read.detail;
    EXPECT_FALSE(read.detail.empty()) << c.name;
  }
  // A line a later version may add within the format is passed over.
  const RivalFileRead later =
      decodeRivalFile(withFreshChecksum(replaced(whole, "result", "pilot 2\nresult")), MaxSteps);
  EXPECT_EQ(later.problem, RivalFileProblem::None) << later.detail;
  EXPECT_EQ(later.rival.steps, sampleRival().steps);
}

// A player's best run, each step as long as its frame's share: uneven, as a display's frames are.
RivalFile sampleBestRun() {
  RivalFile run = sampleRival();
  for (std::size_t i = 0; i < run.steps.size(); ++i) {
    run.stepSeconds.push_back(i % 3 == 0 ? 1.0f / 60.0f
                                         : 0.0071234f + 1e-7f * static_cast<float>(i % 2));
  }
  return run;
}

TEST(RivalFile, ABestRunKeepsEachStepsLengthToTheBitAndRefusesLengthsThatCannotBe) {
  const RivalFile run = sampleBestRun();
  const std::string whole = encodeBestRunFile(run);
  const RivalFileRead read = decodeBestRunFile(whole, MaxSteps);
  ASSERT_EQ(read.problem, RivalFileProblem::None) << read.detail << "\n" << whole;
  EXPECT_EQ(read.rival.steps, run.steps);
  ASSERT_EQ(read.rival.stepSeconds.size(), run.stepSeconds.size());
  for (std::size_t i = 0; i < run.stepSeconds.size(); ++i) {
    EXPECT_EQ(std::memcmp(&read.rival.stepSeconds[i], &run.stepSeconds[i], sizeof(float)), 0) << i;
  }
  EXPECT_LE(whole.size(), maxBestRunFileBytes(MaxSteps));

  // The first run of steps is "a3@3c888889", three steps of a sixtieth of a second.
  ASSERT_NE(whole.find("inputs a1@3c888889 "), std::string::npos) << whole;
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"the rival's file", encodeRivalFile(sampleRival())},
      {"a step without its length",
       withFreshChecksum(replaced(whole, "inputs a1@3c888889 ", "inputs a1 "))},
      {"a length of zero", withFreshChecksum(replaced(whole, "a1@3c888889", "a1@00000000"))},
      {"an endless length", withFreshChecksum(replaced(whole, "a1@3c888889", "a1@7f800000"))},
      {"a length that is no number",
       withFreshChecksum(replaced(whole, "a1@3c888889", "a1@7fc00000"))},
      {"a negative length", withFreshChecksum(replaced(whole, "a1@3c888889", "a1@bc888889"))},
      {"a length cut short", withFreshChecksum(replaced(whole, "a1@3c888889", "a1@3c88"))},
  };
  for (const auto& c : cases) {
    const RivalFileRead refused = decodeBestRunFile(c.text, MaxSteps);
    EXPECT_NE(refused.problem, RivalFileProblem::None) << c.name;
    EXPECT_FALSE(refused.detail.empty()) << c.name;
  }
  // Nor does a rival's file give its steps lengths: the pilot's steps are all alike.
  RivalFile timedRival = sampleRival();
  timedRival.stepSeconds = run.stepSeconds;
  EXPECT_EQ(decodeRivalFile(encodeRivalFile(timedRival), MaxSteps).problem,
            RivalFileProblem::ImpossibleValue);
}

// What stands beside the file once it was read: the copies set aside.
std::vector<std::string> setAside(const std::string& path) {
  std::vector<std::string> asides;
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(path).parent_path(), missing)) {
    if (entry.path().string().rfind(path + ".damaged-", 0) == 0) {
      asides.push_back(entry.path().string());
    }
  }
  return asides;
}

TEST(RivalFile, OnDiskADamagedFileIsSetAsideAndANewerOneLeftAlone) {
  const RivalFile rival = sampleRival();
  const std::string whole = encodeRivalFile(rival);
  RivalFile otherCourse = rival;
  otherCourse.course = 43;
  const struct {
    const char* form;
    std::string text;  // "" for no file
    bool read;
    bool movedAside;
    bool leftAlone;
  } cases[] = {
      {"missing", "", false, false, false},
      {"whole", whole, true, false, false},
      {"cut short", whole.substr(0, 100), false, true, false},
      {"another course's run", encodeRivalFile(otherCourse), false, true, false},
      {"a newer format", replaced(whole, "rival 1", "rival 7"), false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    ScratchFolder scratch;
    const RivalPlace place{scratch.path() + "/rivals", scratch.path() + "/records.lock"};
    const std::string path = place.file(42, rival.layout);
    if (!c.text.empty()) {
      putFile(path, c.text);
    }
    const LoadedRival loaded = loadRivalFile(place, 42, rival.layout, MaxSteps);
    EXPECT_EQ(loaded.rival.has_value(), c.read);
    if (loaded.rival) {
      EXPECT_EQ(loaded.rival->steps, rival.steps);
    }
    EXPECT_EQ(loaded.leftAlone, c.leftAlone);
    EXPECT_EQ(loaded.message.empty(), c.read || c.text.empty()) << loaded.message;
    const std::vector<std::string> asides = setAside(path);
    ASSERT_EQ(asides.size(), c.movedAside ? 1u : 0u);
    if (c.movedAside) {
      EXPECT_EQ(fileText(asides[0]), c.text);
      EXPECT_NE(loaded.message.find(asides[0]), std::string::npos) << loaded.message;
      EXPECT_FALSE(std::filesystem::exists(path));
    } else if (!c.text.empty()) {
      EXPECT_EQ(fileText(path), c.text);
    }
  }
}

TEST(RivalFile, ASavedRunIsReadBackAndOneThatDoesNotSailAsItSaysIsSetAside) {
  ScratchFolder scratch;
  const RivalPlace place{scratch.path() + "/data/rivals", scratch.path() + "/data/records.lock"};
  const RivalFile rival = sampleRival();
  ASSERT_EQ(saveRivalFile(place, rival), "");
  const LoadedRival loaded = loadRivalFile(place, 42, rival.layout, MaxSteps);
  ASSERT_TRUE(loaded.rival);
  EXPECT_EQ(loaded.rival->steps, rival.steps);
  EXPECT_EQ(loaded.message, "");

  const std::string path = place.file(42, rival.layout);
  std::string line;
  EXPECT_TRUE(setRivalFileAside(place, 42, rival.layout, "does not sail as it says", line));
  const std::vector<std::string> asides = setAside(path);
  ASSERT_EQ(asides.size(), 1u);
  EXPECT_EQ(line, path + " does not sail as it says; it is kept as " + asides[0] +
                      " and the course is sailed again");
  EXPECT_EQ(fileText(asides[0]), encodeRivalFile(rival));
}

}  // namespace
