// Temporary folders made on demand, named by the XDG variables, removed at exit.
#include "ScratchPlayerFolders.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <vector>

namespace {

// Guards the list of made folders, which each call adds to and the exit handler walks.
std::mutex foldersLock;

std::vector<std::string>& madeFolders() {
  static std::vector<std::string> folders;
  return folders;
}

void removeMadeFolders() {
  std::lock_guard<std::mutex> guard(foldersLock);
  for (const std::string& folder : madeFolders()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
}

}  // namespace

std::string useFreshPlayerFolders() {
  const char* temp = std::getenv("TMPDIR");
  // TMPDIR is used only when it is an absolute path; otherwise the folder goes under /tmp.
  const std::string pattern = std::string(temp != nullptr && temp[0] == '/' ? temp : "/tmp") +
                              "/galeskerry-player-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    std::cerr << "No temporary player folder could be made; nothing will be saved." << std::endl;
    // /dev/null is not a directory, so nothing can be made beneath these paths.
    setenv("XDG_CONFIG_HOME", "/dev/null/config", 1);
    setenv("XDG_DATA_HOME", "/dev/null/data", 1);
    return "";
  }
  const std::string root = name.data();
  {
    std::lock_guard<std::mutex> guard(foldersLock);
    // The vector already exists here, so the handler registered after it runs at exit before the
    // vector is destroyed; it is registered once, on the first folder.
    if (madeFolders().empty()) {
      std::atexit(removeMadeFolders);
    }
    madeFolders().push_back(root);
  }
  // Overwriting both variables means each later call replaces the folders of the earlier one.
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  return root;
}
