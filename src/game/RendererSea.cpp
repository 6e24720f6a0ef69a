// The sea: the shadow pass from the light and the animated water surface.
#include <glm/gtc/matrix_transform.hpp>

#include "game/Renderer.h"
#include "gl/MatrixStack.h"
#include "gl/Program.h"
#include "gl/Shape.h"
#include "platform/WindowManager.h"
#include "world/FarMesh.h"

namespace {
// The water plane spans -1..1 in x and z; the swell's period is defined on this scale.
constexpr float SeaScale = 300.0f;
constexpr int WaterMaterial = 9;
}  // namespace

void Renderer::initShadowMap() {
  int width = 0;
  int height = 0;
  glfwGetFramebufferSize(windowManager->getHandle(), &width, &height);
  const glm::ivec2 size = shadowMapSize(width, height);
  shadowMap.init(size.x, size.y);
  shadowMap.initShader();
}

void Renderer::drawShadowCasters(const Race& race) {
  auto Model = std::make_shared<MatrixStack>();
  int width = 0;
  int height = 0;
  glfwGetFramebufferSize(windowManager->getHandle(), &width, &height);
  // A minimised window has nothing to shade, and a map that was never made cannot be drawn into.
  if (width <= 0 || height <= 0 || shadowMap.depthMapFBO == 0) {
    return;
  }
  // The map keeps the size of the last real resize, which is the size to draw at.
  glViewport(0, 0, shadowMap.getWidth(), shadowMap.getHeight());

  const Camera& camera = race.camera;
  const glm::vec3 lightTarget = camera.lookAtPoint;
  const glm::vec3 lightPos = camera.eye + 3.0f * camera.up - glm::vec3(8.0f, 0.0f, 0.0f);
  shadowMap.beginPass(lightPos, lightTarget);
  if (shadowMap.canDrawCasters()) {
    drawBoat(race, Model, Pass::Shadow);
    drawLighthouse(race.lighthouseCell.x, race.lighthouseCell.z, Model, Pass::Shadow);
    // At low detail only the boat and the lighthouse cast shadows: they are what a player
    // reads the sea's shading by, and the obstacles' casters are most of the pass.
    if (detailLevel != DetailLevel::Low) {
      drawTentacles(race, Model, true, Pass::Shadow);
      drawRocks(race, Model, true, Pass::Shadow);
    }
  }
  shadowMap.endPass();
}

void Renderer::drawWater(std::shared_ptr<MatrixStack> Model) {
  if (!waterShape || !waveShader || !waveShader->isLinked()) {
    return;
  }
  waveShader->bind();
  shadowMap.bindTexture(waveShader);
  if (foamNoiseTexture != 0) {
    // Unit 1: the shadow map holds unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, foamNoiseTexture);
    glUniform1i(waveShader->getUniform("foamNoise"), 1);
    glActiveTexture(GL_TEXTURE0);
  }
  setMaterial(WaterMaterial, waveShader);
  Model->pushMatrix();
  Model->scale(glm::vec3(SeaScale, 1.0f, SeaScale));
  setModel(waveShader, Model);
  // The frustum planes are this frame's: render extracts them before the sea is drawn. Each
  // tile's box is widened by the most the swell lifts or lowers the plane. The coarse tiles stand
  // in nearer when the scene is drawn smaller, as the obstacles' coarse meshes do.
  waterShape->drawRanges(seaCulling
                             ? seaTiles.visibleRanges(frustum, Model->topMatrix(),
                                                      swell::Amplitude, frameEye,
                                                      standInDistance(seaFineDistance, renderScale))
                             : seaTiles.allRanges());
  Model->popMatrix();
  waveShader->unbind();
  shadowMap.unbindTexture();
}
