// Choosing a detail level for a renderer.
#include "render/DetailLevel.h"

#include "gl/SoftwareRasteriser.h"

// Only a renderer that isSoftwareRasteriser accepts starts at Low; Medium is never chosen here and
// is reached only by stepping down from High with lowerLevel.
DetailLevel levelForRenderer(const std::string& rendererName) {
  return isSoftwareRasteriser(rendererName) ? DetailLevel::Low : DetailLevel::High;
}

std::optional<DetailLevel> lowerLevel(DetailLevel level) {
  switch (level) {
    case DetailLevel::High:
      return DetailLevel::Medium;
    case DetailLevel::Medium:
      return DetailLevel::Low;
    // Low has no level below it, so its case breaks out to the empty result; two steps from High
    // reach Low.
    case DetailLevel::Low:
      break;
  }
  return std::nullopt;
}

// For example, Medium gives 0.75: it takes up a coarser rock mesh at three quarters of the
// distance High would.
float standInDistanceShare(DetailLevel level) {
  switch (level) {
    case DetailLevel::Low:
      return 0.5f;
    case DetailLevel::Medium:
      return 0.75f;
    case DetailLevel::High:
      break;
  }
  return 1.0f;
}

const char* levelName(DetailLevel level) {
  switch (level) {
    case DetailLevel::Low:
      return "low";
    case DetailLevel::Medium:
      return "medium";
    case DetailLevel::High:
      break;
  }
  return "high";
}
