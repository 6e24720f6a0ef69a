#pragma once

// Random numbers. Two sequences serve the process. The course's places the obstacles: it starts
// from a course number, so one number gives the same rocks and, run after run, the same
// tentacles, whatever the storm draws in between. The storm's places and shapes the lightning;
// every run starts it afresh from the course number, so a run sailed with the same inputs meets
// the same bolts, whatever came before it. A draw costs a few nanoseconds instead of a device
// read and a generator set-up.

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
// Starts the course's sequence from its beginning for this course number.
void startCourse(int course);
// Marks where the course's sequence stands once the rocks are placed, and returns it there:
// every run of a course draws its tentacles from that same point, so the same inputs meet the
// same tentacles in the first run and in any later one.
void markCourseRunStart();
void rewindCourseToRunStart();
// A whole number in [a, b], both ends included, from the course's sequence.
int courseInt(int a, int b);
// A real number in [a, b) from the course's sequence, drawn in double precision.
float courseFloat(float a, float b);

// Starts the storm's sequence for a run of this course, apart from the course's own sequence.
void startStorm(int course);
// Makes the storm's numbers that follow repeat from a fixed point, so that the bolts drawn
// before any run (a benchmark's, the scene capture's) can be compared. The game itself never
// calls it.
void replayRandomSequence(unsigned int sequenceStart);
// A whole number in [a, b], both ends included, from the storm's sequence.
int randomInt(int a, int b);
// A real number in [a, b) from the storm's sequence, drawn in double precision and returned as
// float.
float randomFloat(float a, float b);
