// Temporary folders by mkdtemp, removed recursively; environment variables saved and restored.
#include "ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

// TMPDIR is used only when it holds an absolute path; otherwise the folder goes under /tmp.
ScratchFolder::ScratchFolder() {
  const char* temp = std::getenv("TMPDIR");
  std::string pattern = std::string(temp != nullptr && temp[0] == '/' ? temp : "/tmp") +
                        "/galeskerry-test-XXXXXX";
  // mkdtemp overwrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy
  // of the pattern rather than the string's own buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    throw std::runtime_error("no temporary folder could be made from " + pattern);
  }
  folder = name.data();
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Removal errors are swallowed so that the destructor never throws.
  std::filesystem::remove_all(folder, ignored);
}

ScopedEnvironment::ScopedEnvironment(const char* variable, const char* value) : name(variable) {
  // Only a variable that was set is remembered; the destructor then puts its old value back, or
  // else unsets it.
  if (const char* old = std::getenv(variable)) {
    wasSet = true;
    saved = old;
  }
  if (value != nullptr) {
    setenv(variable, value, 1);
  } else {
    unsetenv(variable);
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  if (wasSet) {
    setenv(name.c_str(), saved.c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}
