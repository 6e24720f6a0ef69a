// The whole start-up on the generated resources loads every model and the sky and starts
// the storm without a missing-file message.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "GameFixture.h"
#include "gl/ObjLoader.h"
#include "gl/Shape.h"
#include "ResourceNames.h"

using StartUpTest = GLTest;

// The whole start-up on the generated resources, as the game runs it from build/bin.
TEST_F(StartUpTest, LoadsEveryModelAndStartsTheStormAmbience) {
  // The last argument 0 leaves any driver list already in the environment alone; otherwise OpenAL
  // Soft is given its null output, so the sound engines can start without a sound device.
  setenv("ALSOFT_DRIVERS", "null", 0);
  const auto app = std::make_unique<Application>();
  // Both streams are captured only around startUp and stopped before any assertion, so gtest's own
  // output stays out of the checks.
  CaptureStderr capturedStderr;
  CaptureStdout out;
  app->startUp(windowManager, "../resources");
  const std::string printed = out.stop();
  const std::string errors = capturedStderr.stop();

  // The boat model is loaded again here, so the expected part count comes from the file rather
  // than a fixed number; the relative paths assume the working directory is build/bin.
  std::vector<ObjShape> boat;
  std::vector<tinyobj::material_t> materials;
  std::string err;
  ASSERT_TRUE(loadObj(boat, materials, err, "../resources/models/boat/Ship_free.obj", nullptr));
  // The newline is part of the search, so a count that only begins with the right digits does not
  // match.
  EXPECT_NE(printed.find("Number of parts of boat obj: " + std::to_string(boat.size()) + "\n"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find(" creating cube map any errors : 0\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("failed to load"), std::string::npos) << printed;
  EXPECT_EQ(errors.find("Cannot open"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("not found"), std::string::npos) << errors;

  for (const auto& shape : {app->renderer.waterShape, app->renderer.whirlpoolShape, app->renderer.arrowShape, app->renderer.rockShape,
                            app->renderer.tentacleShape, app->renderer.lighthouseShape, app->renderer.cubeShape}) {
    EXPECT_NE(shape, nullptr);
  }
  EXPECT_EQ(app->renderer.boatParts.size(), boat.size());
  EXPECT_GE(boat.size(), 4u);
  EXPECT_NE(app->renderer.cubeMapTexture, 0u);
  EXPECT_EQ(app->race.boatPos, glm::vec3(0.0f, 1.0f, -225.0f));
  EXPECT_EQ(app->race.lighthousePos, glm::vec3(0.0f, -1.0f, 225.0f));

  // The storm ambience is already playing after start-up, while the race music waits for a race to
  // begin.
  EXPECT_TRUE(app->ambienceEngine->isCurrentlyPlaying(resources::StormAmbience));
  EXPECT_FALSE(app->musicEngine->isCurrentlyPlaying(resources::RaceMusic));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
