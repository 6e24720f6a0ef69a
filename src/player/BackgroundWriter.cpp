// One worker thread, started with the first save, taking saves from a queue in order.
#include "player/BackgroundWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "player/SafeFile.h"

namespace {

// The writers alive, finished when the process exits by std::exit rather than by their owners.
struct LiveWriters {
  // Guards writers; the constructor, the destructor and the exit hook all take it before touching
  // the list.
  std::mutex lock;
  std::vector<BackgroundWriter*> writers;
};

LiveWriters& liveWriters() {
  // Made on first use, which is the first writer's constructor, so the list exists before any
  // writer is registered in it.
  static LiveWriters live;
  static std::once_flag hooked;
  // Registered after live is made, so the hook runs before live is destroyed.
  std::call_once(hooked, [] {
    std::atexit([] {
      // The list is swapped out under the lock and each writer is finished without holding it,
      // since finish can wait up to ExitWait per writer. A destructor that runs afterwards finds
      // nothing to erase, and its own finish returns at once because the writer is already marked
      // finished.
      std::vector<BackgroundWriter*> writers;
      {
        std::lock_guard<std::mutex> guard(liveWriters().lock);
        writers.swap(liveWriters().writers);
      }
      for (BackgroundWriter* writer : writers) {
        writer->finish(BackgroundWriter::ExitWait);
      }
    });
  });
  return live;
}

}  // namespace

BackgroundWriter::BackgroundWriter(Report reportTo) {
  {
    LiveWriters& live = liveWriters();
    std::lock_guard<std::mutex> guard(live.lock);
    // The writer is registered before anything else, so the exit hook can reach it from its first
    // save on.
    live.writers.push_back(this);
  }
  queue->report = std::move(reportTo);
  // An empty Report becomes a stderr printer, so the queue can always call report without checking
  // for it.
  if (!queue->report) {
    queue->report = [](const std::string& message) {
      std::fprintf(stderr, "%s\n", message.c_str());
    };
  }
}

BackgroundWriter::~BackgroundWriter() {
  {
    LiveWriters& live = liveWriters();
    std::lock_guard<std::mutex> guard(live.lock);
    // The writer leaves the list before it finishes, so the exit hook never reaches a writer that
    // is being destroyed.
    live.writers.erase(std::remove(live.writers.begin(), live.writers.end(), this),
                       live.writers.end());
  }
  finish(ExitWait);
}

void BackgroundWriter::save(std::string path, std::string contents) {
  // The path is copied before it moves into the job, so it can still name the save if it is
  // dropped.
  std::string what = path;
  run(
      [path = std::move(path), contents = std::move(contents)] {
        std::string error;
        // The job returns "" on success and writeFileSafely's message otherwise; run reports that
        // message.
        return writeFileSafely(path, contents, error) ? std::string() : error;
      },
      std::move(what));
}

void BackgroundWriter::run(std::function<std::string()> job, std::string what) {
  {
    std::lock_guard<std::mutex> guard(queue->lock);
    // After finish, new work is refused and named at once, never queued behind the dropped saves.
    if (queue->stopping) {
      queue->report("Not saved, as the game is closing: " + what);
      return;
    }
    queue->jobs.push_back({std::move(job), std::move(what)});
    // The worker starts with the first job. Doing this under the lock means two concurrent calls
    // cannot both start one. The lambda holds its own copy of the shared queue, so the queue lives
    // as long as the thread.
    if (!worker.joinable()) {
      worker = std::thread([shared = queue] { work(shared); });
    }
  }
  queue->changed.notify_all();
}

void BackgroundWriter::waitUntilDone() {
  std::unique_lock<std::mutex> guard(queue->lock);
  // Both conditions are needed: a job the worker has already popped sits in underWay, so checking
  // jobs alone would return while that save is still being written.
  queue->changed.wait(guard, [this] { return queue->jobs.empty() && queue->underWay.empty(); });
}

int BackgroundWriter::pending() const {
  std::lock_guard<std::mutex> guard(queue->lock);
  // At most one save is ever under way, so it counts as one.
  return static_cast<int>(queue->jobs.size()) + (queue->underWay.empty() ? 0 : 1);
}

std::vector<std::string> BackgroundWriter::finish(std::chrono::milliseconds limit) {
  // A second call, including the destructor's call after an explicit finish, does nothing and
  // returns no names.
  if (finished) {
    return {};
  }
  finished = true;
  std::vector<std::string> unsaved;
  {
    std::unique_lock<std::mutex> guard(queue->lock);
    // The deadline restarts whenever another save completes. With limit 3000 ms and three queued
    // saves of 2 s each, every completion moves giveUpAt, and all three are waited for. A save
    // stuck for 5 s times out with finished unchanged, and the loop gives up. A wakeup that is
    // neither a completion nor late keeps the same deadline.
    long seen = queue->finished;
    auto giveUpAt = std::chrono::steady_clock::now() + limit;
    while (!queue->jobs.empty() || !queue->underWay.empty()) {
      const bool late = queue->changed.wait_until(guard, giveUpAt) == std::cv_status::timeout;
      if (queue->finished != seen) {
        seen = queue->finished;
        giveUpAt = std::chrono::steady_clock::now() + limit;
      } else if (late) {
        break;
      }
    }
    // stopping is set under the same lock as the last check, so no run call can slip a job in
    // between.
    queue->stopping = true;
    if (!queue->underWay.empty()) {
      unsaved.push_back(queue->underWay);
    }
    for (const Job& job : queue->jobs) {
      unsaved.push_back(job.what);
    }
    // The queue is emptied, so the worker finds nothing more to take once its current save ends.
    queue->jobs.clear();
    if (!unsaved.empty()) {
      std::string line = "Could not finish saving before the game closed:";
      for (size_t i = 0; i < unsaved.size(); ++i) {
        line += (i == 0 ? " " : "; ") + unsaved[i];
      }
      queue->report(line);
      // The worker then returns without calling report, which may belong to an owner that is gone.
      queue->abandoned = true;
    }
  }
  // This wakes a worker idle on an empty queue, so it sees stopping and returns.
  queue->changed.notify_all();
  if (worker.joinable()) {
    if (unsaved.empty()) {
      worker.join();
    } else {
      // The save under way ends with the process; its temporary file is cleaned at a later start.
      worker.detach();
    }
  }
  return unsaved;
}

void BackgroundWriter::work(const std::shared_ptr<Queue>& queue) {
  std::unique_lock<std::mutex> guard(queue->lock);
  for (;;) {
    // The worker sleeps until there is work or the writer stops. Once stopping is set, jobs is
    // always empty, so it returns.
    queue->changed.wait(guard, [&queue] { return queue->stopping || !queue->jobs.empty(); });
    if (queue->jobs.empty()) {
      return;
    }
    Job job = std::move(queue->jobs.front());
    queue->jobs.pop_front();
    queue->underWay = job.what;
    // The lock is released while the save runs, so save, pending and finish are not held up by a
    // slow disk.
    guard.unlock();
    const std::string message = job.work();
    guard.lock();
    queue->underWay.clear();
    // finish watches this count to restart its deadline.
    ++queue->finished;
    if (queue->abandoned) {
      return;
    }
    if (!message.empty()) {
      queue->report(message);
    }
    // This wakes waitUntilDone and finish, which wait for underWay to empty.
    queue->changed.notify_all();
  }
}
