#pragma once

// Where the arrow that points home is drawn. It floats at a fixed distance from the eye, so it
// keeps one size on screen however far the lagging camera trails the boat. It stands in a band
// of the screen below the racing title and above the timer (after a run, under the lines of its
// result), over the boat's hull where there is room, else under it, else beside it, never
// covering it; the room it keeps there fits any way it may turn, so it stays in its place while
// the goal comes round. It turns towards the goal, but never so far along the line of sight
// that it shows as a disc: with the goal ahead it leans forward and up, its tip towards the top
// of the screen; to a side it points that side; behind, down and back.

#include <glm/glm.hpp>

// A rectangle on screen in normalised device coordinates (-1 to 1 each way, y up).
struct ScreenBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool overlaps(const ScreenBox& other) const;
};

// The boat model's hull, cabin and rudder above the keel, in the model's own units (the game
// draws it at 1/100); the keel and its bulb stay under the sea.
constexpr glm::vec3 BoatHullMin{-58.0f, -20.0f, -162.0f};
constexpr glm::vec3 BoatHullMax{58.0f, 46.0f, 172.0f};

// The band the arrow stays in, in normalised device coordinates: under the racing title,
// drawn at 0.9 of the window's height (0.8 here) with its glyphs' ascent and descent, and over
// the timer at the bottom-left corner.
constexpr float ArrowBandTop = 0.7f;
constexpr float ArrowBandBottom = -0.7f;
struct ArrowBand {
  float top = ArrowBandTop;
  float bottom = ArrowBandBottom;
};

// The screen box of the part in front of the eye of the box from boxMin to boxMax placed by
// model; empty (min above max) when all of it is behind the eye.
ScreenBox screenBoxOf(const glm::mat4& toClip, const glm::mat4& model, const glm::vec3& boxMin,
                      const glm::vec3& boxMax);

// The arrow's turn, as the columns of a rotation whose third is its bow (the mesh points along
// +z): towards the goal, seen at angle about the vertical (0 along +z, a quarter turn along +x),
// by a camera whose right, up and backward ways are the columns of camera, looking at the arrow
// along lineOfSight. The goal's part to the camera's side points across the screen; its part
// ahead leans the arrow up the screen and into the scene (behind: down and out of it), so the bow
// never comes nearer the line of sight than that lean, and it turns smoothly with the angle.
glm::mat3 arrowTurn(const glm::vec3& lineOfSight, const glm::mat3& camera, float angle);

struct ArrowPlacement {
  glm::mat4 model{1.0f};  // the arrow's model matrix
  ScreenBox box;          // the room it shows in, whichever way it turns
};

// The arrow for a camera with this projection and view, a boat drawn with boatModel, and the
// arrow mesh's bounds; angle is its turn about the vertical, towards the goal. It keeps to the
// band given, the racing one unless other text stands on the screen.
ArrowPlacement placeArrow(const glm::mat4& projection, const glm::mat4& view,
                          const glm::mat4& boatModel, float angle, const glm::vec3& arrowMin,
                          const glm::vec3& arrowMax, const ArrowBand& band = ArrowBand{});
