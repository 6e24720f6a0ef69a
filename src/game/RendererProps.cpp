// Materials, model matrices and the props that are not obstacles: boat, arrow and lighthouse.
#include <algorithm>
#include <array>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "game/Renderer.h"
#include "game/ArrowPlacement.h"
#include "gl/GLSL.h"
#include "gl/MatrixStack.h"
#include "gl/Program.h"
#include "gl/Shape.h"

namespace {

struct Material {
  glm::vec3 ambient;
  glm::vec3 diffuse;
  glm::vec3 specular;
  float shine;
};

const std::array<Material, 12> Materials{{
    {{0.05375f, 0.05f, 0.06625f},
     {0.18275f, 0.17f, 0.22525f},
     {0.332741f, 0.328634f, 0.346435f},
     0.25f},
    {{0.13f, 0.13f, 0.14f}, {0.3f, 0.3f, 0.4f}, {0.3f, 0.3f, 0.4f}, 0.0f},
    // Lighthouse and obstacles.
    {{0.3294f, 0.3235f, 0.32745f},
     {0.7804f, 0.5686f, 0.11373f},
     {0.9922f, 0.941176f, 0.80784f},
     27.9f},
    // Boat.
    {{0.21f, 0.13f, 0.05f}, {0.71f, 0.43f, 0.18f}, {0.39f, 0.27f, 0.18f}, 0.0f},
    {{0.05f, 0.0f, 0.0f}, {0.5f, 0.4f, 0.4f}, {0.7f, 0.04f, 0.04f}, 10.0f},
    {{0.1745f, 0.01175f, 0.01175f},
     {0.61424f, 0.04136f, 0.04136f},
     {0.727811f, 0.626959f, 0.626959f},
     76.8f},
    // Arrow.
    {{0.0215f, 0.1745f, 0.0215f},
     {0.07568f, 0.61424f, 0.07568f},
     {0.633f, 0.727811f, 0.633f},
     76.8f},
    {{0.24725f, 0.2245f, 0.0645f},
     {0.34615f, 0.3143f, 0.0903f},
     {0.797357f, 0.723991f, 0.208006f},
     83.2f},
    {{0.2295f, 0.08825f, 0.0275f},
     {0.5508f, 0.2118f, 0.066f},
     {0.580594f, 0.223257f, 0.0695701f},
     51.2f},
    // Water.
    {{0.0f, 0.1f, 0.06f}, {0.0f, 0.509804f, 0.509804f}, {0.50196f, 0.50196f, 0.50196f}, 10.0f},
    {{0.0f, 0.03f, 0.2f}, {0.0f, 0.25f, 0.5f}, {0.25f, 0.25f, 0.5f}, 15.0f},
    // Obstacles.
    {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 15.0f},
}};

// The boat is modelled in hundredths of a world unit.
constexpr float BoatModelScale = 0.01f;
constexpr int BoatMaterial = 3;
constexpr int ArrowMaterial = 6;
// The arrow floats a few units from the eye, where a wave may rise between the two. Its depths
// are squeezed into the nearer half of the depth range, which the rest of the scene never
// reaches (it would have to come within twice the near distance of the eye), so the sea never
// hides part of it.
constexpr double ArrowFarthestDepth = 0.5;
constexpr int LighthouseMaterial = 2;
// The view test on the sphere around a shape placed by M; a shape whose bounds were never
// measured is always drawn.
bool shapeOutsideView(const Renderer& renderer, const glm::mat4& M, const Shape& shape) {
  glm::vec3 centre(0.0f);
  float radius = 0.0f;
  return shape.placedBounds(M, centre, radius) && renderer.sphereOutsideView(centre, radius);
}

}  // namespace

glm::mat4 boatModel(const Race& race) {
  const glm::mat4 placed = glm::translate(glm::mat4(1.0f), race.boatPos);
  return glm::scale(placed, glm::vec3(BoatModelScale)) * race.boatRotationNow();
}

void Renderer::setMaterial(int i, const std::shared_ptr<Program>& prog) const {
  if (i < 0 || i >= static_cast<int>(Materials.size())) {
    return;
  }
  const Material& m = Materials[static_cast<size_t>(i)];
  glUniform3f(prog->getUniform("MatAmb"), m.ambient.r, m.ambient.g, m.ambient.b);
  glUniform3f(prog->getUniform("MatDif"), m.diffuse.r, m.diffuse.g, m.diffuse.b);
  glUniform3f(prog->getUniform("MatSpec"), m.specular.r, m.specular.g, m.specular.b);
  glUniform1f(prog->getUniform("shine"), m.shine);
}

void Renderer::setModel(const std::shared_ptr<Program>& p,
                           const std::shared_ptr<MatrixStack>& M) const {
  GL_WRAP(glUniformMatrix4fv(p->getUniform("M"), 1, GL_FALSE, glm::value_ptr(M->topMatrix())));
}

void Renderer::drawBoat(const Race& race, std::shared_ptr<MatrixStack> Model, Pass pass) {
  const bool depth = pass == Pass::Shadow;
  const bool outline = pass == Pass::Outline;
  const std::shared_ptr<Program>& prog = outline ? outlineShader : simpleShader;
  if (boatParts.empty() || (!depth && !usable(prog))) {
    return;
  }
  Model->pushMatrix();
  Model->multMatrix(boatModel(race));
  if (depth) {
    // The coarse stand-in folds the thin sails and wires into single sheets of either winding,
    // so it casts from both sides.
    glDisable(GL_CULL_FACE);
    if (boatShadowShape) {
      shadowMap.drawShape(Model->topMatrix(), boatShadowShape);
    } else {
      for (const std::shared_ptr<Shape>& part : boatParts) {
        shadowMap.drawShape(Model->topMatrix(), part);
      }
    }
    glEnable(GL_CULL_FACE);
  } else {
    // Every part is wound outwards and closed but where another covers its opening (the hull
    // under the deck), so back faces are culled as on any mesh: drawn, they cost the lit pass and
    // the rim a quarter of their time, and the wires' rims move by a pixel at most without them.
    prog->bind();
    if (!outline) {
      setMaterial(BoatMaterial, prog);
    }
    setModel(prog, Model);
    for (const std::shared_ptr<Shape>& part : boatParts) {
      part->draw(prog, false);
    }
    prog->unbind();
  }
  Model->popMatrix();
}

void Renderer::drawArrow(const Race& race, std::shared_ptr<MatrixStack> Model,
                         const glm::mat4& View, std::shared_ptr<MatrixStack> Projection,
                         float angle, Pass pass, const ArrowBand& band) {
  const bool outline = pass == Pass::Outline;
  const std::shared_ptr<Program>& prog = outline ? outlineShader : arrowShader;
  if (pass == Pass::Shadow || !arrowShape || !usable(prog)) {
    return;
  }
  prog->bind();
  if (!outline) {
    glUniformMatrix4fv(prog->getUniform("P"), 1, GL_FALSE, glm::value_ptr(Projection->topMatrix()));
    glUniformMatrix4fv(prog->getUniform("V"), 1, GL_FALSE, glm::value_ptr(View));
    setMaterial(ArrowMaterial, prog);
  }
  if (!outline) {
    arrowModel = placeArrow(Projection->topMatrix(), View, boatModel(race), angle,
                            arrowShape->min, arrowShape->max, band)
                     .model;
  }
  Model->pushMatrix();
  Model->loadIdentity();
  Model->multMatrix(arrowModel);
  setModel(prog, Model);
  glDepthRange(0.0, ArrowFarthestDepth);
  arrowShape->draw(prog, false);
  glDepthRange(0.0, 1.0);
  Model->popMatrix();
  prog->unbind();
}

void Renderer::drawGhostAt(const BoatPose& pose, const glm::vec3& colour, const glm::mat4& P,
                           const glm::mat4& View) {
  if (boatParts.empty() || !usable(ghostShader)) {
    return;
  }
  glm::mat4 M = glm::translate(glm::mat4(1.0f), pose.position);
  M = glm::scale(M, glm::vec3(BoatModelScale)) * poseRotation(pose);
  // Translucent glass: it blends over what is drawn and hides nothing behind it from later
  // passes, and it shows both sides of the sail, as the boat does. The player's boat always
  // stands over it, wherever the two cross. Each pixel takes one layer of it, the first drawn
  // there, which flips the ghost's bit so no other layer follows: stacked, the hull, deck and
  // sail would turn opaque.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // The scene's target keeps the stencil test on.
  glStencilFunc(GL_EQUAL, 0, GhostStencilBit | PlayerBoatStencilBit);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
  glStencilMask(GhostStencilBit);
  ghostShader->bind();
  glUniformMatrix4fv(ghostShader->getUniform("P"), 1, GL_FALSE, glm::value_ptr(P));
  glUniformMatrix4fv(ghostShader->getUniform("V"), 1, GL_FALSE, glm::value_ptr(View));
  glUniformMatrix4fv(ghostShader->getUniform("M"), 1, GL_FALSE, glm::value_ptr(M));
  glUniform3fv(ghostShader->getUniform("ghostColor"), 1, glm::value_ptr(colour));
  // A ghost behind the camera, or beside the view, costs nothing.
  for (const std::shared_ptr<Shape>& part : boatParts) {
    if (!shapeOutsideView(*this, M, *part)) {
      part->draw(ghostShader, false);
    }
  }
  ghostShader->unbind();
  glStencilMask(0x00);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

void Renderer::drawLighthouse(float x, float z, std::shared_ptr<MatrixStack> Model, Pass pass) {
  const bool depth = pass == Pass::Shadow;
  const bool outline = pass == Pass::Outline;
  const glm::vec3 place = lighthouseWorldPosition(glm::vec3(x, 0.0f, z));
  const std::shared_ptr<Program>& prog = outline ? outlineShader : lighthouseShader;
  if (!lighthouseShape || (!depth && !usable(prog))) {
    return;
  }
  const bool lit = !depth && !outline;
  if (!depth) {
    prog->bind();
  }
  if (lit) {
    setMaterial(LighthouseMaterial, prog);
  }
  Model->pushMatrix();
  Model->loadIdentity();
  Model->translate(place);
  Model->rotate(3.141592f, glm::vec3(0.0f, 1.0f, 0.0f));
  Model->scale(glm::vec3(0.5f, 0.5f, 0.5f));
  if (depth) {
    shadowMap.drawShape(Model->topMatrix(),
                        lighthouseShadowShape ? lighthouseShadowShape : lighthouseShape);
  } else if (!shapeOutsideView(*this, Model->topMatrix(), *lighthouseShape)) {
    setModel(prog, Model);
    lighthouseShape->draw(prog, false);
  }
  Model->popMatrix();
  if (!depth) {
    prog->unbind();
  }
}
