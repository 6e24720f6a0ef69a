#pragma once

// Random numbers. Two sequences serve a race, each a value the race owns, so a copy of a race
// draws the same numbers as the original and two races never share one. The course's places the
// obstacles: it starts from a course number, so one number gives the same rocks and, run after
// run, the same tentacles, whatever the storm draws in between. The storm's places and shapes
// the lightning; every run starts it afresh from the course number, so a run sailed with the
// same inputs meets the same bolts, whatever came before it. A draw costs a few nanoseconds
// instead of a device read and a generator set-up.

#include <random>

// Course numbers a player can name and share.
constexpr int FirstCourse = 1;
constexpr int LastCourse = 9999;

// A course number drawn from the system's random device.
int randomCourse();
// The course of the day with this many days since 1970-01-01 (UTC): the day's count goes through
// a fixed mixing function, so every player sails the same course on the same day and
// neighbouring days get unrelated seas.
int courseOfDay(long long daysSinceEpoch);
// The course of today's UTC date.
int todaysCourse();

// The course's sequence, started from its beginning for a course number.
class CourseSequence {
 public:
  explicit CourseSequence(int course = FirstCourse);
  // Marks where the sequence stands once the rocks are placed, and returns it there: every run
  // of a course draws its tentacles from that same point, so the same inputs meet the same
  // tentacles in the first run and in any later one.
  void markRunStart() { runStart = generator; }
  void rewindToRunStart() { generator = runStart; }
  // A whole number in [a, b], both ends included.
  int nextInt(int a, int b);
  // A real number in [a, b), drawn in double precision.
  float nextFloat(float a, float b);

 private:
  std::mt19937 generator;
  std::mt19937 runStart;
};

// The storm's sequence for a run of a course, apart from the course's own sequence.
class StormSequence {
 public:
  explicit StormSequence(int course = FirstCourse);
  // A real number in [a, b), drawn in double precision and returned as float.
  float nextFloat(float a, float b);

 private:
  std::mt19937 generator;
};
