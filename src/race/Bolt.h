#pragma once

// One lightning bolt as the race keeps it: its shape, struck anew between a point in the sky and
// one on the sea, where it stands, and how far it has faded. Plain data: the renderer uploads a
// bolt's lines when it first draws them.

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "world/BoltGeometry.h"

class StormSequence;

// The brightness of a strike's flash the given seconds after it: a sharp peak that dies away
// within a few tenths of a second, with a weaker second stroke down the same channel unless
// secondStroke is false.
float strikeFlash(float secondsSinceStrike, bool secondStroke = true);

// The softened flash of a strike for players who asked for gentler lightning, the given seconds
// after it: one glow that swells over a few tenths of a second and ebbs away over the bolt's
// fade, with no second stroke, and never more than SoftFlashPeak of the full flash.
constexpr float SoftFlashPeak = 0.12f;
float softStrikeFlash(float secondsSinceStrike);

class Bolt {
 public:
  // The last rounds of a bolt's halving are not drawn: their offsets, a seventh of a unit and
  // less, stay within a pixel or two wherever a bolt strikes and under its glow, while each of
  // them would double the lines to draw. The drawn bolt is the shape of the rounds before.
  static constexpr int UndrawnRounds = 2;
  static constexpr std::size_t DrawnLineCount = BoltGeometry::SegmentCount >> UndrawnRounds;

  // A shape once struck never changes: copies of a bolt (and of the race holding it) share it,
  // and the renderer knows a new strike by a new shape.
  struct Shape {
    BoltGeometry geometry;
    // The lines drawn: the geometry with its last rounds joined.
    std::vector<Line> drawnLines;
  };

  // Builds a new bolt facing the camera, its offsets drawn from the storm's sequence, and
  // restores full brightness.
  void strike(const glm::vec3& start, const glm::vec3& end, const glm::vec3& cameraPos,
              StormSequence& storm);
  // Fades the bolt: the lifetime falls by 0.7 per second while it is positive.
  void update(float dt);

  float getLifetime() const { return lifetime; }
  // How strongly the strike lights sky and sea: about 1 the moment the bolt appears, nothing a
  // few tenths of a second later, and nothing before the first strike. Follows the lifetime,
  // so it fades with the seconds simulated, not with frames.
  float flash(bool secondStroke = true) const;
  // The same strike's softened flash (softStrikeFlash).
  float softFlash() const;
  // The middle of the bolt: halfway between where it left the sky and where it met the sea.
  const glm::vec3& getCentre() const { return centre; }
  // Nothing before the first strike.
  bool struck() const { return shape != nullptr; }
  // The shape of the last strike; null before the first.
  const std::shared_ptr<const Shape>& getShape() const { return shape; }
  const BoltGeometry& getGeometry() const;
  const std::vector<Line>& getDrawnLines() const;

 private:
  std::shared_ptr<const Shape> shape;
  float lifetime = 1.0f;
  glm::vec3 centre{0.0f};
};
