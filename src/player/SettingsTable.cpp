// The table of the player's settings and what reads and writes one value.
#include "player/SettingsTable.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The volume range as floats, because every entry's range is a SettingRange<float>;
// readSettingValue checks a parsed whole number against it as a double.
constexpr SettingRange<float> VolumeValues{static_cast<float>(VolumeRange.lowest),
                                           static_cast<float>(VolumeRange.highest)};
// The range given to Switch, Choice and Key entries, which never read it: readSettingValue,
// valuesTaken, rangeText and settingsHelp all deal with those kinds before any range is used.
constexpr SettingRange<float> NoRange{0.0f, 0.0f};

// A Whole entry that the settings list steps with stepVolume, shows with " %" after the value, and
// whose change must reach the sound engines.
SettingEntry volume(const char* name, const char* label, const char* help,
                    int& (*field)(PlayerSettings&)) {
  SettingEntry entry{name, SettingKind::Whole, VolumeValues, help};
  entry.whole = field;
  entry.label = label;
  entry.unit = " %";
  entry.effect = SettingEffect::Sound;
  entry.stepWhole = stepVolume;
  return entry;
}

// A Switch entry whose effect stays None unless the caller sets it, as mute and fullscreen do
// after this returns.
SettingEntry onOff(const char* name, const char* label, const char* help,
                   bool& (*field)(PlayerSettings&)) {
  SettingEntry entry{name, SettingKind::Switch, NoRange, help};
  entry.on = field;
  entry.label = label;
  return entry;
}

// The table's order is the order of --help and of the settings list; the key entries come last,
// one per Action in enum order from 0 to ActionCount - 1.
std::vector<SettingEntry> makeTable() {
  SettingEntry mouseSpeed{"mouse-speed", SettingKind::Number, MouseSpeedRange, "mouse look speed"};
  mouseSpeed.number = [](PlayerSettings& s) -> float& { return s.mouseSpeed; };
  mouseSpeed.label = "Mouse speed";
  mouseSpeed.unit = "x";
  mouseSpeed.stepNumber = stepMouseSpeed;
  // A null label keeps mute off the settings list, though it still has its option and its place in
  // the file.
  SettingEntry mute = onOff("mute", nullptr, "start with all sound muted",
                            [](PlayerSettings& s) -> bool& { return s.muted; });
  mute.effect = SettingEffect::Sound;
  SettingEntry detail{"detail", SettingKind::Choice, NoRange,
                      "how much of the picture is drawn; auto chooses low on a software "
                      "rasteriser, high elsewhere, and a level lower for the session while "
                      "even the smallest picture is slow"};
  // The names' order must match DetailSetting's values, since chosen and choose cast between an
  // index here and the enum: "medium", at index 2, is stored as DetailSetting value 2.
  detail.choices = {"auto", "low", "medium", "high"};
  detail.choiceName = "LEVEL";
  detail.label = "Detail";
  detail.chosen = [](const PlayerSettings& s) { return static_cast<int>(s.detail); };
  detail.choose = [](PlayerSettings& s, int value) {
    s.detail = static_cast<DetailSetting>(value);
  };
  SettingEntry fullscreen = onOff("fullscreen", "Fullscreen", "start fullscreen",
                                  [](PlayerSettings& s) -> bool& { return s.fullscreen; });
  fullscreen.effect = SettingEffect::Window;
  std::vector<SettingEntry> table{
      volume("music-volume", "Music", "music: the intro, the title, the race and the win",
             [](PlayerSettings& s) -> int& { return s.musicVolume; }),
      volume("storm-volume", "Storm", "the storm's wind and rain",
             [](PlayerSettings& s) -> int& { return s.stormVolume; }),
      volume("effects-volume", "Thunder and stings", "thunder and the stings of a lost run",
             [](PlayerSettings& s) -> int& { return s.effectsVolume; }),
      mute,
      mouseSpeed,
      onOff("invert-mouse", "Invert mouse", "moving the mouse up looks down",
            [](PlayerSettings& s) -> bool& { return s.invertMouse; }),
      onOff("softer-lightning", "Softer lightning",
            "dim the lightning's flashes and slow their rhythm",
            [](PlayerSettings& s) -> bool& { return s.softerLightning; }),
      fullscreen,
      onOff("toggle-accelerate", "Toggle accelerate",
            "a press of accelerate sails on until the next press or a brake",
            [](PlayerSettings& s) -> bool& { return s.toggleAccelerate; }),
      detail,
  };
  // Each action's key, "key-accelerate = W", kept in the file and set on the Controls list.
  static std::array<std::string, ActionCount> keyNames;
  for (int i = 0; i < ActionCount; ++i) {
    const auto action = static_cast<Action>(i);
    keyNames[static_cast<size_t>(i)] = std::string("key-") + actionInfo(action).name;
    // The entry's name points into keyNames, which is static, so the pointer stays valid after
    // makeTable returns; an action whose name is "accelerate" gets "key-accelerate".
    SettingEntry key{keyNames[static_cast<size_t>(i)].c_str(), SettingKind::Key, NoRange,
                     actionInfo(action).label};
    key.action = action;
    table.push_back(key);
  }
  return table;
}

// The option's lines of --help: its text broken between words to fit HelpWidth, the lines
// after the first indented to the text's column.
std::string wrappedHelp(const std::string& option, const std::string& text) {
  // 98 - 24 = 74 characters of text on each line, after the option's column.
  constexpr size_t TextWidth = HelpWidth - HelpColumn;
  std::string lines;
  std::string first = option;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.size();
    if (end - start > TextWidth) {
      // rfind finds the last space at or before start + 74, so a line holds up to 74 characters;
      // the space itself is skipped by start = end + 1.
      end = text.rfind(' ', start + TextWidth);
      // With no space after start inside the width, the rest goes on one line uncut, so an
      // overlong word never leaves an empty line or an endless loop.
      end = end == std::string::npos || end <= start ? text.size() : end;
    }
    lines += helpLine(first, text.substr(start, end - start));
    // Only the first line carries the option; later ones pass an empty option, which helpLine pads
    // to HelpColumn so their text lines up.
    first.clear();
    start = end + 1;
  }
  return lines;
}

// Accepts digits only, plus at most one '.' when fractions are allowed: "4.", ".5" and "0.25"
// pass; ".", "1.5.2", "-1", "1e3" and " 4" fail, so strtod only ever sees a plain decimal.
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

}  // namespace

// Built on the first call; the local static's initialisation runs once, even across threads.
const std::vector<SettingEntry>& settingsTable() {
  static const std::vector<SettingEntry> table = makeTable();
  return table;
}

// A linear search by exact name; the first entry with that name is returned.
const SettingEntry* findSetting(const std::string& name) {
  for (const SettingEntry& entry : settingsTable()) {
    if (name == entry.name) {
      return &entry;
    }
  }
  return nullptr;
}

// std::to_string prints six decimals: 0.25f gives "0.250000", then "0.25"; 4 gives "4.000000",
// then "4.", then "4". The point stops the trim, so "100.000000" keeps its zeros as "100".
std::string numberText(float value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') {
    text.pop_back();
  }
  return text;
}

std::string settingText(const SettingEntry& entry, const PlayerSettings& settings) {
  // The field accessors take a non-const PlayerSettings&, so they read from a copy; chosen takes a
  // const reference and reads settings itself.
  PlayerSettings copy = settings;
  switch (entry.kind) {
    case SettingKind::Whole:
      return std::to_string(entry.whole(copy));
    case SettingKind::Number:
      return numberText(entry.number(copy));
    case SettingKind::Switch:
      return entry.on(copy) ? "true" : "false";
    case SettingKind::Choice:
      return entry.choices[static_cast<size_t>(entry.chosen(settings))];
    case SettingKind::Key:
      return keyName(copy.keys[static_cast<size_t>(entry.action)]);
  }
  // Reached only with a kind outside the enum, since every case above returns.
  return "";
}

std::string valuesTaken(const SettingEntry& entry) {
  if (entry.kind == SettingKind::Switch) {
    return "true or false";
  }
  if (entry.kind == SettingKind::Key) {
    return "a key's name, as W, Space, Left Shift, Up or F11";
  }
  if (entry.kind == SettingKind::Choice) {
    std::string names;
    for (size_t i = 0; i < entry.choices.size(); ++i) {
      // No separator before the first name, " or " before the last and ", " elsewhere: "auto, low,
      // medium or high".
      names += (i == 0 ? "" : i + 1 == entry.choices.size() ? " or " : ", ");
      names += entry.choices[i];
    }
    return names;
  }
  return std::string(entry.kind == SettingKind::Whole ? "a whole number" : "a number") + " from " +
         numberText(entry.range.lowest) + " to " + numberText(entry.range.highest);
}

std::string rangeText(const SettingEntry& entry) {
  if (entry.kind != SettingKind::Whole && entry.kind != SettingKind::Number) {
    return valuesTaken(entry);
  }
  return numberText(entry.range.lowest) + "-" + numberText(entry.range.highest);
}

// Each kind checks its text in full before writing, so a rejected value leaves settings as it was.
std::optional<ValueProblem> readSettingValue(const SettingEntry& entry, const std::string& text,
                                             PlayerSettings& settings) {
  if (entry.kind == SettingKind::Switch) {
    if (text != "true" && text != "false") {
      return ValueProblem::Malformed;
    }
    entry.on(settings) = text == "true";
    return std::nullopt;
  }
  if (entry.kind == SettingKind::Choice) {
    // An exact, case-sensitive match; the matched name's index is the value chosen.
    const auto named = std::find_if(entry.choices.begin(), entry.choices.end(),
                                    [&](const char* name) { return text == name; });
    if (named == entry.choices.end()) {
      return ValueProblem::Malformed;
    }
    entry.choose(settings, static_cast<int>(named - entry.choices.begin()));
    return std::nullopt;
  }
  if (entry.kind == SettingKind::Key) {
    const std::optional<int> key = keyByName(text);
    if (!key) {
      return ValueProblem::Malformed;
    }
    // A known key name that isBindable refuses for this action is reported as Unbindable, not
    // Malformed, so messages can tell the two apart.
    if (!isBindable(*key, entry.action)) {
      return ValueProblem::Unbindable;
    }
    settings.keys[static_cast<size_t>(entry.action)] = *key;
    return std::nullopt;
  }
  const bool whole = entry.kind == SettingKind::Whole;
  if (!isPlainNumber(text, whole)) {
    return ValueProblem::Malformed;
  }
  const double value = std::strtod(text.c_str(), nullptr);
  // Both ends are inclusive. The check comes before the cast to int, so a long run of digits such
  // as "99999999999" is refused as OutOfRange and never cast.
  if (!(entry.range.lowest <= value && value <= entry.range.highest)) {
    return ValueProblem::OutOfRange;
  }
  if (whole) {
    entry.whole(settings) = static_cast<int>(value);
  } else {
    entry.number(settings) = static_cast<float>(value);
  }
  return std::nullopt;
}

// Defaults come from a default-constructed PlayerSettings, and the Key entries are skipped because
// hasOption is false for them.
std::string settingsHelp() {
  const PlayerSettings defaults;
  std::string help;
  for (const SettingEntry& entry : settingsTable()) {
    if (!hasOption(entry)) {
      continue;
    }
    std::string option = std::string("  --") + entry.name;
    // A Switch is set by the bare option ("--mute"), so it shows no "=" and no placeholder.
    if (entry.kind != SettingKind::Switch) {
      option += std::string("=") + valuePlaceholder(entry);
    }
    std::string text = entry.help;
    if (entry.kind == SettingKind::Choice) {
      text += "; " + valuesTaken(entry) + " (default " + settingText(entry, defaults) + ")";
    } else if (entry.kind != SettingKind::Switch) {
      text += ", " + numberText(entry.range.lowest) + " to " + numberText(entry.range.highest) +
              " (default " + settingText(entry, defaults) + ")";
    }
    help += wrappedHelp(option, text);
  }
  return help;
}

bool hasOption(const SettingEntry& entry) { return entry.kind != SettingKind::Key; }

// Number falls through to "X", as do Switch and Key, which are never shown with a value.
const char* valuePlaceholder(const SettingEntry& entry) {
  switch (entry.kind) {
    case SettingKind::Whole:
      return "N";
    case SettingKind::Choice:
      return entry.choiceName;
    case SettingKind::Number:
    case SettingKind::Switch:
    case SettingKind::Key:
      break;
  }
  return "X";
}

std::string helpLine(std::string option, const std::string& text) {
  // Two spaces at least part a long option from its text, as they part every other one.
  option.resize(std::max<size_t>(option.size() + 2, HelpColumn), ' ');
  return option + text + "\n";
}
