// The command line as a player types it: options, the resource directory, mistakes, and the
// warning for a resource directory the game cannot use.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "player/SettingsTable.h"

namespace {

struct ParseCase {
  std::vector<const char*> arguments;  // after the program name
  CommandAction action;
  std::string resourceDir;
  std::string unknownOption;
};

// Puts the program name in front, as argv[0] conventionally holds it, so each case lists only what
// the player typed after it.
CommandLine parse(const std::vector<const char*>& arguments) {
  std::vector<const char*> argv{"galeskerry"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The command line as the player typed it, for the failure messages.
std::string typed(const std::vector<const char*>& arguments) {
  // For {"/opt/sea", "--help"} this gives "galeskerry /opt/sea --help", so a failing row is named
  // by the line a player would type.
  std::string line = "galeskerry";
  for (const char* argument : arguments) line += std::string(" ") + argument;
  return line;
}

TEST(CommandLine, ReadsOptionsAndTheResourceDirectory) {
  // With no directory the default is "../resources". The first argument not starting with "-" is
  // the resource directory, and later ones are dropped. A directory given before --help is still
  // kept. A lone "-" is an unknown option, while "./-odd-name" is a directory because it begins
  // with a dot. Any unknown option, even after a directory, is reported exactly as typed.
  const std::vector<ParseCase> cases{
      {{}, CommandAction::Play, "../resources", ""},
      {{"/opt/sea"}, CommandAction::Play, "/opt/sea", ""},
      {{"/opt/sea", "/ignored"}, CommandAction::Play, "/opt/sea", ""},
      {{"--help"}, CommandAction::ShowHelp, "../resources", ""},
      {{"-h"}, CommandAction::ShowHelp, "../resources", ""},
      {{"--version"}, CommandAction::ShowVersion, "../resources", ""},
      {{"/opt/sea", "--help"}, CommandAction::ShowHelp, "/opt/sea", ""},
      {{"--bogus"}, CommandAction::RejectUnknownOption, "../resources", "--bogus"},
      {{"-x"}, CommandAction::RejectUnknownOption, "../resources", "-x"},
      {{"-"}, CommandAction::RejectUnknownOption, "../resources", "-"},
      {{"/opt/sea", "--windowed"}, CommandAction::RejectUnknownOption, "/opt/sea", "--windowed"},
      {{"./-odd-name"}, CommandAction::Play, "./-odd-name", ""},
      // Keys are bound in the game and kept in the settings file, not given here.
      {{"--key-accelerate=Up"}, CommandAction::RejectUnknownOption, "../resources",
       "--key-accelerate=Up"},
  };
  for (const auto& c : cases) {
    // Every row runs inside one test, so the typed line is attached to each failure to show which
    // row broke.
    SCOPED_TRACE(typed(c.arguments));
    const CommandLine commandLine = parse(c.arguments);
    EXPECT_EQ(commandLine.action, c.action);
    EXPECT_EQ(commandLine.resourceDir, c.resourceDir);
    EXPECT_EQ(commandLine.unknownOption, c.unknownOption);
  }
}

// Each setting's option: valid values land in the settings, anything else names the option and
// what it takes, and stops the game before anything starts.
TEST(CommandLine, SettingOptionsTakeTheirValuesOrNameWhatIsWrong) {
  // expected is the whole settings the parse should leave: the defaults with at most one field
  // changed.
  struct Case {
    std::vector<const char*> arguments;
    std::string error;  // empty: accepted
    PlayerSettings expected;
  };
  // Captureless lambdas convert to the function pointer, so each row writes its single change as a
  // lambda applied to a fresh default PlayerSettings.
  const auto settingsWith = [](void (*change)(PlayerSettings&)) {
    PlayerSettings settings;
    change(settings);
    return settings;
  };
  const PlayerSettings defaults;
  // Each kind of option shares one range wording across all its messages, so the phrasing is
  // pinned in one place.
  const std::string volumes = "a whole number from 0 to 100";
  const std::string speeds = "a number from 0.25 to 4";
  const std::string levels = "auto, low, medium or high";
  // A well-formed number beyond its bounds (101, 0.2, 4.01) is "out of range", while a value not
  // in the option's plain form (-1, 50.5 for a whole number, loud, 1e0, 1..5, nan) "is not" one.
  // An empty value after "=" reads like a missing one, a flag given a value is refused, and
  // --detail is case sensitive. A later --detail replaces an earlier one, and "--detail=high
  // --detail=auto" ends at the defaults, so auto is the default level.
  const std::vector<Case> cases{
      {{"--music-volume=40"}, "", settingsWith([](PlayerSettings& s) { s.musicVolume = 40; })},
      {{"--music-volume=0"}, "", settingsWith([](PlayerSettings& s) { s.musicVolume = 0; })},
      {{"--storm-volume=100"}, "", settingsWith([](PlayerSettings& s) { s.stormVolume = 100; })},
      {{"--effects-volume=7"}, "", settingsWith([](PlayerSettings& s) { s.effectsVolume = 7; })},
      {{"--mouse-speed=0.25"}, "", settingsWith([](PlayerSettings& s) { s.mouseSpeed = 0.25f; })},
      {{"--mouse-speed=4"}, "", settingsWith([](PlayerSettings& s) { s.mouseSpeed = 4.0f; })},
      {{"--mouse-speed=1.5"}, "", settingsWith([](PlayerSettings& s) { s.mouseSpeed = 1.5f; })},
      {{"--mute"}, "", settingsWith([](PlayerSettings& s) { s.muted = true; })},
      {{"--invert-mouse"}, "", settingsWith([](PlayerSettings& s) { s.invertMouse = true; })},
      {{"--softer-lightning"}, "",
       settingsWith([](PlayerSettings& s) { s.softerLightning = true; })},
      {{"--fullscreen"}, "", settingsWith([](PlayerSettings& s) { s.fullscreen = true; })},
      {{"--music-volume=101"}, "--music-volume=101 is out of range: --music-volume takes " + volumes,
       defaults},
      {{"--storm-volume=-1"}, "--storm-volume=-1 is not " + volumes, defaults},
      {{"--effects-volume=50.5"}, "--effects-volume=50.5 is not " + volumes, defaults},
      {{"--music-volume=loud"}, "--music-volume=loud is not " + volumes, defaults},
      {{"--music-volume="}, "--music-volume needs a value: --music-volume=N with N " + volumes,
       defaults},
      {{"--storm-volume"}, "--storm-volume needs a value: --storm-volume=N with N " + volumes,
       defaults},
      {{"--mouse-speed=0.2"}, "--mouse-speed=0.2 is out of range: --mouse-speed takes " + speeds,
       defaults},
      {{"--mouse-speed=4.01"}, "--mouse-speed=4.01 is out of range: --mouse-speed takes " + speeds,
       defaults},
      {{"--mouse-speed=1e0"}, "--mouse-speed=1e0 is not " + speeds, defaults},
      {{"--mouse-speed=1..5"}, "--mouse-speed=1..5 is not " + speeds, defaults},
      {{"--mouse-speed=nan"}, "--mouse-speed=nan is not " + speeds, defaults},
      {{"--mouse-speed"}, "--mouse-speed needs a value: --mouse-speed=X with X " + speeds,
       defaults},
      {{"--mute=yes"}, "--mute takes no value", defaults},
      {{"--detail=low"}, "", settingsWith([](PlayerSettings& s) { s.detail = DetailSetting::Low; })},
      {{"--detail=high", "--detail=auto"}, "", defaults},
      {{"--detail=ultra"}, "--detail=ultra is not " + levels, defaults},
      {{"--detail=Low"}, "--detail=Low is not " + levels, defaults},
      {{"--detail"}, "--detail needs a value: --detail=LEVEL with LEVEL " + levels, defaults},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(typed(c.arguments));
    const CommandLine commandLine = parse(c.arguments);
    // A row with no error must play and any error must stop with RejectValue; in both cases
    // valueError has to match exactly.
    if (c.error.empty()) {
      EXPECT_EQ(commandLine.action, CommandAction::Play);
    } else {
      EXPECT_EQ(commandLine.action, CommandAction::RejectValue);
    }
    EXPECT_EQ(commandLine.valueError, c.error);
    // The fields are compared one by one, so a refused value must leave every one of them at its
    // default.
    EXPECT_EQ(commandLine.settings.musicVolume, c.expected.musicVolume);
    EXPECT_EQ(commandLine.settings.stormVolume, c.expected.stormVolume);
    EXPECT_EQ(commandLine.settings.effectsVolume, c.expected.effectsVolume);
    EXPECT_EQ(commandLine.settings.mouseSpeed, c.expected.mouseSpeed);
    EXPECT_EQ(commandLine.settings.muted, c.expected.muted);
    EXPECT_EQ(commandLine.settings.invertMouse, c.expected.invertMouse);
    EXPECT_EQ(commandLine.settings.softerLightning, c.expected.softerLightning);
    EXPECT_EQ(commandLine.settings.fullscreen, c.expected.fullscreen);
    EXPECT_EQ(commandLine.settings.detail, c.expected.detail);
  }
}

TEST(CommandLine, SettingsMixWithTheResourceDirectory) {
  // Settings may come before and after the directory; the directory is still picked out from among
  // them and every setting still applies.
  const CommandLine commandLine =
      parse({"--music-volume=30", "/opt/sea", "--mute", "--mouse-speed=2"});
  EXPECT_EQ(commandLine.action, CommandAction::Play);
  EXPECT_EQ(commandLine.resourceDir, "/opt/sea");
  EXPECT_EQ(commandLine.settings.musicVolume, 30);
  EXPECT_TRUE(commandLine.settings.muted);
  EXPECT_EQ(commandLine.settings.mouseSpeed, 2.0f);
}

// The settings given are known by name, so that they override the settings file's values and
// no others.
TEST(CommandLine, NamesTheSettingsGivenOnce) {
  // Names are listed without the dashes, in the order first given, and a setting given twice
  // appears once; --course and its value are not settings, so they add no name.
  EXPECT_EQ(parse({"--mute", "--music-volume=30", "/opt/sea", "--music-volume=20"}).givenSettings,
            (std::vector<std::string>{"mute", "music-volume"}));
  EXPECT_TRUE(parse({"--course", "4", "/opt/sea"}).givenSettings.empty());
}

// --help lists every setting with its values from the settings table, and the lines stay in
// their columns.
TEST(CommandLine, HelpListsEverySettingWithItsRangeAndDefault) {
  // Each expected line is matched whole, with its leading spaces, padding and newline, so a change
  // to the column widths or to where a description wraps fails here.
  const std::string help = usageText();
  for (const char* line :
       {"  --music-volume=N      music: the intro, the title, the race and the win, 0 to 100 "
        "(default 100)\n",
        "  --mouse-speed=X       mouse look speed, 0.25 to 4 (default 1)\n",
        "  --softer-lightning    dim the lightning's flashes and slow their rhythm\n",
        // A long description goes on in the same column.
        "  --detail=LEVEL        how much of the picture is drawn; auto chooses low on a software\n"
        "                        rasteriser, high elsewhere, and a level lower for the session while "
        "even\n",
        "  --course N            sail course N, 1 to 9999: the same rocks and, run after run, the\n"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  for (const SettingEntry& entry : settingsTable()) {
    // An entry's "  --name" must appear exactly when hasOption says it has an option, so an entry
    // without one must stay out of the help.
    EXPECT_EQ(help.find(std::string("  --") + entry.name) != std::string::npos, hasOption(entry))
        << entry.name;
  }
}

TEST(CommandLine, TakesACourseFrom1To9999AsTheNextArgumentOrAfterAnEqualsSign) {
  const std::string courses = "a whole number from 1 to 9999";
  // --course takes its value either from the next argument or after "=". Leading zeros are
  // accepted ("0042" is 42), and a value that looks like a path is read as the course, not the
  // directory. Every message writes the option as --course=VALUE, even when the value was a
  // separate argument. A twenty-digit number is "out of range", not "is not", while a sign, a
  // point or letters are refused as not a number.
  const struct {
    std::vector<const char*> arguments;
    std::optional<int> course;
    std::string resourceDir;
    std::string error;  // empty: accepted
  } cases[] = {
      {{}, std::nullopt, "../resources", ""},
      {{"--course", "42"}, 42, "../resources", ""},
      {{"--course=1"}, 1, "../resources", ""},
      {{"--course", "9999", "/opt/sea"}, 9999, "/opt/sea", ""},
      {{"/opt/sea", "--course", "0042", "--mute"}, 42, "/opt/sea", ""},
      {{"--course", "0"}, std::nullopt, "", "--course=0 is out of range: --course takes " + courses},
      {{"--course", "10000"}, std::nullopt, "",
       "--course=10000 is out of range: --course takes " + courses},
      {{"--course=-5"}, std::nullopt, "", "--course=-5 is not " + courses},
      {{"--course", "+5"}, std::nullopt, "", "--course=+5 is not " + courses},
      {{"--course", "12.5"}, std::nullopt, "", "--course=12.5 is not " + courses},
      {{"--course", "abc"}, std::nullopt, "", "--course=abc is not " + courses},
      {{"--course", "/opt/sea"}, std::nullopt, "", "--course=/opt/sea is not " + courses},
      {{"--course", "99999999999999999999"}, std::nullopt, "",
       "--course=99999999999999999999 is out of range: --course takes " + courses},
      {{"--course="}, std::nullopt, "", "--course needs a value: --course=N with N " + courses},
      {{"--course"}, std::nullopt, "", "--course needs a value: --course=N with N " + courses},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(typed(c.arguments));
    const CommandLine commandLine = parse(c.arguments);
    EXPECT_EQ(commandLine.action,
              c.error.empty() ? CommandAction::Play : CommandAction::RejectValue);
    EXPECT_EQ(commandLine.valueError, c.error);
    // The course and directory are checked only for accepted rows; refused rows carry no expected
    // course or directory.
    if (c.error.empty()) {
      EXPECT_EQ(commandLine.course, c.course);
      EXPECT_EQ(commandLine.resourceDir, c.resourceDir);
    }
  }
}

TEST(CommandLine, TakesTheCourseReportsRangeFromFirstToLastCourse) {
  const std::string wanted =
      "--rival-times=FROM-TO with FROM and TO courses from 1 to 9999, FROM not after TO";
  // Accepted ranges include FROM equal to TO and zero-padded bounds. A reversed range, a bound
  // outside 1 to 9999, a single number, a negative or non-numeric bound and a lone dash all get
  // the same "is not a range of courses" message, while the bare option "needs a range".
  const struct {
    std::vector<const char*> arguments;
    int first;
    int last;
    std::string resourceDir;
    std::string error;  // empty: accepted
  } cases[] = {
      {{"--rival-times", "1-300"}, 1, 300, "../resources", ""},
      {{"--rival-times=42-42", "/opt/sea"}, 42, 42, "/opt/sea", ""},
      {{"/opt/sea", "--rival-times", "0001-9999"}, 1, 9999, "/opt/sea", ""},
      {{"--rival-times", "300-1"}, 0, 0, "", "--rival-times=300-1 is not a range of courses: " + wanted},
      {{"--rival-times", "0-10"}, 0, 0, "", "--rival-times=0-10 is not a range of courses: " + wanted},
      {{"--rival-times", "1-10000"}, 0, 0, "",
       "--rival-times=1-10000 is not a range of courses: " + wanted},
      {{"--rival-times", "42"}, 0, 0, "", "--rival-times=42 is not a range of courses: " + wanted},
      {{"--rival-times", "1--5"}, 0, 0, "", "--rival-times=1--5 is not a range of courses: " + wanted},
      {{"--rival-times", "a-b"}, 0, 0, "", "--rival-times=a-b is not a range of courses: " + wanted},
      {{"--rival-times", "-"}, 0, 0, "", "--rival-times=- is not a range of courses: " + wanted},
      {{"--rival-times"}, 0, 0, "", "--rival-times needs a range: " + wanted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(typed(c.arguments));
    const CommandLine commandLine = parse(c.arguments);
    EXPECT_EQ(commandLine.action,
              c.error.empty() ? CommandAction::ShowRivalTimes : CommandAction::RejectValue);
    EXPECT_EQ(commandLine.valueError, c.error);
    if (c.error.empty()) {
      // ASSERT_TRUE ends the test if no range was set, so the dereferences below run only when one
      // is present.
      ASSERT_TRUE(commandLine.rivalTimes);
      EXPECT_EQ(commandLine.rivalTimes->first, c.first);
      EXPECT_EQ(commandLine.rivalTimes->last, c.last);
      EXPECT_EQ(commandLine.resourceDir, c.resourceDir);
    }
  }
}

// Builds a fresh tree of resource-directory shapes under the temp folder for each test and removes
// it afterwards.
class ResourceDirectoryWarning : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test's name so that runs and tests do
    // not share a tree; remove_all first clears anything left by an earlier run under the same
    // name.
    root = std::filesystem::temp_directory_path() /
           ("galeskerry-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    // "complete" has a shaders folder, "without-shaders" has only models, "a-file" is a plain
    // file, and "file-for-shaders" has a file named shaders in place of the folder.
    std::filesystem::create_directories(root / "complete" / "shaders");
    std::filesystem::create_directories(root / "without-shaders" / "models");
    std::ofstream(root / "a-file") << "not a directory";
    std::filesystem::create_directories(root / "file-for-shaders");
    std::ofstream(root / "file-for-shaders" / "shaders") << "not a directory";
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

TEST_F(ResourceDirectoryWarning, NamesTheDirectoryOnlyWhenItCannotBeTheGames) {
  struct Case {
    std::string dir;
    std::string expectedPart;  // empty: no warning
  };
  // A trailing slash still counts as the complete directory. A path that is a file is reported as
  // not found, like a missing one, and a shaders entry that is a file counts as no shaders folder.
  const std::vector<Case> cases{
      {(root / "complete").string(), ""},
      {(root / "complete").string() + "/", ""},
      {(root / "missing").string(), " not found"},
      {(root / "a-file").string(), " not found"},
      {(root / "without-shaders").string(), " has no shaders folder"},
      {(root / "file-for-shaders").string(), " has no shaders folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    const auto warning = resourceDirectoryWarning(c.dir);
    if (c.expectedPart.empty()) {
      // The streamed message is evaluated only when the expectation fails, which is exactly when
      // warning holds a value, so the dereference prints the unexpected warning.
      EXPECT_FALSE(warning.has_value()) << *warning;
      continue;
    }
    ASSERT_TRUE(warning.has_value());
    // The warning must be a single line, name the directory exactly as given followed by what is
    // wrong with it, and tell the player what to pass.
    EXPECT_EQ(warning->find('\n'), std::string::npos) << "one line";
    EXPECT_NE(warning->find("resource directory " + c.dir + c.expectedPart), std::string::npos)
        << *warning;
    EXPECT_NE(warning->find("pass the game's resource directory"), std::string::npos) << *warning;
  }
}

}  // namespace
