#pragma once

// Faults the player's files meet, made real for the tests: another copy of the game stopped
// while it holds a lock, a reader without permission to read, a wait that must come to an end.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

std::string fileText(const std::string& path);
// Writes text to path, making its folders.
void putFile(const std::string& path, const std::string& text);

// Ends the test program with a line naming what hung when it still lives after limit, so a
// blocking open or an endless wait fails the test instead of holding it until the suite's
// timeout.
class Watchdog {
 public:
  Watchdog(std::chrono::seconds limit, std::string what);
  ~Watchdog();

 private:
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  std::thread watcher;
};

// A second process that takes the exclusive lock on a lock file and stops itself while holding
// it, as a copy of the game stopped in a debugger or by the shell would. Killed when it goes.
class StoppedLockHolder {
 public:
  explicit StoppedLockHolder(const std::string& lockFile);
  ~StoppedLockHolder();
  StoppedLockHolder(const StoppedLockHolder&) = delete;
  StoppedLockHolder& operator=(const StoppedLockHolder&) = delete;

 private:
  pid_t child = -1;
};

// Copies of the game as processes of their own, let go at one moment: each runs body with its
// number and a waitToGo it calls once ready (after reading its files, say). The constructor
// returns once every copy is ready, and all go on from there together when letGoAndWait is
// called.
class CopiesAtOnce {
 public:
  using Body = std::function<int(int copy, const std::function<void()>& waitToGo)>;
  CopiesAtOnce(int copies, const Body& body);
  ~CopiesAtOnce();
  CopiesAtOnce(const CopiesAtOnce&) = delete;
  CopiesAtOnce& operator=(const CopiesAtOnce&) = delete;
  // Lets every copy go on, then waits for them: each one's exit status, -1 for one killed.
  std::vector<int> letGoAndWait();

 private:
  std::vector<pid_t> children;
  int go[2] = {-1, -1};
};

// Runs check where permission bits hold: in this process, or, when the tests run as root (whom
// permission bits do not stop), in a child that has given up the capabilities that override
// them. Returns what check returned ("" for passed), or nothing when they could not be dropped.
std::optional<std::string> asUnprivileged(const std::function<std::string()>& check);
