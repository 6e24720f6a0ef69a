#include "render/SceneScale.h"

#include <gtest/gtest.h>

namespace {

// A machine whose race frames take a fixed part plus a part that goes with the scene's pixels.
struct Machine {
  double fixedSeconds;
  double pixelSecondsAtFullSize;
  double frameAt(float scale) const {
    return fixedSeconds + pixelSecondsAtFullSize * static_cast<double>(scale * scale);
  }
};

struct Raced {
  float scale;
  int changes;
};

// Races `seconds` of frames on the machine from the given scale.
Raced race(SceneScaleJudge& judge, const Machine& machine, float scale, double seconds) {
  Raced run{scale, 0};
  for (double t = 0.0; t < seconds;) {
    const double frame = machine.frameAt(run.scale);
    const float next = judge.judge(run.scale, frame);
    if (next != run.scale) {
      ++run.changes;
      run.scale = next;
    }
    t += frame;
  }
  return run;
}

}  // namespace

// Each machine settles at the finest scale whose frames are not slow, from above or below; a
// machine at its limit tries the scale above now and then, ever more rarely, and never hunts.
TEST(SceneScaleJudge, SettlesAtTheFinestScaleThatIsNotSlow) {
  const struct {
    const char* what;
    Machine machine;
    float from;
    float settled;
  } cases[] = {
      {"fast: the whole scene", {0.004, 0.008}, 0.5f, 1.0f},
      {"mostly fixed work, from the smallest", {0.013, 0.016}, 0.5f, 0.75f},
      {"mostly fixed work, from the whole scene", {0.013, 0.016}, 1.0f, 0.75f},
      {"mostly pixels, the scale above a little slow", {0.004, 0.040}, 1.0f, 0.625f},
      {"slow even at the smallest", {0.020, 0.040}, 1.0f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneScaleJudge judge;
    const Raced settling = race(judge, c.machine, c.from, 30.0);
    EXPECT_EQ(settling.scale, c.settled);
    // A minute on: at most one try of the scale above, taken back.
    const Raced settled = race(judge, c.machine, settling.scale, 60.0);
    EXPECT_EQ(settled.scale, c.settled);
    EXPECT_LE(settled.changes, 2);
  }
}

// A single slow frame among steady ones moves nothing; a quarter second of slow ones does.
TEST(SceneScaleJudge, OneSlowFrameMovesNothingASlowStretchDoes) {
  SceneScaleJudge judge;
  float scale = 0.75f;
  for (int frame = 0; frame < 60; ++frame) {
    scale = judge.judge(scale, frame == 30 ? 0.2 : 0.024);
  }
  EXPECT_EQ(scale, 0.75f);
  for (int frame = 0; frame < 30 && scale == 0.75f; ++frame) {
    scale = judge.judge(scale, 0.040);
  }
  EXPECT_LT(scale, 0.75f);
}

// Frames that are not a race end the judging; a race at the smallest scale slower than 60 a
// second says so after a second of frames.
TEST(SceneScaleJudge, SaysWhenTheSmallestSceneIsStillSlow) {
  SceneScaleJudge judge;
  float scale = SmallestSceneScale;
  for (double t = 0.0; t < 1.2; t += 0.018) {
    scale = judge.judge(scale, 0.018);
  }
  EXPECT_TRUE(judge.slowAtSmallestScale());
  judge.restart();
  EXPECT_FALSE(judge.slowAtSmallestScale());
  for (double t = 0.0; t < 1.2; t += 0.015) {
    judge.judge(SmallestSceneScale, 0.015);
  }
  EXPECT_FALSE(judge.slowAtSmallestScale());
}
