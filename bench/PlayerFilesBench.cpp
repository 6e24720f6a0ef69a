// What saving the player's files costs: the records merged under their lock and written safely,
// a whole race's ghost encoded and written beside them, and the share of a win that stays on the
// frame loop's thread (copying the run and handing it to the writer).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "player/BackgroundWriter.h"
#include "player/GhostFile.h"
#include "player/GhostRun.h"
#include "player/PlayerFiles.h"
#include "player/SafeFile.h"

namespace {

constexpr double LongestRace = 90.0;

// A folder of the benchmark's own under the system's temporary folder, removed when it ends.
struct ScratchPlace {
  ScratchPlace() {
    std::string pattern = "/tmp/galeskerry-bench-XXXXXX";
    folder = mkdtemp(pattern.data());
    place = {folder + "/records.txt", folder + "/records.lock", folder + "/ghosts"};
  }
  ~ScratchPlace() { std::filesystem::remove_all(folder); }
  std::string folder;
  RecordsPlace place;
};

// A whole race recorded at a fast display: as many samples as a ghost may hold.
GhostRun fullRace() {
  GhostRun run(LongestRace);
  for (int step = 0; step <= 90 * 240; ++step) {
    const double t = step / 240.0;
    BoatPose pose;
    pose.position = glm::vec3(0.0f, 1.0f, static_cast<float>(t) - 200.0f);
    run.record(t, pose, 200.0f - static_cast<float>(t));
  }
  return run;
}

// A player who has sailed 200 courses.
void fillRecords(const RecordsPlace& place) {
  for (int course = 1; course <= 200; ++course) {
    saveCountedRun(place, {course, 77u * static_cast<uint64_t>(course), RunResult::Won, 400,
                           "2026-12-13T10:00:00Z"},
                   std::nullopt);
  }
}

void BM_SaveCountedRun(benchmark::State& state) {
  ScratchPlace scratch;
  fillRecords(scratch.place);
  for (auto _ : state) {
    saveCountedRun(scratch.place, {42, 77u * 42u, RunResult::HitObstacle, 300,
                                   "2026-12-13T10:00:00Z"},
                   std::nullopt);
  }
}
BENCHMARK(BM_SaveCountedRun)->Unit(benchmark::kMillisecond);

void BM_SaveNewBestWithItsGhost(benchmark::State& state) {
  ScratchPlace scratch;
  fillRecords(scratch.place);
  const GhostRun run = fullRace();
  // Each save is a course's first win, so each writes its ghost.
  int course = 200;
  for (auto _ : state) {
    course = course == 9999 ? 201 : course + 1;
    const GhostFile ghost{course, 7, 400, "bench", run.savedSamples()};
    saveCountedRun(scratch.place, {course, 7, RunResult::Won, 400, "2026-12-13T10:00:00Z"},
                   ghost);
  }
  state.counters["ghost bytes"] =
      static_cast<double>(std::filesystem::file_size(scratch.place.ghostFile(course)));
}
BENCHMARK(BM_SaveNewBestWithItsGhost)->Unit(benchmark::kMillisecond);

// What the win's frame pays: the run copied for the writer and handed over; the writing itself
// runs on the writer's thread.
void BM_WinOnTheFrameLoopsThread(benchmark::State& state) {
  ScratchPlace scratch;
  const GhostRun run = fullRace();
  BackgroundWriter writer;
  for (auto _ : state) {
    std::optional<GhostFile> ghost = GhostFile{42, 7, 400, "bench", run.savedSamples()};
    writer.run([ghost = std::move(ghost)] { return std::string(); });
  }
  writer.waitUntilDone();
}
BENCHMARK(BM_WinOnTheFrameLoopsThread)->Unit(benchmark::kMicrosecond);

}  // namespace
