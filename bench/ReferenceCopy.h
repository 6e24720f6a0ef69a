#pragma once

// The yardstick the frame benchmarks measure against: in a window of its own, as large as the
// game's, a plain textured copy of a window-sized picture to the window and the swap, timed per
// frame. Machines (and the load on one machine) differ by a third or more; a frame's time as a
// multiple of this copy, measured in the same run, carries from one to the next.

// The median time in milliseconds of one copy-and-swap frame, over `frames` frames after a
// warm-up; 0 when no window could be opened or the copy's program failed to compile or link
// (the reason is printed), and the caller stops rather than time an empty draw.
double timeReferenceCopy(int width, int height, int frames);

// A connection to the X server held for as long as it lives. An X server started without
// -noreset resets when its last client leaves and refuses whoever connects meanwhile: a
// benchmark that closes one window and opens the next keeps one of these across both. Without a
// display it holds nothing, and the windows say so themselves.
class HeldDisplay {
 public:
  HeldDisplay();
  ~HeldDisplay();
  HeldDisplay(const HeldDisplay&) = delete;
  HeldDisplay& operator=(const HeldDisplay&) = delete;

 private:
  void* connection;
};
