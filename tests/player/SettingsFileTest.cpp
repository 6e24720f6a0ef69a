// The settings file: its text read and rewritten, the file read from disk in its damaged forms,
// and what is saved when the command line set a value for the session.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <iterator>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "FileFaults.h"
#include "player/SettingsFile.h"
#include "player/SettingsStore.h"
#include "player/SettingsTable.h"

namespace fs = std::filesystem;

namespace {

// Compares every entry of settingsTable in its written text form, so a field the table does not
// list goes unchecked here.
void expectSameSettings(const PlayerSettings& actual, const PlayerSettings& expected) {
  for (const SettingEntry& entry : settingsTable()) {
    EXPECT_EQ(settingText(entry, actual), settingText(entry, expected)) << entry.name;
  }
}

// Moves many settings, four key bindings among them, off their defaults. It serves for the round
// trip and as a save that plainly differs from a fresh default file.
PlayerSettings changedSettings() {
  PlayerSettings settings;
  settings.musicVolume = 40;
  settings.stormVolume = 0;
  settings.effectsVolume = 70;
  settings.muted = true;
  settings.mouseSpeed = 0.25f;
  settings.invertMouse = true;
  settings.softerLightning = true;
  settings.fullscreen = true;
  settings.toggleAccelerate = true;
  settings.detail = DetailSetting::Medium;
  settings.keys[static_cast<size_t>(Action::Accelerate)] = GLFW_KEY_UP;
  settings.keys[static_cast<size_t>(Action::TurnLeft)] = GLFW_KEY_LEFT;
  settings.keys[static_cast<size_t>(Action::TurnRight)] = GLFW_KEY_RIGHT;
  settings.keys[static_cast<size_t>(Action::Pause)] = GLFW_KEY_LEFT_SHIFT;
  return settings;
}

TEST(SettingsFile, EverySettingSurvivesAWriteAndARead) {
  for (const PlayerSettings& settings : {PlayerSettings{}, changedSettings()}) {
    // The empty second argument means there is no earlier text to keep, so the output is the whole
    // file as written fresh, which must open with a comment.
    const std::string text = writeSettingsText(settings, "");
    EXPECT_EQ(text[0], '#') << "a comment first says what the file is";
    const SettingsFileRead read = readSettingsText(text, "settings.conf");
    EXPECT_FALSE(read.damage.has_value());
    EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    expectSameSettings(read.settings, settings);
  }
}

// A rewrite changes only the values of known names, and writes them back in the "name = value"
// form (mouse-speed=2 becomes "mouse-speed = 2", since 2.0f prints as 2). Comments, blank lines,
// unknown names and malformed lines stay in their places. Settings the old text lacked are
// appended after it, starting with storm-volume.
TEST(SettingsFile, ARewriteKeepsCommentsBlanksAndUnknownNamesWhereTheyStood) {
  const std::string edited =
      "# mine\n"
      "\n"
      "music-volume = 40\n"
      "  # indented note\n"
      "wind-chimes = loud\n"
      "mouse-speed=2\n"
      "not a setting line\n";
  PlayerSettings settings;
  settings.musicVolume = 60;
  settings.mouseSpeed = 2.0f;
  const std::string rewritten = writeSettingsText(settings, edited);
  const std::string expectedStart =
      "# mine\n"
      "\n"
      "music-volume = 60\n"
      "  # indented note\n"
      "wind-chimes = loud\n"
      "mouse-speed = 2\n"
      "not a setting line\n"
      "storm-volume = 100\n";
  // Only the start is compared, because the appended tail holds the remaining settings in an order
  // this test does not pin down.
  EXPECT_EQ(rewritten.substr(0, expectedStart.size()), expectedStart);
  expectSameSettings(readSettingsText(rewritten, "s").settings, settings);
  // Written again with the same settings, the text stands still.
  EXPECT_EQ(writeSettingsText(settings, rewritten), rewritten);
}

TEST(SettingsFile, BadLinesAreNamedWithTheFileAndLineAndTheirSettingsKeepTheDefault) {
  const struct {
    const char* line;
    // An empty problem means the line must be read with no complaint at all.
    std::string problem;  // after "settings.conf:2: "; empty: read
  } cases[] = {
      {"mouse-speed = 9", "mouse-speed 9 is outside 0.25-4"},
      {"mouse-speed = 0.2", "mouse-speed 0.2 is outside 0.25-4"},
      {"music-volume = 101", "music-volume 101 is outside 0-100"},
      {"music-volume = 40.5", "music-volume 40.5 is not a whole number from 0 to 100"},
      {"music-volume = -1", "music-volume -1 is not a whole number from 0 to 100"},
      {"storm-volume = loud", "storm-volume loud is not a whole number from 0 to 100"},
      {"mouse-speed = nan", "mouse-speed nan is not a number from 0.25 to 4"},
      {"mouse-speed =", "mouse-speed has no value; it takes a number from 0.25 to 4"},
      {"mute = yes", "mute yes is not true or false"},
      {"mute = True", "mute True is not true or false"},
      {"detail = ultra", "detail ultra is not auto, low, medium or high"},
      {"detail =", "detail has no value; it takes auto, low, medium or high"},
      {"volume", "\"volume\" is not a setting (name = value)"},
      {"= 4", "\"= 4\" is not a setting (name = value)"},
      {"musicvolume = 4", "no setting is called musicvolume; the line is kept as it is"},
      {"key-accelerate = Foo", "key-accelerate Foo is not a key's name; accelerate keeps W"},
      {"key-ghost = Escape", "key-ghost Escape cannot be bound; ghost keeps G"},
      {"key-mute = D", "key-mute D cannot be bound; mute keeps M"},
      {"key-give-up = d", ""},
      {"key-pause =", "key-pause has no value; pause keeps P"},
      {"mute = true", ""},
      {"detail = low", ""},
      {"key-accelerate = Left Shift", ""},
      {"key-accelerate = UP", ""},
      {"key-accelerate = left shift", ""},
      {"  effects-volume\t=\t0  ", ""},
      {"mouse-speed = 0.25\r", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const SettingsFileRead read =
        readSettingsText(std::string("invert-mouse = true\n") + c.line + "\nmusic-volume = 30\n",
                         "settings.conf");
    // The lines around it are read whatever it says.
    EXPECT_TRUE(read.settings.invertMouse);
    // Clean lines only check that no problem was reported; their values are not compared here.
    if (c.problem.empty()) {
      EXPECT_TRUE(read.problems.empty()) << read.problems.front();
      continue;
    }
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0], "settings.conf:2: " + c.problem);
    PlayerSettings expected;
    expected.invertMouse = true;
    expected.musicVolume = 30;
    expectSameSettings(read.settings, expected);
  }
}

// Two actions on one key: the later line is named and its action keeps the key it has; a key
// another action has by default swaps with it, as on the Controls list.
TEST(SettingsFile, KeyLinesNeverLeaveTwoActionsOnOneKey) {
  const struct {
    const char* text;
    std::vector<std::pair<Action, int>> expected;  // keys that differ from the defaults
    std::string problem;
  } cases[] = {
      {"key-accelerate = Up\nkey-brake = Up\n",
       {{Action::Accelerate, GLFW_KEY_UP}},
       "s:2: key-brake Up is already the key of accelerate (line 1); brake keeps S"},
      {"key-brake = W\n", {{Action::Brake, GLFW_KEY_W}, {Action::Accelerate, GLFW_KEY_S}}, ""},
      {"key-accelerate = S\nkey-brake = S\n",
       {{Action::Accelerate, GLFW_KEY_S}, {Action::Brake, GLFW_KEY_W}},
       "s:2: key-brake S is already the key of accelerate (line 1); brake keeps W"},
      {"key-accelerate = Up\nkey-accelerate = Space\nkey-brake = Up\n",
       {{Action::Accelerate, GLFW_KEY_SPACE}, {Action::Brake, GLFW_KEY_UP}},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SettingsFileRead read = readSettingsText(c.text, "s");
    KeyBindings expected = defaultKeys();
    for (const auto& [action, key] : c.expected) {
      expected[static_cast<size_t>(action)] = key;
    }
    // Compares the whole binding table, so an unwanted change to any other action also fails.
    EXPECT_EQ(read.settings.keys, expected);
    EXPECT_EQ(read.problems, c.problem.empty() ? std::vector<std::string>{}
                                               : std::vector<std::string>{c.problem});
  }
}

// A NUL byte (hence the explicit length of 18), a header of non-text bytes, stray high bytes after
// a good line, and text cut off in the middle of a UTF-8 sequence each mark the text as damaged. A
// complete UTF-8 sequence inside a comment does not.
TEST(SettingsFile, BinaryBytesAreNoSettingsFile) {
  for (const std::string& text :
       {std::string("music-volume = 4\0\n", 18), std::string("\x89PNG\r\n\x1a\n"),
        std::string("mute = true\n\xff\xfe"), std::string("caf\xc3")}) {
    EXPECT_TRUE(readSettingsText(text, "s").damage.has_value()) << text;
  }
  EXPECT_FALSE(readSettingsText("# caf\xc3\xa9 au lait\n", "s").damage.has_value());
}

// A settings file in a fresh folder of its own.
class SettingsOnDisk : public ::testing::Test {
 public:
  // The folder name joins the process id and the test name so that parallel runs never share a
  // folder. It is removed first in case a crashed run left it behind.
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("galeskerry-settings-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    path = (folder / "settings.conf").string();
  }
  void TearDown() override { fs::remove_all(folder); }

  // Runs the save the store makes of these settings, as the file writer would: its message, or
  // nothing when there was nothing to save.
  static std::optional<std::string> save(SettingsStore& store, const PlayerSettings& settings) {
    // saveFor gives no job when the settings need no writing. Otherwise the job runs inline here
    // instead of on a background writer, and its empty string means the save succeeded.
    std::optional<std::function<std::string()>> job = store.saveFor(settings);
    return job ? std::optional<std::string>((*job)()) : std::nullopt;
  }

  // Binary mode, so the bytes the damage cases build reach the disk unchanged.
  void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string read() {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Lists what load moved aside, by the "settings.conf.damaged-" prefix of its name.
  std::vector<fs::path> setAside() {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(folder)) {
      if (item.path().filename().string().rfind("settings.conf.damaged-", 0) == 0) {
        found.push_back(item.path());
      }
    }
    return found;
  }

  fs::path folder;
  std::string path;
};

// A missing file gives load no problems. Saving the defaults then writes nothing, the first real
// change writes the file, and the same settings saved again write nothing.
TEST_F(SettingsOnDisk, AMissingFileIsTheFirstStartAndNothingIsSavedUntilASettingChanges) {
  // A save killed minutes ago left its temporary file; the next start clears it.
  const std::string leftover = path + ".tmp-1-AbCdEf";
  std::ofstream(leftover) << "half";
  // Two minutes back puts the temporary past the age at which load clears leftovers, so it must be
  // gone after load.
  fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::minutes(2));
  SettingsStore store;
  EXPECT_TRUE(store.load(path).empty());
  EXPECT_FALSE(fs::exists(leftover));
  expectSameSettings(store.fromFile(), PlayerSettings{});
  EXPECT_FALSE(save(store, PlayerSettings{}).has_value());
  PlayerSettings changed;
  changed.softerLightning = true;
  EXPECT_EQ(save(store, changed), "");
  EXPECT_TRUE(readSettingsText(read(), path).settings.softerLightning);
  EXPECT_FALSE(save(store, changed).has_value()) << "saved once";
}

// Each case starts from an empty folder, rebuilt by calling TearDown and then SetUp. The single
// problem must name the path and the exact name it was moved to.
TEST_F(SettingsOnDisk, ADamagedFileIsNamedMovedAsideAndTheGameStartsWithDefaults) {
  struct Case {
    const char* name;
    void (*damage)(SettingsOnDisk& test);
  };
  const Case cases[] = {
      {"a folder where the file should be",
       [](SettingsOnDisk& t) { fs::create_directories(fs::path(t.path) / "inside"); }},
      {"random bytes",
       [](SettingsOnDisk& t) {
         std::string bytes;
         unsigned state = 12345;
         for (int i = 0; i < 4096; ++i) {
           // A fixed-seed linear congruential sequence, so the same 4096 bytes are written on
           // every run.
           state = state * 1103515245u + 12345u;
           bytes += static_cast<char>(state >> 16);
         }
         t.write(bytes);
       }},
      {"far larger than a settings file",
       [](SettingsOnDisk& t) {
         // One byte past the largest size the reader accepts.
         t.write(std::string(MaxSettingsFileBytes + 1, '#'));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.damage(*this);
    SettingsStore store;
    const std::vector<std::string> problems = store.load(path);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(path), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("; it is kept as " + setAside().front().string()), std::string::npos)
        << problems[0];
    EXPECT_EQ(setAside().size(), 1u) << "kept aside, not deleted";
    expectSameSettings(store.fromFile(), PlayerSettings{});
    // The next save writes a fresh file in its place.
    EXPECT_EQ(save(store, changedSettings()), "");
    const std::string text = read();
    // The first "music-volume" in the new file must be the one set to 40, so the save wrote fresh
    // text from the new settings and took nothing from the damaged file.
    EXPECT_EQ(text.find("music-volume = 40"), text.find("music-volume"));
    EXPECT_EQ(setAside().size(), 1u);
  }
}

// A file that cannot be read holds nothing known to be wrong: it is named and stays.
TEST_F(SettingsOnDisk, AFileThatCannotBeReadIsNamedAndLeftInPlace) {
  // None of these is moved aside. load names the file with "; it is left as it is", and the next
  // save refuses rather than write over it, giving a message that begins "Could not save the
  // settings: " and names the same fault.
  const struct {
    const char* form;
    void (*make)(const std::string& path);
    std::string problem;  // after the path
  } cases[] = {
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       " is a named pipe, not a file"},
      {"a link to nothing", [](const std::string& p) { fs::create_symlink("gone.conf", p); },
       ": it is a link to gone.conf, which does not exist"},
      {"no read permission",
       [](const std::string& p) {
         std::ofstream(p) << "mute = true\n";
         fs::permissions(p, fs::perms::none);
       },
       ": Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    fs::remove(path);
    c.make(path);
    // asUnprivileged gives no value when it could not drop root's override of permission bits, and
    // otherwise gives the lambda's string, where empty means every check held.
    const std::optional<std::string> failures = asUnprivileged([&] {
      SettingsStore store;
      const std::vector<std::string> problems = store.load(path);
      const std::string named = path + c.problem + "; it is left as it is";
      if (problems.size() != 1 || problems[0].find(named) == std::string::npos) {
        return "load said: " + (problems.empty() ? std::string("nothing") : problems[0]);
      }
      // Nor is it written over blind by the next save.
      const std::optional<std::string> saved = save(store, changedSettings());
      return saved && saved->find("Could not save the settings: ") == 0 &&
                     saved->find(named) != std::string::npos
                 ? std::string()
                 : "save said: " + saved.value_or("nothing");
    });
    if (!failures) {
      GTEST_SKIP() << "running as root, and the child could not give up overriding permission bits";
    }
    EXPECT_EQ(*failures, "");
    EXPECT_TRUE(setAside().empty());
    // symlink_status, so the link to nothing still counts as present after the test.
    EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
  }
}

// A full disk: the save fails, the settings stay unsaved and the next save tries them again.
TEST_F(SettingsOnDisk, AFailedSaveIsTriedAgainAtTheNext) {
  // Runs in a child so that the file size limit binds only that process. SIGXFSZ is ignored so
  // that crossing the limit makes the write fail rather than kill the child.
  write("# mine\nmusic-volume = 30\n");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    SettingsStore store;
    store.load(path);
    PlayerSettings changed = store.fromFile();
    changed.invertMouse = true;
    // A soft limit of 16 bytes is below the size of the rewritten file. The hard limit stays
    // unlimited so that the child can raise the soft limit again afterwards.
    const rlimit full{16, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &full);
    const std::optional<std::string> failed = save(store, changed);
    const rlimit room{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &room);
    const bool namedWhy = failed && failed->find(": File too large") != std::string::npos;
    // With room restored, the same settings must be written, so the failed save did not record
    // them as saved.
    const bool triedAgain = save(store, changed) == std::string();
    const bool savedOnce = !save(store, changed).has_value();
    // The exit code tells which step went wrong, as the message below spells out.
    _exit(namedWhy ? (triedAgain ? (savedOnce ? 0 : 3) : 2) : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the full disk was not named, 2: the save was not tried "
                                       "again, 3: it was saved twice";
  const SettingsFileRead saved = readSettingsText(read(), path);
  EXPECT_TRUE(saved.settings.invertMouse);
  // The value from the file survives the retry along with the change.
  EXPECT_EQ(saved.settings.musicVolume, 30);
}

// Two copies of the game, each changing its own setting again and again, and a player who edited
// the file by hand meanwhile: every change made anywhere is in the file at the end.
TEST_F(SettingsOnDisk, TwoCopiesAndAnEditorLoseNoneOfEachOthersChanges) {
  // Each copy saves 30 times, setting its own volume to 60 on odd rounds and 50 on even ones, so
  // each ends on 50. A save that reports anything makes that copy return 1.
  write("# mine\nmusic-volume = 30\nwind-chimes = loud\n");
  constexpr int Saves = 30;
  CopiesAtOnce copies(2, [&](int copy, const std::function<void()>& waitToGo) {
    SettingsStore store;
    store.load(path);
    PlayerSettings settings = store.fromFile();
    waitToGo();
    for (int i = 1; i <= Saves; ++i) {
      (copy == 0 ? settings.stormVolume : settings.effectsVolume) = i % 2 == 0 ? 50 : 60;
      if (save(store, settings).value_or("") != "") {
        return 1;
      }
    }
    return 0;
  });
  // The player's edit, made after both copies read the file.
  write("# mine\nmusic-volume = 30\nwind-chimes = loud\nsofter-lightning = true\n");
  // Both copies return 0 only if every one of their saves succeeded. Since the hand edit came
  // after they loaded, each save must read the file again and merge rather than write its stale
  // view.
  EXPECT_EQ(copies.letGoAndWait(), (std::vector<int>{0, 0}));
  const std::string text = read();
  const SettingsFileRead saved = readSettingsText(text, path);
  EXPECT_EQ(saved.settings.stormVolume, 50);
  EXPECT_EQ(saved.settings.effectsVolume, 50);
  EXPECT_TRUE(saved.settings.softerLightning) << text;
  EXPECT_EQ(saved.settings.musicVolume, 30);
  // The player's comment line and the unknown wind-chimes line still open the file, in their
  // places.
  EXPECT_EQ(text.rfind("# mine\nmusic-volume = 30\nwind-chimes = loud\n", 0), 0u) << text;
}

// Neither an empty file nor a file with only bad lines counts as damage, so nothing is moved
// aside.
TEST_F(SettingsOnDisk, AnEmptyFileAndBadLinesAreNoDamage) {
  for (const std::string& text : {std::string(""), std::string("mouse-speed = 9\nmute = true\n")}) {
    write(text);
    SettingsStore store;
    store.load(path);
    EXPECT_TRUE(setAside().empty());
  }
}

// Only the names passed to overrideForSession take their values from the command line: stormVolume
// = 10 is ignored because "music-volume" alone is listed. A save of other changes keeps the file's
// own 30.
TEST_F(SettingsOnDisk, TheCommandLineHoldsForTheSessionUntilTheSettingIsChangedInTheGame) {
  write("# mine\nmusic-volume = 30\nsofter-lightning = true\n");
  SettingsStore store;
  ASSERT_TRUE(store.load(path).empty());
  PlayerSettings commandLine;
  commandLine.musicVolume = 90;
  commandLine.stormVolume = 10;
  store.overrideForSession(commandLine, {"music-volume"});
  PlayerSettings session = store.sessionSettings();
  EXPECT_EQ(session.musicVolume, 90);
  EXPECT_EQ(session.stormVolume, 100) << "not given on the command line";
  EXPECT_TRUE(session.softerLightning);

  // Another setting changes: the file keeps its own music volume.
  session.invertMouse = true;
  EXPECT_EQ(save(store, session), "");
  SettingsFileRead saved = readSettingsText(read(), "s");
  EXPECT_EQ(saved.settings.musicVolume, 30);
  EXPECT_TRUE(saved.settings.invertMouse);
  EXPECT_TRUE(saved.settings.softerLightning);
  EXPECT_EQ(read().rfind("# mine\n", 0), 0u);

  // The player changes the music in the game: now it is kept, even when set back later.
  session.musicVolume = 80;
  EXPECT_EQ(save(store, session), "");
  EXPECT_EQ(readSettingsText(read(), "s").settings.musicVolume, 80);
  session.musicVolume = 90;
  EXPECT_EQ(save(store, session), "");
  EXPECT_EQ(readSettingsText(read(), "s").settings.musicVolume, 90);
}

}  // namespace
