// Lock holders and unprivileged checks in child processes; a watchdog thread.
#include "FileFaults.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

// A path that cannot be opened reads as an empty string, and binary mode keeps the bytes
// unchanged.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void putFile(const std::string& path, const std::string& text) {
  // Parent folders are made first so a file in a new folder can be written.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The watcher thread waits until the destructor sets finished or the limit passes; the predicate
// covers spurious wakeups and a destructor that ran before the wait began.
Watchdog::Watchdog(std::chrono::seconds limit, std::string what)
    : watcher([this, limit, what = std::move(what)] {
        std::unique_lock<std::mutex> guard(lock);
        if (!done.wait_for(guard, limit, [this] { return finished; })) {
          std::fprintf(stderr, "Still waiting after %lld s: %s\n",
                       static_cast<long long>(limit.count()), what.c_str());
          std::fflush(stderr);
          // _exit ends the whole test process at once, so a hung test fails with this message
          // instead of blocking the run.
          _exit(1);
        }
      }) {}

Watchdog::~Watchdog() {
  {
    // finished is set under the lock so the watcher cannot check it and then miss the notify.
    std::lock_guard<std::mutex> guard(lock);
    finished = true;
  }
  done.notify_all();
  watcher.join();
}

StoppedLockHolder::StoppedLockHolder(const std::string& lockFile) {
  int ready[2];
  if (pipe(ready) != 0) {
    throw std::runtime_error("no pipe");
  }
  // The child reports over the pipe whether it took the exclusive lock, then stops itself with
  // SIGSTOP while still holding it.
  child = fork();
  if (child == 0) {
    const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const bool locked = fd >= 0 && flock(fd, LOCK_EX) == 0;
    const char answer = locked ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1 || !locked) {
      _exit(1);
    }
    raise(SIGSTOP);
    // If the child is continued, pause keeps it holding the lock until the destructor's SIGKILL.
    pause();
    _exit(0);
  }
  // With the write end closed here, read returns 0 if the child dies without answering instead of
  // waiting forever.
  close(ready[1]);
  char answer = 'n';
  const bool told = read(ready[0], &answer, 1) == 1;
  close(ready[0]);
  if (child < 0 || !told || answer != 'y') {
    throw std::runtime_error("the second process could not take " + lockFile);
  }
}

StoppedLockHolder::~StoppedLockHolder() {
  if (child > 0) {
    // SIGKILL also ends a stopped process; waitpid then reaps it, and the lock goes with the
    // child's descriptor.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
}

CopiesAtOnce::CopiesAtOnce(int copies, const Body& body) {
  int ready[2];
  // go carries the start signal to every copy; ready carries one byte back from each copy that has
  // reached its waiting point.
  if (pipe(go) != 0 || pipe(ready) != 0) {
    throw std::runtime_error("no pipe");
  }
  for (int copy = 0; copy < copies; ++copy) {
    const pid_t child = fork();
    if (child == 0) {
      close(go[1]);
      close(ready[0]);
      const int wanted = go[0];
      const int told = ready[1];
      // body gets the copy's number and a function to call where it wants to wait; its return
      // value becomes the copy's exit status, and 126 marks a failed handshake.
      _exit(body(copy, [wanted, told] {
        char start = 'r';
        if (write(told, &start, 1) != 1 || read(wanted, &start, 1) != 1) {
          _exit(126);
        }
      }));
    }
    if (child > 0) {
      children.push_back(child);
    }
  }
  close(go[0]);
  go[0] = -1;
  // With our write end of ready closed, the loop below sees end of file once every copy has
  // written or exited, so a copy that died early cannot hold it up.
  close(ready[1]);
  // Every copy is ready, or has ended without getting there.
  char mark = 0;
  for (size_t readyCopies = 0; readyCopies < children.size() && read(ready[0], &mark, 1) == 1;) {
    ++readyCopies;
  }
  close(ready[0]);
}

CopiesAtOnce::~CopiesAtOnce() {
  if (go[1] >= 0) {
    // Closing go first lets any copy still waiting read end of file and leave with 126 before the
    // kill.
    close(go[1]);
  }
  for (const pid_t child : children) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
}

std::vector<int> CopiesAtOnce::letGoAndWait() {
  const std::string oneEach(children.size(), 'g');
  // One byte per copy, so each copy's single read takes one; closing go[1] right after gives any
  // further read end of file.
  const bool told = write(go[1], oneEach.data(), oneEach.size()) ==
                    static_cast<ssize_t>(oneEach.size());
  close(go[1]);
  go[1] = -1;
  std::vector<int> statuses;
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    // -1 stands for a copy that was not released or did not exit normally; otherwise the copy's
    // exit code is kept.
    statuses.push_back(told && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  // Cleared so the destructor has no children left to kill.
  children.clear();
  return statuses;
}

std::optional<std::string> asUnprivileged(const std::function<std::string()>& check) {
  // Without root, permission bits already apply, so the check runs in this process.
  if (geteuid() != 0) {
    return check();
  }
  int answer[2];
  if (pipe(answer) != 0) {
    return std::nullopt;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(answer[0]);
    // Root without the capabilities that override permission bits: still the files' owner, so
    // the folders stay open to it, but a file without read permission is closed to it.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct capabilities[2]{};
    if (syscall(SYS_capget, &header, capabilities) != 0) {
      _exit(2);
    }
    // Both capabilities are numbered below 32, so they sit in the first of the two 32-bit words
    // that version 3 uses; clearing them from the permitted set as well means the child cannot
    // take them back.
    const auto overriding = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    capabilities[0].effective &= ~overriding;
    capabilities[0].permitted &= ~overriding;
    capabilities[0].inheritable &= ~overriding;
    if (syscall(SYS_capset, &header, capabilities) != 0) {
      _exit(2);
    }
    const std::string result = check();
    const bool sent = write(answer[1], result.data(), result.size()) ==
                      static_cast<ssize_t>(result.size());
    // Exit code 2 is kept for failing to drop capabilities, which the parent turns into no answer.
    _exit(sent ? 0 : 1);
  }
  close(answer[1]);
  std::string result;
  char buffer[512];
  // Reading to end of file before waitpid lets a long result pass through the pipe without the
  // child blocking on a full pipe.
  for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;) {
    result.append(buffer, static_cast<size_t>(n));
  }
  close(answer[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal or unable to drop capabilities gives nullopt; any other exit returns
  // whatever was read.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) {
    return std::nullopt;
  }
  return result;
}
