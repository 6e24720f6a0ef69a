// The text the game prints about GL: error names, the parsed GL version and the frame
// rate line, so the console says what it means.
#include <string>

#include <gtest/gtest.h>

#include "platform/FrameTiming.h"
#include "gl/GLSL.h"

// Each listed code must map to its own name, and a code outside the named ones, such as 0x506
// here, is expected to read "No error".
TEST(ErrorString, NamesEveryGLErrorCode) {
  const struct {
    GLenum code;
    const char* name;
  } cases[] = {
      {GL_NO_ERROR, "No error"},          {GL_INVALID_ENUM, "Invalid enum"},
      {GL_INVALID_VALUE, "Invalid value"}, {GL_INVALID_OPERATION, "Invalid operation"},
      {GL_STACK_OVERFLOW, "Stack overflow"}, {GL_STACK_UNDERFLOW, "Stack underflow"},
      {GL_OUT_OF_MEMORY, "Out of memory"},  {0x506, "No error"},
  };
  for (const auto& c : cases) {
    // std::hex makes a failing code print in hexadecimal.
    EXPECT_STREQ(errorString(c.code), c.name) << std::hex << c.code;
  }
}

// Only the two leading numbers count: text that starts with words gives zeros and invalid, and "7"
// keeps major 7 but is invalid with no minor.
TEST(ParseGLVersion, ReadsTheLeadingMajorAndMinor) {
  const struct {
    const char* text;
    int major;
    int minor;
    bool valid;
  } cases[] = {
      {"3.3.0 NVIDIA 535.54", 3, 3, true},
      {"4.5 (Core Profile) Mesa 22.3.6", 4, 5, true},
      {"1.4", 1, 4, true},
      {"OpenGL ES 3.2", 0, 0, false},
      {"7", 7, 0, false},
      {nullptr, 0, 0, false},
  };
  for (const auto& c : cases) {
    const GLVersion version = parseGLVersion(c.text);
    // Streaming a null char pointer is undefined, so the null case gets a printable label.
    const std::string label = c.text != nullptr ? c.text : "(null)";
    EXPECT_EQ(version.major, c.major) << label;
    EXPECT_EQ(version.minor, c.minor) << label;
    EXPECT_EQ(version.valid, c.valid) << label;
  }
}

TEST(FrameStatsLine, ReportsRateAndMeanFrameTimeOverThreeSeconds) {
  // The argument is frames counted over three seconds: 300 gives 300/3 = 100 FPS and 3000/300 = 10
  // ms, while 181 gives 60 FPS (integer) and 3000/181 ≈ 16.574585 ms.
  EXPECT_EQ(frameStatsLine(300), "FPS: 100\tFrame time: 10.000000\n");
  EXPECT_EQ(frameStatsLine(1), "FPS: 0\tFrame time: 3000.000000\n");
  EXPECT_EQ(frameStatsLine(181), "FPS: 60\tFrame time: 16.574585\n");
}
