// Placing the rocks and testing the boat against them.
#include <algorithm>
#include <cmath>

#include "physics/BVHTree.h"
#include "world/Obstacles.h"

RockManager::RockManager(char* grid_in, int gridSize_in) : grid(grid_in), gridSize(gridSize_in) {}

// The sequence is drawn in a fixed order, the cell tries inside findOpenCell and then the yaw, so
// any change to the order or count of draws changes every later rock and tentacle of a course.
// When no cell is found it returns before the grid, the tree or the list is touched.
bool RockManager::spawn(const AABB* mesh, CourseSequence& sequence) {
  const std::optional<glm::ivec2> openCell = findOpenCell(grid, gridSize, sequence);
  if (!openCell) {
    return false;
  }
  // The row stride is WorldGridSize; the rock mark makes later searches reject every cell within
  // two of it.
  grid[openCell->y * WorldGridSize + openCell->x] = RockCell;

  Rock rock;
  rock.cell = *openCell;
  rock.position = glm::vec2(cellToWorld(openCell->x, gridSize), cellToWorld(openCell->y, gridSize));
  rock.rotation = sequence.nextFloat(0.0f, 6.283184f);
  rock.updateBounds(mesh);
  if (bvh != nullptr) {
    bvh->insert(std::make_shared<AABB>(rock.aabb));
  }
  rocks.push_back(rock);
  return true;
}

// A failed spawn is not retried, so fewer than RockCount rocks may be added.
void RockManager::spawnAll(const AABB* mesh, CourseSequence& sequence) {
  for (int i = 0; i < RockCount; ++i) {
    spawn(mesh, sequence);
  }
}

bool RockManager::hitsBoat(const Rock& rock, float boatX, float boatZ) {
  return distance2D(rock.position.x, boatX, rock.position.y, boatZ) <= ContactRadius;
}

bool RockManager::touchesBoat(float boatX, float boatZ, bool noCollision) const {
  if (noCollision) {
    return false;
  }
  return std::any_of(rocks.begin(), rocks.end(),
                     [&](const Rock& rock) { return hitsBoat(rock, boatX, boatZ); });
}
