// Damaged files fed to the loaders that read the game's resources. A loader may refuse a file,
// but it must never crash, read out of bounds (the sanitizer build watches) or hand on data that
// would make the GPU upload read out of bounds.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "Mutator.h"
#include "ResourceNames.h"
#include "SoundTestSupport.h"
#include "gl/ObjLoader.h"
#include "player/SettingsFile.h"
#include "player/SettingsTable.h"
#include "player/CourseRecords.h"
#include "player/GhostFile.h"
#include "player/GhostRun.h"
#include "player/RivalFile.h"
#include "sound/SoundDecoder.h"

namespace {

// Reads the whole file as raw bytes. A path that cannot be opened gives an empty string, which the
// callers assert against before they damage anything.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is truncated, so a shorter damaged case leaves no tail of the previous one.
// It is closed and flushed at the end of the statement, before the loader opens the path.
void writeFile(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

// What the mesh upload relies on: whole vectors, matching attribute arrays, indices in range.
void expectUploadable(const ObjShape& shape) {
  const ObjMesh& mesh = shape.mesh;
  // Positions must come in whole x, y, z triples; the vertex count below is that size divided by
  // three.
  ASSERT_EQ(mesh.positions.size() % 3, 0u) << shape.name;
  const std::size_t vertices = mesh.positions.size() / 3;
  if (!mesh.normals.empty()) {
    // Normals are three floats per vertex, so a present normal array must be exactly as long as
    // the position array.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << shape.name;
  }
  if (!mesh.texcoords.empty()) {
    // Texture coordinates are two floats per vertex. For example, 12 position floats give 4
    // vertices, which need 8 texcoord floats.
    ASSERT_EQ(mesh.texcoords.size() / 2, vertices) << shape.name;
  }
  // Each index must name an existing vertex. With 4 vertices, only 0 to 3 pass.
  for (const unsigned int index : mesh.indices) {
    ASSERT_LT(index, vertices) << shape.name;
  }
}

TEST(LoaderFuzz, DamagedObjFilesAreRefusedOrLoadUploadable) {
  const std::vector<std::string> corpus = {
      std::string(GALESKERRY_TEST_FIXTURES) + "/seam.obj",
      std::string(GALESKERRY_TEST_FIXTURES) + "/three_parts.obj",
      std::string(GALESKERRY_RESOURCE_DIR) + resources::CubeModel,
      std::string(GALESKERRY_RESOURCE_DIR) + resources::RockModel,
  };
  // Every case is written to the same damaged path, which is overwritten each time.
  TempDir dir;
  const std::string damaged = dir.file("damaged.obj");
  const int cases = fuzzCaseCount(250);
  for (std::size_t file = 0; file < corpus.size(); ++file) {
    // The corpus file is read once, and each case damages this untouched copy rather than the
    // previous case's output. Each case therefore depends only on its seed.
    const std::string original = readFile(corpus[file]);
    ASSERT_FALSE(original.empty()) << corpus[file];
    for (int i = 0; i < cases; ++i) {
      // Each corpus file gets its own block of seeds. File 1, case 0 is seed 1000003, so the
      // blocks do not overlap while the case count stays below that multiplier.
      const auto stream = static_cast<std::uint32_t>(file * 1000003u + static_cast<unsigned>(i));
      SCOPED_TRACE(corpus[file] + ", case " + std::to_string(stream));
      writeFile(damaged, Mutator(stream).mutate(original));
      std::vector<ObjShape> shapes;
      std::vector<tinyobj::material_t> materials;
      std::string error;
      // A refusal (false) is an accepted outcome. Only shapes from a load that succeeded are held
      // to the upload rules.
      if (loadObj(shapes, materials, error, damaged, nullptr)) {
        for (const ObjShape& shape : shapes) {
          expectUploadable(shape);
        }
      }
      // An ASSERT inside expectUploadable only returns from that helper. This check stops the
      // whole test at the first fatal failure instead of repeating it for every remaining case.
      if (HasFatalFailure()) {
        return;
      }
    }
  }
}

TEST(LoaderFuzz, DamagedOggFilesAreRefusedOrDecodeWithinBounds) {
  TempDir dir;
  const std::string clean = dir.file("clean.ogg");
  writeToneOgg(clean, {440.0, 0.5, 0.5, 2, 44100});
  const std::string original = readFile(clean);
  ASSERT_FALSE(original.empty());

  const std::string damaged = dir.file("damaged.ogg");
  const int cases = fuzzCaseCount(300);
  // The buffer holds 4096 frames of two interleaved samples. Each read asks for size()/2 = 4096
  // frames, so even stereo output fits.
  std::vector<std::int16_t> frames(2 * 4096);
  for (int i = 0; i < cases; ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    writeFile(damaged, Mutator(static_cast<std::uint32_t>(i)).mutate(original));
    std::string error;
    const auto decoder = sound::OggDecoder::open(damaged, error);
    // A refused file must say why.
    if (!decoder) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    // Only one or two channels can fit the two-samples-per-frame buffer above.
    ASSERT_TRUE(decoder->channels() == 1 || decoder->channels() == 2);
    ASSERT_GT(decoder->sampleRate(), 0);
    // Decode twice over, as a looping voice does; a damaged file must still come to an end.
    for (int pass = 0; pass < 2; ++pass) {
      std::size_t total = 0;
      std::size_t got = 0;
      // read returns the number of frames written, and 0 ends the pass.
      while ((got = decoder->read(frames.data(), frames.size() / 2)) > 0) {
        // More frames than were asked for would have been written past the buffer.
        ASSERT_LE(got, frames.size() / 2);
        total += got;
        // The cap is 44100 × 60 = 2,646,000 frames. A decoder that never reaches its end fails
        // here instead of hanging the test.
        ASSERT_LT(total, 44100u * 60u) << "a half-second file decoded to over a minute";
      }
      // A decoder that cannot rewind ends after one pass; otherwise the second pass checks
      // decoding after a rewind.
      if (!decoder->rewind()) {
        break;
      }
    }
  }
}

// A damaged file whose checksum was written again after the damage, as a tool that edits ghost
// files would: the values themselves must then be checked.
std::string withFreshChecksum(std::string bytes) {
  // Files shorter than the four checksum bytes are passed on unchanged.
  if (bytes.size() < 4) {
    return bytes;
  }
  // The last four bytes are taken as the CRC-32 of everything before them. They are dropped and
  // recomputed over the damaged body.
  bytes.resize(bytes.size() - 4);
  // The inner crc32 call yields zlib's starting value, and the outer call runs over the body.
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                          static_cast<uInt>(bytes.size()));
  // The checksum is appended low byte first. For example, 0x11223344 is written as 44 33 22 11.
  for (int byte = 0; byte < 4; ++byte) {
    bytes.push_back(static_cast<char>((crc >> (8 * byte)) & 0xFFu));
  }
  return bytes;
}

TEST(LoaderFuzz, DamagedGhostFilesAreRefusedOrRaceWithFiniteGaps) {
  constexpr double LongestRace = 90.0;
  // Decoded sample counts must stay within what a 90-second race can hold.
  const std::size_t limit = GhostRun::capacityFor(LongestRace);
  GhostFile ghost{42, 0x1234, 301, "0.1", {}};
  for (int i = 0; i < 300; ++i) {
    GhostSample s;
    // The samples are 0.1 s apart, covering 0 to 29.9 s, while distance falls from 300 to 1.
    s.time = static_cast<float>(i) / 10.0f;
    s.pose.position = glm::vec3(std::sin(0.1f * static_cast<float>(i)), 1.0f, static_cast<float>(i) - 300.0f);
    s.pose.heading = glm::vec3(0.0f, 0.0f, 1.0f);
    s.distance = 300.0f - static_cast<float>(i);
    ghost.samples.push_back(s);
  }
  const std::string original = encodeGhostFile(ghost);
  const int cases = fuzzCaseCount(400);
  for (int i = 0; i < cases; ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const std::string damaged = Mutator(static_cast<std::uint32_t>(i)).mutate(original);
    // Each damaged case is tried twice: as damaged, and with a matching checksum, so that the
    // value checks behind the checksum are reached.
    for (const std::string& bytes : {damaged, withFreshChecksum(damaged)}) {
      const GhostFileRead read = decodeGhostFile(bytes, limit);
      if (read.problem != GhostFileProblem::None) {
        ASSERT_FALSE(read.detail.empty());
        continue;
      }
      ASSERT_LE(read.ghost.samples.size(), limit);
      std::string problem;
      // A file that decodes can still be refused when the samples are turned into a run, and that
      // refusal must also give a reason.
      const std::optional<GhostRun> run = GhostRun::fromSamples(LongestRace, read.ghost.samples, problem);
      if (!run) {
        ASSERT_FALSE(problem.empty());
        continue;
      }
      // Distances run from -10 to just under 400 in 7.5 steps, past both ends of the sampled 1 to
      // 300.
      for (float distance = -10.0f; distance < 400.0f; distance += 7.5f) {
        if (const std::optional<double> gap = gapToGhost(*run, 30.0, distance)) {
          ASSERT_TRUE(std::isfinite(*gap)) << distance;
          // The gap is formatted only to exercise gapText on every finite gap; its text is not
          // checked.
          gapText(*gap);
        }
      }
      // Times run from -1 to 95 s, before the first sample and past both the last sample and the
      // 90-second race.
      for (double t = -1.0; t < 95.0; t += 0.7) {
        const BoatPose pose = run->poseAt(t);
        ASSERT_TRUE(std::isfinite(pose.position.x) && std::isfinite(pose.position.z)) << t;
      }
    }
  }
}

// A run file damaged and then given a fitting end line again, as a tool that edits it would.
std::string withFreshEndLine(const std::string& text) {
  // The end line is the last one beginning "end ", found through the newline that precedes it.
  const std::size_t end = text.rfind("\nend ");
  if (end == std::string::npos) {
    // Text with no end line is passed on unchanged.
    return text;
  }
  // The body keeps everything up to and including that newline, and the checksum is taken over
  // exactly these bytes.
  const std::string body = text.substr(0, end + 1);
  // "end " plus eight hex digits, a newline and the terminator need 14 bytes, so 32 leaves room.
  char line[32];
  // The CRC-32 is written as eight lowercase hex digits, zero-padded. For example, 0x1a2b becomes
  // "end 00001a2b".
  std::snprintf(line, sizeof line, "end %08lx\n",
                crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.data()),
                      static_cast<uInt>(body.size())));
  return body + line;
}

// The rival's file and the player's best run's steps beside its ghost, which gives each step's
// length as well.
TEST(LoaderFuzz, DamagedRunFilesAreRefusedOrHoldARunThatCanBeSailed) {
  constexpr std::size_t MaxSteps = 5400;
  RivalFile rival{42, 0x1234, "0.1", RunOutcome::Won, {}, {}};
  for (int i = 0; i < 900; ++i) {
    // Step values stay in 0 to 15, and each is held for seven steps: i = 0 to 6 give 0, 7 to 13
    // give 1, and i = 112 wraps back to 0.
    rival.steps.push_back(static_cast<uint8_t>((i / 7) % 16));
  }
  RivalFile bestRun = rival;
  for (int i = 0; i < 900; ++i) {
    // Every fifth step lasts 1/60 s. The others last 1/144 s plus 0, 1e-5 or 2e-5, so neighbouring
    // values differ and the exact round-trip comparison below catches lost precision.
    bestRun.stepSeconds.push_back(i % 5 == 0 ? 1.0f / 60.0f
                                             : 1.0f / 144.0f + 1e-5f * static_cast<float>(i % 3));
  }
  // Both file kinds share one loop through their own encode and decode functions.
  const struct {
    const char* kind;
    RivalFile run;
    std::string (*encode)(const RivalFile&);
    RivalFileRead (*decode)(const std::string&, std::size_t);
  } kinds[] = {{"rival", rival, encodeRivalFile, decodeRivalFile},
               {"best run", bestRun, encodeBestRunFile, decodeBestRunFile}};
  const int cases = fuzzCaseCount(400);
  for (const auto& kind : kinds) {
    const std::string original = kind.encode(kind.run);
    for (int i = 0; i < cases; ++i) {
      SCOPED_TRACE(std::string(kind.kind) + " case " + std::to_string(i));
      const std::string damaged = Mutator(static_cast<std::uint32_t>(i)).mutate(original);
      for (const std::string& text : {damaged, withFreshEndLine(damaged)}) {
        const RivalFileRead read = kind.decode(text, MaxSteps);
        if (read.problem != RivalFileProblem::None) {
          ASSERT_FALSE(read.detail.empty());
          // A problem detail must fit on one line.
          ASSERT_EQ(read.detail.find('\n'), std::string::npos) << read.detail;
          continue;
        }
        ASSERT_LE(read.rival.steps.size(), MaxSteps);
        ASSERT_GE(read.rival.course, 1);
        ASSERT_LE(read.rival.course, 9999);
        for (const uint8_t actions : read.rival.steps) {
          // Each step's actions must fit in the values 0 to 15.
          ASSERT_LT(actions, 16);
        }
        // A run gives every step a length of time, or (the rival's) none.
        ASSERT_TRUE(read.rival.stepSeconds.empty() ||
                    read.rival.stepSeconds.size() == read.rival.steps.size());
        for (const float seconds : read.rival.stepSeconds) {
          ASSERT_TRUE(std::isfinite(seconds) && seconds > 0.0f) << seconds;
        }
        // What was read is written back whole.
        const RivalFileRead again = kind.decode(kind.encode(read.rival), MaxSteps);
        ASSERT_EQ(again.problem, RivalFileProblem::None) << again.detail;
        ASSERT_EQ(again.rival.steps, read.rival.steps);
        ASSERT_EQ(again.rival.stepSeconds, read.rival.stepSeconds);
      }
    }
  }
}

TEST(LoaderFuzz, DamagedRecordsFilesAreRefusedOrHoldOnlyPossibleRecords) {
  CourseRecords records;
  // The courses are 1, 4, 7, …, 40, fourteen in all, each given one loss and one win.
  for (int course = 1; course <= 40; course += 3) {
    records.add({course, static_cast<uint64_t>(course) * 77, RunResult::HitObstacle, 120, "2026-12-13T10:00:00Z"});
    records.add({course, static_cast<uint64_t>(course) * 77, RunResult::Won, 380 + course, "2026-12-13T10:01:00Z"});
  }
  const std::string original = records.format();
  const int cases = fuzzCaseCount(400);
  for (int i = 0; i < cases; ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const CourseRecords::Parsed parsed =
        CourseRecords::parse(Mutator(static_cast<std::uint32_t>(i)).mutate(original), "records.txt");
    for (const CourseRecord& r : parsed.records.all()) {
      ASSERT_GE(r.course, 1);
      ASSERT_LE(r.course, 9999);
      // A course can never hold more wins than runs.
      ASSERT_GE(r.runs, r.wins);
      ASSERT_GE(r.wins, 0);
      // A best time may exist only with at least one win, and it may never be negative.
      ASSERT_TRUE(!r.bestTenths || (*r.bestTenths >= 0 && r.wins > 0));
    }
    // Whatever was kept is written back whole.
    const CourseRecords::Parsed again = CourseRecords::parse(parsed.records.format(), "records.txt");
    ASSERT_EQ(again.problem, "");
    ASSERT_EQ(again.records.all().size(), parsed.records.all().size());
  }
}

}  // namespace

namespace {

// A damaged settings file is refused whole or read line by line: every value read is one its
// setting takes, every problem is one line naming the file, and the game's rewrite of it reads
// back to the same settings.
TEST(LoaderFuzz, DamagedSettingsFilesAreRefusedOrReadWithinTheirRanges) {
  PlayerSettings changed;
  changed.musicVolume = 40;
  changed.mouseSpeed = 0.75f;
  changed.softerLightning = true;
  // The text begins with a comment line and an unknown setting, so the damage also lands on lines
  // the reader must skip or report.
  const std::string original = "# mine\nunknown-name = 3\n" + writeSettingsText(changed, "");
  const int cases = fuzzCaseCount(2000);
  for (int i = 0; i < cases; ++i) {
    const auto stream = static_cast<std::uint32_t>(i);
    SCOPED_TRACE("case " + std::to_string(stream));
    const std::string damaged = Mutator(stream).mutate(original);
    const SettingsFileRead read = readSettingsText(damaged, "s.conf");
    // A file refused whole is an accepted outcome.
    if (read.damage) {
      continue;
    }
    for (const std::string& problem : read.problems) {
      // rfind at position 0 is a starts-with test: each problem must begin with the file name and
      // a colon.
      ASSERT_EQ(problem.rfind("s.conf:", 0), 0u) << problem;
      ASSERT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
    // The rewrite is given the damaged text as well, in the same way the game rewrites the
    // player's file.
    const std::string rewritten = writeSettingsText(read.settings, damaged);
    for (const SettingEntry& entry : settingsTable()) {
      PlayerSettings check;
      // Each setting's own text, as read from the damaged file, must be taken back by
      // readSettingValue with nothing returned, which is what the assertion requires.
      ASSERT_FALSE(readSettingValue(entry, settingText(entry, read.settings), check).has_value())
          << entry.name << " " << settingText(entry, read.settings);
    }
    const SettingsFileRead again = readSettingsText(rewritten, "s.conf");
    // The rewritten file must read back to the same text for every setting in the table.
    for (const SettingEntry& entry : settingsTable()) {
      ASSERT_EQ(settingText(entry, again.settings), settingText(entry, read.settings))
          << entry.name;
    }
  }
}

}  // namespace
