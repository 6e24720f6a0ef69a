#pragma once

// The settings file on disk: read at start-up, and the text to save when the player changes a
// setting. A missing file is the first start (no message); a damaged or unreadable one is named,
// moved aside and never overwritten, and the game starts with the defaults. A setting given on
// the command line holds for the session only: the file keeps its own value for it until the
// player changes that setting in the game.

#include <optional>
#include <string>
#include <vector>

#include "player/Settings.h"

class SettingsStore {
 public:
  // Reads the file at path ("" when there is no home folder: nothing is read or saved);
  // returns one line for each thing wrong with it.
  std::vector<std::string> load(const std::string& path);
  // The file's settings (the defaults where it has none).
  const PlayerSettings& fromFile() const { return inFile; }
  // Notes the command line's values for the settings it named; the session starts with them.
  void overrideForSession(const PlayerSettings& commandLineSettings,
                          const std::vector<std::string>& givenNames);
  // The file's settings with the command line's given ones over them.
  PlayerSettings sessionSettings() const;

  // The file's new text when the settings to keep differ from what it holds, and from then on
  // it holds them; nothing otherwise (and nothing when the file could not be moved out of the
  // way, so a damaged file is never overwritten).
  std::optional<std::string> textToSave(const PlayerSettings& current);
  const std::string& path() const { return filePath; }

 private:
  std::string filePath;
  std::string text;
  PlayerSettings inFile;
  PlayerSettings commandLine;
  std::vector<std::string> sessionOnly;
  // Until a file is loaded there is nowhere to save.
  bool writable = false;
};
