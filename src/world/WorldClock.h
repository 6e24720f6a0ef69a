#pragma once

// The world's own time. The race advances it in `Application::update` by the seconds it
// simulates: it reads zero when a run starts, stands still while the race is paused, and a long
// frame's steps advance it step by step. Whatever is part of the world reads it, so the picture
// and the simulation agree and the same inputs give the same race, however long the player
// waited on the title or how many runs came before:
// - the swell (`waveHeight`): the boat, the chase camera's tilt, the bow spray, the boat's lean
//   as drawn and the sea's waves in the wave program;
// - the tentacles' stance (`tentaclePose`): their collision boxes, their turn cool-down and how
//   they are drawn;
// - the lightning schedule, and the lighthouse's lamp and the rain as drawn.
// Only what decorates the screen keeps the wall clock (`glfwGetTime`): the film grain of the
// post-processing pass, the text's fades and the intro's and title's timing, which run on the
// frame loop's measured frame time. The frame loop itself times frames on the wall clock.
class WorldClock {
 public:
  double seconds() const { return now; }
  void advance(double dt) { now += dt; }
  // A new run's world starts from zero.
  void restart() { now = 0.0; }

 private:
  double now = 0.0;
};
