#pragma once

// Whether a renderer is a software rasteriser, by the name its driver gives (GL_RENDERER): there
// every pixel's shading is the processor's own work, the drawing has no GPU to run beside, and
// its timer queries see only the commands' submission, not the pixels.

#include <string>

// Mesa's llvmpipe, softpipe and swrast, a "Software Rasterizer" or "Software Renderer",
// SwiftShader, and any of them under zink, which names the device it runs on.
bool isSoftwareRasteriser(const std::string& rendererName);
