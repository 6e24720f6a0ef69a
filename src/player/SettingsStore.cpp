// Reading the settings file and saving the settings a copy of the game changed.
#include "player/SettingsStore.h"

#include <algorithm>

#include "player/SafeFile.h"
#include "player/SettingsFile.h"
#include "player/SettingsTable.h"

namespace {

bool sameValue(const SettingEntry& entry, const PlayerSettings& a, const PlayerSettings& b) {
  return settingText(entry, a) == settingText(entry, b);
}

void copyValue(const SettingEntry& entry, const PlayerSettings& from, PlayerSettings& to) {
  readSettingValue(entry, settingText(entry, from), to);
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Judges the settings file's text: "" when it is a settings file, else what is wrong.
Judge settingsJudge(const std::string& path, SettingsFileRead& read) {
  return [&read, path](const std::string& text) {
    read = readSettingsText(text, path);
    return read.damage.value_or("");
  };
}

// Reads the file as it is, merges the changed settings over it and writes it, under the lock;
// whether it was written, with one line per problem in message.
bool saveChanges(const std::string& path, const PlayerSettings& kept,
                 const std::vector<const SettingEntry*>& changed, std::string& message) {
  const std::string lockPath = settingsLockPath(path);
  const FileLock lock(lockPath, SaveLockWait);
  if (!lock.held()) {
    message = "Could not save " + path + ": " + lock.failure();
    return false;
  }
  SettingsFileRead onDisk;
  const OwnFile file = readOwnFile(path, MaxSettingsFileBytes, lockPath, LockUse::Held,
                                   settingsJudge(path, onDisk));
  if (file.state == FileState::LeftAlone) {
    message = "Could not save the settings: " + file.message;
    return false;
  }
  // Over a whole file only this copy's changes go; in place of none, every setting it keeps.
  PlayerSettings merged = kept;
  std::string previousText;
  if (file.state == FileState::Good) {
    merged = onDisk.settings;
    previousText = *file.contents;
    for (const SettingEntry* entry : changed) {
      copyValue(*entry, kept, merged);
    }
  }
  message = file.message;
  std::string error;
  if (!writeFileSafely(path, writeSettingsText(merged, previousText), error)) {
    message += (message.empty() ? "" : "\n") + error;
    return false;
  }
  return true;
}

}  // namespace

std::string settingsLockPath(const std::string& settingsPath) {
  return folderOf(settingsPath) + "/settings.lock";
}

std::vector<std::string> SettingsStore::load(const std::string& path) {
  filePath = path;
  inFile = PlayerSettings{};
  if (path.empty()) {
    return {};
  }
  removeLeftoverTempFiles(folderOf(path));
  SettingsFileRead read;
  const OwnFile file = readOwnFile(path, MaxSettingsFileBytes, settingsLockPath(path),
                                   LockUse::TryNow, settingsJudge(path, read));
  std::vector<std::string> problems;
  if (file.state == FileState::Good) {
    inFile = read.settings;
    problems = read.problems;
  } else if (file.state == FileState::LeftAlone) {
    problems.push_back(file.message + "; the game starts with the default settings");
  } else if (!file.message.empty()) {
    problems.push_back(file.message);
  }
  std::lock_guard<std::mutex> guard(saved->lock);
  saved->settings = inFile;
  return problems;
}

void SettingsStore::overrideForSession(const PlayerSettings& commandLineSettings,
                                       const std::vector<std::string>& givenNames) {
  commandLine = commandLineSettings;
  sessionOnly = givenNames;
}

PlayerSettings SettingsStore::sessionSettings() const {
  PlayerSettings settings = inFile;
  for (const std::string& name : sessionOnly) {
    copyValue(*findSetting(name), commandLine, settings);
  }
  return settings;
}

std::optional<std::function<std::string()>> SettingsStore::saveFor(
    const PlayerSettings& current) {
  if (filePath.empty()) {
    return std::nullopt;
  }
  PlayerSettings before;
  {
    std::lock_guard<std::mutex> guard(saved->lock);
    before = saved->settings;
  }
  PlayerSettings kept = current;
  for (auto name = sessionOnly.begin(); name != sessionOnly.end();) {
    const SettingEntry& entry = *findSetting(*name);
    if (sameValue(entry, current, commandLine)) {
      copyValue(entry, before, kept);
      ++name;
    } else {
      // The player chose a value in the game: from now on it is kept like any other.
      name = sessionOnly.erase(name);
    }
  }
  std::vector<const SettingEntry*> changed;
  for (const SettingEntry& entry : settingsTable()) {
    if (!sameValue(entry, kept, before)) {
      changed.push_back(&entry);
    }
  }
  if (changed.empty()) {
    return std::nullopt;
  }
  // The keys go together: one action's new key may be another's old one.
  if (std::any_of(changed.begin(), changed.end(),
                  [](const SettingEntry* entry) { return entry->kind == SettingKind::Key; })) {
    for (const SettingEntry& entry : settingsTable()) {
      if (entry.kind == SettingKind::Key &&
          std::find(changed.begin(), changed.end(), &entry) == changed.end()) {
        changed.push_back(&entry);
      }
    }
  }
  return [path = filePath, kept, changed, saved = saved] {
    std::string message;
    // Only a file written holds the changes; otherwise the next save tries them again.
    if (saveChanges(path, kept, changed, message)) {
      std::lock_guard<std::mutex> guard(saved->lock);
      saved->settings = kept;
    }
    return message;
  };
}
