// Loading the renderer's resources: the models (with coarse stand-ins for the shadow pass), the
// sky's cube map, the rock texture, the GL state and the programs, and releasing them again.
#include <cstdio>
#include <iostream>

#include "game/Renderer.h"
#include "gl/GLSL.h"
#include "gl/ObjLoader.h"
#include "gl/Program.h"
#include "gl/Shape.h"
#include "gl/Texture.h"
#include "render/SkyBox.h"
#include "world/FarMesh.h"

namespace {

std::shared_ptr<Shape> uploadShape(const ObjShape& objShape) {
  auto shape = std::make_shared<Shape>();
  shape->setFromObjShape(objShape);
  shape->computeBounds();
  shape->init();
  return shape;
}

// Reads the first sub-object of a single-part model into part; a failed load prints the loader's
// message and returns false.
bool readSinglePartModel(const std::string& path, ObjShape& part) {
  std::vector<ObjShape> TOshapes;
  std::vector<tinyobj::material_t> objMaterials;
  std::string errStr;
  if (!loadObj(TOshapes, objMaterials, errStr, path, nullptr)) {
    std::cerr << errStr << std::endl;
    return false;
  }
  if (TOshapes.empty()) {
    std::cerr << path << " holds no mesh" << std::endl;
    return false;
  }
  part = std::move(TOshapes[0]);
  return true;
}

// The map spans 30 units over the window's size, about 36 texels a unit at 1080 × 810: gathered
// into cells of these sizes (in each model's own units), the casters keep their shadows within a
// texel or two.
constexpr float BoatShadowCell = 4.0f;
constexpr float LighthouseShadowCell = 0.3f;

// One coarse mesh of all the parts for the shadow pass, or null when nothing is left of them.
std::shared_ptr<Shape> uploadShadowStandIn(const std::vector<ObjShape>& parts, float cellSize) {
  const ObjShape coarse = coarsenMesh(mergeMeshes(parts), cellSize);
  return coarse.mesh.indices.empty() ? nullptr : uploadShape(coarse);
}

// Loads the first sub-object of a single-part model; a failed load leaves the model out.
std::shared_ptr<Shape> loadSinglePartModel(const std::string& path) {
  ObjShape part;
  return readSinglePartModel(path, part) ? uploadShape(part) : nullptr;
}

// Tiles per side of the sea plane: small enough that the tiles behind the camera are most of
// the plane, large enough that a frame's visible tiles merge into a few runs.
constexpr int SeaTilesPerSide = 16;

}  // namespace

Renderer::~Renderer() {
  // Names that were never created are skipped: without a window there is no GL to call.
  if (postFBO != 0) {
    glDeleteFramebuffers(1, &postFBO);
  }
  if (foamNoiseTexture != 0) {
    glDeleteTextures(1, &foamNoiseTexture);
  }
  if (postRBO != 0) {
    glDeleteRenderbuffers(1, &postRBO);
  }
  if (postTexture != 0) {
    glDeleteTextures(1, &postTexture);
  }
  if (quadVAO != 0) {
    glDeleteVertexArrays(1, &quadVAO);
  }
  if (quadVBO != 0) {
    glDeleteBuffers(1, &quadVBO);
  }
}

void Renderer::initGeom(const std::string& resourceDir) {
  ObjShape water;
  if (readSinglePartModel(resourceDir + resources::WaterModel, water)) {
    // The triangles are sorted tile by tile before upload, so each tile is one run of indices.
    seaTiles.build(water.mesh.positions, water.mesh.indices, SeaTilesPerSide);
    waterShape = uploadShape(water);
  }
  whirlpoolShape = loadSinglePartModel(resourceDir + resources::WhirlpoolModel);
  arrowShape = loadSinglePartModel(resourceDir + resources::ArrowModel);
  rockShape = loadSinglePartModel(resourceDir + resources::RockModel);
  tentacleShape = loadSinglePartModel(resourceDir + resources::TentacleModel);
  ObjShape lighthouse;
  if (readSinglePartModel(resourceDir + resources::LighthouseModel, lighthouse)) {
    lighthouseShape = uploadShape(lighthouse);
    lighthouseShadowShape = uploadShadowStandIn({lighthouse}, LighthouseShadowCell);
  }
  cubeMapTexture = loadCubeMap(resourceDir + resources::SkyBoxDirectory, skyboxFaces);
  cubeShape = loadSinglePartModel(resourceDir + resources::CubeModel);
  initFarShapes(resourceDir);

  std::vector<ObjShape> TOshapes;
  std::vector<tinyobj::material_t> objMaterials;
  std::string errStr;
  const bool loaded =
      loadObj(TOshapes, objMaterials, errStr, resourceDir + resources::BoatModel, nullptr);
  std::printf("Number of parts of boat obj: %zi\n", TOshapes.size());
  if (!loaded) {
    std::cerr << errStr << std::endl;
  } else if (TOshapes.empty()) {
    std::cerr << resourceDir + resources::BoatModel << " holds no mesh" << std::endl;
  }
  for (const ObjShape& part : TOshapes) {
    boatParts.push_back(uploadShape(part));
  }
  boatShadowShape = uploadShadowStandIn(TOshapes, BoatShadowCell);
}

void Renderer::initDrawing(const std::string& resourceDir) {
  checkVersion();
  glClearColor(0.12f, 0.34f, 0.56f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  initShaders(resourceDir);
  lightning1.init();
  lightning2.init();
  rain.init(resourceDir + resources::shaders::RainVert, resourceDir + resources::shaders::RainFrag);
  applyLevelResources();
}

void Renderer::initTex(const std::string& resourceDir) {
  rockTexture = std::make_shared<Texture>();
  rockTexture->setFilename(resourceDir + resources::RockTexture);
  rockTexture->init();
  rockTexture->setUnit(0);
  rockTexture->setWrapModes(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
  // The stone's filter follows the detail level, like the sky's.
  applyLevelResources();
}
