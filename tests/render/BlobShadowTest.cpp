#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "render/BlobShadow.h"

namespace {

// A body 4 long (along z), 2 wide and 1 high standing at (10, 0, 20).
ShadowBody hull() {
  ShadowBody body;
  body.base = {10.0f, 0.0f, 20.0f};
  body.lengthAxis = {0.0f, 1.0f};
  body.halfLength = 2.0f;
  body.halfWidth = 1.0f;
  body.height = 1.0f;
  return body;
}

// How far into the shadow a point on the water lies: below 1 inside the ellipse's core.
float reachOf(const glm::mat3x2& frame, float x, float z) {
  const glm::vec2 place = frame * glm::vec3(x, z, 1.0f);
  return glm::length(place);
}

struct ShadowCase {
  const char* what;
  glm::vec3 light;
  glm::vec2 inside;   // a point the shadow must cover
  glm::vec2 outside;  // and one it must leave lit
};

TEST(BlobShadowTest, CoversTheFootprintAndFallsAwayFromTheLight) {
  const ShadowCase cases[] = {
      // Straight overhead: the footprint itself, bow and side edges on the ellipse.
      {"overhead", {10.0f, 30.0f, 20.0f}, {10.0f, 21.9f}, {11.2f, 20.0f}},
      // From behind (low z) and above: the top's shadow lands ahead of the bow, so the shadow
      // reaches past it and not behind the stern.
      {"from behind", {10.0f, 3.0f, 10.0f}, {10.0f, 23.5f}, {10.0f, 17.5f}},
      // From the side (low x): the shadow leans to high x.
      {"from the side", {0.0f, 3.0f, 20.0f}, {11.9f, 20.0f}, {8.6f, 20.0f}},
      // A light below the top throws no long shadow: the footprint, lit beyond its edges.
      {"below the top", {10.0f, 0.5f, 10.0f}, {10.0f, 21.9f}, {10.0f, 22.5f}},
  };
  for (const ShadowCase& c : cases) {
    SCOPED_TRACE(c.what);
    const glm::mat3x2 frame = blobShadowFrame(hull(), c.light);
    EXPECT_LT(reachOf(frame, c.inside.x, c.inside.y), 1.0f);
    EXPECT_GT(reachOf(frame, c.outside.x, c.outside.y), 1.0f);
  }
}

TEST(BlobShadowTest, ALowLightThrowsABoundedShadow) {
  // Nearly level with the top, 100 units away: the shadow would run past the light's far side.
  const glm::mat3x2 frame = blobShadowFrame(hull(), {10.0f, 1.01f, -80.0f});
  EXPECT_LT(reachOf(frame, 10.0f, 22.0f + 2.5f), 1.0f);
  EXPECT_GT(reachOf(frame, 10.0f, 22.0f + 3.5f), 1.0f);
}

TEST(BlobShadowTest, TurnsWithTheBody) {
  ShadowBody across = hull();
  across.lengthAxis = {1.0f, 0.0f};
  const glm::mat3x2 frame = blobShadowFrame(across, {10.0f, 30.0f, 20.0f});
  EXPECT_LT(reachOf(frame, 11.9f, 20.0f), 1.0f);
  EXPECT_GT(reachOf(frame, 10.0f, 21.2f), 1.0f);
}

TEST(BlobShadowTest, ThePatchLaysItsSquareOverTheWholeEllipse) {
  // A turned body, so the frame's axes are not the world's.
  ShadowBody turned = hull();
  turned.lengthAxis = glm::normalize(glm::vec2(0.6f, 0.8f));
  const glm::mat3x2 frame = blobShadowFrame(turned, {0.0f, 3.0f, 10.0f});
  const glm::mat4 patch = blobShadowPatch(frame);
  // Each corner, edge middle and the centre of the square lands where the frame reads it back,
  // at the height it had: the square's edges are the ellipse's bounding box in its own frame.
  for (const glm::vec2 corner : {glm::vec2(-1.0f, -1.0f), glm::vec2(1.0f, -1.0f),
                                 glm::vec2(1.0f, 1.0f), glm::vec2(-1.0f, 1.0f),
                                 glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 0.0f)}) {
    const glm::vec4 world = patch * glm::vec4(corner.x, 0.25f, corner.y, 1.0f);
    const glm::vec2 back = frame * glm::vec3(world.x, world.z, 1.0f);
    EXPECT_NEAR(back.x, corner.x, 1e-4f);
    EXPECT_NEAR(back.y, corner.y, 1e-4f);
    EXPECT_FLOAT_EQ(world.y, 0.25f);
  }
}

}  // namespace
