#pragma once

// Writing and reading the player's files so that none is ever lost: a file is written whole to a
// fresh temporary file beside it, flushed to disk and renamed over the old one, so a crash, a
// full disk or a second copy of the game leaves either the old file or the new one, never a
// part. A damaged file is renamed aside, never deleted or overwritten.

#include <cstddef>
#include <string>

// Writes contents to path: makes missing parent folders (mode 0700), writes a uniquely named
// temporary file in the same folder (created exclusively), flushes it to disk, renames it over
// path and flushes the folder. On failure the temporary file is removed, the old file is as it
// was, and error is one line naming the path and the system's reason.
bool writeFileSafely(const std::string& path, const std::string& contents, std::string& error);

// Makes folder and its missing parents (mode 0700); on failure error is one line naming the
// folder and the system's reason.
bool makeFolder(const std::string& folder, std::string& error);

// Renames a damaged file to "PATH.damaged-YYYYMMDD-HHMMSS" (UTC), with "-2", "-3"… added when
// that name is taken, so an older damaged copy is never overwritten. Returns the new path, or ""
// when the file could not be renamed.
std::string moveDamagedAside(const std::string& path);

enum class FileReadOutcome {
  Read,      // contents hold the whole file
  Missing,   // no file (nor anything else) at the path
  Folder,    // a folder stands where the file should be
  TooLarge,  // larger than the reader's limit; nothing was read
  Failed,    // it could not be read; error says why
};

struct FileRead {
  FileReadOutcome outcome = FileReadOutcome::Missing;
  std::string contents;
  // One line naming the path and the reason for Folder, TooLarge and Failed.
  std::string error;
};

// Reads the whole file at path, refusing one larger than maxBytes before reading it.
FileRead readWholeFile(const std::string& path, std::size_t maxBytes);

// Removes the temporary files in folder that a writer left when it was killed mid-write: those
// whose writing process no longer runs, and this process's own, so it is called at start, before
// this process saves anything. A write still under way in another copy of the game is left alone.
// Returns how many were removed.
int removeLeftoverTempFiles(const std::string& folder);

// Whether name (without folder) is one of writeFileSafely's temporary files.
bool isTempFileName(const std::string& name);
