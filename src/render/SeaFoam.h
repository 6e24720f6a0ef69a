#pragma once

// The sea's foam noise baked into a small tiling texture. Below the highest detail the sea reads
// its foam from this texture instead of working the noise out at every pixel: on a software
// rasteriser one filtered read costs a fraction of the four hashes and the smooth blend.

#include <vector>

#include <glad/gl.h>

// The tile spans this many of the noise's lattice cells a side (the sea's shader divides by the
// same number), each cell this many texels; the texture's filter blends between texels.
constexpr int FoamTileCells = 32;
constexpr int FoamTexelsPerCell = 4;
constexpr int FoamTileTexels = FoamTileCells * FoamTexelsPerCell;

// The sea shader's smooth value noise at p, 0..1, with the lattice wrapped every FoamTileCells
// cells so that the tile repeats without a seam.
float tiledFoamNoise(float x, float y);

// The tile's texels, 0..255, row by row from the lattice's origin.
std::vector<unsigned char> foamNoiseTexels();

// A one-channel texture of the tile, filtered and repeating; needs a current GL context.
GLuint makeFoamNoiseTexture();
