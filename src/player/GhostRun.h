#pragma once

// The ghost: a run recorded at every simulation step (where the boat was and how it lay, and
// how close it had come to the goal) and played back by race time with interpolation, so it
// sails the same at any frame rate; and the live gap of a racing boat to it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

// Where the boat is and how it lies on the swell.
struct BoatPose {
  glm::vec3 position{0.0f};
  glm::vec3 heading{0.0f, 0.0f, 1.0f};  // the bow's direction, leaning with the hull
  glm::vec3 up{0.0f, 1.0f, 0.0f};       // the mast's direction
};

// The rotation that turns the boat model (bow along +z, mast along +y) into this pose.
glm::mat4 poseRotation(const BoatPose& pose);

// One step of a recorded run as it is kept and saved: the race time, the pose and the distance
// to the goal then.
struct GhostSample {
  float time = 0.0f;
  BoatPose pose;
  float distance = 0.0f;
};

class GhostRun {
 public:
  // Steps closer together than this share one sample: at 90 updates a second and below every
  // step is kept, and a fast display does not make the recording longer.
  static constexpr double SampleSpacing = 1.0 / 90.0;

  // A recording holds at most longestSeconds of race; later steps only move its last sample.
  explicit GhostRun(double longestSeconds);

  // The most samples a recording of longestSeconds holds.
  static std::size_t capacityFor(double longestSeconds);
  std::size_t maxSamples() const { return capacity; }

  // A run read back from its samples, checked rather than trusted: times never fall, every number
  // is finite, distances are not negative and there are no more samples than the run may hold.
  // The running closest distance is worked out again. None, with problem saying what is wrong,
  // when a check fails.
  static std::optional<GhostRun> fromSamples(double longestSeconds,
                                             const std::vector<GhostSample>& samples,
                                             std::string& problem);
  std::vector<GhostSample> savedSamples() const;

  void clear() { samples.clear(); }
  // Adds the boat's pose at this race time, and its distance to the goal then.
  void record(double raceSeconds, const BoatPose& pose, float distanceToGoal);

  bool empty() const { return samples.empty(); }
  std::size_t sampleCount() const { return samples.size(); }
  std::size_t bytes() const { return samples.capacity() * sizeof(Sample); }
  // Race time of the last sample.
  double duration() const;

  // The pose at this race time, between the two samples around it; before the first sample
  // the boat waits at its start, after the last it rests where it ended.
  BoatPose poseAt(double raceSeconds) const;
  // The race time at which the run first came as close to the goal as distance, between the
  // samples around that moment; none when it never came that close.
  std::optional<double> timeFirstWithin(float distance) const;

 private:
  struct Sample {
    float time;
    BoatPose pose;
    float distance;
    // The closest the run had come to the goal by this sample: it never grows, so the first
    // moment within a distance is found by bisection.
    float closest;
  };
  std::vector<Sample> samples;
  std::size_t capacity;
};

// The gap of a racing boat to the ghost in seconds: its race time minus the time at which the
// ghost was first as close to the goal as it is now; negative when ahead. None when the boat is
// closer than the ghost ever came.
std::optional<double> gapToGhost(const GhostRun& ghost, double raceSeconds, float distanceToGoal);
// The gap in tenths with its sign always shown: "-2.4 s", "+0.3 s".
std::string gapText(double gapSeconds);
