// Whole-file writes by temporary file, fsync and rename; whole-file reads that tell a missing
// file from a damaged one and never block; damaged files renamed aside; bounded locks; leftovers
// of killed writers removed.
#include "player/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

namespace {

const char TempMarker[] = ".tmp-";
// A temporary file nobody has written for this long belongs to a writer that is gone.
constexpr std::time_t LeftoverAgeSeconds = 60;

std::string reason(int error) { return std::strerror(error); }

std::string parentFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// What stands at a path that is neither a regular file nor a folder, for messages.
std::string kindOf(mode_t mode) {
  if (S_ISFIFO(mode)) {
    return "a named pipe";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device";
  }
  return "not a regular file";
}

// "it is a link to TARGET, which does not exist" for a link that leads nowhere; "" otherwise.
std::string brokenLink(const std::string& path, int error) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
    return "";
  }
  std::vector<char> target(4096);
  const ssize_t length = readlink(path.c_str(), target.data(), target.size() - 1);
  const std::string named = length > 0 ? std::string(target.data(), static_cast<size_t>(length)) : "?";
  return "it is a link to " + named + ", which " +
         (error == ENOENT ? std::string("does not exist") : "cannot be reached: " + reason(error));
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

// Where a write to path lands: the file a symbolic link names, so the player's link stays; the
// path itself otherwise. "" with failure set when the link leads nowhere.
std::string writeTarget(const std::string& path, std::string& failure) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
    return path;
  }
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    failure = brokenLink(path, errno);
    return "";
  }
  const std::string target = resolved;
  std::free(resolved);
  return target;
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

// Whether the temporary file at path was left by a writer that is gone: nobody has written it
// for a minute and no writer holds its lock. A young one may be a write under way in a copy of
// the game that does not lock its temporary files.
bool isLeftover(const std::string& path, std::time_t now) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      now - status.st_mtime < LeftoverAgeSeconds) {
    return false;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    return false;
  }
  const bool unlocked = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return unlocked;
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
  std::string failure;
  if (!makeFolders(parentFolder(path), failure)) {
    error = "Could not save " + path + ": " + failure;
    return false;
  }
  const std::string target = writeTarget(path, failure);
  if (target.empty()) {
    error = "Could not save " + path + ": " + failure + "; it is left as it is";
    return false;
  }
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
      !S_ISDIR(existing.st_mode)) {
    error = "Could not save " + path + ": it is " + kindOf(existing.st_mode) +
            ", not a file, and is left as it is";
    return false;
  }
  const std::string folder = parentFolder(target);
  std::string temp = target + TempMarker + std::to_string(getpid()) + "-XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "Could not save " + path + ": " + reason(errno);
    return false;
  }
  temp = name.data();
  // Locked while it is written, so no other copy of the game takes it for a leftover.
  flock(fd, LOCK_EX | LOCK_NB);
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
  if (ok && rename(temp.c_str(), target.c_str()) != 0) {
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
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      return aside;
    }
    if (errno == EEXIST) {
      continue;
    }
    if (errno != EINVAL && errno != ENOSYS) {
      return "";
    }
    // A file system that cannot refuse to replace: the name is checked first, which the
    // writers' lock keeps true until the rename.
    struct stat status {};
    if (lstat(aside.c_str(), &status) == 0) {
      continue;
    }
    return rename(path.c_str(), aside.c_str()) == 0 ? aside : "";
  }
  return "";
}

FileRead readWholeFile(const std::string& path, std::size_t maxBytes) {
  FileRead read;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    const std::string link = error == ENOENT ? brokenLink(path, error) : "";
    if (error == ENOENT && link.empty()) {
      read.outcome = FileReadOutcome::Missing;
    } else {
      read.outcome = FileReadOutcome::Failed;
      read.error = path + ": " + (link.empty() ? reason(error) : link);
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
  } else if (!S_ISREG(status.st_mode)) {
    read.outcome = FileReadOutcome::NotAFile;
    read.error = path + " is " + kindOf(status.st_mode) + ", not a file";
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

FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait) {
  std::string failure;
  if (!makeFolders(parentFolder(path), failure)) {
    why = "Could not lock " + path + ": " + failure;
    return;
  }
  fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) {
    why = "Could not lock " + path + ": " + reason(errno);
    return;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    why = "Could not lock " + path + ": it is " +
          (S_ISDIR(status.st_mode) ? std::string("a folder") : kindOf(status.st_mode)) +
          ", not a file";
    close(fd);
    fd = -1;
    return;
  }
  const auto giveUpAt = std::chrono::steady_clock::now() + wait;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) {
      continue;
    }
    if (error == EWOULDBLOCK && std::chrono::steady_clock::now() < giveUpAt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    char held[64];
    std::snprintf(held, sizeof held, "another copy of the game has held it for %.1f s",
                  static_cast<double>(wait.count()) / 1000.0);
    why = "Could not lock " + path + ": " +
          (error != EWOULDBLOCK ? reason(error)
           : wait.count() > 0   ? std::string(held)
                                : std::string("another copy of the game holds it"));
    close(fd);
    fd = -1;
    return;
  }
}

FileLock::~FileLock() {
  if (fd >= 0) {
    close(fd);
  }
}

OwnFile readOwnFile(const std::string& path, std::size_t maxBytes, const std::string& lockFile,
                    LockUse lock, const Judge& judge) {
  std::optional<FileLock> taken;
  for (;;) {
    OwnFile own;
    const FileRead read = readWholeFile(path, maxBytes);
    std::string problem;
    switch (read.outcome) {
      case FileReadOutcome::Missing:
        return own;
      case FileReadOutcome::Failed:
        own.state = FileState::LeftAlone;
        own.message = "Could not read " + read.error + "; it is left as it is";
        return own;
      case FileReadOutcome::NotAFile:
        own.state = FileState::LeftAlone;
        own.message = read.error + "; it is left as it is";
        return own;
      case FileReadOutcome::Folder:
      case FileReadOutcome::TooLarge:
        problem = read.error;
        break;
      case FileReadOutcome::Read:
        problem = judge(read.contents);
        own.contents = read.contents;
        break;
    }
    if (problem.empty()) {
      own.state = FileState::Good;
      return own;
    }
    own.state = FileState::Damaged;
    if (lock == LockUse::None) {
      own.message = problem + "; it is left as it is";
      return own;
    }
    if (lock == LockUse::TryNow && !taken) {
      taken.emplace(lockFile, std::chrono::milliseconds(0));
      if (taken->held()) {
        continue;
      }
      own.message = problem + "; it is left in place for now (" + taken->failure() + ")";
      return own;
    }
    const std::string aside = moveDamagedAside(path);
    if (aside.empty()) {
      // Never written over: a file that cannot be moved out of the way stays where it is.
      own.state = FileState::LeftAlone;
      own.message = problem + "; it could not be moved aside and is left as it is";
    } else {
      own.message = problem + "; it is kept as " + aside + " and the game goes on without it";
    }
    return own;
  }
}


bool isTempFileName(const std::string& name) { return tempFileWriter(name) > 0; }

int removeLeftoverTempFiles(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return 0;
  }
  std::vector<std::string> temps;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (isTempFileName(name)) {
      temps.push_back(folder + "/" + name);
    }
  }
  closedir(dir);
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  for (const std::string& path : temps) {
    if (isLeftover(path, now) && unlink(path.c_str()) == 0) {
      ++removed;
    }
  }
  return removed;
}
