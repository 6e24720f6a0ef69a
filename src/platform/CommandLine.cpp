// The game's command line and the check of its resource directory (see CommandLine.h).

#include "platform/CommandLine.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "ResourceNames.h"
#include "world/Random.h"

const char* const UsageText =
    "Usage: galeskerry [OPTION]... [RESOURCE_DIR]\n"
    "       galeskerry --help | --version\n"
    "\n"
    "Steer a small boat through a night storm to the lighthouse within 90 seconds.\n"
    "\n"
    "Options:\n"
    "  RESOURCE_DIR          the directory of the game's models, images and shaders\n"
    "                        (default: ../resources, from the directory the game starts in)\n"
    "  --music-volume=N      music, 0 to 100 (default 100)\n"
    "  --storm-volume=N      the storm's ambience, 0 to 100 (default 100)\n"
    "  --effects-volume=N    thunder and stings, 0 to 100 (default 100)\n"
    "  --mute                start with all sound muted\n"
    "  --mouse-speed=X       mouse look speed, 0.25 to 4 (default 1)\n"
    "  --invert-mouse        moving the mouse up looks down\n"
    "  --softer-lightning    dim the lightning's flashes and slow their rhythm\n"
    "  --fullscreen          start fullscreen\n"
    "  --course N            sail course N, 1 to 9999: the same rocks and, run after run, the\n"
    "                        same tentacles, to race a friend on the same sea (default: drawn\n"
    "                        at random; its number shows on the title and the win screen)\n"
    "  -h, --help            show this help and exit\n"
    "  --version             show the version and exit\n"
    "The settings can be changed during a game on the pause screen, or with O on the title;\n"
    "they last for the session.\n"
    "\n"
    "Keys:\n"
    "  Enter         start prompt, story, title, race; acts on the settings list\n"
    "  W / S         accelerate / brake and reverse; choose a line of the settings list\n"
    "  A / D         turn left / right; change a value on the settings list\n"
    "  Arrow keys    choose and change on the settings list\n"
    "  Mouse         look around\n"
    "  P             pause and resume a race; the pause screen holds the settings\n"
    "  O             the settings list on the title screen\n"
    "  M             mute and unmute all sound\n"
    "  F11           fullscreen and back\n"
    "  R             restart after a win or a loss\n"
    "  X             give up the run\n"
    "  C             fast mode (no timer, no hits, no record)\n"
    "  G             show or hide the ghost of the session's best run\n"
    "  Q (hold)      show obstacle boxes\n"
    "  Z (hold)      wireframe\n"
    "  1             release or capture the mouse cursor\n"
    "  Escape        quit\n"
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
    "  ../resources  fonts, sounds and the shadow and lightning shaders, always read from\n"
    "                here, relative to the directory the game starts in\n"
    "\n"
    "Environment (read by the libraries the game uses; the game reads none itself):\n"
    "  DISPLAY                the X display the window opens on\n"
    "  ALSOFT_DRIVERS         OpenAL Soft's sound output (null for silence)\n"
    "  LIBGL_ALWAYS_SOFTWARE  1 draws with Mesa's software rasteriser\n";

namespace {

// An option that takes a value after '=': its name, the values it takes and where it puts one.
struct ValueOption {
  const char* name;
  SettingRange<float> range;
  bool wholeNumber;
  void (*apply)(CommandLine& commandLine, float value);
};

constexpr SettingRange<float> VolumeOptionRange{static_cast<float>(VolumeRange.lowest),
                                                static_cast<float>(VolumeRange.highest)};
constexpr SettingRange<float> CourseOptionRange{static_cast<float>(FirstCourse),
                                                static_cast<float>(LastCourse)};
constexpr const char* CourseOption = "--course";

const ValueOption ValueOptions[] = {
    {"--music-volume", VolumeOptionRange, true,
     [](CommandLine& c, float value) { c.settings.musicVolume = static_cast<int>(value); }},
    {"--storm-volume", VolumeOptionRange, true,
     [](CommandLine& c, float value) { c.settings.stormVolume = static_cast<int>(value); }},
    {"--effects-volume", VolumeOptionRange, true,
     [](CommandLine& c, float value) { c.settings.effectsVolume = static_cast<int>(value); }},
    {"--mouse-speed", MouseSpeedRange, false,
     [](CommandLine& c, float value) { c.settings.mouseSpeed = value; }},
    {CourseOption, CourseOptionRange, true,
     [](CommandLine& c, float value) { c.course = static_cast<int>(value); }},
};

// An option that switches something on and takes no value.
struct SwitchOption {
  const char* name;
  void (*apply)(CommandLine& commandLine);
};

const SwitchOption SwitchOptions[] = {
    {"--mute", [](CommandLine& c) { c.settings.muted = true; }},
    {"--invert-mouse", [](CommandLine& c) { c.settings.invertMouse = true; }},
    {"--softer-lightning", [](CommandLine& c) { c.settings.softerLightning = true; }},
    {"--fullscreen", [](CommandLine& c) { c.fullscreen = true; }},
};

std::string numberText(float value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') {
    text.pop_back();
  }
  return text;
}

std::string valuesTaken(const ValueOption& option) {
  return std::string(option.wholeNumber ? "a whole number" : "a number") + " from " +
         numberText(option.range.lowest) + " to " + numberText(option.range.highest);
}

// Plain decimal digits, with one decimal point where fractions are allowed: no sign, exponent,
// hexadecimal, infinity or blank, which strtod would otherwise take.
bool isPlainNumber(const std::string& text, bool wholeNumber) {
  int digits = 0;
  int points = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !wholeNumber) {
      ++points;
    } else {
      return false;
    }
  }
  return digits > 0 && points <= 1;
}

// Reads "--name=value" for one option; returns an error line, or nothing once the value is set.
std::optional<std::string> readValue(const ValueOption& option, const std::string& argument,
                                     CommandLine& commandLine) {
  const std::string name = option.name;
  if (argument.size() <= name.size() + 1) {
    return name + " needs a value: " + name + "=N with N " + valuesTaken(option);
  }
  const std::string text = argument.substr(name.size() + 1);
  if (!isPlainNumber(text, option.wholeNumber)) {
    return argument + " is not " + valuesTaken(option);
  }
  const double value = std::strtod(text.c_str(), nullptr);
  if (!(option.range.lowest <= value && value <= option.range.highest)) {
    return argument + " is out of range: " + name + " takes " + valuesTaken(option);
  }
  option.apply(commandLine, static_cast<float>(value));
  return std::nullopt;
}

// Looks the argument up among the options with settings; false when it is none of them.
bool readSetting(const std::string& argument, CommandLine& commandLine) {
  for (const ValueOption& option : ValueOptions) {
    const std::string name = option.name;
    if (argument == name || argument.rfind(name + "=", 0) == 0) {
      if (const auto error = readValue(option, argument, commandLine)) {
        commandLine.action = CommandAction::RejectValue;
        commandLine.valueError = *error;
      }
      return true;
    }
  }
  for (const SwitchOption& option : SwitchOptions) {
    const std::string name = option.name;
    if (argument == name) {
      option.apply(commandLine);
      return true;
    }
    if (argument.rfind(name + "=", 0) == 0) {
      commandLine.action = CommandAction::RejectValue;
      commandLine.valueError = name + " takes no value";
      return true;
    }
  }
  return false;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine commandLine;
  bool resourceDirGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    // The course may follow as the next argument, as a player sharing one would write it.
    if (argument == CourseOption && i + 1 < argc) {
      argument += std::string("=") + argv[++i];
    }
    if (readSetting(argument, commandLine)) {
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
    if (!argument.empty() && argument[0] == '-') {
      commandLine.action = CommandAction::RejectUnknownOption;
      commandLine.unknownOption = argument;
      return commandLine;
    }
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
  if (!std::filesystem::is_directory(resourceDir, error)) {
    return "Galeskerry: resource directory " + resourceDir + " not found" + hint;
  }
  const auto shaderFolder =
      std::filesystem::path(resourceDir + resources::shaders::SimpleVert).parent_path();
  if (!std::filesystem::is_directory(shaderFolder, error)) {
    return "Galeskerry: resource directory " + resourceDir + " has no " +
           shaderFolder.filename().string() + " folder" + hint;
  }
  return std::nullopt;
}
