// Sailing a range of courses on several threads, written out in course order.
#include "rival/RivalTimes.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "rival/Pilot.h"

const char RivalTimesHeader[] = "course,outcome,seconds,limit";

namespace {

// Each call builds and sails its own Race, so sailors share only the models. snprintf cuts a line
// longer than 95 characters.
std::string reportLine(int course, const ObstacleModels& models) {
  const Race race(course, models);
  const SailedRun run = sailCourse(race);
  char line[96];
  std::snprintf(line, sizeof line, "%d,%s,%.2f,%.2f", course, outcomeWord(run.outcome).c_str(),
                run.seconds, straightLineLimit(race));
  return line;
}

}  // namespace

void writeRivalTimes(int first, int last, const ObstacleModels& models, unsigned threads,
                     std::ostream& out) {
  // The header is written and flushed even for an empty range.
  out << RivalTimesHeader << '\n' << std::flush;
  if (last < first) {
    return;
  }
  const auto count = static_cast<size_t>(last - first + 1);
  std::vector<std::optional<std::string>> lines(count);
  std::mutex guard;
  std::condition_variable ready;
  std::atomic<size_t> next{0};
  const auto sail = [&] {
    // The atomic increment hands each index to exactly one sailor. Sailors stop once it passes
    // count.
    for (size_t index; (index = next++) < count;) {
      std::string line = reportLine(first + static_cast<int>(index), models);
      // The slot is stored under the mutex, so the writer's wait predicate sees it. notify_one
      // wakes the single waiting writer.
      const std::lock_guard<std::mutex> hold(guard);
      lines[index] = std::move(line);
      ready.notify_one();
    }
  };
  // The sailors each take the next course; this thread only writes the lines in order.
  std::vector<std::thread> sailors;
  // Zero threads counts as one, and no more sailors start than there are courses. For example, 8
  // threads for 3 courses start 3.
  const size_t sailorCount = std::min<size_t>(std::max(threads, 1u), count);
  for (size_t i = 0; i < sailorCount; ++i) {
    sailors.emplace_back(sail);
  }
  for (size_t written = 0; written < count; ++written) {
    std::unique_lock<std::mutex> hold(guard);
    // The writer waits only for the next slot in course order. It keeps the lock while writing,
    // which holds sailors back from storing until the write is done.
    ready.wait(hold, [&] { return lines[written].has_value(); });
    out << *lines[written] << '\n' << std::flush;
    lines[written].reset();
  }
  for (std::thread& sailor : sailors) {
    sailor.join();
  }
}
