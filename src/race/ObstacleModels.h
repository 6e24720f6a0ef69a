#pragma once

// The bounds of the models the obstacle field takes its collision boxes from, read from the
// models' vertices on the processor: a race is laid out without a window or a GPU.

#include <optional>
#include <string>

#include "physics/AABB.h"

struct ObstacleModels {
  // Each model's box about its own origin; empty when the model could not be read, in which case
  // the obstacles get boxes of no size at their positions.
  std::optional<AABB> rock;
  std::optional<AABB> tentacle;
  // A new tentacle's first box comes from the cube until its first step gives it the tentacle's.
  std::optional<AABB> cube;

  const AABB* rockBox() const { return rock ? &*rock : nullptr; }
  const AABB* tentacleBox() const { return tentacle ? &*tentacle : nullptr; }
  const AABB* cubeBox() const { return cube ? &*cube : nullptr; }
};

// The box of the first sub-object of an OBJ file, or nothing (with the reason in problem) when
// the file cannot be read or holds no vertex.
std::optional<AABB> readModelBounds(const std::string& path, std::string& problem);
// The obstacles' models from the resource directory; what cannot be read is left empty without
// a message (the game names a missing model when it loads it for drawing).
ObstacleModels readObstacleModels(const std::string& resourceDir);
