// A course number rebuilds the same sea in another process: the same rocks and, run after run,
// the same tentacles; another number gives another sea.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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
