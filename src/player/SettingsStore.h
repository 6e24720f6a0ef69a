#pragma once

// The settings file on disk: read at start-up, and saved when the player changes a setting. A
// missing file is the first start (no message); a damaged one is named, moved aside and never
// overwritten, and the game starts with the defaults; one that cannot be read (permissions, an
// I/O error) or is not a file is named and left in place. A setting given on the command line
// holds for the session only: the file keeps its own value for it until the player changes that
// setting in the game. Two copies of the game, or a player editing the file while the game runs,
// lose nothing to each other: a save writes only the settings this copy changed over the file
// as it is then.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "player/Settings.h"

class SettingsStore {
 public:
  // Reads the file at path ("" when there is no home folder: nothing is read or saved) and
  // removes the temporary files a killed save left beside it; returns one line for each thing
  // wrong with it.
  std::vector<std::string> load(const std::string& path);
  // The file's settings as loaded (the defaults where it has none).
  const PlayerSettings& fromFile() const { return inFile; }
  // Notes the command line's values for the settings it named; the session starts with them.
  void overrideForSession(const PlayerSettings& commandLineSettings,
                          const std::vector<std::string>& givenNames);
  // The file's settings with the command line's given ones over them.
  PlayerSettings sessionSettings() const;

  // The save to run (on the file writer's thread) for the settings to keep, or none when they
  // are as this copy last read or wrote them. The save waits a bounded time for the settings
  // lock, reads the file as it is now, writes over it only the settings this copy changed and
  // returns "" or one line per problem. The settings count as saved only once the file is
  // written, so after a failed save the next call tries them again.
  std::optional<std::function<std::string()>> saveFor(const PlayerSettings& current);
  const std::string& path() const { return filePath; }

 private:
  // What this copy last read from the file or wrote to it, setting by setting; saves update it
  // from the writer's thread.
  struct Saved {
    std::mutex lock;
    PlayerSettings settings;
  };

  std::string filePath;
  PlayerSettings inFile;
  PlayerSettings commandLine;
  std::vector<std::string> sessionOnly;
  std::shared_ptr<Saved> saved = std::make_shared<Saved>();
};

// The lock a settings file's writers take, beside it.
std::string settingsLockPath(const std::string& settingsPath);
