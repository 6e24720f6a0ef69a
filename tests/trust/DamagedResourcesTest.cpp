// Every file the game reads, in turn missing, empty, cut to half or replaced by random bytes, in
// a copy of the resource directory. The game must start, say which file is wrong, play on
// through a race (its sounds, a loss and a win included) without a growing stream of errors,
// and close on Escape. The player's records and ghost, damaged in the player's folders, are
// named, kept aside and written anew.
#include <algorithm>
#include <chrono>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "GameRun.h"
#include "ResourceNames.h"
#include "player/PlayerFiles.h"
#include "player/RivalFile.h"
#include "world/CourseLayout.h"

namespace fs = std::filesystem;

namespace {

enum class Damage { Missing, Empty, Halved, RandomBytes };

struct DamageCase {
  std::string file;  // inside the resource directory
  Damage damage;
};

void PrintTo(const DamageCase& damage, std::ostream* out) {
  static const char* const damageNames[] = {"missing", "empty", "halved", "random bytes"};
  *out << damage.file << " " << damageNames[static_cast<int>(damage.damage)];
}

std::vector<std::string> everyResourceFile() {
  using namespace resources;
  std::vector<std::string> files;
  for (const char* name :
       {WaterModel, WhirlpoolModel, ArrowModel, RockModel, TentacleModel, LighthouseModel,
        CubeModel, BoatModel, RockTexture, Font, IntroMusic, TitleMusic, RaceMusic, StormAmbience,
        LossSting, WinMusic, Thunder, shaders::SimpleVert, shaders::SimpleFrag,
        shaders::LighthouseVert, shaders::LighthouseFrag, shaders::WaveVert, shaders::WaveFrag,
        shaders::SeaShadowFrag,
        shaders::ArrowVert, shaders::ArrowFrag, shaders::CubeVert, shaders::CubeFrag,
        shaders::TexVert, shaders::TexFrag, shaders::TextVert, shaders::TextFrag,
        shaders::PassthroughVert, shaders::PostProcessFrag,
        shaders::DepthDebugFrag,
        shaders::OutlineVert, shaders::OutlineFrag, shaders::GhostVert, shaders::GhostFrag,
        shaders::DepthVert, shaders::DepthFrag,
        shaders::LightningVert, shaders::LightningFrag}) {
    files.emplace_back(inResourceDir(name));
  }
  for (const char* face : SkyBoxFaces) {
    files.push_back(std::string(inResourceDir(SkyBoxDirectory)) + face);
  }
  return files;
}

std::vector<DamageCase> everyCase() {
  std::vector<DamageCase> cases;
  for (const std::string& file : everyResourceFile()) {
    for (const Damage damage : {Damage::Missing, Damage::Empty, Damage::Halved,
                                Damage::RandomBytes}) {
      cases.push_back({file, damage});
    }
  }
  return cases;
}

std::string caseName(const ::testing::TestParamInfo<DamageCase>& info) {
  static const char* const damageNames[] = {"Missing", "Empty", "Halved", "RandomBytes"};
  std::string name;
  for (const char c : info.param.file) {
    if (c == '+' || c == '-') {
      name += c == '+' ? "Plus" : "Minus";
    } else {
      name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
  }
  return name + "_" + damageNames[static_cast<int>(info.param.damage)];
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DamagedResource : public GameRun, public ::testing::WithParamInterface<DamageCase> {
 protected:
  void TearDown() override {
    GameRun::TearDown();
    if (!originalDirectory.empty()) {
      fs::current_path(originalDirectory);
      fs::remove_all(root);
    }
  }

  // A copy of build/bin's surroundings, links to the real files but for the damaged one, entered
  // as the game's working directory so that the fixed "../resources" paths see it too.
  void enterDamagedCopy(const DamageCase& damage) {
    root = fs::temp_directory_path() / ("galeskerry_damaged_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    const fs::path source = fs::canonical("../resources");
    const fs::path copy = root / "resources";
    fs::create_directories(copy);
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
      const fs::path relative = fs::relative(entry.path(), source);
      if (entry.is_directory()) {
        fs::create_directories(copy / relative);
      } else if (relative != damage.file) {
        fs::create_symlink(entry.path(), copy / relative);
      }
    }
    const std::string original = readFile(source / damage.file);
    ASSERT_FALSE(original.empty()) << damage.file;
    std::ofstream out(copy / damage.file, std::ios::binary);
    switch (damage.damage) {
      case Damage::Missing:
        out.close();
        fs::remove(copy / damage.file);
        break;
      case Damage::Empty:
        break;
      case Damage::Halved:
        out << original.substr(0, original.size() / 2);
        break;
      case Damage::RandomBytes: {
        std::mt19937 bytes(static_cast<std::uint32_t>(original.size()));
        for (std::size_t i = 0; i < std::min<std::size_t>(original.size(), 1 << 16); ++i) {
          out.put(static_cast<char>(bytes()));
        }
        break;
      }
    }
    originalDirectory = fs::current_path();
    fs::current_path(root / "bin");
  }

  fs::path root;
  fs::path originalDirectory;
};

int lineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_P(DamagedResource, GameSaysWhichFileAndPlaysOn) {
  const DamageCase& damage = GetParam();
  enterDamagedCopy(damage);
  if (HasFatalFailure()) {
    return;
  }
  const std::string startUp = startGame();

  // Through the intro and the title into a race, as a player would, so that every sound is
  // asked for; then a loss and a win.
  watchOutput();
  frame();
  tap(GLFW_KEY_ENTER);
  frame();
  tap(GLFW_KEY_ENTER);
  frame();
  tap(GLFW_KEY_ENTER);
  tap(GLFW_KEY_C);  // no hits from a random field: the script decides how the run ends
  press(GLFW_KEY_W);
  play(1.0f, 4);
  tap(GLFW_KEY_X);
  frame();
  tap(GLFW_KEY_R);
  app->race.boatPos = app->race.lighthousePos + glm::vec3(0.0f, 0.0f, -15.0f);
  frame();
  frame();
  const std::string firstSecond = stopWatching();

  // Once everything has been asked for, more frames print nothing more.
  watchOutput();
  tap(GLFW_KEY_R);
  play(1.0f, 2);
  const std::string later = stopWatching();

  const std::string printed = startUp + firstSecond;
  const std::string fileName = fs::path(damage.file).filename().string();
  const bool named = printed.find(fileName) != std::string::npos;
  if (damage.damage == Damage::Missing || damage.damage == Damage::Empty) {
    EXPECT_TRUE(named) << "nothing names " << damage.file << " in:\n" << printed;
  }
  EXPECT_LE(lineCount(firstSecond), 12) << firstSecond;
  EXPECT_EQ(lineCount(later), 0) << later;

  tap(GLFW_KEY_ESCAPE);
  EXPECT_TRUE(glfwWindowShouldClose(window));
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedResource, ::testing::ValuesIn(everyCase()), caseName);

using DamagedSettingsFile = GameRun;

// A settings file that is none (a folder in its place, bytes of no text) is named and set aside,
// and the game starts with the defaults and plays; the next change of a setting writes a new file
// in its place.
TEST_F(DamagedSettingsFile, IsNamedMovedAsideAndTheGameStartsWithTheDefaults) {
  const struct {
    const char* damage;
    void (*make)(const fs::path& file);
  } cases[] = {
      {"a folder in its place", [](const fs::path& file) { fs::create_directories(file / "x"); }},
      {"random bytes",
       [](const fs::path& file) {
         std::mt19937 bytes(7);
         std::ofstream out(file, std::ios::binary);
         for (int i = 0; i < 3000; ++i) {
           out.put(static_cast<char>(bytes()));
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    TearDown();
    SetUp();
    const fs::path folder = fs::path(playerFolders) / "config" / "galeskerry";
    fs::create_directories(folder);
    c.make(folder / "settings.conf");
    const std::string startUp = startGame();
    EXPECT_NE(startUp.find((folder / "settings.conf").string()), std::string::npos) << startUp;
    EXPECT_NE(startUp.find("; it is kept as " + (folder / "settings.conf.damaged-").string()),
              std::string::npos)
        << startUp;
    EXPECT_EQ(app->settings.musicVolume, 100);
    int setAside = 0;
    for (const auto& item : fs::directory_iterator(folder)) {
      setAside += item.path().filename().string().rfind("settings.conf.damaged-", 0) == 0;
    }
    EXPECT_EQ(setAside, 1);

    frame();
    tap(GLFW_KEY_M);
    app->fileWriter.waitUntilDone();
    EXPECT_TRUE(fs::is_regular_file(folder / "settings.conf"));
    EXPECT_NE(readFile(folder / "settings.conf").find("mute = true"), std::string::npos);
  }
}

// The player's own files, damaged as disks and crashes damage them, in the player's folders.
enum class PlayerFile { Records, Ghost, Rival, BestRun };

struct PlayerFileDamage {
  PlayerFile file;
  Damage damage;  // Missing stands for a folder where the file should be
};

std::string playerFileCaseName(const ::testing::TestParamInfo<PlayerFileDamage>& info) {
  static const char* const damageNames[] = {"AFolder", "Empty", "Halved", "RandomBytes"};
  static const char* const fileNames[] = {"Records", "Ghost", "Rival", "BestRun"};
  return std::string(fileNames[static_cast<int>(info.param.file)]) +
         damageNames[static_cast<int>(info.param.damage)];
}

class DamagedPlayerFile : public GameRun,
                          public ::testing::WithParamInterface<PlayerFileDamage> {};

TEST_P(DamagedPlayerFile, GameNamesItKeepsItAsideAndPlaysOn) {
  const PlayerFileDamage damage = GetParam();
  const RecordsPlace place = playerRecordsPlace();
  const uint64_t layout = courseLayoutFingerprint(FirstCourse);
  CourseRecords records;
  records.add({FirstCourse, layout, RunResult::Won, 402, "2026-12-13T10:00:00Z"});
  GhostFile ghost{FirstCourse, layout, 402, "0.1", {}};
  for (int i = 0; i < 200; ++i) {
    ghost.samples.push_back({static_cast<float>(i) / 10.0f, BoatPose{}, 300.0f - static_cast<float>(i)});
  }
  const std::vector<uint8_t> ahead(1800, StepActions::Accelerate);
  const RivalFile rival{FirstCourse, layout, "0.1", RunOutcome::Won, ahead, {}};
  RivalFile bestRun = rival;
  bestRun.stepSeconds.assign(bestRun.steps.size(), 1.0f / 60.0f);
  const std::string path = damage.file == PlayerFile::Records ? place.recordsFile
                           : damage.file == PlayerFile::Ghost ? place.ghostFile(FirstCourse)
                           : damage.file == PlayerFile::Rival
                               ? playerRivalPlace().file(FirstCourse, layout)
                               : place.bestRunFile(FirstCourse, layout);
  const std::string whole = damage.file == PlayerFile::Records ? records.format()
                            : damage.file == PlayerFile::Ghost ? encodeGhostFile(ghost)
                            : damage.file == PlayerFile::Rival ? encodeRivalFile(rival)
                                                               : encodeBestRunFile(bestRun);
  fs::create_directories(fs::path(path).parent_path());
  if (damage.file == PlayerFile::BestRun) {
    // A best run's steps are read beside its ghost; the ghost races whatever became of them.
    std::ofstream(place.ghostFile(FirstCourse), std::ios::binary) << encodeGhostFile(ghost);
  }
  std::string damaged;
  switch (damage.damage) {
    case Damage::Missing:
      fs::create_directories(path);
      break;
    case Damage::Empty:
      break;
    case Damage::Halved:
      damaged = whole.substr(0, whole.size() / 2);
      break;
    case Damage::RandomBytes: {
      std::mt19937 bytes(static_cast<std::uint32_t>(whole.size()));
      for (std::size_t i = 0; i < whole.size(); ++i) {
        damaged.push_back(static_cast<char>(bytes()));
      }
      break;
    }
  }
  if (damage.damage != Damage::Missing) {
    std::ofstream(path, std::ios::binary) << damaged;
  }
  // What a writer killed mid-save a while ago leaves behind: unlocked, and minutes old.
  const std::string leftover = place.recordsFile + ".tmp-999999999-AbCdEf";
  std::ofstream(leftover) << "half";
  fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::minutes(2));

  std::string startUp = startGame();
  if (damage.file == PlayerFile::Rival) {
    // The rival's file is read on the rival's own thread; it joins once the course is sailed.
    CaptureStderr rivalsLines;
    for (int wait = 0; wait < 6000 && !app->rival; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      app->takeRival();
    }
    startUp += rivalsLines.stop();
    ASSERT_TRUE(app->rival) << startUp;
  }
  std::vector<std::string> asides;
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    if (entry.path().string().rfind(path + ".damaged-", 0) == 0) {
      asides.push_back(entry.path().string());
    }
  }
  ASSERT_EQ(asides.size(), 1u) << startUp;
  EXPECT_NE(startUp.find(path), std::string::npos) << startUp;
  EXPECT_NE(startUp.find("; it is kept as " + asides[0] + " and the game goes on without it\n"),
            std::string::npos)
      << startUp;
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_FALSE(app->records.best()) << "nothing of a damaged file is trusted";
  if (damage.file == PlayerFile::BestRun) {
    EXPECT_FALSE(app->bestRun.empty()) << "the ghost races without its run's steps";
    EXPECT_TRUE(app->bestRunSteps.empty());
  }

  // A won run writes the file anew, and the damaged copy stays as it was.
  tap(GLFW_KEY_ENTER);
  tap(GLFW_KEY_ENTER);
  tap(GLFW_KEY_ENTER);
  ASSERT_EQ(app->gameState, Playing);
  play(0.5f);
  app->race.boatPos = app->race.lighthousePos + glm::vec3(0.0f, 0.0f, -15.0f);
  play(0.5f);
  ASSERT_TRUE(app->race.won);
  windowManager->setEventCallbacks(nullptr);
  loop.reset();
  app.reset();
  EXPECT_TRUE(fs::is_regular_file(path));
  if (damage.damage != Damage::Missing) {
    EXPECT_EQ(readFile(asides[0]), damaged);
  }
  EXPECT_EQ(loadRecords(place).records.find(FirstCourse, layout)->wins, 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryForm, DamagedPlayerFile,
    ::testing::Values(PlayerFileDamage{PlayerFile::Records, Damage::Missing},
                      PlayerFileDamage{PlayerFile::Records, Damage::Empty},
                      PlayerFileDamage{PlayerFile::Records, Damage::Halved},
                      PlayerFileDamage{PlayerFile::Records, Damage::RandomBytes},
                      PlayerFileDamage{PlayerFile::Ghost, Damage::Missing},
                      PlayerFileDamage{PlayerFile::Ghost, Damage::Empty},
                      PlayerFileDamage{PlayerFile::Ghost, Damage::Halved},
                      PlayerFileDamage{PlayerFile::Ghost, Damage::RandomBytes},
                      PlayerFileDamage{PlayerFile::Rival, Damage::Missing},
                      PlayerFileDamage{PlayerFile::Rival, Damage::Halved},
                      PlayerFileDamage{PlayerFile::Rival, Damage::RandomBytes},
                      PlayerFileDamage{PlayerFile::BestRun, Damage::Missing},
                      PlayerFileDamage{PlayerFile::BestRun, Damage::Halved},
                      PlayerFileDamage{PlayerFile::BestRun, Damage::RandomBytes}),
    playerFileCaseName);

}  // namespace
