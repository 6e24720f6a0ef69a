#pragma once

// Writing and reading the player's files so that none is ever lost: a file is written whole to a
// fresh temporary file beside it, flushed to disk and renamed over the old one, so a crash, a
// full disk or a second copy of the game leaves either the old file or the new one, never a
// part. A damaged file is renamed aside, never deleted or overwritten. Nothing here waits on
// something another program controls without a limit: a named pipe is never opened for reading,
// and a lock is waited for a bounded time.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Writes contents to path: makes missing parent folders (mode 0700), writes a uniquely named
// temporary file in the same folder (created exclusively), flushes it to disk, renames it over
// path and flushes the folder. A symbolic link at path is written through, so the file it names
// is replaced and the link stays. Anything at path that is not a regular file (a named pipe, a
// device, a link to nothing) is left as it is and the write fails. On failure the temporary file
// is removed, the old file is as it was, and error is one line naming the path and the reason.
bool writeFileSafely(const std::string& path, const std::string& contents, std::string& error);

// Makes folder and its missing parents (mode 0700); on failure error is one line naming the
// folder and the system's reason.
bool makeFolder(const std::string& folder, std::string& error);

// Renames a damaged file to "PATH.damaged-YYYYMMDD-HHMMSS" (UTC), with "-2", "-3"… added when
// that name is taken, in one rename that never replaces an existing name, so there is no moment
// in which the file has neither name and an older damaged copy is never overwritten. Callers
// hold the lock of the file's writers, so the file renamed is the one judged damaged. Returns
// the new path, or "" when the file could not be renamed.
std::string moveDamagedAside(const std::string& path);

enum class FileReadOutcome {
  Read,      // contents hold the whole file
  Missing,   // no file (nor anything else) at the path
  Folder,    // a folder stands where the file should be
  NotAFile,  // a named pipe, socket or device: never read, left as it is
  TooLarge,  // larger than the reader's limit; nothing was read
  Failed,    // it could not be read (permission, an I/O error, a link to nothing); error says why
};

struct FileRead {
  FileReadOutcome outcome = FileReadOutcome::Missing;
  std::string contents;
  // One line naming the path and the reason for every outcome but Read and Missing.
  std::string error;
};

// Reads the whole file at path, refusing one larger than maxBytes before reading it. The file is
// opened without waiting (a named pipe with no writer would otherwise block) and read only when
// it is a regular file.
FileRead readWholeFile(const std::string& path, std::size_t maxBytes);

// An exclusive lock on a lock file, held while the object lives. Waiting for it is bounded, so a
// copy of the game stopped while it holds the lock never freezes this one: a zero wait tries
// once.
class FileLock {
 public:
  FileLock(const std::string& path, std::chrono::milliseconds wait);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return fd >= 0; }
  // Why the lock is not held, one line naming the lock file; "" when it is.
  const std::string& failure() const { return why; }

 private:
  int fd = -1;
  std::string why;
};

// How long a save waits for another copy of the game to finish with a lock.
constexpr std::chrono::milliseconds SaveLockWait{2000};

// How a reader of one of the player's files stands towards its writers' lock, which it needs
// to move a damaged file aside.
enum class LockUse {
  TryNow,  // take it if it is free this moment; never wait (the frame loop's thread)
  Held,    // the caller holds it
  None,    // change nothing
};

enum class FileState { Missing, Good, Damaged, LeftAlone };

struct OwnFile {
  FileState state = FileState::Missing;
  // The file as read: Good, or Damaged with its contents (the judge has seen them last).
  std::optional<std::string> contents;
  std::string message;
};

// What is wrong with a file's contents, "" when this version may read them.
using Judge = std::function<std::string(const std::string& contents)>;

// Reads one of the player's own files whole. Missing is the first start, and says nothing; a
// file that cannot be read, or is not a file, is named and left alone; a folder in its place, a
// file too large for its kind or one the judge finds damaged is moved aside. The judgement that
// moves a file is made under the writers' lock, so a whole file another copy of the game has
// just renamed into place is never the one moved.
OwnFile readOwnFile(const std::string& path, std::size_t maxBytes, const std::string& lockFile,
                    LockUse lock, const Judge& judge);

// Removes the temporary files in folder that a writer left when it was killed mid-write: those
// no writer holds locked and that were last written more than a minute ago. Nothing depends on
// process ids, so a copy of the game in another process namespace (a sandbox, a container)
// sharing the folder keeps its writes. Returns how many were removed.
int removeLeftoverTempFiles(const std::string& folder);

// Whether name (without folder) is one of writeFileSafely's temporary files.
bool isTempFileName(const std::string& name);
