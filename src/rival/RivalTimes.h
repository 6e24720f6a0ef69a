#pragma once

// The course report: every course of a range sailed by the pilot without a window, as CSV for
// scripts: how each run ended, its time and the course's straight-line limit.

#include <ostream>
#include <string>

#include "race/ObstacleModels.h"

// "course,outcome,seconds,limit"
extern const char RivalTimesHeader[];

// Sails the courses first to last on the given number of threads (at least one) and writes the
// header, then one line a course in course order, each as soon as it and those before it are
// sailed: "42,won,32.37,29.67".
void writeRivalTimes(int first, int last, const ObstacleModels& models, unsigned threads,
                     std::ostream& out);
