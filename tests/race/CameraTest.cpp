// The swell and the chase camera: it starts behind the boat, trails it with lag, tilts
// with the sea and is never flung past the boat by a long frame or over the top by the mouse.
#include <cmath>

#include <gtest/gtest.h>

#include "race/Race.h"

namespace {

// A race on an open sea, sailed ahead at full speed.
class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    race.boatSpeed = 15.0f;
    ahead.accelerate = true;
  }

  Race race;
  RaceInput ahead;
};

}  // namespace

TEST_F(CameraTest, WaveHeightFollowsTheClockAndIgnoresHeight) {
  const struct {
    double time;
    glm::vec3 point;
    float height;
  } cases[] = {
      {0.0, {0, 0, 0}, 0.75f},
      {0.0, {0, 100, 0}, 0.75f},
      {1.0, {0, 0, 0}, 0.75f},
      {2.0, {0, -7, 0}, -0.75f},
      {0.0, {0, 0, 15}, 0.75f * (std::sin(3.141592f / 2.0f) + 1.0f)},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(waveHeightAt(c.point, c.time, c.time), c.height, 1e-5f) << c.time;
  }
  EXPECT_NEAR(waveHeight(glm::vec3(0.0f), 2.0), -0.75f, 1e-5f) << "both trains at one time";
}

TEST_F(CameraTest, ResetPlacesTheCameraBehindTheStart) {
  const Camera camera;
  EXPECT_EQ(camera.eye, glm::vec3(0.0f, 2.5f, -225.0f));
  EXPECT_EQ(camera.lookAtPoint, glm::vec3(0.0f, 1.0f, 5.0f));
  EXPECT_NEAR(glm::length(camera.viewDir), 1.0f, 1e-6f);
  EXPECT_EQ(camera.yaw, 0.785398f);
}

TEST_F(CameraTest, FollowTrailsTheBoatWithLag) {
  const float dt = 1.0f / 60.0f;
  race.update(dt, ahead);
  const glm::vec3 oldCam = glm::vec3(0.0f, 2.5f, -225.0f) + 5.0f * race.boatDir;
  // The camera closes its lag at a rate, exp(-5 t) of it left after t seconds.
  const glm::vec3 lag = glm::mix(oldCam, race.boatPos, 1.0f - std::exp(-5.0f * dt));
  EXPECT_NEAR(race.camera.eye.x, lag.x - 5.0f * race.boatDir.x, 1e-4f);
  EXPECT_NEAR(race.camera.eye.z, lag.z - 5.0f * race.boatDir.z, 1e-4f);
  EXPECT_EQ(race.camera.eye.y, 2.5f);
  EXPECT_NEAR(race.camera.lookAtPoint.z, lag.z, 1e-4f);
  EXPECT_EQ(race.camera.viewDir, race.boatDir);
}

TEST_F(CameraTest, ALongFrameDoesNotFlingTheCameraPastTheBoat) {
  race.update(0.5f, ahead);
  const glm::vec3 lookAtToBoat = race.boatPos - race.camera.lookAtPoint;
  EXPECT_GE(glm::dot(lookAtToBoat, race.boatDir), 0.0f) << "the look-at point trails the boat";
  EXPECT_LT(glm::length(glm::vec2(lookAtToBoat.x, lookAtToBoat.z)), 5.0f);
  EXPECT_LT(race.camera.eye.z, race.boatPos.z);
}

TEST_F(CameraTest, TiltFollowsTheSwellUnderTheCamera) {
  Camera camera;
  const glm::vec3 c(30.0f, 0.0f, -40.0f);
  const double t = 3.0;
  const float hF = waveHeight(c + glm::vec3(0, 0, 1), t);
  const float hB = waveHeight(c + glm::vec3(0, 0, -1), t);
  const float hR = waveHeight(c + glm::vec3(1, 0, 0), t);
  const float hL = waveHeight(c + glm::vec3(-1, 0, 0), t);
  camera.tiltToWaves(c, t);
  const glm::vec3 expected =
      glm::cross(glm::vec3(2.0f, 0.5f * (hR - hL), 0.0f), glm::vec3(0.0f, 0.5f * (hB - hF), -2.0f));
  EXPECT_NEAR(camera.up.x, expected.x, 1e-2f);
  EXPECT_NEAR(camera.up.z, expected.z, 1e-2f);
  EXPECT_EQ(camera.up.y, 4.0f);
}

TEST_F(CameraTest, MouseLookClampsThePitch) {
  const struct {
    float dy;
    float pitch;
  } cases[] = {
      {100000.0f, 1.4137163f},
      {-100000.0f, -0.785398f},
      {240.0f, 0.25f * 1.4137163f},
  };
  for (const auto& c : cases) {
    Camera camera;
    camera.mouseLook(0.0f, c.dy);
    EXPECT_FLOAT_EQ(camera.pitch, c.pitch) << c.dy;
    EXPECT_NEAR(glm::distance(camera.eye, camera.lookAtPoint), 5.0f, 1e-4f);
  }
  Camera turned;
  turned.mouseLook(320.0f, 0.0f);
  EXPECT_FLOAT_EQ(turned.yaw, 0.785398f + 0.25f * 3.141592f);
}
