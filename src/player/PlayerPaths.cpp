// The player's folders from the environment, as the XDG Base Directory conventions name them.
#include "player/PlayerPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char GameFolder[] = "/galeskerry";

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return home;
  }
  const passwd* account = getpwuid(getuid());
  if (account != nullptr && account->pw_dir != nullptr && account->pw_dir[0] == '/') {
    return account->pw_dir;
  }
  return "";
}

// The variable's folder when it holds an absolute path (relative ones are ignored, as the
// conventions ask), otherwise fallback under the home folder.
std::string baseFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') {
    return value;
  }
  const std::string home = homeFolder();
  return home.empty() ? "" : home + fallback;
}

std::string inFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? "" : folder + "/" + name;
}

}  // namespace

std::string configFolder() {
  const std::string base = baseFolder("XDG_CONFIG_HOME", "/.config");
  return base.empty() ? "" : base + GameFolder;
}

std::string settingsFilePath() { return inFolder(configFolder(), "settings.conf"); }

std::string dataFolder() {
  const std::string base = baseFolder("XDG_DATA_HOME", "/.local/share");
  return base.empty() ? "" : base + GameFolder;
}

std::string recordsFilePath() { return inFolder(dataFolder(), "records.txt"); }

std::string recordsLockPath() { return inFolder(dataFolder(), "records.lock"); }

std::string ghostFolder() { return inFolder(dataFolder(), "ghosts"); }

std::string rivalFolder() { return inFolder(dataFolder(), "rivals"); }

std::string ghostFilePath(int course) {
  char name[32];
  std::snprintf(name, sizeof name, "course-%04d.ghost", course);
  return inFolder(ghostFolder(), name);
}
