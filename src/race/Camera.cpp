// The chase camera: its lag behind the boat, its roll and pitch on the swell, and mouse look.
#include "race/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace {
// Radians: the view can look up to 81 degrees and down to 45 degrees below the horizon.
constexpr float PitchUpLimit = 1.4137163f;     // 81 degrees
constexpr float PitchDownLimit = -0.785398f;   // -45 degrees
}  // namespace

void Camera::reset() {
  eye = glm::vec3(0.0f, 2.5f, -225.0f);
  lookAtPoint = glm::vec3(0.0f, 1.0f, 5.0f);
  up = glm::vec3(0.0f, 1.0f, 0.0f);
  // A quarter of pi, so the view starts turned 45 degrees.
  yaw = 0.785398f;
  pitch = 0.0f;
  updateViewDir();
  updateRight();
}

void Camera::mouseLook(float dx, float dy) {
  // A 320-pixel move across turns the yaw by a quarter of pi; a 240-pixel move up or down changes
  // the pitch by a quarter of PitchUpLimit.
  yaw += 0.25f * (dx / 320.0f * swell::Pi);
  pitch += 0.25f * (dy / 240.0f * PitchUpLimit);
  if (pitch > PitchUpLimit) {
    pitch = PitchUpLimit;
  }
  if (pitch < PitchDownLimit) {
    pitch = PitchDownLimit;
  }
  // Five units from the eye; cos(pi/2 - yaw) is sin(yaw), so x follows the cosine of yaw and z its
  // sine.
  lookAtPoint = glm::vec3(eye.x + 5.0f * std::cos(pitch) * std::cos(yaw),
                          eye.y + 5.0f * std::sin(pitch),
                          eye.z + 5.0f * std::cos(pitch) * std::cos(1.570796f - yaw));
  updateViewDir();
  updateRight();
  updateView();
}

void Camera::follow(const glm::vec3& camLag, const glm::vec3& dir, double seconds) {
  // Only x and z follow the boat; the eye and the look-at point keep their heights, and the eye
  // sits 5 units behind camLag along dir.
  eye.x = camLag.x - 5.0f * dir.x;
  eye.z = camLag.z - 5.0f * dir.z;
  lookAtPoint.x = camLag.x;
  lookAtPoint.z = camLag.z;
  viewDir = dir;
  updateRight();
  tiltToWaves(camLag, seconds);
  updateView();
}

void Camera::tiltToWaves(const glm::vec3& c, double seconds) {
  const SwellSample h = sampleSwellAround(c, seconds);
  const glm::vec3 xVec =
      (c + glm::vec3(1.0f, 0.5f * h.posX, 0.0f)) - (c + glm::vec3(-1.0f, 0.5f * h.negX, 0.0f));
  const glm::vec3 zVec =
      (c + glm::vec3(0.0f, 0.5f * h.negZ, -1.0f)) - (c + glm::vec3(0.0f, 0.5f * h.posZ, 1.0f));
  // For a flat sea the vectors are (2,0,0) and (0,0,-2), and their cross product is (0,4,0). up is
  // not normalised; glm::lookAt only uses its direction.
  const glm::vec3 newUp = glm::cross(xVec, zVec);
  up = newUp;
}

void Camera::updateViewDir() { viewDir = glm::normalize(lookAtPoint - eye); }

void Camera::updateRight() { right = glm::cross(viewDir, up); }

void Camera::updateView() { view = glm::lookAt(eye, lookAtPoint, up); }
