// Drawing the rocks and the tentacles in the shadow, normal and outline passes, and their
// collision boxes as wire frames while the player asks for them.
#include <algorithm>
#include <array>
#include <iostream>
#include <utility>
#include <vector>

#include "game/Renderer.h"
#include "gl/MatrixStack.h"
#include "gl/ObjLoader.h"
#include "gl/Program.h"
#include "gl/Shape.h"
#include "gl/Texture.h"
#include "world/FarMesh.h"

namespace {

constexpr int TentacleMaterial = 2;
// A pass that sets no material.
constexpr int NoMaterial = -1;
constexpr int BoxMaterial = 11;
const glm::vec3 UpAxis(0.0f, 1.0f, 0.0f);

// The obstacles' stand-ins. A far rock spans a few dozen pixels and a far tentacle a handful; a
// distant one half as many, and one on the horizon half as many again, where each coarser mesh
// moves its outline by no more pixels than the far mesh's do at its own distance.
constexpr StandIn RockFar{1.2f, 100.0f};
constexpr StandIn RockDistant{2.0f, 170.0f};
constexpr StandIn RockHorizon{4.0f, 340.0f};
constexpr StandIn TentacleFar{0.3f, 80.0f};
constexpr StandIn TentacleDistant{0.6f, 160.0f};
constexpr StandIn TentacleHorizon{1.2f, 320.0f};

// Where a stand-in takes over in this frame's scene, at its scale. A rock's take over nearer at a
// lower level; a tentacle's keep the whole picture's distances at every level, as its thin curl
// comes apart in a coarser mesh long before a rock's dome loses its shape.
float rockStandInFrom(const Renderer& renderer, const StandIn& standIn) {
  return standInDistance(standIn.fromDistance,
                         renderer.renderScale * standInDistanceShare(renderer.detailLevel));
}

float tentacleStandInFrom(const Renderer& renderer, const StandIn& standIn) {
  return standInDistance(standIn.fromDistance, renderer.renderScale);
}

// The view test on the sphere around a box; every obstacle's box encloses it as drawn, so an
// obstacle is never skipped while any of it could be seen.
bool boxOutsideView(const Renderer& renderer, const AABB& box) {
  const glm::vec3 centre = 0.5f * (box.min + box.max);
  return renderer.sphereOutsideView(centre, 0.5f * glm::length(box.max - box.min));
}

// The unit cube stretched over the box, in lines, with the box material on the simple program,
// which must be bound.
void drawBoxFrame(const Renderer& app, const std::shared_ptr<MatrixStack>& Model, const AABB& box) {
  if (app.cubeShape == nullptr) {
    return;
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  app.setMaterial(BoxMaterial, app.simpleShader);
  Model->pushMatrix();
  Model->loadIdentity();
  Model->translate(0.5f * (box.min + box.max));
  Model->scale(glm::abs(box.max - box.min));
  app.setModel(app.simpleShader, Model);
  app.cubeShape->draw(app.simpleShader, false);
  Model->popMatrix();
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

template <typename Obstacle>
struct InView {
  const Obstacle* obstacle;
  const std::shared_ptr<Shape>* mesh;
};

// A stand-in and the distance from the eye beyond which it is drawn.
struct MeshFrom {
  const std::shared_ptr<Shape>& mesh;
  float fromDistance;
};

// An obstacle's meshes: the finest, then its stand-ins from the nearest out.
struct DetailLevels {
  const std::shared_ptr<Shape>& near;
  std::array<MeshFrom, 3> standIns;

  // A missing stand-in is replaced by the next finer mesh.
  const std::shared_ptr<Shape>& at(float distanceSquared) const {
    for (auto coarser = standIns.rbegin(); coarser != standIns.rend(); ++coarser) {
      if (coarser->mesh && distanceSquared > coarser->fromDistance * coarser->fromDistance) {
        return coarser->mesh;
      }
    }
    return near;
  }
};

// What an obstacle casts into the shadow map: its far stand-in at any distance (its shadow's edge
// moves by half a cell at most, on a sea whose chop and fog soften it anyway), and the coarser
// ones from where they are drawn in the whole picture at full resolution.
DetailLevels shadowLevels(const std::shared_ptr<Shape>& near, const std::shared_ptr<Shape>& far,
                          const std::shared_ptr<Shape>& distant, const StandIn& distantStandIn,
                          const std::shared_ptr<Shape>& horizon, const StandIn& horizonStandIn) {
  return {near,
          {{{far, 0.0f},
            {distant, distantStandIn.fromDistance},
            {horizon, horizonStandIn.fromDistance}}}};
}

// The obstacles in view (all of them without culling), nearest to the eye first so that the
// depth test spares the shading of those hidden behind nearer ones, which along the horizon is
// most of them; each with the mesh its distance calls for.
template <typename Obstacle>
std::vector<InView<Obstacle>> nearestFirst(const std::vector<Obstacle>& obstacles,
                                           const Renderer& renderer, const glm::vec3& eyeAt,
                                           bool cull, const DetailLevels& levels) {
  std::vector<std::pair<float, const Obstacle*>> byDistance;
  byDistance.reserve(obstacles.size());
  const glm::vec2 eye(eyeAt.x, eyeAt.z);
  for (const Obstacle& obstacle : obstacles) {
    if (!cull || !boxOutsideView(renderer, obstacle.aabb)) {
      const glm::vec2 offset = obstacle.position - eye;
      byDistance.emplace_back(glm::dot(offset, offset), &obstacle);
    }
  }
  std::sort(byDistance.begin(), byDistance.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<InView<Obstacle>> ordered;
  ordered.reserve(byDistance.size());
  for (const auto& [distanceSquared, obstacle] : byDistance) {
    ordered.push_back({obstacle, &levels.at(distanceSquared)});
  }
  return ordered;
}

// How one pass draws a kind of obstacle: the frame's model stack, whether to skip those out of
// view, the eye they are sorted from, the pass, its program (bound by the caller unless drawing
// shadows), the material to restore after a box frame, if the pass sets one, and whether the lit
// pass draws the boxes.
struct ObstaclePass {
  const std::shared_ptr<MatrixStack>& Model;
  bool cull;
  glm::vec3 eye;
  Pass mode;
  const std::shared_ptr<Program>& prog;
  int material;
  bool boxes;
};

// The loop the rock and tentacle draws share: every obstacle in view, nearest first, with the
// mesh its distance calls for, placed by place(model stack, obstacle) and drawn in the pass;
// in the lit pass, its box as a wire frame while the player asks for boxes.
template <typename Obstacle, typename Place>
void drawEachInView(Renderer& app, const std::vector<Obstacle>& obstacles,
                    const DetailLevels& levels, const ObstaclePass& pass, Place place) {
  const bool boxes = pass.mode == Pass::Lit && pass.boxes && usable(app.simpleShader);
  for (const auto& [obstacle, mesh] : nearestFirst(obstacles, app, pass.eye, pass.cull, levels)) {
    pass.Model->pushMatrix();
    pass.Model->loadIdentity();
    place(*pass.Model, *obstacle);
    if (pass.mode == Pass::Shadow) {
      app.shadowMap.drawShape(pass.Model->topMatrix(), *mesh);
    } else {
      app.setModel(pass.prog, pass.Model);
      (*mesh)->draw(pass.prog, false);
    }
    pass.Model->popMatrix();
    if (boxes) {
      app.simpleShader->bind();
      drawBoxFrame(app, pass.Model, obstacle->aabb);
      pass.prog->bind();
      if (pass.material != NoMaterial) {
        app.setMaterial(pass.material, pass.prog);
      }
    }
  }
}

// The model's stand-ins, one for each of the three cell sizes given, finest first; null where the
// model cannot be read or a stand-in keeps no triangle.
std::array<std::shared_ptr<Shape>, 3> loadStandIns(const std::string& path,
                                                   const std::array<StandIn, 3>& standIns) {
  std::vector<ObjShape> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string error;
  std::array<std::shared_ptr<Shape>, 3> loaded;
  // A model that cannot be read was reported when it was loaded for near drawing.
  if (!loadObj(shapes, materials, error, path, nullptr) || shapes.empty()) {
    return loaded;
  }
  for (std::size_t level = 0; level < standIns.size(); ++level) {
    const ObjShape coarse = coarsenMesh(shapes[0], standIns[level].cellSize);
    if (!coarse.mesh.indices.empty()) {
      loaded[level] = std::make_shared<Shape>();
      loaded[level]->setFromObjShape(coarse);
      loaded[level]->computeBounds();
      loaded[level]->init();
    }
  }
  return loaded;
}

}  // namespace

void Renderer::initFarShapes(const std::string& resourceDir) {
  const std::string rock = resourceDir + resources::RockModel;
  const std::string tentacle = resourceDir + resources::TentacleModel;
  const auto rocks = loadStandIns(rock, {RockFar, RockDistant, RockHorizon});
  rockFarShape = rocks[0];
  rockDistantShape = rocks[1];
  rockHorizonShape = rocks[2];
  const auto tentacles = loadStandIns(tentacle, {TentacleFar, TentacleDistant, TentacleHorizon});
  tentacleFarShape = tentacles[0];
  tentacleDistantShape = tentacles[1];
  tentacleHorizonShape = tentacles[2];
}

void Renderer::drawTentacles(const Race& race, std::shared_ptr<MatrixStack> Model, bool cull,
                             Pass mode, bool boxes) {
  const std::shared_ptr<Program>& prog = mode == Pass::Outline ? outlineShader : simpleShader;
  if (tentacleShape == nullptr || Model == nullptr || (mode != Pass::Shadow && !usable(prog))) {
    return;
  }
  if (mode != Pass::Shadow) {
    prog->bind();
  }
  const int material = mode == Pass::Lit ? TentacleMaterial : NoMaterial;
  if (material != NoMaterial) {
    setMaterial(material, prog);
  }
  const DetailLevels levels =
      mode == Pass::Shadow
          ? shadowLevels(tentacleShape, tentacleFarShape, tentacleDistantShape, TentacleDistant,
                         tentacleHorizonShape, TentacleHorizon)
          : DetailLevels{tentacleShape,
                         {{{tentacleFarShape, tentacleStandInFrom(*this, TentacleFar)},
                           {tentacleDistantShape, tentacleStandInFrom(*this, TentacleDistant)},
                           {tentacleHorizonShape, tentacleStandInFrom(*this, TentacleHorizon)}}}};
  const double now = race.worldClock.seconds();
  drawEachInView(*this, race.dummyManager.getDummies(), levels,
                 {Model, cull, race.camera.getEye(), mode, prog, material, boxes},
                 [now](MatrixStack& M, const Dummy& d) {
                   const TentaclePose pose = tentaclePose(d.phase, now);
                   M.translate(glm::vec3(d.position.x, pose.lift, d.position.y));
                   M.scale(glm::vec3(pose.girth, TentacleHeightScale, pose.girth));
                   M.rotate(pose.twist, UpAxis);
                 });
  if (mode != Pass::Shadow) {
    prog->unbind();
  }
}

void Renderer::drawRocks(const Race& race, std::shared_ptr<MatrixStack> Model, bool cull, Pass mode,
                         bool boxes) {
  const std::shared_ptr<Program>& prog = mode == Pass::Outline ? outlineShader : texShader;
  if (rockShape == nullptr || Model == nullptr || (mode != Pass::Shadow && !usable(prog))) {
    return;
  }
  const bool textured = mode == Pass::Lit && rockTexture != nullptr;
  if (mode != Pass::Shadow) {
    prog->bind();
  }
  if (textured) {
    rockTexture->bind(prog->getUniform("Texture0"));
  }
  const DetailLevels levels =
      mode == Pass::Shadow
          ? shadowLevels(rockShape, rockFarShape, rockDistantShape, RockDistant, rockHorizonShape,
                         RockHorizon)
          : DetailLevels{rockShape,
                         {{{rockFarShape, rockStandInFrom(*this, RockFar)},
                           {rockDistantShape, rockStandInFrom(*this, RockDistant)},
                           {rockHorizonShape, rockStandInFrom(*this, RockHorizon)}}}};
  drawEachInView(*this, race.rockManager.getRocks(), levels,
                 {Model, cull, race.camera.getEye(), mode, prog, NoMaterial, boxes},
                 [](MatrixStack& M, const Rock& rock) {
                   M.translate(glm::vec3(rock.position.x, 0.0f, rock.position.y));
                   M.rotate(rock.rotation, UpAxis);
                 });
  if (textured) {
    rockTexture->unbind();
  }
  if (mode != Pass::Shadow) {
    prog->unbind();
  }
}
