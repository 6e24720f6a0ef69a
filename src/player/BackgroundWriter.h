#pragma once

// Saves the player's files off the frame loop's thread, so a slow disk never makes a frame late.
// Each save gets its own copy of the data; saves run one at a time in the order given, and the
// writer waits for those not yet done before it is destroyed, so the game's exit never cuts one
// short.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class BackgroundWriter {
 public:
  // Where a failed save's one-line message goes (on the writer's thread); stderr by default.
  using Report = std::function<void(const std::string& message)>;

  explicit BackgroundWriter(Report report = {});
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Writes contents to path with writeFileSafely after the saves queued before it.
  void save(std::string path, std::string contents);
  // Runs a save of its own (a read, merge and write under a lock, say) in the same queue; a
  // message it returns is reported, "" meaning it went well.
  void run(std::function<std::string()> job);
  // Returns once every save queued so far has finished.
  void waitUntilDone();
  // Saves queued or under way.
  int pending() const;

 private:
  void work();

  Report report;
  mutable std::mutex lock;
  std::condition_variable changed;
  std::deque<std::function<std::string()>> jobs;
  int unfinished = 0;
  bool stopping = false;
  std::thread worker;
};
