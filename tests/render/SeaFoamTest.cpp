// The baked foam tile, read as the sea's shader reads it (filtered, repeating), gives back the
// noise it stands for, across the tile's seams too.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "render/SeaFoam.h"

namespace {

// The tile read with linear filtering and repeat wrapping at the noise's coordinates, as the
// texture unit does it.
float filteredRead(const std::vector<unsigned char>& texels, float x, float y) {
  const float u = x * FoamTexelsPerCell - 0.5f;
  const float v = y * FoamTexelsPerCell - 0.5f;
  const float u0 = std::floor(u);
  const float v0 = std::floor(v);
  const auto texel = [&](float column, float row) {
    const int c = (static_cast<int>(column) % FoamTileTexels + FoamTileTexels) % FoamTileTexels;
    const int r = (static_cast<int>(row) % FoamTileTexels + FoamTileTexels) % FoamTileTexels;
    return static_cast<float>(texels[static_cast<size_t>(r) * FoamTileTexels + c]) / 255.0f;
  };
  const float fu = u - u0;
  const float fv = v - v0;
  const float bottom = texel(u0, v0) + (texel(u0 + 1, v0) - texel(u0, v0)) * fu;
  const float top = texel(u0, v0 + 1) + (texel(u0 + 1, v0 + 1) - texel(u0, v0 + 1)) * fu;
  return bottom + (top - bottom) * fv;
}

TEST(SeaFoamTest, TheBakedTileReadsBackAsTheNoiseAcrossItsSeams) {
  const std::vector<unsigned char> texels = foamNoiseTexels();
  ASSERT_EQ(texels.size(), static_cast<size_t>(FoamTileTexels) * FoamTileTexels);
  const float tile = static_cast<float>(FoamTileCells);
  float worst = 0.0f;
  // A grid that is no multiple of the texels, over more than a tile and on both sides of its
  // edges; the sea's coordinates run far from the origin.
  for (float y = -3.1f; y < tile + 3.0f; y += 0.37f) {
    for (float x = -3.3f; x < tile + 3.0f; x += 0.29f) {
      const float noise = tiledFoamNoise(x, y);
      EXPECT_NEAR(noise, tiledFoamNoise(x + 7.0f * tile, y - 3.0f * tile), 1e-4f);
      worst = std::max(worst, std::abs(filteredRead(texels, x, y) - noise));
    }
  }
  // Linear filtering between texels a quarter of a cell apart strays little from the smooth
  // blend; a texel put half a texel or a row out of place strays far more.
  EXPECT_LT(worst, 0.06f);
}

}  // namespace
