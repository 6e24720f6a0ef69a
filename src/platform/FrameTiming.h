#pragma once

// What the frame loop reports: the frames-per-second line.

#include <string>

// Statistics window of the frame loop, in seconds.
constexpr double FrameStatsWindow = 3.0;

// The console line printed at the end of each statistics window: the mean frame rate (whole
// frames per second) and the mean frame time in milliseconds over the window.
std::string frameStatsLine(int frameCount);
