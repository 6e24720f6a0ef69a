#pragma once

// Fresh temporary folders and environment variables for the tests, undone when they end.
#include <string>

// An empty folder of its own under the system's temporary folder, removed with its contents.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return folder; }

 private:
  std::string folder;
};

// Sets (or, given nullptr, unsets) one environment variable, and restores it when it goes.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name;
  std::string saved;
  bool wasSet = false;
};
