// The arrow that points home, on the screen of a chase camera at several lags and pitches: it
// keeps one size, stays under the racing title and clear of the timer, never covers the hull,
// and still turns towards the goal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "game/ArrowPlacement.h"

namespace {

// The arrow mesh's bounds as the asset generator builds it: 16 units long along +z.
const glm::vec3 ArrowMin(-2.9f, -2.9f, -7.0f);
const glm::vec3 ArrowMax(2.9f, 2.9f, 9.0f);

// The game's projection for its 1080 × 810 window (the angle 45 is taken as radians).
glm::mat4 gameProjection() { return glm::perspective(45.0f, 1080.0f / 810.0f, 0.01f, 1000.0f); }

// The title's glyphs around 0.9 of the height and the timer's corner, with their second line.
const ScreenBox TitleBox{{-0.35f, 0.74f}, {0.35f, 0.92f}};
const ScreenBox TimerBox{{-0.96f, -0.96f}, {-0.2f, -0.8f}};

struct ChaseView {
  const char* name;
  glm::vec2 lag;    // how far the look-at point trails the boat: sideways, back
  float lookAtY;    // the look-at height the mouse's pitch gave
  float headingDegrees;
  float arrowAngle;  // the turn towards the goal
};

TEST(ArrowPlacement, StaysInItsBandOneSizeAndClearOfTheHull) {
  const ChaseView views[] = {
      {"straight behind", {0.0f, 0.0f}, 1.0f, 0.0f, 0.0f},
      {"lagging after a turn", {2.5f, 1.5f}, 1.0f, 0.0f, 1.2f},
      {"far behind at top speed", {0.0f, 3.0f}, 1.0f, 0.0f, -0.4f},
      {"wide lag the other way", {-3.5f, 1.0f}, 1.0f, 30.0f, -1.5f},
      {"looking down on the boat", {0.0f, 0.5f}, -1.0f, 0.0f, 0.3f},
      {"looking steeply down, lagging", {1.5f, 1.0f}, -1.0f, -20.0f, 1.57f},
      {"looking down as far as the mouse goes", {0.0f, 0.0f}, -1.03f, 0.0f, 0.5f},
      {"as far down, lagging the other way", {-1.0f, 0.2f}, -1.03f, 10.0f, -0.5f},
      {"looking up", {0.0f, 0.5f}, 4.5f, 0.0f, 0.0f},
      {"looking far up", {0.5f, 0.5f}, 7.4f, 0.0f, 3.0f},
      {"pointing back at the camera", {0.0f, 1.0f}, 1.0f, 0.0f, 3.14159f},
  };
  const glm::mat4 projection = gameProjection();
  float nearest = 1e9f;
  float furthest = 0.0f;
  for (const ChaseView& v : views) {
    const glm::vec3 boat(10.0f, 1.0f, -100.0f);
    const float heading = glm::radians(v.headingDegrees);
    const glm::vec3 bow(std::sin(heading), 0.0f, std::cos(heading));
    const glm::vec3 starboard(-bow.z, 0.0f, bow.x);
    // The chase camera: 5 units behind the trailing look-at point at a height of 2.5.
    const glm::vec3 lookAt = boat - v.lag.y * bow + v.lag.x * starboard;
    const glm::vec3 eye(lookAt.x - 5.0f * bow.x, 2.5f, lookAt.z - 5.0f * bow.z);
    const glm::mat4 view =
        glm::lookAt(eye, glm::vec3(lookAt.x, v.lookAtY, lookAt.z), glm::vec3(0, 1, 0));
    glm::mat4 boatModel = glm::translate(glm::mat4(1.0f), boat);
    boatModel = glm::scale(boatModel, glm::vec3(0.01f));
    boatModel = glm::rotate(boatModel, heading, glm::vec3(0, 1, 0));

    const ArrowPlacement arrow =
        placeArrow(projection, view, boatModel, v.arrowAngle, ArrowMin, ArrowMax);
    const ScreenBox hull = screenBoxOf(projection * view, boatModel, BoatHullMin, BoatHullMax);
    const ScreenBox& box = arrow.box;
    const std::string context = std::string(v.name) + ": arrow " + std::to_string(box.min.x) +
                                ".." + std::to_string(box.max.x) + " x " +
                                std::to_string(box.min.y) + ".." + std::to_string(box.max.y) +
                                ", hull " + std::to_string(hull.min.y) + ".." +
                                std::to_string(hull.max.y);
    EXPECT_FALSE(box.overlaps(TitleBox)) << context;
    EXPECT_FALSE(box.overlaps(TimerBox)) << context;
    EXPECT_FALSE(box.overlaps(hull)) << context;
    EXPECT_LE(box.max.y, ArrowBandTop + 1e-3f) << context;
    EXPECT_GE(box.min.y, ArrowBandBottom - 1e-3f) << context;
    EXPECT_GE(box.min.x, -1.0f) << context;
    EXPECT_LE(box.max.x, 1.0f) << context;
    // Never the bar across a third of the screen a close camera used to make of it; only seen
    // from below, with the player looking up at the sky, does its length stand up the screen.
    EXPECT_LE(box.max.x - box.min.x, 0.6f) << context;
    EXPECT_LE(box.max.y - box.min.y, 0.7f) << context;
    // One size on screen for one turn: always as far from the eye.
    const float fromEye = glm::length(glm::vec3(arrow.model[3]) - eye);
    nearest = std::min(nearest, fromEye);
    furthest = std::max(furthest, fromEye);
    // It turns about the vertical towards the goal: its bow runs along the angle given.
    const glm::vec3 pointing = glm::normalize(glm::vec3(arrow.model[2]));
    EXPECT_NEAR(pointing.x, std::sin(v.arrowAngle), 1e-4f) << context;
    EXPECT_NEAR(pointing.z, std::cos(v.arrowAngle), 1e-4f) << context;
  }
  EXPECT_NEAR(nearest, furthest, 1e-3f);
}

TEST(ArrowPlacement, OnlyThePartOfABoxInFrontOfTheEyeShows) {
  const glm::mat4 toClip =
      gameProjection() * glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  const ScreenBox ahead = screenBoxOf(toClip, glm::mat4(1.0f), glm::vec3(-0.5f, -0.5f, 4.5f),
                                      glm::vec3(0.5f, 0.5f, 5.5f));
  EXPECT_LT(ahead.min.x, 0.0f);
  EXPECT_GT(ahead.max.x, 0.0f);
  EXPECT_LT(ahead.max.x - ahead.min.x, 0.5f);
  const ScreenBox behind = screenBoxOf(toClip, glm::mat4(1.0f), glm::vec3(-0.5f, -0.5f, -5.5f),
                                       glm::vec3(0.5f, 0.5f, -4.5f));
  EXPECT_GT(behind.min.x, behind.max.x) << "nothing of it shows";
  EXPECT_FALSE(behind.overlaps(ahead));
  // A long box under the eye reaching from behind it to ahead shows only low on the screen.
  const ScreenBox under = screenBoxOf(toClip, glm::mat4(1.0f), glm::vec3(-0.5f, -2.0f, -5.0f),
                                      glm::vec3(0.5f, -1.0f, 5.0f));
  EXPECT_LT(under.max.y, 0.0f);
  EXPECT_LE(under.min.y, -1.0f);
}

}  // namespace
