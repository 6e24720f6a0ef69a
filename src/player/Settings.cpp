// Steps and levels of the player's settings.
#include "player/Settings.h"

#include <algorithm>

// The clamp keeps the level within 0..1: 70 gives 0.7 and 150 gives 1.0.
float playerLevel(int volumePercent, bool muted) {
  if (muted) {
    return 0.0f;
  }
  const int percent = std::clamp(volumePercent, VolumeRange.lowest, VolumeRange.highest);
  return static_cast<float>(percent) / static_cast<float>(VolumeRange.highest);
}

// Integer division finds the step at or below the volume. Going up, 37 and 40 both move to the
// next step, 40 and 50. Going down, 37 falls to its own step, 30, while 40, already on a step,
// falls to 30. A zero direction returns the clamped volume, and a step past either end is clamped
// back.
int stepVolume(int percent, int direction) {
  const int clamped = std::clamp(percent, VolumeRange.lowest, VolumeRange.highest);
  const int stepsBelow = clamped / VolumeStep;
  const bool onStep = clamped % VolumeStep == 0;
  int stepped = clamped;
  if (direction > 0) {
    stepped = (stepsBelow + 1) * VolumeStep;
  } else if (direction < 0) {
    stepped = (onStep ? stepsBelow - 1 : stepsBelow) * VolumeStep;
  }
  return std::clamp(stepped, VolumeRange.lowest, VolumeRange.highest);
}

// upper_bound finds the first step strictly above speed, and lower_bound's predecessor is the last
// step strictly below it. So 1.1 goes up to 1.25 and down to 1.0, and 1.0 goes down to 0.75.
float stepMouseSpeed(float speed, int direction) {
  if (direction > 0) {
    const auto above = std::upper_bound(MouseSpeedSteps.begin(), MouseSpeedSteps.end(), speed);
    return above != MouseSpeedSteps.end() ? *above : MouseSpeedRange.highest;
  }
  if (direction < 0) {
    const auto atOrAbove = std::lower_bound(MouseSpeedSteps.begin(), MouseSpeedSteps.end(), speed);
    return atOrAbove != MouseSpeedSteps.begin() ? *(atOrAbove - 1) : MouseSpeedRange.lowest;
  }
  return speed;
}

LookMotion lookMotion(const PlayerSettings& settings, float dx, float dy) {
  const float vertical = settings.invertMouse ? -dy : dy;
  return {settings.mouseSpeed * dx, settings.mouseSpeed * vertical};
}
