// The game's command line and the check of its resource directory (see CommandLine.h).

#include "platform/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ResourceNames.h"
#include "player/SettingsTable.h"
#include "world/Random.h"

namespace {

// The help's lines before the settings' own: usageText puts the settings' lines and those of
// --course, --daily, --ghost, --records and --rival-times between this and UsageTail, so the
// Options list reads as one.
constexpr const char* UsageHead =
    "Usage: galeskerry [OPTION]... [RESOURCE_DIR]\n"
    "       galeskerry --records | --help | --version\n"
    "       galeskerry --rival-times FROM-TO [RESOURCE_DIR]\n"
    "\n"
    "Steer a small boat through a night storm to the lighthouse within 90 seconds.\n"
    "\n"
    "Options:\n"
    "  RESOURCE_DIR          the directory of the game's models, images and shaders\n"
    "                        (default: ../resources, from the directory the game starts in)\n";

// Follows straight on from the generated option lines, so its first two lines end the Options list
// that UsageHead began.
constexpr const char* UsageTail =
    "  -h, --help            show this help and exit\n"
    "  --version             show the version and exit\n"
    "The settings are kept in the settings file (see Files) and can be changed during a game on\n"
    "the pause screen, or with O on the title. A setting given on the command line holds for\n"
    "this session only: it is written to the file only if it is changed in the game.\n"
    "\n"
    "Keys (the defaults; the Controls line of the settings list binds others, and the\n"
    "settings file keeps them):\n"
    "  Enter         start prompt, story, title, race; acts on the settings list\n"
    "  W / S         accelerate / brake and reverse; choose a line of the settings list\n"
    "  A / D         turn left / right; change a value on the settings list\n"
    "  Arrow keys    drive as W, S, A and D unless bound to an action; choose and change on\n"
    "                the settings list, where they and the driving keys do only the list's work\n"
    "  Mouse         look around\n"
    "  P             pause and resume a race; the pause screen holds the settings\n"
    "  O             the settings list on the title screen (fixed)\n"
    "  M             mute and unmute all sound\n"
    "  F11           fullscreen and back\n"
    "  R             restart after a win or a loss\n"
    "  X             give up the run (in a race, not on a list)\n"
    "  C             fast mode (no timer, no hits, no record) (fixed)\n"
    "  G             the ghost beside the boat: the course's best run, the rival, none\n"
    "  D             on the title: sail today's course (bound only to an action of the race)\n"
    "  V             on the title: watch your best run once its steps are kept, else the\n"
    "                rival's, the controls off; V again turns to the other run, P pauses,\n"
    "                Escape goes back to the title (fixed)\n"
    "  Q (hold)      show obstacle boxes (fixed)\n"
    "  Z (hold)      wireframe (fixed)\n"
    "  1             release or capture the mouse cursor\n"
    "  Escape        back out of the open list (the pause list resumes the race); with none\n"
    "                open, quit (fixed)\n"
    "\n"
    "Gamepad (standard mapping):\n"
    "  A (south)     as Enter\n"
    "  B (east)      as R\n"
    "  Y (north)     as G\n"
    "  Start         as P\n"
    "  d-pad         choose and change on the settings list\n"
    "  triggers      accelerate (right) / brake and reverse (left)\n"
    "  left stick    steer and set the speed; the d-pad turns too\n"
    "\n"
    "Files:\n"
    "  settings.conf  the player's settings, in $XDG_CONFIG_HOME/galeskerry (~/.config when\n"
    "                XDG_CONFIG_HOME is unset): \"name = value\" a line, with the options'\n"
    "                names and # comments\n"
    "  ../resources  fonts, sounds and the shadow and lightning shaders, always read from\n"
    "                here, relative to the directory the game starts in\n"
    "  $XDG_DATA_HOME/galeskerry  (default ~/.local/share/galeskerry) the player's records:\n"
    "                records.txt, each course's best time, when it was set, runs, wins and best medal;\n"
    "                ghosts/course-NNNN.ghost, the ghost of each course's best run\n"
    "\n"
    "Environment:\n"
    "  XDG_CONFIG_HOME        where the settings file lives\n"
    "  XDG_DATA_HOME          where the records and ghosts are kept (default ~/.local/share)\n"
    "  DISPLAY                the X display the window opens on\n"
    "  ALSOFT_DRIVERS         OpenAL Soft's sound output (null for silence)\n"
    "  LIBGL_ALWAYS_SOFTWARE  1 draws with Mesa's software rasteriser\n";

}  // namespace

// Each helpLine with an empty name continues the text of the option above it; the course range is
// written from FirstCourse and LastCourse, so the help follows any change to them.
std::string usageText() {
  return UsageHead + settingsHelp() +
         helpLine("  --course N", "sail course N, " + std::to_string(FirstCourse) + " to " +
                                      std::to_string(LastCourse) +
                                      ": the same rocks and, run after run, the") +
         helpLine("", "same tentacles, to race a friend on the same sea (default: drawn") +
         helpLine("", "at random; its number shows on the title and the win screen)") +
         helpLine("  --daily", "sail today's course, the same for every player on the same UTC") +
         helpLine("", "day (D on the title does the same)") +
         helpLine("  --ghost FILE", "race the ghost in FILE, a course's best run another player sent") +
         helpLine("", "from their ghosts folder, on its course; it is never saved") +
         helpLine("  --records", "print the best time, when it was set, runs, wins and best medal of") +
         helpLine("", "every course sailed, one line each, and exit") +
         helpLine("  --rival-times FROM-TO", "sail the courses FROM to TO as the rival does, without a") +
         helpLine("", "window and on every core, and print CSV: a line") +
         helpLine("", "course,outcome,seconds,limit then one a course with its number, how") +
         helpLine("", "the run ended (won, rock, tentacle or time), the run's seconds and the") +
         helpLine("", "course's straight-line limit (the way from the start to the") +
         helpLine("", "lighthouse's reach at the boat's top speed from a standstill); then") +
         helpLine("", "exit") +
         UsageTail;
}

namespace {

// The names are matched exactly or as "name=value" by isOption; parseCommandLine also joins each
// of them with the argument after it, --ghost only once readOption has declined it.
constexpr const char* CourseOption = "--course";
constexpr const char* GhostOption = "--ghost";
constexpr const char* RivalTimesOption = "--rival-times";

// The one wording of the accepted courses, shared by readCourse's three error lines.
std::string courseValues() {
  return "a whole number from " + std::to_string(FirstCourse) + " to " + std::to_string(LastCourse);
}

// Reads "--name=value" for one setting; returns an error line, or nothing once the value is set.
std::optional<std::string> readValue(const SettingEntry& entry, const std::string& argument,
                                     PlayerSettings& settings) {
  const std::string name = std::string("--") + entry.name;
  // isOption lets "--name=anything" through for a switch too, and it is refused here; a switch can
  // only be turned on from the command line.
  if (entry.kind == SettingKind::Switch) {
    if (argument != name) {
      return name + " takes no value";
    }
    entry.on(settings) = true;
    return std::nullopt;
  }
  // Catches "--name" alone and "--name=" with nothing after: for "--music-volume=" the argument
  // has 15 characters and the name 14, and 15 is not more than 14 + 1.
  if (argument.size() <= name.size() + 1) {
    const std::string value = valuePlaceholder(entry);
    return name + " needs a value: " + name + "=" + value + " with " + value + " " +
           valuesTaken(entry);
  }
  // The text after the '='; readSettingValue reports no problem once it has stored the value in
  // settings.
  const std::optional<ValueProblem> problem =
      readSettingValue(entry, argument.substr(name.size() + 1), settings);
  if (problem == ValueProblem::Malformed) {
    return argument + " is not " + valuesTaken(entry);
  }
  if (problem == ValueProblem::OutOfRange) {
    return argument + " is out of range: " + name + " takes " + valuesTaken(entry);
  }
  return std::nullopt;
}

// The course a text names, digits only; none when it is not digits (malformed set) or out of
// the courses' range.
std::optional<int> readCourseNumber(const std::string& text, bool& malformed) {
  // Any sign, space or other non-digit makes the text malformed, so "-3" and "+3" are reported as
  // not a number rather than as out of range.
  malformed = text.empty() || text.find_first_not_of("0123456789") != std::string::npos;
  if (malformed) {
    return std::nullopt;
  }
  // Past four digits (leading zeros aside) it is out of range whatever it says.
  const size_t firstDigit = std::min(text.find_first_not_of('0'), text.size());
  // Counting the digits first keeps std::stoi, which throws on a number too big for an int, away
  // from a long run of digits. "00042" has 2 digits past its zeros and reads as 42; "0000" has
  // none, firstDigit is its size and stoi gives 0, which the range check decides.
  const int course = text.size() - firstDigit > 4 ? LastCourse + 1 : std::stoi(text);
  if (course < FirstCourse || course > LastCourse) {
    return std::nullopt;
  }
  return course;
}

// "--course=N" (the next argument is joined on before); an error line, or nothing once it is set.
std::optional<std::string> readCourse(const std::string& argument, CommandLine& commandLine) {
  const std::string name = CourseOption;
  // Also catches "--course" as the last argument, since parseCommandLine joins a following
  // argument only when there is one.
  if (argument.size() <= name.size() + 1) {
    return name + " needs a value: " + name + "=N with N " + courseValues();
  }
  bool malformed = false;
  const std::optional<int> course = readCourseNumber(argument.substr(name.size() + 1), malformed);
  // The kind of fault is told before the range, so "--course=abc" is called malformed and
  // "--course=0" out of range.
  if (malformed) {
    return argument + " is not " + courseValues();
  }
  if (!course) {
    return argument + " is out of range: " + name + " takes " + courseValues();
  }
  // Set only for a good value; a later --course replaces an earlier one.
  commandLine.course = *course;
  return std::nullopt;
}

// "--rival-times=FROM-TO" (the next argument is joined on before); an error line, or nothing once
// the range is set.
std::optional<std::string> readRivalTimes(const std::string& argument, CommandLine& commandLine) {
  const std::string name = RivalTimesOption;
  const std::string wanted = name + "=FROM-TO with FROM and TO courses from " +
                             std::to_string(FirstCourse) + " to " + std::to_string(LastCourse) +
                             ", FROM not after TO";
  if (argument.size() <= name.size() + 1) {
    return name + " needs a range: " + wanted;
  }
  const std::string range = argument.substr(name.size() + 1);
  // The text is split at its first dash: "3-5-7" leaves "5-7" for TO, which is malformed, and
  // "-3-5" leaves an empty FROM.
  const size_t dash = range.find('-');
  // Both reads write the one flag, but only the two optionals are tested, so a malformed number
  // and one out of range get the same error line.
  bool malformed = false;
  const std::optional<int> first =
      dash == std::string::npos ? std::nullopt : readCourseNumber(range.substr(0, dash), malformed);
  const std::optional<int> last =
      dash == std::string::npos ? std::nullopt : readCourseNumber(range.substr(dash + 1), malformed);
  // FROM equal to TO is one course: "7-7" is taken, "9-3" is refused.
  if (!first || !last || *first > *last) {
    return argument + " is not a range of courses: " + wanted;
  }
  // The action is set here while the parse goes on, so a later --help, --version, --records or bad
  // value still replaces it.
  commandLine.action = CommandAction::ShowRivalTimes;
  commandLine.rivalTimes = CourseRange{*first, *last};
  return std::nullopt;
}

// "--name=" is matched as a prefix, with the '=' required, so "--course-x" is not taken for
// "--course".
bool isOption(const std::string& argument, const std::string& name) {
  return argument == name || argument.rfind(name + "=", 0) == 0;
}

// Reads the argument if it is a setting's option or --course; false when it is neither.
bool readOption(const std::string& argument, CommandLine& commandLine) {
  // --course and --rival-times are tried before the settings table, and only entries for which
  // hasOption holds can match.
  std::optional<std::string> error;
  if (isOption(argument, CourseOption)) {
    error = readCourse(argument, commandLine);
  } else if (isOption(argument, RivalTimesOption)) {
    error = readRivalTimes(argument, commandLine);
  } else {
    const auto& table = settingsTable();
    const auto entry = std::find_if(table.begin(), table.end(), [&](const SettingEntry& e) {
      return hasOption(e) && isOption(argument, std::string("--") + e.name);
    });
    // Neither an option of its own nor a setting's: the caller goes on to test the other
    // arguments.
    if (entry == table.end()) {
      return false;
    }
    error = readValue(*entry, argument, commandLine.settings);
    // Recorded only for a value that was read, and once per name: "--music-volume=60
    // --music-volume=70" keeps 70 and lists the name once.
    if (!error && std::find(commandLine.givenSettings.begin(), commandLine.givenSettings.end(),
                            entry->name) == commandLine.givenSettings.end()) {
      commandLine.givenSettings.push_back(entry->name);
    }
  }
  if (error) {
    commandLine.action = CommandAction::RejectValue;
    commandLine.valueError = *error;
  }
  // True even for a bad value, so the caller stops on RejectValue instead of calling the argument
  // unknown.
  return true;
}

}  // namespace

// The arguments are read in order from argv[1]; --help, --version, --records, an unknown option
// and a bad value end the parse at once, leaving every later argument unread, while the options
// that set a value, --daily and a plain argument let it go on.
CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine commandLine;
  bool resourceDirGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    // The course may follow as the next argument, as a player sharing one would write it.
    if ((argument == CourseOption || argument == RivalTimesOption) && i + 1 < argc) {
      argument += std::string("=") + argv[++i];
    }
    // The value options and the settings come first, so an argument that names one never reaches
    // the tests below.
    if (readOption(argument, commandLine)) {
      if (commandLine.action == CommandAction::RejectValue) {
        return commandLine;
      }
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      commandLine.action = CommandAction::ShowHelp;
      return commandLine;
    }
    if (argument == "--version") {
      commandLine.action = CommandAction::ShowVersion;
      return commandLine;
    }
    if (argument == "--records") {
      commandLine.action = CommandAction::ShowRecords;
      return commandLine;
    }
    if (argument == "--daily") {
      commandLine.daily = true;
      continue;
    }
    // Only reached once readOption has declined the argument; "--ghost FILE" then reads as
    // "--ghost=FILE".
    if (argument == GhostOption && i + 1 < argc) {
      argument += std::string("=") + argv[++i];
    }
    if (isOption(argument, GhostOption)) {
      const std::string name = GhostOption;
      // "--ghost" as the last argument, or "--ghost=" with nothing after.
      if (argument.size() <= name.size() + 1) {
        commandLine.action = CommandAction::RejectValue;
        commandLine.valueError =
            name + " needs a file: " + name + " FILE with FILE a ghost file (ghosts/course-NNNN.ghost)";
        return commandLine;
      }
      // Kept as text only; the file is read in main, before the window opens.
      commandLine.ghostFile = argument.substr(name.size() + 1);
      continue;
    }
    // Tested after every known option, so a lone "-" is unknown too, and nothing starting with '-'
    // ever becomes the resource directory.
    if (!argument.empty() && argument[0] == '-') {
      commandLine.action = CommandAction::RejectUnknownOption;
      commandLine.unknownOption = argument;
      return commandLine;
    }
    // Later plain arguments are passed over without a word.
    if (!resourceDirGiven) {
      commandLine.resourceDir = argument;
      resourceDirGiven = true;
    }
  }
  return commandLine;
}

std::optional<std::string> resourceDirectoryWarning(const std::string& resourceDir) {
  const std::string hint =
      "; pass the game's resource directory as the only argument (see galeskerry --help)";
  std::error_code error;
  // The error_code overload returns false instead of throwing when the directory cannot be
  // examined, so a path that cannot be read counts as missing.
  if (!std::filesystem::is_directory(resourceDir, error)) {
    return "Galeskerry: resource directory " + resourceDir + " not found" + hint;
  }
  // The folder is the parent of one known shader's path, so the check follows wherever the shader
  // names put the shaders.
  const auto shaderFolder =
      std::filesystem::path(resourceDir + resources::shaders::SimpleVert).parent_path();
  if (!std::filesystem::is_directory(shaderFolder, error)) {
    // The message names the folder by its last component, taken from that same path.
    return "Galeskerry: resource directory " + resourceDir + " has no " +
           shaderFolder.filename().string() + " folder" + hint;
  }
  return std::nullopt;
}
