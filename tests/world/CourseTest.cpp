// A course number rebuilds the same sea in another process: the same rocks and, run after run,
// the same tentacles; another number gives another sea.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "world/CourseLayout.h"
#include "world/Random.h"

namespace {

std::string fieldOfCourse(int course) {
  const std::string command = std::string(COURSE_FIELD_TOOL) + " " + std::to_string(course);
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return "";
  }
  std::string output;
  char buffer[4096];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.append(buffer, read);
  }
  return pclose(pipe) == 0 ? output : "";
}

size_t linesStartingWith(const std::string& text, const std::string& start) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    count += text.compare(at, start.size(), start) == 0 ? 1 : 0;
    if (text.find('\n', at) == std::string::npos) {
      break;
    }
  }
  return count;
}

// The course's numbers come from the generator's raw output through the game's own arithmetic,
// so these rocks stand where they stood when the courses were first laid out, on every build.
TEST(Course, TheFirstRocksOfACourseStandWhereTheyAlwaysStood) {
  const struct {
    int course;
    std::string firstRocks;
  } cases[] = {
      {1, "rock 45 80 5.859429\nrock 20 27 6.277155\nrock 28 34 2.491790\n"},
      {42, "rock 42 68 1.152555\nrock 64 67 3.750119\nrock 29 47 0.628161\n"},
      {9999, "rock 70 69 4.703030\nrock 21 28 4.729695\nrock 29 47 2.235611\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fieldOfCourse(c.course).substr(0, c.firstRocks.size()), c.firstRocks)
        << "course " << c.course;
  }
}

TEST(Course, TheLayoutsFingerprintTellsCoursesApartAndNeverChangesForOne) {
  const uint64_t course42 = courseLayoutFingerprint(42);
  EXPECT_EQ(courseLayoutFingerprint(42), course42);
  EXPECT_NE(courseLayoutFingerprint(43), course42);
  EXPECT_NE(courseLayoutFingerprint(1), courseLayoutFingerprint(9999));
}

TEST(Course, TheCourseOfTheDayIsTheSameAllDayAndUnrelatedToTheNext) {
  // Every player on every build meets the same course on the same UTC day.
  const struct {
    long long day;  // since 1970-01-01
    int course;
  } pinned[] = {{0, 3401}, {20435, 5089}, {20436, 1964}};
  for (const auto& p : pinned) {
    EXPECT_EQ(courseOfDay(p.day), p.course) << "day " << p.day;
  }
  for (long long day = -1000; day < 30000; day += 7) {
    ASSERT_GE(courseOfDay(day), FirstCourse);
    ASSERT_LE(courseOfDay(day), LastCourse);
  }
  // Neighbouring days are not neighbouring courses, as a count modulo 9999 would make them.
  int neighbours = 0;
  for (long long day = 20000; day < 20400; ++day) {
    const int step = courseOfDay(day + 1) - courseOfDay(day);
    neighbours += step >= -5 && step <= 5 ? 1 : 0;
  }
  EXPECT_LE(neighbours, 3);
  EXPECT_EQ(todaysCourse(), courseOfDay(static_cast<long long>(std::time(nullptr)) / 86400));
}

TEST(Course, TheSameNumberGivesTheSameSeaInTwoProcesses) {
  for (const int course : {1, 42, 9999}) {
    const std::string first = fieldOfCourse(course);
    ASSERT_EQ(linesStartingWith(first, "rock "), 100u) << "course " << course;
    ASSERT_EQ(linesStartingWith(first, "run 3 tentacle "), 49u) << "course " << course;
    EXPECT_EQ(fieldOfCourse(course), first) << "course " << course;
  }
}

TEST(Course, AnotherNumberGivesAnotherSea) {
  const std::string first = fieldOfCourse(42);
  const std::string second = fieldOfCourse(43);
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first.substr(0, first.find("run 1")), second.substr(0, second.find("run 1")));
}

}  // namespace
