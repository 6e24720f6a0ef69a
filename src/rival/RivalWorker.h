#pragma once

// Works out a course's rival on a thread of its own, at the lowest priority, so the frame loop
// never waits for it: the title shows at once and the rival joins when it is ready.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "rival/Rival.h"

class RivalWorker {
 public:
  RivalWorker() = default;
  // Stops the work under way and waits for it: the pilot stops within a step.
  ~RivalWorker();
  RivalWorker(const RivalWorker&) = delete;
  RivalWorker& operator=(const RivalWorker&) = delete;

  // Starts working out the rival of the course the race is laid out for, from a copy of it. A
  // rival still being worked out for another course is stopped and never handed over.
  void start(const Race& laidOut, const RivalPlace& place, const std::string& gameVersion);
  // The rival once it is worked out, handed over once; nothing before. Never waits.
  std::optional<WorkedOutRival> take();
  // True from start until the rival is worked out.
  bool working() const;

 private:
  struct Job {
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::mutex guard;
    std::optional<WorkedOutRival> result;
    std::thread thread;
  };
  std::shared_ptr<Job> current;
  // Jobs stopped for a newer course, joined once they have come to an end.
  std::vector<std::shared_ptr<Job>> stopping;

  void joinFinished();
};
