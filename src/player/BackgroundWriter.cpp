// One worker thread, started with the first save, taking saves from a queue in order.
#include "player/BackgroundWriter.h"

#include <cstdio>
#include <utility>

#include "player/SafeFile.h"

BackgroundWriter::BackgroundWriter(Report reportTo) : report(std::move(reportTo)) {
  if (!report) {
    report = [](const std::string& message) {
      std::fprintf(stderr, "%s\n", message.c_str());
    };
  }
}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard<std::mutex> guard(lock);
    stopping = true;
  }
  changed.notify_all();
  if (worker.joinable()) {
    worker.join();
  }
}

void BackgroundWriter::save(std::string path, std::string contents) {
  run([path = std::move(path), contents = std::move(contents)] {
    std::string error;
    return writeFileSafely(path, contents, error) ? std::string() : error;
  });
}

void BackgroundWriter::run(std::function<std::string()> job) {
  {
    std::lock_guard<std::mutex> guard(lock);
    jobs.push_back(std::move(job));
    ++unfinished;
    if (!worker.joinable()) {
      worker = std::thread([this] { work(); });
    }
  }
  changed.notify_all();
}

void BackgroundWriter::waitUntilDone() {
  std::unique_lock<std::mutex> guard(lock);
  changed.wait(guard, [this] { return unfinished == 0; });
}

int BackgroundWriter::pending() const {
  std::lock_guard<std::mutex> guard(lock);
  return unfinished;
}

void BackgroundWriter::work() {
  std::unique_lock<std::mutex> guard(lock);
  for (;;) {
    changed.wait(guard, [this] { return stopping || !jobs.empty(); });
    if (jobs.empty()) {
      return;
    }
    std::function<std::string()> job = std::move(jobs.front());
    jobs.pop_front();
    guard.unlock();
    const std::string message = job();
    if (!message.empty()) {
      report(message);
    }
    guard.lock();
    --unfinished;
    changed.notify_all();
  }
}
