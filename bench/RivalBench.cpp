// What working out a course's rival costs on one core: the pilot sailing the whole course, its
// run replayed into the ghost, for a few courses of different kinds.
#include <benchmark/benchmark.h>

#include "race/ObstacleModels.h"
#include "rival/Pilot.h"
#include "rival/Rival.h"

namespace {

void BM_SailCourseAsTheRival(benchmark::State& state) {
  const ObstacleModels models = readObstacleModels(GALESKERRY_RESOURCE_DIR);
  const Race race(static_cast<int>(state.range(0)), models);
  for (auto _ : state) {
    const SailedRun run = sailCourse(race);
    const Rival rival = replayAsRival(race, run.inputs);
    benchmark::DoNotOptimize(rival.tenths);
  }
}
// Courses 42 and 1853 are sailed straight through; 31 and 155 need the pilot to go back and
// find another way around a tentacle.
BENCHMARK(BM_SailCourseAsTheRival)->Arg(42)->Arg(1853)->Arg(31)->Arg(155)->Unit(benchmark::kSecond);

}  // namespace
