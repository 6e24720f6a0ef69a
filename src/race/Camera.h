#pragma once

// The chase camera that trails the boat.

#include <glm/glm.hpp>

#include "world/Swell.h"

// The chase camera: trails the boat with lag, rolls and pitches with the swell under it, and
// turns with mouse look. Mouse look only turns the view: the eye, which the race reads, goes
// where the boat takes it.
class Camera {
 public:
  Camera() { reset(); }

  void reset();
  void mouseLook(float dx, float dy);
  // Trails camLag along dir and tilts with the swell at the world clock's seconds.
  void follow(const glm::vec3& camLag, const glm::vec3& dir, double seconds);
  void tiltToWaves(const glm::vec3& camLag, double seconds);
  void updateViewDir();
  void updateRight();
  void updateView();

  const glm::vec3& getEye() const { return eye; }
  const glm::vec3& getLookAtPoint() const { return lookAtPoint; }
  const glm::vec3& getUp() const { return up; }
  const glm::vec3& getViewDir() const { return viewDir; }
  const glm::mat4& getView() const { return view; }

  glm::vec3 eye{0.0f};
  glm::vec3 lookAtPoint{0.0f};
  glm::vec3 up{0.0f};
  glm::vec3 viewDir{0.0f};
  glm::vec3 right{0.0f};
  float yaw = 0.0f;
  float pitch = 0.0f;
  glm::mat4 view{1.0f};
};
