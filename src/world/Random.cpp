// The random numbers behind obstacle placement and bolt shapes.
#include "world/Random.h"

#include <random>

namespace {

std::mt19937& stormGenerator() {
  static std::mt19937 instance{std::random_device{}()};
  return instance;
}

// Until a course is started the obstacles draw from a course of their own choosing.
std::mt19937& courseGenerator() {
  static std::mt19937 instance{std::random_device{}()};
  return instance;
}

std::mt19937& courseRunStart() {
  static std::mt19937 instance = courseGenerator();
  return instance;
}

int drawInt(std::mt19937& generator, int a, int b) {
  return std::uniform_int_distribution<int>(a, b)(generator);
}

float drawFloat(std::mt19937& generator, float a, float b) {
  return static_cast<float>(std::uniform_real_distribution<double>(a, b)(generator));
}

}  // namespace

int randomCourse() {
  std::random_device device;
  return std::uniform_int_distribution<int>(FirstCourse, LastCourse)(device);
}

void startCourse(int course) {
  courseGenerator() = std::mt19937(static_cast<unsigned int>(course));
}

void markCourseRunStart() { courseRunStart() = courseGenerator(); }

void rewindCourseToRunStart() { courseGenerator() = courseRunStart(); }

int courseInt(int a, int b) { return drawInt(courseGenerator(), a, b); }

float courseFloat(float a, float b) { return drawFloat(courseGenerator(), a, b); }

void startStorm(int course) {
  // A second word keeps the storm's sequence apart from the course's, which starts from the
  // course number alone.
  constexpr unsigned int StormWord = 0x5707;
  std::seed_seq seeds{static_cast<unsigned int>(course), StormWord};
  stormGenerator() = std::mt19937(seeds);
}

void replayRandomSequence(unsigned int sequenceStart) {
  stormGenerator() = std::mt19937(sequenceStart);
}

int randomInt(int a, int b) { return drawInt(stormGenerator(), a, b); }

float randomFloat(float a, float b) { return drawFloat(stormGenerator(), a, b); }
