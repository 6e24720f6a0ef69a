// A live run, sailed frame by frame at the display's pace, kept as its steps in the best run's
// file and played back as V plays it: it ends where the live run ended, whatever the frame rates
// of the run and of the playback.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "player/RivalFile.h"
#include "race/ObstacleModels.h"
#include "rival/Pilot.h"
#include "rival/Rival.h"
#include "rival/RunReplay.h"

namespace {

const ObstacleModels& models() {
  static const ObstacleModels read = readObstacleModels(GALESKERRY_RESOURCE_DIR);
  return read;
}

TEST(RunReplay, ALiveRunKeptAsItsStepsPlaysBackToTheSameEnd) {
  const std::vector<float> steady{1.0f / 60.0f};
  // A display whose frames come unevenly: fast, slow, a stall longer than a race counts.
  const std::vector<float> uneven{0.0069f, 0.021f, 0.0166f, 0.043f, 0.0031f, 0.3f, 0.011f};
  const struct {
    const char* name;
    int course;
    std::vector<float> liveFrames;
    std::vector<float> watchedFrames;
  } cases[] = {
      {"steady, watched unevenly", 42, steady, uneven},
      {"uneven, watched steadily", 1853, uneven, steady},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Race live(c.course, models());
    Pilot pilot(live);
    for (std::size_t frame = 0; live.racing(); ++frame) {
      live.update(c.liveFrames[frame % c.liveFrames.size()], pilot.nextInput(live));
    }
    const std::optional<RivalFile> kept = keptRunOf(live, "test");
    ASSERT_TRUE(kept);
    const RivalFileRead read = decodeBestRunFile(encodeBestRunFile(*kept), Race::MostRecordedSteps);
    ASSERT_EQ(read.problem, RivalFileProblem::None) << read.detail;

    Race watched(c.course, models());
    RunReplay replay(recordedStepsOf(read.rival));
    for (std::size_t frame = 0; watched.racing() && frame < 100000; ++frame) {
      replay.advance(watched, c.watchedFrames[frame % c.watchedFrames.size()]);
    }
    EXPECT_EQ(outcomeOf(watched), outcomeOf(live)) << outcomeWord(outcomeOf(live));
    // A wreck sinks for the rest of the frame it was lost in: where the run ended is on the sea.
    const auto onSea = [](const glm::vec3& at) { return glm::vec2(at.x, at.z); };
    EXPECT_LE(glm::length(onSea(watched.boatPos) - onSea(live.boatPos)), 0.001f);
    EXPECT_EQ(std::lround(watched.raceSeconds * 100.0), std::lround(live.raceSeconds * 100.0));
  }
}

}  // namespace
