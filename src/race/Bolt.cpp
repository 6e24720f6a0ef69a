// Striking a bolt, fading it out and the light of its flash.
#include "race/Bolt.h"

#include <algorithm>
#include <cmath>

#include "world/Random.h"

namespace {

constexpr float FadeRate = 0.7f;
// The flash falls to 1/e in this many seconds ...
constexpr float FlashFade = 0.1f;
// ... and the channel strikes again, more weakly, this long after the first stroke.
constexpr float RestrokeDelay = 0.2f;
constexpr float RestrokeWidth = 0.05f;
constexpr float RestrokeStrength = 0.4f;
// The softened flash swells over this many seconds and has ebbed away when the bolt has faded.
constexpr float SoftFlashRise = 0.3f;
constexpr float FadeSeconds = 1.0f / FadeRate;

}  // namespace

float strikeFlash(float secondsSinceStrike, bool secondStroke) {
  if (secondsSinceStrike < 0.0f) {
    return 0.0f;
  }
  const float stroke = std::exp(-secondsSinceStrike / FlashFade);
  if (!secondStroke) {
    return stroke;
  }
  const float restroke = (secondsSinceStrike - RestrokeDelay) / RestrokeWidth;
  return stroke + RestrokeStrength * std::exp(-restroke * restroke);
}

float softStrikeFlash(float secondsSinceStrike) {
  if (secondsSinceStrike < 0.0f || secondsSinceStrike >= FadeSeconds) {
    return 0.0f;
  }
  const float rise = std::min(secondsSinceStrike / SoftFlashRise, 1.0f);
  const float ebb = 1.0f - secondsSinceStrike / FadeSeconds;
  return SoftFlashPeak * rise * rise * (3.0f - 2.0f * rise) * ebb;
}

void Bolt::strike(const glm::vec3& start, const glm::vec3& end, const glm::vec3& cameraPos,
                  StormSequence& storm) {
  auto next = std::make_shared<Shape>();
  next->geometry.generate(start, end, cameraPos, storm);
  next->geometry.joinLastRounds(UndrawnRounds, next->drawnLines);
  shape = std::move(next);
  lifetime = 1.0f;
  centre = 0.5f * (start + end);
}

void Bolt::update(float dt) {
  if (lifetime > 0.0f) {
    lifetime -= FadeRate * dt;
  }
}

float Bolt::flash(bool secondStroke) const {
  if (!struck() || lifetime <= 0.0f) {
    return 0.0f;
  }
  return strikeFlash((1.0f - lifetime) / FadeRate, secondStroke);
}

float Bolt::softFlash() const {
  if (!struck() || lifetime <= 0.0f) {
    return 0.0f;
  }
  return softStrikeFlash((1.0f - lifetime) / FadeRate);
}

const BoltGeometry& Bolt::getGeometry() const {
  static const BoltGeometry unstruck;
  return struck() ? shape->geometry : unstruck;
}

const std::vector<Line>& Bolt::getDrawnLines() const {
  static const std::vector<Line> none;
  return struck() ? shape->drawnLines : none;
}
