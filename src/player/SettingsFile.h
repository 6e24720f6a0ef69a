#pragma once

// The settings file: plain "name = value" lines a player can edit, "#" comments, the names of
// the settings table. Reading names each bad line with the file and its line number and goes on;
// rewriting keeps comments and names it does not know where they stood, so a newer version's
// settings survive an older game. Text in and text out; SettingsStore reads and saves the file.

#include <optional>
#include <string>
#include <vector>

#include "player/Settings.h"

struct SettingsFileRead {
  // The defaults, with the value of every line that could be read.
  PlayerSettings settings;
  // One line for each line that could not be read, "settings.conf:4: mouse-speed 9 is outside
  // 0.25-4"; the setting keeps its default.
  std::vector<std::string> problems;
  // Why the whole file cannot be a settings file (binary bytes, say); then nothing is read.
  std::optional<std::string> damage;
};

// fileName is the name the messages give the file.
SettingsFileRead readSettingsText(const std::string& text, const std::string& fileName);

// The file with these settings: every line of previousText stays where it stands, but the value
// of each known setting is the one given; settings the text lacks follow at the end. From no
// text, a short comment saying what the file is, then every setting.
std::string writeSettingsText(const PlayerSettings& settings, const std::string& previousText);

// The largest settings file read; anything bigger is not one.
constexpr std::size_t MaxSettingsFileBytes = 64 * 1024;
