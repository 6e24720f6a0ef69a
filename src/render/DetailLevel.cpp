// Choosing a detail level for a renderer.
#include "render/DetailLevel.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Lower case, so "llvmpipe", "LLVMpipe" and "Software Rasterizer" are found however a driver
// writes them. A plain "LLVM" is not among them: real GPUs' drivers name the compiler they use.
constexpr std::array<const char*, 6> SoftwareRenderers{
    "llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer", "swiftshader"};

}  // namespace

DetailLevel levelForRenderer(const std::string& rendererName) {
  std::string name = rendererName;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool software =
      std::any_of(SoftwareRenderers.begin(), SoftwareRenderers.end(),
                  [&](const char* word) { return name.find(word) != std::string::npos; });
  return software ? DetailLevel::Low : DetailLevel::High;
}

std::optional<DetailLevel> lowerLevel(DetailLevel level) {
  switch (level) {
    case DetailLevel::High:
      return DetailLevel::Medium;
    case DetailLevel::Medium:
      return DetailLevel::Low;
    case DetailLevel::Low:
      break;
  }
  return std::nullopt;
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
