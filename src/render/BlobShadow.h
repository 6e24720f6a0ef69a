#pragma once

// Soft shadows on the sea without a shadow map, for the lowest detail level: the shadow a
// caster's body throws on the water from a point light, taken as an ellipse. Each shadow is a
// small patch of sea drawn over the water, that darkens it: the patch's program gets the map from
// a point's world x and z to the ellipse's own frame, in which the shadow's core is the unit
// disc, and the patch is that frame's square around the disc, laid out in the world. Only the
// patch's pixels pay for the shadow, not the whole sea's. Pure logic, without GL.

#include <glm/glm.hpp>

// The part of a caster that throws a shadow worth drawing: a box standing on the water.
struct ShadowBody {
  // The middle of the box's base, on the water.
  glm::vec3 base{0.0f};
  // Unit direction in the world's x-z plane along the box's longer side.
  glm::vec2 lengthAxis{0.0f, 1.0f};
  float halfLength = 0.0f;
  float halfWidth = 0.0f;
  float height = 0.0f;
};

// The affine map M with M * vec3(x, z, 1) the point (x, z)'s place in the frame of the
// ellipse the body's shadow covers when lit from light: the ellipse spans the body's
// footprint and the shadow of its top edge, which falls away from the light (no further than
// a few heights, however low the light). A light at or below the top casts straight down.
glm::mat3x2 blobShadowFrame(const ShadowBody& body, const glm::vec3& light);

// The model matrix that lays the square from -1 to 1 in x and z onto the world's sea plane so
// that it covers the whole ellipse of the frame: its inverse, as a 3D map that keeps y.
glm::mat4 blobShadowPatch(const glm::mat3x2& frame);
