// The frame loop's frames-per-second line.
#include "platform/FrameTiming.h"

#include <cstdio>

std::string frameStatsLine(int frameCount) {
  const float frameTimeMs =
      static_cast<float>(1000.0 * FrameStatsWindow) / static_cast<float>(frameCount);
  const int framesPerSecond = static_cast<int>(frameCount / FrameStatsWindow);
  char line[96];
  std::snprintf(line, sizeof line, "FPS: %d\tFrame time: %f\n", framesPerSecond,
                static_cast<double>(frameTimeMs));
  return line;
}
