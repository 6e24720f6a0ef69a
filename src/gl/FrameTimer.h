#pragma once

// The GPU's time for whole frames, measured with timer queries and read a frame or two after the
// frame was drawn: asking for a frame's time at its end would stop the processor until the GPU
// had caught up, where the two should work at once.

#include <array>
#include <optional>

#include <glad/gl.h>

class FrameTimer {
 public:
  FrameTimer() = default;
  ~FrameTimer();
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

  // Around the frame's GL work: begin before its first command, end after its last. A frame
  // whose query would still be waiting for an earlier frame's result goes untimed.
  void begin();
  void end();
  // The time of the oldest timed frame whose result has arrived, in seconds, or nothing while
  // none has. Never waits.
  std::optional<double> take();

 private:
  // Queries in flight at most: a GPU runs a frame or two behind the processor.
  static constexpr size_t Slots = 4;
  std::array<GLuint, Slots> queries{};
  // Frames begun and results taken so far; the slots between them are in flight.
  size_t begun = 0;
  size_t taken = 0;
  bool timing = false;
};
