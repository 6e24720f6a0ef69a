// The sea: the shadow pass from the light (or, at low detail, the shadows' ellipses) and the
// animated water surface.
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "game/Renderer.h"
#include "gl/MatrixStack.h"
#include "gl/Program.h"
#include "gl/Shape.h"
#include "platform/WindowManager.h"
#include "render/BlobShadow.h"
#include "world/FarMesh.h"

namespace {
// The water plane spans -1..1 in x and z; the swell's period is defined on this scale.
constexpr float SeaScale = 300.0f;
constexpr int WaterMaterial = 9;

// The light that casts the sea's shadows: over the camera's shoulder, so a shadow falls beyond
// its caster, where the chase camera sees it beside the hull.
glm::vec3 shadowLight(const Camera& camera) {
  return camera.eye + 3.0f * camera.up - glm::vec3(8.0f, 0.0f, 0.0f);
}

// The bodies whose shadows the low sea draws, from the models as drawn: the hull without its mast
// (3.3 units long, 1.2 wide, its deck and cabin a unit over the water), and the lighthouse's
// round plinth (10.6 units across), whose tower's shadow falls behind it as seen from the
// camera by the light.
constexpr float HullHalfLength = 1.66f;
constexpr float HullHalfWidth = 0.58f;
constexpr float HullHeight = 1.0f;
constexpr float PlinthRadius = 5.3f;
constexpr float PlinthHeight = 4.0f;

void uploadFrame(const Program& program, const char* name, const glm::mat3x2& frame) {
  glUniformMatrix3x2fv(program.getUniform(name), 1, GL_FALSE, glm::value_ptr(frame));
}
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
  // The low sea reads no map: its shadows are worked out per pixel.
  if (detailLevel == DetailLevel::Low) {
    return;
  }
  // The map keeps the size of the last real resize, which is the size to draw at.
  glViewport(0, 0, shadowMap.getWidth(), shadowMap.getHeight());

  const Camera& camera = race.camera;
  shadowMap.beginPass(shadowLight(camera), camera.lookAtPoint);
  if (shadowMap.canDrawCasters()) {
    drawBoat(race, Model, Pass::Shadow);
    drawLighthouse(race.lighthouseCell.x, race.lighthouseCell.z, Model, Pass::Shadow);
    drawTentacles(race, Model, true, Pass::Shadow);
    drawRocks(race, Model, true, Pass::Shadow);
  }
  shadowMap.endPass();
}

void Renderer::uploadSeaShadows(const Race& race) {
  // Only the boat and the lighthouse: they are what a player reads the sea's shading by, and
  // the obstacles stand in the sea's darkest, foggiest stretches.
  if (!usable(seaShadowShader)) {
    return;
  }
  const glm::vec3 light = shadowLight(race.camera);
  ShadowBody hull;
  hull.base = race.boatPos;
  // The hull's length runs along the model's z axis.
  const glm::vec4 bow = boatModel(race) * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
  const glm::vec2 along(bow.x, bow.z);
  hull.lengthAxis = glm::dot(along, along) > 0.0f ? glm::normalize(along) : glm::vec2(0.0f, 1.0f);
  hull.halfLength = HullHalfLength;
  hull.halfWidth = HullHalfWidth;
  hull.height = HullHeight;
  ShadowBody plinth;
  plinth.base = race.lighthousePos;
  plinth.halfLength = PlinthRadius;
  plinth.halfWidth = PlinthRadius;
  plinth.height = PlinthHeight;
  boatShadowFrame = blobShadowFrame(hull, light);
  lighthouseShadowFrame = blobShadowFrame(plinth, light);
  // Each patch works out both shadows, so where the two overlap the first patch drawn darkens
  // the pixel as much as the deeper of them and the second leaves it alone.
  seaShadowShader->bind();
  uploadFrame(*seaShadowShader, "boatShadowFrame", boatShadowFrame);
  uploadFrame(*seaShadowShader, "lighthouseShadowFrame", lighthouseShadowFrame);
}

void Renderer::drawSeaShadows() {
  if (!usable(seaShadowShader)) {
    return;
  }
  // Over whatever the sea's surface shows, without the depth test: the patch is the same swell,
  // cut into other triangles, and would flicker in and out of the water by a hair's depth.
  // Objects standing in the water carry their stencil mark and keep their own colours.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_DST_COLOR, GL_ZERO);
  glStencilFunc(GL_EQUAL, 0, ObjectStencilBit | SeaShadowStencilBit);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
  glStencilMask(SeaShadowStencilBit);
  seaShadowShader->bind();
  for (const glm::mat3x2& frame : {boatShadowFrame, lighthouseShadowFrame}) {
    const glm::mat4 patch = blobShadowPatch(frame);
    // A patch out of view is not drawn at all, as the lighthouse's is not for most of a race.
    const glm::vec3 centre(patch[3]);
    const float radius = glm::length(glm::vec3(patch[0])) + glm::length(glm::vec3(patch[2]));
    if (sphereOutsideView(centre, radius + swell::Amplitude)) {
      continue;
    }
    glUniformMatrix4fv(seaShadowShader->getUniform("M"), 1, GL_FALSE, glm::value_ptr(patch));
    seaShadowPatch.draw(*seaShadowShader);
  }
  seaShadowShader->unbind();
  glStencilMask(0x00);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glStencilFunc(GL_ALWAYS, ObjectStencilBit, 0xFF);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
}

void Renderer::drawWater(std::shared_ptr<MatrixStack> Model) {
  if (!waterShape || !waveShader || !waveShader->isLinked()) {
    return;
  }
  waveShader->bind();
  if (detailLevel != DetailLevel::Low) {
    shadowMap.bindTexture(waveShader);
  }
  if (detailLevel == DetailLevel::Medium && foamNoiseTexture != 0) {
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
  // in nearer when the scene is drawn smaller, as the obstacles' coarse meshes do, but not at a
  // lower level: the low sea's light is worked out at its vertices, and coarser tiles nearer
  // would darken the far sea.
  waterShape->drawRanges(seaCulling
                             ? seaTiles.visibleRanges(frustum, Model->topMatrix(),
                                                      swell::Amplitude, frameEye,
                                                      standInDistance(seaFineDistance, renderScale))
                             : seaTiles.allRanges());
  Model->popMatrix();
  waveShader->unbind();
  shadowMap.unbindTexture();
  drawSeaShadows();
}
