// The swell's height, and the four-point sample of it under the boat and the camera.
#include "world/Swell.h"

#include <cmath>

namespace {
// Degrees of lean for each radian of the sample's slope angle.
constexpr float LeanPerRadian = 50.0f;
}  // namespace

// With a = x / 300 and b = z / 300 + a, the first train runs along the diagonal at 5 waves per
// phase unit and the second along x at 0.5a / 0.1, also 5 per unit; each has half the amplitude,
// so heights lie within ±1.5. At the origin at time zero it is 0.75 × (0 + 1) = 0.75.
float waveHeightAt(const glm::vec3& p, double firstTermTime, double secondTermTime) {
  const float a = p.x / swell::Scale;
  const float b = p.z / swell::Scale + a;
  const double twoPi = 2.0 * static_cast<double>(swell::Pi);
  const auto speed = static_cast<double>(swell::CyclesPerSecond);
  const float alongB = static_cast<float>(twoPi * (swell::FirstTrainWaves * b + speed * firstTermTime));
  const float fiveA = (0.5f * a) / swell::WaveLength;
  const float alongA = static_cast<float>(twoPi * (fiveA + speed * secondTermTime));
  return 0.5f * swell::Amplitude * (std::sin(alongB) + std::cos(alongA));
}

float waveHeight(const glm::vec3& p, double seconds) { return waveHeightAt(p, seconds, seconds); }

SwellSample sampleSwellAround(const glm::vec3& p, double seconds) {
  SwellSample sample{};
  sample.posZ = waveHeight(p + glm::vec3(0.0f, 0.0f, 1.0f), seconds);
  sample.negZ = waveHeight(p + glm::vec3(0.0f, 0.0f, -1.0f), seconds);
  sample.posX = waveHeight(p + glm::vec3(1.0f, 0.0f, 0.0f), seconds);
  sample.negX = waveHeight(p + glm::vec3(-1.0f, 0.0f, 0.0f), seconds);
  return sample;
}

// The two samples lie two units apart, so their difference over 2 is the slope; a difference of
// 0.2 gives 50 × atan(0.1), about 5 degrees.
float SwellSample::leanAboutX() const { return LeanPerRadian * std::atan((negZ - posZ) / 2.0f); }

float SwellSample::leanAboutZ() const { return LeanPerRadian * std::atan((posX - negX) / 2.0f); }

float SwellSample::meanHeight() const {
  return glm::mix(glm::mix(posZ, negZ, 0.5f), glm::mix(posX, negX, 0.5f), 0.5f);
}
