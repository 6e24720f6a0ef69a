#pragma once

// Random numbers. Two sequences serve the process. The course's places the obstacles: it starts
// from a course number, so one number gives the same rocks and, run after run, the same
// tentacles, whatever the storm draws in between. The storm's shapes the lightning; it is seeded
// once from the system's random device, so no two storms are alike. A draw costs a few
// nanoseconds instead of a device read and a generator set-up.

// Course numbers a player can name and share.
constexpr int FirstCourse = 1;
constexpr int LastCourse = 9999;

// A course number drawn from the system's random device.
int randomCourse();
// Starts the course's sequence from its beginning for this course number.
void startCourse(int course);
// A whole number in [a, b], both ends included, from the course's sequence.
int courseInt(int a, int b);
// A real number in [a, b) from the course's sequence, drawn in double precision.
float courseFloat(float a, float b);

// Makes the storm's numbers that follow repeat from a fixed point, so that two runs of a
// benchmark or of the scene capture meet the same bolts and can be compared. The game itself
// never calls it: no two storms are alike.
void replayRandomSequence(unsigned int sequenceStart);
// A whole number in [a, b], both ends included, from the storm's sequence.
int randomInt(int a, int b);
// A real number in [a, b) from the storm's sequence, drawn in double precision and returned as
// float.
float randomFloat(float a, float b);
