// Recording and playing back a run, and the gap to it.
#include "player/GhostRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

GhostRun::GhostRun(double longestSeconds) : capacity(capacityFor(longestSeconds)) {}

std::size_t GhostRun::capacityFor(double longestSeconds) {
  return static_cast<std::size_t>(std::ceil(longestSeconds / SampleSpacing)) + 2;
}

namespace {

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::optional<GhostRun> GhostRun::fromSamples(double longestSeconds,
                                              const std::vector<GhostSample>& saved,
                                              std::string& problem) {
  GhostRun run(longestSeconds);
  if (saved.size() > run.capacity) {
    problem = "it holds " + std::to_string(saved.size()) + " samples, more than the " +
              std::to_string(run.capacity) + " a run can have";
    return std::nullopt;
  }
  run.samples.reserve(saved.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    const GhostSample& s = saved[i];
    const std::string where = "sample " + std::to_string(i + 1);
    if (!std::isfinite(s.time) || s.time < 0.0f || s.time > longestSeconds + 1.0) {
      problem = where + " has an impossible time";
      return std::nullopt;
    }
    if (i > 0 && s.time < saved[i - 1].time) {
      problem = where + " is earlier than the one before it";
      return std::nullopt;
    }
    if (!finite(s.pose.position) || !finite(s.pose.heading) || !finite(s.pose.up) ||
        glm::length(s.pose.heading) < 1e-3f || glm::length(s.pose.up) < 1e-3f) {
      problem = where + " has an impossible pose";
      return std::nullopt;
    }
    if (!std::isfinite(s.distance) || s.distance < 0.0f) {
      problem = where + " has an impossible distance to the goal";
      return std::nullopt;
    }
    const float closest = i == 0 ? s.distance : std::min(run.samples.back().closest, s.distance);
    run.samples.push_back({s.time, s.pose, s.distance, closest});
  }
  return run;
}

std::vector<GhostSample> GhostRun::savedSamples() const {
  std::vector<GhostSample> saved;
  saved.reserve(samples.size());
  for (const Sample& s : samples) {
    saved.push_back({s.time, s.pose, s.distance});
  }
  return saved;
}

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
  // The sample before had come no closer than the distance, and by this one the run had: the
  // moment lies between them, from the distance before to the running closest distance now. This
  // one's own distance may equal or exceed the one before where steps merged into it (the closest
  // of them is kept), so it would make no divisor; the closest always lies below.
  const Sample& before = *(within - 1);
  const float share = (before.distance - distance) / (before.distance - within->closest);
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
