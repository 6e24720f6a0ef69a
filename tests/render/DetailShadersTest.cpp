// Every program that is built in detail levels builds at each of them: a level the test machine
// does not choose by itself must not fail on a player's.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "GLTestContext.h"
#include "ResourceNames.h"
#include "gl/Program.h"

namespace {

struct LevelledProgram {
  const char* vertex;
  const char* fragment;
};

using DetailShadersTest = GLTest;

TEST_F(DetailShadersTest, EveryLevelledProgramBuildsAtEveryLevel) {
  namespace files = resources::shaders;
  const LevelledProgram programs[] = {
      {files::WaveVert, files::WaveFrag},
      {files::PassthroughVert, files::PostProcessFrag},
      {files::TexVert, files::TexFrag},
  };
  for (const LevelledProgram& files : programs) {
    for (int level = 0; level <= 2; ++level) {
      SCOPED_TRACE(std::string(files.fragment) + " at level " + std::to_string(level));
      Program program;
      program.setShaderNames(std::string(GALESKERRY_RESOURCE_DIR) + files.vertex,
                             std::string(GALESKERRY_RESOURCE_DIR) + files.fragment, " ");
      program.setDefines("#define DETAIL " + std::to_string(level) + "\n");
      CaptureStdout log;
      EXPECT_TRUE(program.init()) << log.stop();
    }
  }
}

}  // namespace
