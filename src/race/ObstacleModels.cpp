// Reading the obstacle models' bounds from their vertices.
#include "race/ObstacleModels.h"

#include <vector>

#include "ResourceNames.h"
#include "gl/ObjLoader.h"

// Only the first shape is measured. Its positions are x, y, z triples, and the loop stops before
// an incomplete triple at the end.
std::optional<AABB> readModelBounds(const std::string& path, std::string& problem) {
  std::vector<ObjShape> shapes;
  std::vector<tinyobj::material_t> materials;
  if (!loadObj(shapes, materials, problem, path, nullptr)) {
    return std::nullopt;
  }
  if (shapes.empty() || shapes[0].mesh.positions.size() < 3) {
    problem = path + " holds no mesh";
    return std::nullopt;
  }
  const std::vector<float>& p = shapes[0].mesh.positions;
  // Starting from the first vertex means min and max need no infinite starting values.
  AABB box{glm::vec3(p[0], p[1], p[2]), glm::vec3(p[0], p[1], p[2])};
  for (size_t i = 0; i + 2 < p.size(); i += 3) {
    const glm::vec3 v(p[i], p[i + 1], p[i + 2]);
    box.min = glm::min(box.min, v);
    box.max = glm::max(box.max, v);
  }
  return box;
}

ObstacleModels readObstacleModels(const std::string& resourceDir) {
  // The problem text is dropped; a model that cannot be read leaves its optional empty, so callers
  // must check each one.
  std::string ignored;
  ObstacleModels models;
  models.rock = readModelBounds(resourceDir + resources::RockModel, ignored);
  models.tentacle = readModelBounds(resourceDir + resources::TentacleModel, ignored);
  models.cube = readModelBounds(resourceDir + resources::CubeModel, ignored);
  return models;
}
