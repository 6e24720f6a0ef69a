// Whole-file writes by temporary file, fsync and rename; whole-file reads that tell a missing
// file from a damaged one; damaged files renamed aside; leftovers of killed writers removed.
#include "player/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

const char TempMarker[] = ".tmp-";

std::string reason(int error) { return std::strerror(error); }

std::string parentFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes folder and its missing parents with mode 0700; on failure says which folder and why.
bool makeFolders(const std::string& folder, std::string& failure) {
  struct stat status {};
  if (stat(folder.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      return true;
    }
    failure = folder + ": " + reason(ENOTDIR);
    return false;
  }
  if (errno == ENOTDIR) {
    failure = "cannot make folder " + folder + ": " + reason(errno);
    return false;
  }
  const std::string parent = parentFolder(folder);
  if (parent != folder && !makeFolders(parent, failure)) {
    return false;
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    failure = "cannot make folder " + folder + ": " + reason(errno);
    return false;
  }
  return true;
}

bool writeAll(int fd, const std::string& contents, int& error) {
  size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      error = errno;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

bool processRuns(long pid) {
  return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The writing process's id in a temporary file's name, or -1 when the name is not one.
long tempFileWriter(const std::string& name) {
  const size_t marker = name.rfind(TempMarker);
  if (marker == std::string::npos || marker == 0) {
    return -1;
  }
  const std::string rest = name.substr(marker + sizeof(TempMarker) - 1);
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || rest.size() - dash - 1 != 6) {
    return -1;
  }
  long pid = 0;
  for (size_t i = 0; i < dash; ++i) {
    if (rest[i] < '0' || rest[i] > '9' || pid > 100000000) {
      return -1;
    }
    pid = pid * 10 + (rest[i] - '0');
  }
  return pid;
}

}  // namespace

bool makeFolder(const std::string& folder, std::string& error) {
  std::string failure;
  if (!makeFolders(folder, failure)) {
    error = "Could not make " + folder + ": " + failure;
    return false;
  }
  return true;
}

bool writeFileSafely(const std::string& path, const std::string& contents, std::string& error) {
  const std::string folder = parentFolder(path);
  std::string failure;
  if (!makeFolders(folder, failure)) {
    error = "Could not save " + path + ": " + failure;
    return false;
  }
  std::string temp = path + TempMarker + std::to_string(getpid()) + "-XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "Could not save " + path + ": " + reason(errno);
    return false;
  }
  temp = name.data();
  int problem = 0;
  bool ok = writeAll(fd, contents, problem);
  if (ok && fsync(fd) != 0) {
    problem = errno;
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    problem = errno;
    ok = false;
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    problem = errno;
    ok = false;
  }
  if (!ok) {
    unlink(temp.c_str());
    error = "Could not save " + path + ": " + reason(problem);
    return false;
  }
  // The rename is durable only once the folder's entry is on disk too.
  const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    const bool synced = fsync(folderFd) == 0 || errno == EINVAL;
    problem = errno;
    close(folderFd);
    if (!synced) {
      error = "Could not save " + path + ": " + reason(problem);
      return false;
    }
  }
  return true;
}

std::string moveDamagedAside(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = path + ".damaged-" + stamp;
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const std::string aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    // A hard link never replaces an existing name; the damaged name is then dropped. A folder
    // cannot be linked, so it is renamed after checking that the name is free.
    if (link(path.c_str(), aside.c_str()) == 0) {
      unlink(path.c_str());
      return aside;
    }
    if (errno == EEXIST) {
      continue;
    }
    struct stat status {};
    if (lstat(aside.c_str(), &status) == 0) {
      continue;
    }
    if (rename(path.c_str(), aside.c_str()) == 0) {
      return aside;
    }
    return "";
  }
  return "";
}

FileRead readWholeFile(const std::string& path, std::size_t maxBytes) {
  FileRead read;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      read.outcome = FileReadOutcome::Missing;
    } else {
      read.outcome = FileReadOutcome::Failed;
      read.error = path + ": " + reason(errno);
    }
    return read;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    read.outcome = FileReadOutcome::Failed;
    read.error = path + ": " + reason(errno);
  } else if (S_ISDIR(status.st_mode)) {
    read.outcome = FileReadOutcome::Folder;
    read.error = path + " is a folder, not a file";
  } else if (status.st_size < 0 || static_cast<std::size_t>(status.st_size) > maxBytes) {
    read.outcome = FileReadOutcome::TooLarge;
    read.error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    read.outcome = FileReadOutcome::Read;
    // The file may still grow while it is read; never past the limit.
    char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        read.outcome = FileReadOutcome::Failed;
        read.error = path + ": " + reason(errno);
        read.contents.clear();
        break;
      }
      if (n == 0) {
        break;
      }
      if (read.contents.size() + static_cast<size_t>(n) > maxBytes) {
        read.outcome = FileReadOutcome::TooLarge;
        read.error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        read.contents.clear();
        break;
      }
      read.contents.append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  return read;
}

bool isTempFileName(const std::string& name) { return tempFileWriter(name) > 0; }

int removeLeftoverTempFiles(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return 0;
  }
  std::vector<std::string> leftovers;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const long writer = tempFileWriter(name);
    if (writer > 0 && (writer == getpid() || !processRuns(writer))) {
      leftovers.push_back(folder + "/" + name);
    }
  }
  closedir(dir);
  int removed = 0;
  for (const std::string& path : leftovers) {
    removed += unlink(path.c_str()) == 0 ? 1 : 0;
  }
  return removed;
}
