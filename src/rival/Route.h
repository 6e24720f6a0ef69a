#pragma once

// The way to the lighthouse around the rocks. The sea is sampled on a fine grid of its own, and
// every point of it knows how far the lighthouse is from there, sailing round the rocks with room
// to spare and keeping wide of them where the sea allows: a map of the way from anywhere, so a
// pilot pushed off its line by a tentacle finds the way again from where it is.

#include <vector>

#include <glm/glm.hpp>

class Route {
 public:
  // World units between two points of the route's grid, a half of a course cell.
  static constexpr float Spacing = 2.5f;
  // The route's grid spans the sea within this distance of the centre on x and z.
  static constexpr float SeaHalfWidth = 245.0f;
  // The route keeps at least this far from a rock's centre (the boat touches a rock at 6), and
  // prefers to keep WideBerth from it.
  static constexpr float Clearance = 8.0f;
  static constexpr float WideBerth = 16.0f;

  // The route to within goalReach of goal, around rocks standing at the given points.
  Route(const std::vector<glm::vec2>& rocks, glm::vec2 goal, float goalReach);

  // Whether the lighthouse can be reached from p (false when the rocks close every way).
  bool reaches(glm::vec2 p) const;
  // How far the lighthouse is from p along the route, weighed by the rocks' nearness; infinity
  // where it cannot be reached.
  float costToGoal(glm::vec2 p) const;
  // The point to steer for from p: the furthest point, up to reach along the route, that is in
  // plain sight of p with the clearance kept. p itself where the lighthouse cannot be reached.
  glm::vec2 aimPoint(glm::vec2 p, float reach) const;
  // The route from p as the points of the grid it passes, p first and the goal's reach last;
  // empty where the lighthouse cannot be reached.
  std::vector<glm::vec2> pathFrom(glm::vec2 p) const;
  // True when the straight line from a to b keeps the clearance from every rock.
  bool clearLine(glm::vec2 a, glm::vec2 b) const;

 private:
  int side = 0;
  std::vector<glm::vec2> rocks;
  glm::vec2 goal;
  float goalReach;
  // The rocks sorted into square buckets of the sea, so a line looks only at those near it.
  std::vector<std::vector<glm::vec2>> rockBuckets;
  // Cost to the goal of each point of the grid, row (z) after row; infinity where none.
  std::vector<float> cost;

  glm::ivec2 nearestNode(glm::vec2 p) const;
  glm::vec2 nodePosition(glm::ivec2 node) const;
  bool inside(glm::ivec2 node) const;
  float nodeCost(glm::ivec2 node) const;
  // The neighbour of node with the least cost, or node itself at the goal.
  glm::ivec2 downhill(glm::ivec2 node) const;
  // The reachable node nearest p, searched outward a few rings: p may stand inside a rock's
  // clearance after a dodge.
  glm::ivec2 entryNode(glm::vec2 p) const;
};
