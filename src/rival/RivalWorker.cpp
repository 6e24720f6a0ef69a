// The rival's thread: a copy of the race, the player's rival files, and a result handed over.
#include "rival/RivalWorker.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The frame loop shares the machine with the pilot: the pilot yields to it on every core.
void yieldToTheFrameLoop() {
  // 19 is the highest nice value, the lowest priority. Passing the gettid id lowers only the
  // calling thread on Linux.
  constexpr int LowestPriority = 19;
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), LowestPriority);
}

}  // namespace

RivalWorker::~RivalWorker() {
  if (current) {
    // The current job joins the stopping ones. Every job is told to stop before any is joined, so
    // they wind down together.
    stopping.push_back(std::move(current));
  }
  for (const std::shared_ptr<Job>& job : stopping) {
    job->stop = true;
  }
  for (const std::shared_ptr<Job>& job : stopping) {
    job->thread.join();
  }
}

void RivalWorker::start(const Race& laidOut, const RivalPlace& place,
                        const std::string& gameVersion) {
  joinFinished();
  if (current) {
    current->stop = true;
    stopping.push_back(std::move(current));
  }
  auto job = std::make_shared<Job>();
  // The thread holds a raw Job pointer. The worker's shared pointer in current or stopping keeps
  // the Job alive, because each Job is joined before it is dropped.
  job->thread = std::thread([job = job.get(), race = laidOut, place, gameVersion] {
    yieldToTheFrameLoop();
    std::optional<WorkedOutRival> worked = workOutRival(race, place, gameVersion, &job->stop);
    {
      const std::lock_guard<std::mutex> hold(job->guard);
      job->result = std::move(worked);
    }
    // done is set last, after the result is stored. A take that sees done finds the result in
    // place, and its join returns at once.
    job->done = true;
  });
  current = std::move(job);
}

std::optional<WorkedOutRival> RivalWorker::take() {
  joinFinished();
  if (!current || !current->done) {
    return std::nullopt;
  }
  current->thread.join();
  std::optional<WorkedOutRival> worked;
  {
    const std::lock_guard<std::mutex> hold(current->guard);
    worked = std::move(current->result);
  }
  current.reset();
  return worked;
}

bool RivalWorker::working() const { return current != nullptr; }

void RivalWorker::joinFinished() {
  // The partition moves finished jobs to the end. Only those are joined and erased; unfinished
  // ones stay for a later call.
  const auto finished = std::partition(stopping.begin(), stopping.end(),
                                       [](const std::shared_ptr<Job>& job) { return !job->done; });
  for (auto job = finished; job != stopping.end(); ++job) {
    (*job)->thread.join();
  }
  stopping.erase(finished, stopping.end());
}
