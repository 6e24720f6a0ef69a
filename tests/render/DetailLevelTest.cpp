// Which detail level a renderer gets, by the names drivers really report.
#include <gtest/gtest.h>

#include "render/DetailLevel.h"

namespace {

struct RendererCase {
  const char* name;
  DetailLevel level;
};

const RendererCase RendererCases[] = {
    {"llvmpipe (LLVM 15.0.6, 256 bits)", DetailLevel::Low},
    {"softpipe", DetailLevel::Low},
    {"Mesa X11 swrast", DetailLevel::Low},
    {"Software Rasterizer", DetailLevel::Low},
    {"Apple Software Renderer", DetailLevel::Low},
    {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", DetailLevel::Low},
    {"zink Vulkan 1.3(llvmpipe (LLVM 17.0.6, 256 bits) (MESA_LLVMPIPE))", DetailLevel::Low},
    {"LLVMPIPE (LLVM 12.0.0, 128 bits)", DetailLevel::Low},
    {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
     DetailLevel::Low},
    // Real GPUs whose drivers name the LLVM compiler they build shaders with.
    {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
     DetailLevel::High},
    {"SVGA3D; build: RELEASE;  LLVM;", DetailLevel::High},
    {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", DetailLevel::High},
    {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", DetailLevel::High},
    {"zink (NVIDIA GeForce RTX 3060)", DetailLevel::High},
    {"virgl (Mesa Intel(R) UHD Graphics 630 (CFL GT2))", DetailLevel::High},
    // A driver that names nothing gets the whole picture; the session steps down if it must.
    {"", DetailLevel::High},
};

TEST(DetailLevelTest, SoftwareRasterisersGetLowAndEveryOtherRendererHigh) {
  for (const RendererCase& renderer : RendererCases) {
    EXPECT_EQ(levelForRenderer(renderer.name), renderer.level) << renderer.name;
  }
}

TEST(DetailLevelTest, StepsDownOneLevelAtATimeAndStopsAtLow) {
  EXPECT_EQ(lowerLevel(DetailLevel::High), DetailLevel::Medium);
  EXPECT_EQ(lowerLevel(DetailLevel::Medium), DetailLevel::Low);
  EXPECT_EQ(lowerLevel(DetailLevel::Low), std::nullopt);
}

}  // namespace
