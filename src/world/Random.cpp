// The random numbers behind obstacle placement and bolt shapes.
#include "world/Random.h"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace {

// The course's numbers are mapped from the generator's raw 32-bit output by the game's own
// arithmetic, never by a standard library's distributions, whose results differ from one
// library to another: every build lays out the same sea for a course number. The arithmetic is
// that of the distributions the courses were first laid out with, so the seas stay as they were.

// A whole number in [a, b] by the multiply-and-shift method, rejecting the few raw values that
// would make some results likelier than others.
int mappedInt(std::mt19937& generator, int a, int b) {
  const uint32_t span = static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + 1u;
  uint64_t product = uint64_t{generator()} * span;
  auto low = static_cast<uint32_t>(product);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = uint64_t{generator()} * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(product >> 32));
}

// A real number in [a, b) from two raw draws making a fraction in [0, 1) to double precision.
float mappedFloat(std::mt19937& generator, float a, float b) {
  constexpr double TwoTo32 = 4294967296.0;
  double sum = 0.0;
  sum += static_cast<double>(generator());
  sum += static_cast<double>(generator()) * TwoTo32;
  double fraction = sum / (TwoTo32 * TwoTo32);
  if (fraction >= 1.0) {
    fraction = std::nextafter(1.0, 0.0);
  }
  return static_cast<float>(fraction * (static_cast<double>(b) - static_cast<double>(a)) +
                            static_cast<double>(a));
}

std::mt19937 stormGeneratorFor(int course) {
  // A second word keeps the storm's sequence apart from the course's, which starts from the
  // course number alone.
  constexpr unsigned int StormWord = 0x5707;
  std::seed_seq seeds{static_cast<unsigned int>(course), StormWord};
  return std::mt19937(seeds);
}

}  // namespace

int randomCourse() {
  std::random_device device;
  return std::uniform_int_distribution<int>(FirstCourse, LastCourse)(device);
}

int courseOfDay(long long daysSinceEpoch) {
  // SplitMix64's finaliser: every bit of the day's count stirs every bit of the result.
  uint64_t mixed = static_cast<uint64_t>(daysSinceEpoch) + 0x9E3779B97F4A7C15ull;
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
  mixed ^= mixed >> 31;
  return FirstCourse + static_cast<int>(mixed % static_cast<uint64_t>(LastCourse - FirstCourse + 1));
}

int todaysCourse() {
  constexpr long long SecondsPerDay = 24 * 60 * 60;
  const long long now = static_cast<long long>(std::time(nullptr));
  // Whole days, rounding down also before 1970.
  const long long days = now >= 0 ? now / SecondsPerDay : (now - SecondsPerDay + 1) / SecondsPerDay;
  return courseOfDay(days);
}

CourseSequence::CourseSequence(int course)
    : generator(static_cast<unsigned int>(course)), runStart(generator) {}

int CourseSequence::nextInt(int a, int b) { return mappedInt(generator, a, b); }

float CourseSequence::nextFloat(float a, float b) { return mappedFloat(generator, a, b); }

StormSequence::StormSequence(int course) : generator(stormGeneratorFor(course)) {}

float StormSequence::nextFloat(float a, float b) {
  return static_cast<float>(std::uniform_real_distribution<double>(a, b)(generator));
}
