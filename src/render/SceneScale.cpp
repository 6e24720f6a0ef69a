// Judging the scene's scale from race frames' working times.
#include "render/SceneScale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double SixtyHertzFrame = 1.0 / 60.0;
// About three quarters of a slow race frame's work is taken to be shading pixels when stepping
// down: the pixels' share goes with the square of the scale, the rest stays, so aiming as if it
// all shrank would take several steps, a stutter each, to settle.
constexpr double PixelShare = 0.75;
constexpr double SecondsBeforeCoarser = 0.25;
constexpr std::size_t FramesBeforeCoarser = 5;
constexpr double SecondsBeforeFiner = 1.0;
// The wait before trying again after the first failed try, and the longest wait.
constexpr double FirstWait = 8.0;
constexpr double LongestWait = 64.0;

}  // namespace

float SceneScaleJudge::scaleForFrame(float scale, double frameSeconds) {
  if (frameSeconds <= SlowFrame) {
    return scale;
  }
  const double fixedPart = (1.0 - PixelShare) * frameSeconds;
  const double aimedPixels = std::max(0.0, SlowFrame - fixedPart) / (frameSeconds - fixedPart);
  const auto aimed = static_cast<float>(std::sqrt(aimedPixels)) * scale;
  return std::max(SmallestSceneScale, std::floor(aimed / SceneScaleStep) * SceneScaleStep);
}

void SceneScaleJudge::restart() {
  recentFrameSeconds.clear();
  secondsSinceChange = 0.0;
  trying = false;
  slowAtSmallest = false;
}

float SceneScaleJudge::judge(float scale, double frameSeconds) {
  recentFrameSeconds.push_back(frameSeconds);
  secondsSinceChange += frameSeconds;
  secondsBeforeNextTry = std::max(0.0, secondsBeforeNextTry - frameSeconds);
  if (secondsSinceChange < SecondsBeforeCoarser ||
      recentFrameSeconds.size() < FramesBeforeCoarser) {
    return scale;
  }
  // Only the median is asked of these frames, so they are partly sorted where they lie.
  const auto middle =
      recentFrameSeconds.begin() + static_cast<std::ptrdiff_t>(recentFrameSeconds.size() / 2);
  std::nth_element(recentFrameSeconds.begin(), middle, recentFrameSeconds.end());
  const double typical = *middle;
  const bool judgedLongEnough = secondsSinceChange >= SecondsBeforeFiner;
  slowAtSmallest = scale == SmallestSceneScale && typical > SixtyHertzFrame && judgedLongEnough;

  float next = scale;
  if (typical > SlowFrame) {
    next = scaleForFrame(scale, typical);
    if (trying) {
      // The finer scale cost more than it was worth: back to the last one, and the next try
      // waits longer.
      next = std::min(next, scale - SceneScaleStep);
      nextWait = std::clamp(2.0 * nextWait, FirstWait, LongestWait);
      secondsBeforeNextTry = nextWait;
    }
    trying = false;
  } else if (judgedLongEnough) {
    if (trying) {
      // A second of frames at the tried scale that were not slow: it holds, and a try after a
      // later slow stretch starts with the shortest wait.
      trying = false;
      nextWait = 0.0;
    }
    if (typical < RoomForFiner && scale < 1.0f && secondsBeforeNextTry <= 0.0) {
      next = std::min(1.0f, scale + SceneScaleStep);
      trying = true;
    }
  }
  if (judgedLongEnough || next != scale) {
    recentFrameSeconds.clear();
    secondsSinceChange = 0.0;
  }
  return next;
}
