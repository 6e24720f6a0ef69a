#pragma once

// Saves the player's files off the frame loop's thread, so a slow disk never makes a frame late.
// Each save gets its own copy of the data; saves run one at a time in the order given. When the
// writer finishes (at the game's exit), it waits for the saves not yet done, but only for a
// bounded time: a disk or another program that never answers cannot hold the game open, and
// the saves it could not finish are named. The same bounded wait is made for every writer still
// alive when the process exits by std::exit, so a failure that ends the game from deep inside
// (a framebuffer that cannot be made) loses no save already queued.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BackgroundWriter {
 public:
  // Where a failed save's one-line message goes (on the writer's thread, which holds the queue
  // meanwhile: it must not call the writer); stderr by default.
  using Report = std::function<void(const std::string& message)>;

  // How long the game waits at its exit for the next save to finish; saves that keep finishing
  // on a slow disk are all waited for.
  static constexpr std::chrono::milliseconds ExitWait{3000};

  explicit BackgroundWriter(Report report = {});
  // Finishes with ExitWait, unless finish was called.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Writes contents to path with writeFileSafely after the saves queued before it.
  void save(std::string path, std::string contents);
  // Runs a save of its own (a read, merge and write under a lock, say) in the same queue; a
  // message it returns is reported, "" meaning it went well. what names it if it cannot be done
  // before the game closes ("the run of course 0042").
  void run(std::function<std::string()> job, std::string what = "a save of the player's files");
  // Returns once every save queued so far has finished.
  void waitUntilDone();
  // Saves queued or under way.
  int pending() const;

  // Waits for the saves queued while each finishes within limit of the one before, then takes
  // no more. The saves not finished by then are dropped (one under way is left to end with the
  // process) and named in one reported line, and returned. Only the first call waits.
  std::vector<std::string> finish(std::chrono::milliseconds limit);

 private:
  struct Job {
    std::function<std::string()> work;
    std::string what;
  };
  // Shared with the worker thread, which may outlive the writer when a save never ends.
  struct Queue {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Job> jobs;
    std::string underWay;  // the save being done, "" for none
    long finished = 0;     // saves done so far
    bool stopping = false;
    bool abandoned = false;  // the writer is gone: report nothing more
    Report report;
  };

  static void work(const std::shared_ptr<Queue>& queue);

  std::shared_ptr<Queue> queue = std::make_shared<Queue>();
  std::thread worker;
  bool finished = false;
};
