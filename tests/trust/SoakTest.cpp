// Two hundred restarts in one process: nothing the game owns may grow with them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "GameRun.h"

class Soak : public GameRun {
 protected:
  // Up to two minutes: the pilot needs a second or two of a core the frames leave free.
  void waitForTheRival() {
    for (int wait = 0; wait < 6000 && !app->rival; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      app->takeRival();
    }
    ASSERT_TRUE(app->rival);
  }
};

TEST_F(Soak, TwoHundredRestartsLeaveObjectsVoicesAndMemoryFlat) {
  startGame();
  CaptureStdout quiet;
  tap(GLFW_KEY_ENTER);
  tap(GLFW_KEY_ENTER);
  tap(GLFW_KEY_ENTER);
  ASSERT_EQ(app->gameState, Playing);
  // The course's rival is worked out once, on its own thread, and kept for the session: let it
  // join before anything is counted, so its arrival is not taken for growth.
  ASSERT_NO_FATAL_FAILURE(waitForTheRival());

  const auto restart = [this] {
    tap(GLFW_KEY_X);
    frame();
    tap(GLFW_KEY_R);
    frame();
  };
  // The first few restarts fill caches (glyphs, decoded clips, the driver's pools).
  for (int i = 0; i < 20; ++i) {
    restart();
  }
  const int objects = liveGLObjects();
  const int sources = liveSoundSources();
  const long allocated = allocatedKilobytes();
  const long resident = residentKilobytes();
  for (int i = 0; i < 180; ++i) {
    restart();
  }
  const int objectsAfter = liveGLObjects();
  const int sourcesAfter = liveSoundSources();
  const long allocatedAfter = allocatedKilobytes();
  const long residentAfter = residentKilobytes();
  quiet.stop();
  std::printf("after 20 restarts: %d GL objects, %d sound sources, %ld KiB allocated, %ld KiB "
              "resident\n",
              objects, sources, allocated, resident);
  std::printf("after 200 restarts: %d GL objects, %d sound sources, %ld KiB allocated, %ld KiB "
              "resident\n",
              objectsAfter, sourcesAfter, allocatedAfter, residentAfter);
  EXPECT_EQ(objectsAfter, objects);
  EXPECT_LE(sourcesAfter, sources);
  // Resident memory moves by megabytes as allocator arenas and the driver's pools grow and
  // shrink, so the leak test counts what is allocated and not given back: a leak of 8 KiB a
  // restart would reach this bound.
  EXPECT_LT(allocatedAfter - allocated, 1440) << "KiB more allocated after 180 restarts";
}

// An hour of races in one process: sailing with turns, a pause in every third, giving up and
// restarting. After the first minutes nothing the game keeps may grow with the races: not the
// finished runs' records and lines, the recording of the run, nor what the allocator holds for
// them.
TEST_F(Soak, AnHourOfRacesLeavesMemoryFlatAfterTheFirstMinutes) {
  startGame();
  CaptureStdout quiet;
  tap(GLFW_KEY_ENTER);
  tap(GLFW_KEY_ENTER);
  tap(GLFW_KEY_ENTER);
  ASSERT_EQ(app->gameState, Playing);
  // The course's rival is worked out once, on its own thread, and kept for the session: let it
  // join before the hour is judged, so its arrival is not taken for growth.
  ASSERT_NO_FATAL_FAILURE(waitForTheRival());

  // Thirty seconds of race (or of a wreck sinking, should the boat meet the field), drawn every
  // three seconds of it, then a second on the loss screen and a restart.
  constexpr float RaceSeconds = 30.0f;
  constexpr float TurnSeconds = 3.0f;
  const auto race = [this](int number) {
    press(GLFW_KEY_W);
    for (float t = 0.0f; t < RaceSeconds; t += TurnSeconds) {
      const int turn = static_cast<int>(t / TurnSeconds) % 2 == 0 ? GLFW_KEY_A : GLFW_KEY_D;
      press(turn);
      play(TurnSeconds, 90);
      release(turn);
      if (number % 3 == 0 && t == TurnSeconds) {
        tap(GLFW_KEY_P);
        play(2.0f, 30);
        tap(GLFW_KEY_P);
      }
    }
    release(GLFW_KEY_W);
    tap(GLFW_KEY_X);
    play(1.0f, 30);
    tap(GLFW_KEY_R);
  };
  // What a frame holds while it is drawn comes and goes by megabytes, so each end of the hour is
  // judged by the least allocated after any of ten races: a leak raises even that.
  const auto leastAllocatedOver = [&](int first, int last) {
    long least = std::numeric_limits<long>::max();
    for (int i = first; i < last; ++i) {
      race(i);
      least = std::min(least, allocatedKilobytes());
    }
    return least;
  };
  constexpr int FirstMinutes = 10;
  constexpr int Races = 120;
  for (int i = 0; i < FirstMinutes; ++i) {
    race(i);
  }
  const long resident = residentKilobytes();
  const long early = leastAllocatedOver(FirstMinutes, FirstMinutes + 10);
  for (int i = FirstMinutes + 10; i < Races - 10; ++i) {
    race(i);
  }
  const long late = leastAllocatedOver(Races - 10, Races);
  const long residentAfter = residentKilobytes();
  quiet.stop();
  std::printf("races %d to %d: at least %ld KiB allocated, %ld KiB resident; the last ten: at "
              "least %ld KiB allocated, %ld KiB resident\n",
              FirstMinutes + 1, FirstMinutes + 10, early, resident, late, residentAfter);
  // A leak of 10 KiB a race would pass this bound within the hour.
  EXPECT_LT(late - early, 1024) << "KiB more allocated after an hour of races";
}
