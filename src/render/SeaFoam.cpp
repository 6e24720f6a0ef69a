// Baking the foam's value noise into a tile.
#include "render/SeaFoam.h"

#include <algorithm>
#include <cmath>

namespace {

// The part above the floor, always in [0, 1) for finite input: -0.25 gives 0.75.
float fract(float value) { return value - std::floor(value); }

// The sea shader's hash of a lattice point, in the same single-precision steps.
float hash(float x, float y) {
  float qx = fract(x * 0.1031f);
  float qy = fract(y * 0.1031f);
  float qz = fract(x * 0.1031f);
  const float d = qx * (qy + 33.33f) + qy * (qz + 33.33f) + qz * (qx + 33.33f);
  qx += d;
  qy += d;
  qz += d;
  return fract((qx + qy) * qz);
}

// Brings a lattice coordinate into [0, FoamTileCells): -1 becomes 31 and 32 becomes 0, so the
// cells past the tile's right edge hash like those at its left and the tile repeats without a
// seam.
float wrapped(float cell) { return cell - std::floor(cell / FoamTileCells) * FoamTileCells; }

float latticeHash(float x, float y) { return hash(wrapped(x), wrapped(y)); }

}  // namespace

float tiledFoamNoise(float x, float y) {
  const float cellX = std::floor(x);
  const float cellY = std::floor(y);
  const float fx = x - cellX;
  const float fy = y - cellY;
  // The weight 3f² - 2f³ has zero slope at both cell edges, so the blend shows no creases: f =
  // 0.25 gives 0.15625, and f = 0.5 gives 0.5.
  const float sx = fx * fx * (3.0f - 2.0f * fx);
  const float sy = fy * fy * (3.0f - 2.0f * fy);
  // Blends the four corner hashes: along x on the lower and upper rows, then between the rows
  // along y.
  const float bottom = latticeHash(cellX, cellY) +
                       (latticeHash(cellX + 1.0f, cellY) - latticeHash(cellX, cellY)) * sx;
  const float top =
      latticeHash(cellX, cellY + 1.0f) +
      (latticeHash(cellX + 1.0f, cellY + 1.0f) - latticeHash(cellX, cellY + 1.0f)) * sx;
  return bottom + (top - bottom) * sy;
}

std::vector<unsigned char> foamNoiseTexels() {
  std::vector<unsigned char> texels(static_cast<size_t>(FoamTileTexels) * FoamTileTexels);
  for (int row = 0; row < FoamTileTexels; ++row) {
    for (int column = 0; column < FoamTileTexels; ++column) {
      // Texel centres, where the filter gives back the texel's own value.
      const float x = (static_cast<float>(column) + 0.5f) / FoamTexelsPerCell;
      const float y = (static_cast<float>(row) + 0.5f) / FoamTexelsPerCell;
      // The clamp keeps rounding from leaving 0..1 before scaling; lround maps 1.0 to 255.
      const float value = std::clamp(tiledFoamNoise(x, y), 0.0f, 1.0f);
      texels[static_cast<size_t>(row) * FoamTileTexels + static_cast<size_t>(column)] =
          static_cast<unsigned char>(std::lround(value * 255.0f));
    }
  }
  return texels;
}

GLuint makeFoamNoiseTexture() {
  const std::vector<unsigned char> texels = foamNoiseTexels();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The texels are packed without row padding; the unpack alignment goes back to GL's default of 4
  // afterwards.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FoamTileTexels, FoamTileTexels, 0, GL_RED, GL_UNSIGNED_BYTE,
               texels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // No mipmaps: the foam fades out within 90 units, before a texel gets smaller than a pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Repeating wrap lets the sea read the tile at any coordinate.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}
