// Telling a software rasteriser by its name.
#include "gl/SoftwareRasteriser.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Lower case, so "llvmpipe", "LLVMpipe" and "Software Rasterizer" are found however a driver
// writes them. A plain "LLVM" is not among them: real GPUs' drivers name the compiler they use.
constexpr std::array<const char*, 6> SoftwareRenderers{
    "llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer", "swiftshader"};

}  // namespace

bool isSoftwareRasteriser(const std::string& rendererName) {
  std::string name = rendererName;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(SoftwareRenderers.begin(), SoftwareRenderers.end(),
                     [&](const char* word) { return name.find(word) != std::string::npos; });
}
