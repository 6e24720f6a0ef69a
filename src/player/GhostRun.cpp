// Recording and playing back a run, and the gap to it.
#include "player/GhostRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

GhostRun::GhostRun(double longestSeconds)
    : capacity(static_cast<std::size_t>(std::ceil(longestSeconds / SampleSpacing)) + 2) {}

glm::mat4 poseRotation(const BoatPose& pose) {
  const glm::vec3 up = glm::normalize(pose.up);
  // Interpolated vectors are no longer quite square to each other; the mast decides.
  const glm::vec3 bow = glm::normalize(pose.heading - glm::dot(pose.heading, up) * up);
  const glm::vec3 starboard = glm::cross(up, bow);
  glm::mat4 rotation(1.0f);
  rotation[0] = glm::vec4(starboard, 0.0f);
  rotation[1] = glm::vec4(up, 0.0f);
  rotation[2] = glm::vec4(bow, 0.0f);
  return rotation;
}

void GhostRun::record(double raceSeconds, const BoatPose& pose, float distanceToGoal) {
  const float closest = samples.empty() ? distanceToGoal
                                        : std::min(samples.back().closest, distanceToGoal);
  const Sample sample{static_cast<float>(raceSeconds), pose, distanceToGoal, closest};
  if (samples.empty()) {
    samples.reserve(capacity);
  }
  // The last sample always holds the newest pose. It stays as a sample of its own once it lies
  // far enough after the one before it; otherwise, or when the recording is full, the new pose
  // takes its place.
  const std::size_t count = samples.size();
  const bool lastTooClose =
      count >= 2 && samples[count - 1].time - samples[count - 2].time < SampleSpacing;
  if (count > 0 && (lastTooClose || count >= capacity)) {
    samples.back() = sample;
  } else {
    samples.push_back(sample);
  }
}

double GhostRun::duration() const {
  return samples.empty() ? 0.0 : static_cast<double>(samples.back().time);
}

BoatPose GhostRun::poseAt(double raceSeconds) const {
  if (samples.empty()) {
    return {};
  }
  const auto t = static_cast<float>(raceSeconds);
  const auto after = std::upper_bound(samples.begin(), samples.end(), t,
                                      [](float time, const Sample& s) { return time < s.time; });
  if (after == samples.begin()) {
    return samples.front().pose;
  }
  if (after == samples.end()) {
    return samples.back().pose;
  }
  const Sample& a = *(after - 1);
  const Sample& b = *after;
  const float share = (t - a.time) / (b.time - a.time);
  return {glm::mix(a.pose.position, b.pose.position, share),
          glm::mix(a.pose.heading, b.pose.heading, share), glm::mix(a.pose.up, b.pose.up, share)};
}

std::optional<double> GhostRun::timeFirstWithin(float distance) const {
  const auto within = std::partition_point(samples.begin(), samples.end(),
                                           [distance](const Sample& s) {
                                             return s.closest > distance;
                                           });
  if (within == samples.end()) {
    return std::nullopt;
  }
  if (within == samples.begin()) {
    return static_cast<double>(within->time);
  }
  // The sample before came no closer than the distance, and this one is the first within it:
  // the moment lies between them.
  const Sample& before = *(within - 1);
  const float share = (before.distance - distance) / (before.distance - within->distance);
  return static_cast<double>(before.time + share * (within->time - before.time));
}

std::optional<double> gapToGhost(const GhostRun& ghost, double raceSeconds, float distanceToGoal) {
  const std::optional<double> ghostSeconds = ghost.timeFirstWithin(distanceToGoal);
  if (!ghostSeconds) {
    return std::nullopt;
  }
  return raceSeconds - *ghostSeconds;
}

std::string gapText(double gapSeconds) {
  const long tenths = std::lround(gapSeconds * 10.0);
  char text[32];
  std::snprintf(text, sizeof text, "%c%ld.%ld s", tenths < 0 ? '-' : '+', std::labs(tenths) / 10,
                std::labs(tenths) % 10);
  return text;
}
