// The route around the rocks on small seas made for the purpose: it finds the one gap in a wall,
// keeps its clearance, and says so when the rocks close every way.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rival/Route.h"

namespace {

const glm::vec2 Start(0.0f, -225.0f);
const glm::vec2 Lighthouse(0.0f, 225.0f);
constexpr float Reach = 21.0f;

// Rocks every 10 units along z = 0 across the whole sea, but for those whose x lies in gaps.
std::vector<glm::vec2> wallAcrossTheSea(float gapFrom, float gapTo) {
  std::vector<glm::vec2> rocks;
  for (float x = -250.0f; x <= 250.0f; x += 10.0f) {
    if (x < gapFrom || x > gapTo) {
      rocks.emplace_back(x, 0.0f);
    }
  }
  return rocks;
}

float nearestRock(glm::vec2 p, const std::vector<glm::vec2>& rocks) {
  float nearest = 1e9f;
  for (const glm::vec2& rock : rocks) {
    nearest = std::min(nearest, glm::length(p - rock));
  }
  return nearest;
}

TEST(Route, OnAnOpenSeaLeadsStraightToTheLighthouse) {
  const Route route({}, Lighthouse, Reach);
  ASSERT_TRUE(route.reaches(Start));
  // The goal is reached a step of the grid inside the lighthouse's reach.
  EXPECT_NEAR(route.costToGoal(Start), 450.0f - Reach, 2.0f * Route::Spacing);
  EXPECT_EQ(route.costToGoal(Lighthouse + glm::vec2(5.0f, -10.0f)), 0.0f);
  const glm::vec2 aim = route.aimPoint(Start, 40.0f);
  EXPECT_NEAR(aim.x, 0.0f, 0.01f);
  EXPECT_NEAR(aim.y, Start.y + 40.0f, Route::Spacing);
}

TEST(Route, FindsTheOneGapInAWallAndKeepsClearOfItsRocks) {
  const std::vector<glm::vec2> rocks = wallAcrossTheSea(100.0f, 125.0f);
  const Route route(rocks, Lighthouse, Reach);
  ASSERT_TRUE(route.reaches(Start));
  const std::vector<glm::vec2> path = route.pathFrom(Start);
  ASSERT_GE(path.size(), 2u);
  EXPECT_LE(glm::length(path.back() - Lighthouse), Reach);
  bool crossed = false;
  for (size_t i = 1; i < path.size(); ++i) {
    EXPECT_GE(nearestRock(path[i], rocks), Route::Clearance) << "point " << i;
    if (path[i - 1].y < 0.0f && path[i].y >= 0.0f) {
      crossed = true;
      // Between the rocks at 90 and 130, with the clearance kept from both.
      EXPECT_GE(path[i].x, 90.0f + Route::Clearance);
      EXPECT_LE(path[i].x, 130.0f - Route::Clearance);
    }
  }
  EXPECT_TRUE(crossed);
  // Round the wall, the way is longer than the straight line.
  EXPECT_GT(route.costToGoal(Start), glm::length(glm::vec2(112.5f, 0.0f) - Start) +
                                         glm::length(Lighthouse - glm::vec2(112.5f, 0.0f)) - Reach);
  // The aim from the start never lies across the wall's rocks.
  EXPECT_TRUE(route.clearLine(Start, route.aimPoint(Start, 60.0f)));
  // A boat pushed inside a rock's clearance still finds the way on.
  EXPECT_TRUE(route.reaches(glm::vec2(0.0f, -6.5f)));
}

TEST(Route, SaysWhenTheRocksCloseEveryWay) {
  // Gaps narrower than the clearance on both sides of a rock do not let the route through.
  const Route route(wallAcrossTheSea(1.0f, 0.0f), Lighthouse, Reach);
  EXPECT_FALSE(route.reaches(Start));
  EXPECT_TRUE(std::isinf(route.costToGoal(Start)));
  EXPECT_TRUE(route.pathFrom(Start).empty());
  EXPECT_EQ(route.aimPoint(Start, 40.0f), Start);
  // The far side of the wall still has its way to the lighthouse.
  EXPECT_TRUE(route.reaches(glm::vec2(0.0f, 50.0f)));
}

}  // namespace
