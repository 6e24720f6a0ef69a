#pragma once

// The one table of the player's settings: each setting's name, values, help line and field,
// written once. The settings file, the command line, the settings list and --help all read it,
// so a new setting is one line here and a field in PlayerSettings.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "player/Settings.h"

enum class SettingKind {
  Whole,   // a whole number in its range
  Number,  // a number in its range, fractions allowed
  Switch,  // on or off: "true" or "false" in the file, the bare option on the command line
  Choice,  // one of a few named values ("auto", "low")
  Key      // an action's key by its fixed name ("W", "Left Shift"); in the file only
};

// What the game must do when the settings list changes a setting, beyond keeping it.
enum class SettingEffect {
  None,
  Sound,  // the engines take the new levels
  Window  // the window's own state: the game flips it
};

struct SettingEntry {
  // The name in the settings file; with "--" before it, the command-line option.
  const char* name;
  SettingKind kind;
  // Whole and Number only.
  SettingRange<float> range;
  // What it sets, for --help: the option's column is made from the name and kind, the range and
  // default follow from the range and PlayerSettings' own defaults.
  const char* help;
  // Where the value lives; the one for the setting's kind is set.
  int& (*whole)(PlayerSettings&) = nullptr;
  float& (*number)(PlayerSettings&) = nullptr;
  bool& (*on)(PlayerSettings&) = nullptr;
  // Choice only: the values' names in order, what the option's value is called in --help
  // ("LEVEL"), and the chosen value's place among them.
  std::vector<const char*> choices{};
  const char* choiceName = "";
  int (*chosen)(const PlayerSettings&) = nullptr;
  void (*choose)(PlayerSettings&, int) = nullptr;
  Action action = Action::Accelerate;  // Key only
  // The settings list: its line's label ("Music"; null: not on the list), the unit after the
  // value, what a change needs, and the next value left or right for Whole and Number.
  const char* label = nullptr;
  const char* unit = "";
  SettingEffect effect = SettingEffect::None;
  int (*stepWhole)(int value, int direction) = nullptr;
  float (*stepNumber)(float value, int direction) = nullptr;
};

const std::vector<SettingEntry>& settingsTable();
// The entry of that name, or null.
const SettingEntry* findSetting(const std::string& name);

// The value as the settings file writes it: "40", "0.25", "true".
std::string settingText(const SettingEntry& entry, const PlayerSettings& settings);
// "a whole number from 0 to 100", "a number from 0.25 to 4", "true or false",
// "auto, low, medium or high".
std::string valuesTaken(const SettingEntry& entry);
// The range as a short text, "0.25-4".
std::string rangeText(const SettingEntry& entry);

// Why a value cannot be set, for the messages of the file and the command line.
enum class ValueProblem { Malformed, OutOfRange, Unbindable };

// Sets the entry's field from its text ("40", "true", "Left Shift"); on a problem the field is
// untouched. A key is set as it stands: keeping two actions off one key is the caller's.
// Numbers are plain decimal digits with at most one point (no sign, exponent, blank or "nan").
std::optional<ValueProblem> readSettingValue(const SettingEntry& entry, const std::string& text,
                                             PlayerSettings& settings);

// A number as a player writes it: 4 not 4.000000, 0.25.
std::string numberText(float value);

// Whether the setting has a command-line option: the keys are set in the game and the file.
bool hasOption(const SettingEntry& entry);
// What stands for the option's value in --help and its messages: "N", "X", "LEVEL".
const char* valuePlaceholder(const SettingEntry& entry);
// The --help lines of the settings that have an option, in the table's order.
std::string settingsHelp();
// One line of --help: the option's column (indented), then its description from HelpColumn on.
std::string helpLine(std::string option, const std::string& text);
constexpr size_t HelpColumn = 24;
// The width a setting's lines of --help are broken to, that of the longest lines around them.
constexpr size_t HelpWidth = 98;
