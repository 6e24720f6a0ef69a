// The route's map: each point of a fine grid over the sea with its cost to the lighthouse, found
// outward from the lighthouse over the grid's eight neighbours.
#include "rival/Route.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace {

constexpr float Unreachable = std::numeric_limits<float>::infinity();
// How much dearer a stretch of sea is for each unit it lies inside the wide berth of a rock,
// relative to the berth's depth: close by a rock a unit of sea costs up to this much more.
constexpr float NearRockSurcharge = 1.5f;
// How many rings of the grid around a point are searched for a way in.
constexpr int EntrySearchRings = 4;
// The side of a rock bucket, and how many there are along each side of the sea.
constexpr float BucketSize = 16.0f;
constexpr int BucketsPerSide = 32;

// The bucket holding sea coordinate w, clamped to the sea.
int bucketOf(float w) {
  return std::clamp(static_cast<int>(std::floor((w + BucketSize * BucketsPerSide / 2.0f) / BucketSize)),
                    0, BucketsPerSide - 1);
}

const glm::ivec2 Neighbours[8] = {{1, 0},  {-1, 0}, {0, 1},  {0, -1},
                                  {1, 1},  {1, -1}, {-1, 1}, {-1, -1}};

float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + t * ab));
}

}  // namespace

Route::Route(const std::vector<glm::vec2>& rockPositions, glm::vec2 goalPosition, float reach)
    : side(static_cast<int>(std::lround(2.0f * SeaHalfWidth / Spacing)) + 1),
      rocks(rockPositions),
      goal(goalPosition),
      goalReach(reach),
      rockBuckets(static_cast<size_t>(BucketsPerSide * BucketsPerSide)),
      cost(static_cast<size_t>(side) * static_cast<size_t>(side), Unreachable) {
  for (const glm::vec2& rock : rocks) {
    rockBuckets[static_cast<size_t>(bucketOf(rock.y) * BucketsPerSide + bucketOf(rock.x))]
        .push_back(rock);
  }
  // What a unit of sea costs at each point: blocked within the clearance of a rock, dearer
  // within its wide berth.
  std::vector<float> weight(cost.size(), 1.0f);
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      const glm::vec2 p = nodePosition({column, row});
      float nearest = Unreachable;
      for (const glm::vec2& rock : rocks) {
        nearest = std::min(nearest, glm::length(p - rock));
      }
      float& w = weight[static_cast<size_t>(row * side + column)];
      if (nearest < Clearance) {
        w = Unreachable;
      } else if (nearest < WideBerth) {
        w = 1.0f + NearRockSurcharge * (WideBerth - nearest) / (WideBerth - Clearance);
      }
    }
  }

  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  // The goal is every point well inside the lighthouse's reach.
  const float goalZone = std::max(0.0f, goalReach - Spacing);
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      const int index = row * side + column;
      if (std::isfinite(weight[static_cast<size_t>(index)]) &&
          glm::length(nodePosition({column, row}) - goal) <= goalZone) {
        cost[static_cast<size_t>(index)] = 0.0f;
        open.push({0.0f, index});
      }
    }
  }
  while (!open.empty()) {
    const auto [known, index] = open.top();
    open.pop();
    if (known > cost[static_cast<size_t>(index)]) {
      continue;
    }
    const glm::ivec2 node(index % side, index / side);
    for (const glm::ivec2& step : Neighbours) {
      const glm::ivec2 next = node + step;
      if (!inside(next)) {
        continue;
      }
      const int nextIndex = next.y * side + next.x;
      const float w = weight[static_cast<size_t>(nextIndex)];
      if (!std::isfinite(w)) {
        continue;
      }
      const float length = (step.x != 0 && step.y != 0) ? Spacing * std::sqrt(2.0f) : Spacing;
      const float through =
          known + length * 0.5f * (w + weight[static_cast<size_t>(index)]);
      if (through < cost[static_cast<size_t>(nextIndex)]) {
        cost[static_cast<size_t>(nextIndex)] = through;
        open.push({through, nextIndex});
      }
    }
  }
}

bool Route::inside(glm::ivec2 node) const {
  return node.x >= 0 && node.y >= 0 && node.x < side && node.y < side;
}

glm::vec2 Route::nodePosition(glm::ivec2 node) const {
  return glm::vec2(-SeaHalfWidth) + Spacing * glm::vec2(node);
}

glm::ivec2 Route::nearestNode(glm::vec2 p) const {
  const glm::vec2 grid = (p + glm::vec2(SeaHalfWidth)) / Spacing;
  return glm::clamp(glm::ivec2(std::lround(grid.x), std::lround(grid.y)), glm::ivec2(0),
                    glm::ivec2(side - 1));
}

float Route::nodeCost(glm::ivec2 node) const {
  return inside(node) ? cost[static_cast<size_t>(node.y * side + node.x)] : Unreachable;
}

glm::ivec2 Route::entryNode(glm::vec2 p) const {
  const glm::ivec2 centre = nearestNode(p);
  glm::ivec2 best = centre;
  float bestCost = Unreachable;
  for (int ring = 0; ring <= EntrySearchRings && !std::isfinite(bestCost); ++ring) {
    for (int dz = -ring; dz <= ring; ++dz) {
      for (int dx = -ring; dx <= ring; ++dx) {
        if (std::max(std::abs(dx), std::abs(dz)) != ring) {
          continue;
        }
        const glm::ivec2 node = centre + glm::ivec2(dx, dz);
        const float through = nodeCost(node) + glm::length(nodePosition(node) - p);
        if (through < bestCost) {
          bestCost = through;
          best = node;
        }
      }
    }
  }
  return best;
}

bool Route::reaches(glm::vec2 p) const { return std::isfinite(costToGoal(p)); }

float Route::costToGoal(glm::vec2 p) const {
  if (glm::length(p - goal) <= goalReach) {
    return 0.0f;
  }
  // The cheapest of the four grid points around p, with the way to it.
  const glm::vec2 grid = (p + glm::vec2(SeaHalfWidth)) / Spacing;
  const glm::ivec2 corner(static_cast<int>(std::floor(grid.x)), static_cast<int>(std::floor(grid.y)));
  float best = Unreachable;
  for (const glm::ivec2 offset : {glm::ivec2(0, 0), glm::ivec2(1, 0), glm::ivec2(0, 1), glm::ivec2(1, 1)}) {
    const glm::ivec2 node = corner + offset;
    best = std::min(best, nodeCost(node) + glm::length(nodePosition(node) - p));
  }
  if (std::isfinite(best)) {
    return best;
  }
  const glm::ivec2 entry = entryNode(p);
  return nodeCost(entry) + glm::length(nodePosition(entry) - p);
}

glm::ivec2 Route::downhill(glm::ivec2 node) const {
  glm::ivec2 best = node;
  float bestCost = nodeCost(node);
  for (const glm::ivec2& step : Neighbours) {
    const float c = nodeCost(node + step);
    if (c < bestCost) {
      bestCost = c;
      best = node + step;
    }
  }
  return best;
}

std::vector<glm::vec2> Route::pathFrom(glm::vec2 p) const {
  glm::ivec2 node = entryNode(p);
  if (!std::isfinite(nodeCost(node))) {
    return {};
  }
  std::vector<glm::vec2> path{p};
  // Every step downhill lowers the cost, so the walk ends at the goal.
  for (glm::ivec2 next = downhill(node); next != node; next = downhill(node)) {
    path.push_back(nodePosition(next));
    node = next;
  }
  return path;
}

glm::vec2 Route::aimPoint(glm::vec2 p, float reach) const {
  glm::ivec2 node = entryNode(p);
  if (!std::isfinite(nodeCost(node))) {
    return p;
  }
  glm::vec2 aim = nodePosition(node);
  float along = glm::length(aim - p);
  glm::vec2 last = aim;
  for (glm::ivec2 next = downhill(node); next != node && along < reach; next = downhill(node)) {
    const glm::vec2 point = nodePosition(next);
    along += glm::length(point - last);
    last = point;
    node = next;
    if (clearLine(p, point)) {
      aim = point;
    }
  }
  return aim;
}

bool Route::clearLine(glm::vec2 a, glm::vec2 b) const {
  const glm::vec2 low = glm::min(a, b) - glm::vec2(Clearance);
  const glm::vec2 high = glm::max(a, b) + glm::vec2(Clearance);
  for (int row = bucketOf(low.y); row <= bucketOf(high.y); ++row) {
    for (int column = bucketOf(low.x); column <= bucketOf(high.x); ++column) {
      for (const glm::vec2& rock :
           rockBuckets[static_cast<size_t>(row * BucketsPerSide + column)]) {
        if (distanceToSegment(rock, a, b) < Clearance) {
          return false;
        }
      }
    }
  }
  return true;
}
