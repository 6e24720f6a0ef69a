#include "render/BlobShadow.h"

#include <algorithm>
#include <cmath>

namespace {

// A light barely above the top would throw the shadow to the horizon; past this many heights
// the ellipse would be a stripe of dark sea that no real shadow's soft far end looks like.
constexpr float LongestShadowInHeights = 3.0f;

}  // namespace

glm::mat3x2 blobShadowFrame(const ShadowBody& body, const glm::vec3& light) {
  const glm::vec2 base(body.base.x, body.base.z);
  glm::vec2 reach(0.0f);
  const float topY = body.base.y + body.height;
  if (light.y > topY && body.height > 0.0f) {
    // Where the ray from the light over the top's middle meets the water.
    const float t = (light.y - body.base.y) / (light.y - topY);
    const glm::vec2 lightXZ(light.x, light.z);
    reach = lightXZ + t * (base - lightXZ) - base;
    const float longest = LongestShadowInHeights * body.height;
    const float length = glm::length(reach);
    if (length > longest) {
      reach *= longest / length;
    }
  }
  const glm::vec2 u = body.lengthAxis;
  const glm::vec2 v(-u.y, u.x);
  const glm::vec2 centre = base + 0.5f * reach;
  const float a = std::max(body.halfLength + 0.5f * std::abs(glm::dot(reach, u)), 1e-3f);
  const float b = std::max(body.halfWidth + 0.5f * std::abs(glm::dot(reach, v)), 1e-3f);
  return glm::mat3x2(glm::vec2(u.x / a, v.x / b), glm::vec2(u.y / a, v.y / b),
                     glm::vec2(-glm::dot(centre, u) / a, -glm::dot(centre, v) / b));
}

glm::mat4 blobShadowPatch(const glm::mat3x2& frame) {
  // frame = (L | t) with L the linear part; a frame point p lies in the world at L^-1 (p - t).
  const glm::mat2 toWorld = glm::inverse(glm::mat2(frame[0], frame[1]));
  const glm::vec2 origin = -(toWorld * frame[2]);
  glm::mat4 patch(1.0f);
  patch[0] = glm::vec4(toWorld[0].x, 0.0f, toWorld[0].y, 0.0f);
  patch[2] = glm::vec4(toWorld[1].x, 0.0f, toWorld[1].y, 0.0f);
  patch[3] = glm::vec4(origin.x, 0.0f, origin.y, 1.0f);
  return patch;
}
