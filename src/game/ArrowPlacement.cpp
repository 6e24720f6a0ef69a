// Placing the arrow that points home (see ArrowPlacement.h).
#include "game/ArrowPlacement.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace {

// World units from the eye to the arrow: nearer than the boat ever is, so nothing of the boat
// passes in front of it.
constexpr float ArrowEyeDistance = 3.0f;
// The arrow mesh is 16 units long; this makes it about a fifth of the window's width when it
// points across the view.
constexpr float ArrowScale = 0.06f;
// Where its middle shows when nothing is in the way, a little above the middle of the screen,
// and how far it may follow the boat sideways.
constexpr float PreferredHeight = 0.45f;
constexpr float FurthestSideways = 0.45f;
// How far the arrow leans out of the line of sight when the goal is straight ahead or behind.
// The mesh is 16 units long and 5.8 across its head; leaned this far, its length shows about two
// and a half times its width, and it still leans into the scene.
constexpr float GoalAheadLean = glm::radians(60.0f);
// Space kept between the arrow and the hull on screen.
constexpr float HullMargin = 0.04f;
// Moving the arrow changes its perspective a little, so each move is refined a few times.
constexpr int Refinements = 3;

}  // namespace

bool ScreenBox::overlaps(const ScreenBox& other) const {
  return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y &&
         other.min.y < max.y;
}

glm::mat3 arrowTurn(const glm::vec3& lineOfSight, const glm::mat3& camera, float angle) {
  const glm::vec3 sight = glm::normalize(lineOfSight);
  // The goal's way as the camera sees it, on the level: to the right of it and ahead of it.
  const glm::vec3 right = camera[0];
  const glm::vec3 ahead = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), right));
  const glm::vec3 goal(std::sin(angle), 0.0f, std::cos(angle));
  glm::vec2 across(glm::dot(goal, right), glm::dot(goal, ahead));
  // Only a camera rolled onto its side could leave the goal no part on the level; it would then
  // count as ahead.
  across = glm::length(across) > 1e-6f ? glm::normalize(across) : glm::vec2(0.0f, 1.0f);
  // Ways out of the line of sight that show straight across and straight up the screen.
  const glm::vec3 acrossScreen = glm::normalize(right - glm::dot(right, sight) * sight);
  const glm::vec3 upScreen = glm::normalize(camera[1] - glm::dot(camera[1], sight) * sight);
  const glm::vec3 bow = glm::normalize(
      across.x * acrossScreen +
      across.y * (std::cos(GoalAheadLean) * sight + std::sin(GoalAheadLean) * upScreen));
  // The bow never lies along the line of sight, so the two make a side that turns with it.
  const glm::vec3 side = glm::normalize(glm::cross(sight, bow));
  return glm::mat3(side, glm::cross(bow, side), bow);
}

ScreenBox screenBoxOf(const glm::mat4& toClip, const glm::mat4& model, const glm::vec3& boxMin,
                      const glm::vec3& boxMax) {
  // The part of the box in front of the eye: its corners there, and where its edges cross to
  // behind the eye. A box wholly behind the eye shows nowhere (its box is empty).
  constexpr float InFront = 1e-3f;
  glm::vec4 corners[8];
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 local((corner & 1) != 0 ? boxMax.x : boxMin.x,
                          (corner & 2) != 0 ? boxMax.y : boxMin.y,
                          (corner & 4) != 0 ? boxMax.z : boxMin.z);
    corners[corner] = toClip * model * glm::vec4(local, 1.0f);
  }
  ScreenBox box{glm::vec2(1e9f), glm::vec2(-1e9f)};
  const auto add = [&box](const glm::vec4& clip) {
    // Far outside the screen every point is alike to the tests made with the box.
    const glm::vec2 ndc = glm::clamp(glm::vec2(clip) / clip.w, glm::vec2(-4.0f), glm::vec2(4.0f));
    box.min = glm::min(box.min, ndc);
    box.max = glm::max(box.max, ndc);
  };
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec4& a = corners[corner];
    if (a.w >= InFront) {
      add(a);
    }
    // Each edge once, from the corner with the lower index along one axis.
    for (const int axisBit : {1, 2, 4}) {
      if ((corner & axisBit) != 0) {
        continue;
      }
      const glm::vec4& b = corners[corner | axisBit];
      if ((a.w >= InFront) != (b.w >= InFront)) {
        add(glm::mix(a, b, (InFront - a.w) / (b.w - a.w)));
      }
    }
  }
  return box;
}

ArrowPlacement placeArrow(const glm::mat4& projection, const glm::mat4& view,
                          const glm::mat4& boatModel, float angle, const glm::vec3& arrowMin,
                          const glm::vec3& arrowMax, const ArrowBand& band) {
  const glm::mat4 toClip = projection * view;
  const glm::mat4 toWorld = glm::inverse(toClip);
  const glm::mat4 cameraToWorld = glm::inverse(view);
  const glm::vec3 eye(cameraToWorld[3]);
  const glm::mat3 camera(cameraToWorld);
  const ScreenBox hull = screenBoxOf(toClip, boatModel, BoatHullMin, BoatHullMax);
  // The arrow turns about its middle and is round about its length, so however it turns it
  // stays within this reach of its middle; the room kept for it on screen is the square around
  // that reach, and it keeps its place while the goal comes round.
  const glm::vec3 middle = 0.5f * (arrowMin + arrowMax);
  const glm::vec3 size = arrowMax - arrowMin;
  const float reach =
      ArrowScale * glm::length(glm::vec2(0.5f * size.z, 0.5f * std::max(size.x, size.y)));

  // The arrow on the ray through a point of the screen, at its distance from the eye, and the
  // room kept for it there.
  const auto placedAt = [&](const glm::vec2& ndc) {
    const glm::vec4 far = toWorld * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 way = glm::normalize(glm::vec3(far) / far.w - eye);
    const glm::mat4 atMiddle = glm::translate(glm::mat4(1.0f), eye + ArrowEyeDistance * way);
    glm::mat4 model = atMiddle * glm::mat4(arrowTurn(way, camera, angle));
    model = glm::scale(model, glm::vec3(ArrowScale));
    model = glm::translate(model, -middle);
    const ScreenBox room = screenBoxOf(toClip, atMiddle * glm::mat4(camera),
                                       glm::vec3(-reach, -reach, 0.0f), glm::vec3(reach, reach, 0.0f));
    return ArrowPlacement{model, room};
  };
  // Moves the arrow along one axis of the screen (0 across, 1 up) until the chosen edge of its
  // box stands at the given place.
  using Edge = std::function<float(const ScreenBox&)>;
  const auto moved = [&](glm::vec2 ndc, int axis, const Edge& edge, float place) {
    ArrowPlacement placement = placedAt(ndc);
    for (int i = 0; i < Refinements; ++i) {
      ndc[axis] += place - edge(placement.box);
      placement = placedAt(ndc);
    }
    return std::pair{ndc, placement};
  };
  const Edge top = [](const ScreenBox& b) { return b.max.y; };
  const Edge bottom = [](const ScreenBox& b) { return b.min.y; };
  const Edge left = [](const ScreenBox& b) { return b.min.x; };
  const Edge right = [](const ScreenBox& b) { return b.max.x; };
  const auto inBand = [&band](const ScreenBox& b) {
    return b.max.y <= band.top + 1e-4f && b.min.y >= band.bottom - 1e-4f;
  };

  const float hullMiddle = 0.5f * (hull.min.x + hull.max.x);
  glm::vec2 ndc(std::clamp(hullMiddle, -FurthestSideways, FurthestSideways), PreferredHeight);
  ArrowPlacement placement = placedAt(ndc);
  if (placement.box.max.y > band.top) {
    std::tie(ndc, placement) = moved(ndc, 1, top, band.top);
  }
  ScreenBox keepClear = hull;
  keepClear.min -= glm::vec2(HullMargin);
  keepClear.max += glm::vec2(HullMargin);
  if (!placement.box.overlaps(keepClear)) {
    return placement;
  }
  // Over the hull while there is room under the title, else under it while there is room over
  // the timer ...
  const ArrowPlacement over = moved(ndc, 1, bottom, keepClear.max.y).second;
  if (inBand(over.box)) {
    return over;
  }
  const ArrowPlacement under = moved(ndc, 1, top, keepClear.min.y).second;
  if (inBand(under.box)) {
    return under;
  }
  // ... else, with the camera looking down on a hull that fills the band, beside it, on the
  // side with more room; seen further off the middle of the view, it shows a little larger, so
  // it is brought back under the title.
  const bool toTheRight = hullMiddle <= 0.0f;
  std::tie(ndc, placement) =
      moved(ndc, 0, toTheRight ? left : right, toTheRight ? keepClear.max.x : keepClear.min.x);
  if (placement.box.max.y > band.top) {
    placement = moved(ndc, 1, top, band.top).second;
  }
  return placement;
}
