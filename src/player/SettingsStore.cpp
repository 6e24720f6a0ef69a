// Reading the settings file and working out what to save.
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

}  // namespace

std::vector<std::string> SettingsStore::load(const std::string& path) {
  filePath = path;
  text.clear();
  inFile = PlayerSettings{};
  // With no home folder there is nowhere to keep settings: the session keeps them alone.
  writable = !path.empty();
  if (!writable) {
    return {};
  }
  const FileRead file = readWholeFile(path, MaxSettingsFileBytes);
  std::optional<std::string> damage;
  switch (file.outcome) {
    case FileReadOutcome::Missing:
      return {};
    case FileReadOutcome::Failed:
    case FileReadOutcome::NotAFile:
      // Nothing is wrong with what it holds: it stays, and is not written over blind.
      writable = false;
      return {(file.outcome == FileReadOutcome::Failed ? "Could not read " : "") + file.error +
              "; it is left as it is, the game starts with the default settings and saves "
              "none this session"};
    case FileReadOutcome::Folder:
    case FileReadOutcome::TooLarge:
      damage = file.error;
      break;
    case FileReadOutcome::Read: {
      SettingsFileRead read = readSettingsText(file.contents, path);
      if (!read.damage) {
        text = file.contents;
        inFile = read.settings;
        return read.problems;
      }
      damage = *read.damage;
      break;
    }
  }
  const std::string aside = moveDamagedAside(path);
  if (aside.empty()) {
    writable = false;
    return {*damage + "; it could not be moved aside, so the game starts with the default "
                      "settings and saves none this session"};
  }
  return {*damage + "; moved aside to " + aside + ", the game starts with the default settings"};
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

std::optional<std::string> SettingsStore::textToSave(const PlayerSettings& current) {
  PlayerSettings kept = current;
  for (auto name = sessionOnly.begin(); name != sessionOnly.end();) {
    const SettingEntry& entry = *findSetting(*name);
    if (sameValue(entry, current, commandLine)) {
      copyValue(entry, inFile, kept);
      ++name;
    } else {
      // The player chose a value in the game: from now on it is kept like any other.
      name = sessionOnly.erase(name);
    }
  }
  const auto& table = settingsTable();
  const bool changed = std::any_of(table.begin(), table.end(), [&](const SettingEntry& entry) {
    return !sameValue(entry, kept, inFile);
  });
  if (!changed || !writable) {
    return std::nullopt;
  }
  text = writeSettingsText(kept, text);
  inFile = kept;
  return text;
}
