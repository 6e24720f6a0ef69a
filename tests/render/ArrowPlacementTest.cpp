// The arrow that points home, on the screen of a chase camera at several lags and pitches: it
// keeps one size, stays under the racing title and clear of the timer, never covers the hull,
// and shows on screen which way the goal lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
    // Never the bar across a third of the screen a close camera used to make of it.
    EXPECT_LE(box.max.x - box.min.x, 0.6f) << context;
    EXPECT_LE(box.max.y - box.min.y, 0.7f) << context;
    // One size on screen for one turn: always as far from the eye.
    const glm::vec3 middle(arrow.model * glm::vec4(0.5f * (ArrowMin + ArrowMax), 1.0f));
    const float fromEye = glm::length(middle - eye);
    nearest = std::min(nearest, fromEye);
    furthest = std::max(furthest, fromEye);
  }
  EXPECT_NEAR(nearest, furthest, 1e-3f);
}

// The arrow's outline as the eye can see it: its tip, the rim of its head and the rim of its
// tail, in the mesh's units.
std::vector<glm::vec3> arrowOutline() {
  std::vector<glm::vec3> points{{0.0f, 0.0f, ArrowMax.z}};
  for (int i = 0; i < 32; ++i) {
    const float around = glm::radians(360.0f * static_cast<float>(i) / 32.0f);
    const glm::vec2 rim(std::cos(around), std::sin(around));
    points.emplace_back(2.9f * rim, 2.5f);
    points.emplace_back(1.1f * rim, ArrowMin.z);
  }
  return points;
}

// How an arrow shows on screen, in units of the screen's height: the way from its tail to its
// tip, its length along that way and its width across it.
struct OnScreen {
  glm::vec2 tailToTip;
  float length;
  float width;
};

OnScreen seenOnScreen(const glm::mat4& toClip, const glm::mat4& model) {
  const float aspect = 1080.0f / 810.0f;
  const auto project = [&](const glm::vec3& local) {
    const glm::vec4 clip = toClip * model * glm::vec4(local, 1.0f);
    return glm::vec2(clip.x / clip.w * aspect, clip.y / clip.w);
  };
  const glm::vec2 tailToTip =
      project(glm::vec3(0.0f, 0.0f, ArrowMax.z)) - project(glm::vec3(0.0f, 0.0f, ArrowMin.z));
  const glm::vec2 along = glm::normalize(tailToTip);
  const glm::vec2 across(-along.y, along.x);
  glm::vec2 low(1e9f);
  glm::vec2 high(-1e9f);
  for (const glm::vec3& point : arrowOutline()) {
    const glm::vec2 p = project(point);
    const glm::vec2 measured(glm::dot(p, along), glm::dot(p, across));
    low = glm::min(low, measured);
    high = glm::max(high, measured);
  }
  return {tailToTip, high.x - low.x, high.y - low.y};
}

// Seen from the chase camera at any pitch the mouse allows, the arrow shows its length, at least
// twice its width, whichever way the goal lies; its tip is on the goal's side of its tail (above
// it for a goal ahead, left of it for a goal to the left, under it for one behind); and as the
// goal comes round it turns a little at a time, never flipping over.
TEST(ArrowPlacement, ShowsItsLengthAndPointsTheGoalsWayAtEveryHeading) {
  const glm::mat4 projection = gameProjection();
  const float cameraYaw = glm::radians(30.0f);
  const glm::vec3 forward(std::sin(cameraYaw), 0.0f, std::cos(cameraYaw));
  const glm::vec3 boat(10.0f, 1.0f, -100.0f);
  glm::mat4 boatModel = glm::translate(glm::mat4(1.0f), boat);
  boatModel = glm::scale(boatModel, glm::vec3(0.01f));
  boatModel = glm::rotate(boatModel, cameraYaw, glm::vec3(0, 1, 0));
  for (const float pitchDegrees : {-45.0f, -17.0f, 0.0f, 40.0f, 81.0f}) {
    const float pitch = glm::radians(pitchDegrees);
    const glm::vec3 eye = boat - 5.0f * forward + glm::vec3(0.0f, 1.5f, 0.0f);
    const glm::vec3 look = std::cos(pitch) * forward + glm::vec3(0.0f, std::sin(pitch), 0.0f);
    const glm::mat4 view = glm::lookAt(eye, eye + look, glm::vec3(0, 1, 0));
    float shortest = 1e9f;
    glm::vec3 lastBow(0.0f);
    for (int degrees = -180; degrees <= 180; ++degrees) {
      // The goal's heading from the camera's: positive to the left, as the angle turns from +z
      // towards +x and the camera looks along +z with +x on its left.
      const float heading = glm::radians(static_cast<float>(degrees));
      const ArrowPlacement arrow = placeArrow(projection, view, boatModel, cameraYaw + heading,
                                              ArrowMin, ArrowMax);
      const OnScreen seen = seenOnScreen(projection * view, arrow.model);
      const std::string context = "pitch " + std::to_string(pitchDegrees) + ", heading " +
                                  std::to_string(degrees) + ": length " +
                                  std::to_string(seen.length) + ", width " +
                                  std::to_string(seen.width) + ", tail to tip " +
                                  std::to_string(seen.tailToTip.x) + ", " +
                                  std::to_string(seen.tailToTip.y);
      EXPECT_GE(seen.length, 2.0f * seen.width) << context;
      shortest = std::min(shortest, seen.length / seen.width);
      // Left of the tail for a goal on the left, right for one on the right; above it for a goal
      // ahead, under it for one behind. Straight across or straight along, only the one way counts.
      const float left = std::sin(heading);
      const float ahead = std::cos(heading);
      if (std::abs(left) > 0.05f) {
        EXPECT_EQ(seen.tailToTip.x < 0.0f, left > 0.0f) << context;
      }
      if (std::abs(ahead) > 0.05f) {
        EXPECT_EQ(seen.tailToTip.y > 0.0f, ahead > 0.0f) << context;
      }
      const glm::vec3 bow = glm::normalize(glm::vec3(arrow.model[2]));
      if (degrees > -180) {
        EXPECT_LT(glm::degrees(std::acos(std::min(1.0f, glm::dot(bow, lastBow)))), 3.0f)
            << context;
      }
      lastBow = bow;
    }
    RecordProperty("pitch " + std::to_string(static_cast<int>(pitchDegrees)),
                   "shortest length " + std::to_string(shortest) + " widths");
  }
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
