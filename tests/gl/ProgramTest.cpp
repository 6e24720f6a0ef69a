// Shader programs: building, looking locations up by name, and the messages for missing
// files, compile errors and unknown names, so a broken shader says what failed and where.
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "gl/GLSL.h"
#include "GLTestContext.h"
#include "gl/Program.h"

namespace {

// The fixture directory ends in a slash, so file names are appended to it directly.
const std::string Shaders = std::string(GALESKERRY_TEST_FIXTURES) + "/shaders/";

// The geometry name " " is the one every successful build in these tests uses, and those builds
// have no geometry stage; an empty name is opened as a file instead.
std::shared_ptr<Program> makeProgram(const std::string& vert, const std::string& frag,
                                     bool verbose) {
  auto program = std::make_shared<Program>();
  program->setVerbose(verbose);
  program->setShaderNames(Shaders + vert, Shaders + frag, " ");
  return program;
}

}  // namespace

using ProgramTest = GLTest;

TEST_F(ProgramTest, BuildsAndRegistersLocationsByName) {
  const auto program = makeProgram("flat_vert.glsl", "flat_frag.glsl", true);
  ASSERT_TRUE(program->init());
  EXPECT_NE(program->getPID(), 0u);
  GLint linked = 0;
  glGetProgramiv(program->getPID(), GL_LINK_STATUS, &linked);
  EXPECT_EQ(linked, GL_TRUE);

  // Locations are registered by name first; getUniform then returns the location GL itself reports
  // for that name.
  program->addAttribute("vertPos");
  program->addUniform("M");
  EXPECT_GE(program->getAttribute("vertPos"), 0);
  EXPECT_EQ(program->getUniform("M"), glGetUniformLocation(program->getPID(), "M"));

  // The shaders were deleted once linked into the program.
  GLint attached = -1;
  // GL_ATTACHED_SHADERS reads 0 because the shaders were detached and deleted after linking.
  glGetProgramiv(program->getPID(), GL_ATTACHED_SHADERS, &attached);
  EXPECT_EQ(attached, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramTest, UnknownNamesWarnWhenRegisteredAndWhenNeverRegistered) {
  const auto program = makeProgram("flat_vert.glsl", "flat_frag.glsl", true);
  ASSERT_TRUE(program->init());

  // The capture starts right before addUniform, so the exact warning text, with its blank line
  // after it, is all that is compared.
  CaptureStderr capturedStderr;
  program->addUniform("noSuchUniform");
  EXPECT_EQ(capturedStderr.stop(),
            "WARN: noSuchUniform cannot be bound (it either doesn't exist or has been optimized "
            "away). safe_glUniform calls will silently ignore it.\n\n");

  // A name that was registered but has no location returns -1 without printing; only names never
  // registered print a line, one per lookup.
  CaptureStdout out;
  EXPECT_EQ(program->getUniform("noSuchUniform"), -1);
  EXPECT_EQ(program->getUniform("neverAdded"), -1);
  EXPECT_EQ(program->getAttribute("neverAdded"), -1);
  EXPECT_EQ(out.stop(),
            "neverAdded is not a uniform variable\n"
            "neverAdded is not an attribute variable\n");

  // With verbose off, the same lookup of an unregistered name still returns -1 but prints nothing.
  program->setVerbose(false);
  CaptureStdout quiet;
  EXPECT_EQ(program->getUniform("neverAdded"), -1);
  EXPECT_EQ(quiet.stop(), "");
}

TEST_F(ProgramTest, MissingShaderFileFailsWithItsNameOnBothStreams) {
  // The stderr message is identical for both settings, while the stdout log appears only when
  // verbose is on.
  for (const bool verbose : {true, false}) {
    const auto program = makeProgram("missing_vert.glsl", "flat_frag.glsl", verbose);
    CaptureStderr capturedStderr;
    CaptureStdout out;
    EXPECT_FALSE(program->init());
    const std::string printed = out.stop();
    EXPECT_EQ(capturedStderr.stop(),
              "Could not open file: '" + Shaders + "missing_vert.glsl'\n");
    if (verbose) {
      EXPECT_NE(printed.find("Shader InfoLog:\n"), std::string::npos) << printed;
      // The compile error naming the file must be the last thing printed, after the shader info
      // log.
      const std::string last = "Error compiling vertex shader " + Shaders + "missing_vert.glsl\n";
      ASSERT_GE(printed.size(), last.size());
      EXPECT_EQ(printed.substr(printed.size() - last.size()), last) << printed;
    } else {
      EXPECT_EQ(printed, "");
    }
    // A failed init leaves the program id at 0.
    EXPECT_EQ(program->getPID(), 0u);
  }
}

TEST_F(ProgramTest, CompileErrorNamesTheFailingStage) {
  const auto program = makeProgram("flat_vert.glsl", "broken_frag.glsl", true);
  CaptureStdout out;
  EXPECT_FALSE(program->init());
  const std::string printed = out.stop();
  EXPECT_NE(printed.find("Error compiling fragment shader " + Shaders + "broken_frag.glsl"),
            std::string::npos)
      << printed;
}

// One file builds in variants: the defines reach every stage, and a compile error is reported
// at the file's own line, as without them.
TEST_F(ProgramTest, DefinesReachEveryStageAndKeepTheFilesLineNumbers) {
  // Each call builds a fresh program, so nothing is carried over from a previous call.
  const auto errorLog = [](const std::string& defines) {
    const auto program = makeProgram("flat_vert.glsl", "broken_frag.glsl", true);
    program->setDefines(defines);
    CaptureStdout out;
    EXPECT_FALSE(program->init());
    return out.stop();
  };
  const std::string plain = errorLog("");
  // An identical log shows that the defines do not shift the reported line numbers.
  EXPECT_EQ(errorLog("#define DETAIL 0\n#define SPARE 1\n"), plain);
  EXPECT_NE(plain.find(":4"), std::string::npos) << plain;

  // A define the fragment stage needs to compile at all.
  const auto program = makeProgram("flat_vert.glsl", "broken_frag.glsl", true);
  // This define supplies the name the fragment shader is missing, so the same file now builds.
  program->setDefines("#define undefinedValue vec4(1.0)\n");
  EXPECT_TRUE(program->init());
}

TEST_F(ProgramTest, EmptyGeometryNameIsTreatedAsAPath) {
  auto program = std::make_shared<Program>();
  // The empty name is opened as a file, which fails with empty quotes in the message.
  program->setShaderNames(Shaders + "flat_vert.glsl", Shaders + "flat_frag.glsl", "");
  CaptureStderr capturedStderr;
  CaptureStdout out;
  EXPECT_FALSE(program->init());
  EXPECT_NE(out.stop().find("Error compiling geometry shader"), std::string::npos);
  EXPECT_EQ(capturedStderr.stop(), "Could not open file: ''\n");
}

TEST_F(ProgramTest, CheckVersionAcceptsTheRunningContext) {
  CaptureStdout out;
  checkVersion();
  EXPECT_EQ(out.stop(), "");
}

namespace {

// Live GL names of one kind among the first names handed out, found by asking GL about each.
int liveNames(GLboolean (*isName)(GLuint)) {
  // Names 1 to 511 are checked one by one; any object named beyond that range would go uncounted.
  int live = 0;
  for (GLuint name = 1; name < 512; ++name) {
    live += isName(name) == GL_TRUE ? 1 : 0;
  }
  return live;
}

// Plain functions wrap the GL queries so they match the function-pointer type that liveNames
// takes.
GLboolean isShader(GLuint name) { return glIsShader(name); }
GLboolean isProgram(GLuint name) { return glIsProgram(name); }

}  // namespace

// Whatever stage fails, nothing is left behind and the program draws nothing without GL errors.
TEST_F(ProgramTest, FailedBuildReleasesEverythingAndStaysQuiet) {
  struct Case {
    const char* what;
    std::string vert;
    std::string frag;
    std::string geom;
  };
  const Case cases[] = {
      {"missing vertex file", Shaders + "missing_vert.glsl", Shaders + "flat_frag.glsl", " "},
      {"fragment compile error", Shaders + "flat_vert.glsl", Shaders + "broken_frag.glsl", " "},
      {"geometry file missing", Shaders + "flat_vert.glsl", Shaders + "flat_frag.glsl",
       Shaders + "missing_geom.glsl"},
      {"link error", Shaders + "flat_vert.glsl", Shaders + "no_main_frag.glsl", " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counts taken before each build mean objects left alive by earlier tests do not matter.
    const int shadersBefore = liveNames(isShader);
    const int programsBefore = liveNames(isProgram);
    {
      auto program = std::make_shared<Program>();
      program->setVerbose(false);
      program->setShaderNames(c.vert, c.frag, c.geom);
      CaptureStderr capturedStderr;
      EXPECT_FALSE(program->init());
      // The failure message is captured only to keep it out of the test output and is not checked.
      capturedStderr.stop();
      EXPECT_FALSE(program->isLinked());
      EXPECT_EQ(program->getPID(), 0u);
      EXPECT_EQ(liveNames(isShader), shadersBefore);
      EXPECT_EQ(liveNames(isProgram), programsBefore);

      // On a program that failed to build, registering, binding and looking up names print
      // nothing, return -1 and raise no GL error.
      CaptureStdout out;
      program->addUniform("M");
      program->addAttribute("vertPos");
      program->bind();
      program->unbind();
      EXPECT_EQ(out.stop(), "");
      EXPECT_EQ(program->getUniform("M"), -1);
      EXPECT_EQ(program->getAttribute("vertPos"), -1);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Destroying the failed program at the end of the block must not change the program count
    // either.
    EXPECT_EQ(liveNames(isProgram), programsBefore);
  }
}

// A quiet program whose file opens but does not build (empty, damaged) still names its files
// once, so that a damaged resource never fails without a word.
TEST_F(ProgramTest, QuietProgramThatFailsToBuildNamesItsFilesOnce) {
  // The ofstream is opened and closed at once, leaving an empty file in the test's temporary
  // directory.
  const std::string empty = ::testing::TempDir() + "empty_vert.glsl";
  std::ofstream(empty).close();
  // makeProgram supplies the quiet setting only; setShaderNames then replaces its paths with the
  // empty file.
  const auto program = makeProgram("", "flat_frag.glsl", false);
  program->setShaderNames(empty, Shaders + "flat_frag.glsl", " ");
  CaptureStderr capturedStderr;
  CaptureStdout out;
  EXPECT_FALSE(program->init());
  EXPECT_EQ(out.stop(), "");
  // A single stderr line names both files, even though verbose output is off.
  EXPECT_EQ(capturedStderr.stop(), "Could not build the shader program of " + empty + " and " +
                                       Shaders + "flat_frag.glsl; what it draws is left out.\n");
}
