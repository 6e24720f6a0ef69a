// Drawing the rocks and tentacles: the rock program uses all its inputs, and missing models or
// programs draw nothing.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/Application.h"
#include "GLTestContext.h"
#include "ResourceNames.h"
#include "gl/MatrixStack.h"
#include "gl/Program.h"
#include "gl/Shape.h"

namespace {

std::shared_ptr<Shape> meshWithBounds(glm::vec3 min, glm::vec3 max) {
  auto mesh = std::make_shared<Shape>();
  mesh->min = min;
  mesh->max = max;
  return mesh;
}

class ObstacleDrawTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    setenv("ALSOFT_DRIVERS", "null", 0);
    app = std::make_unique<Application>();
    app->windowManager = windowManager;
    app->renderer.windowManager = windowManager;
  }

  std::unique_ptr<Application> app;
};

}  // namespace

// Every input of the rock program must reach the picture: a uniform or attribute the compiler
// drops would leave the rocks unlit, untextured or misplaced.
TEST_F(ObstacleDrawTest, RockProgramUsesAllItsInputs) {
  Program rocks;
  rocks.setVerbose(true);
  rocks.setShaderNames(std::string(GALESKERRY_RESOURCE_DIR) + resources::shaders::TexVert,
                       std::string(GALESKERRY_RESOURCE_DIR) + resources::shaders::TexFrag, " ");
  ASSERT_TRUE(rocks.init());
  for (const char* uniform : {"P", "V", "M", "lightPos", "lightDirection", "Texture0", "texID"}) {
    EXPECT_NE(glGetUniformLocation(rocks.getPID(), uniform), -1) << uniform;
  }
  for (const char* attribute : {"vertPos", "vertNor", "vertTex"}) {
    EXPECT_GE(glGetAttribLocation(rocks.getPID(), attribute), 0) << attribute;
  }
}

// Missing models or programs that failed to build leave the obstacles undrawn, in every pass.
TEST_F(ObstacleDrawTest, MissingModelsAndProgramsDrawNothing) {
  Dummy d;
  app->race.dummyManager.getDummies().push_back(d);
  app->race.rockManager.getRocks().push_back(Rock{});
  app->showBoxes = true;
  const auto model = std::make_shared<MatrixStack>();
  const auto withoutPrograms = [&] {
    for (const Pass pass : {Pass::Shadow, Pass::Lit, Pass::Outline}) {
      app->renderer.drawTentacles(app->race, model, true, pass, app->showBoxes);
      app->renderer.drawRocks(app->race, model, true, pass, app->showBoxes);
      EXPECT_EQ(model->size(), 1u);
    }
  };
  withoutPrograms();
  app->renderer.tentacleShape = meshWithBounds(glm::vec3(-1.0f), glm::vec3(1.0f));
  app->renderer.rockShape = meshWithBounds(glm::vec3(-1.0f), glm::vec3(1.0f));
  app->renderer.texShader = std::make_shared<Program>();
  app->renderer.outlineShader = std::make_shared<Program>();
  for (const Pass pass : {Pass::Outline, Pass::Lit}) {
    app->renderer.drawTentacles(app->race, model, true, pass, app->showBoxes);
    app->renderer.drawRocks(app->race, model, true, pass, app->showBoxes);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
