// What the detail level changes beyond the programs' own code: the shadow map's size, the
// rain's streaks, the sky's and the rocks' filters, the sea's foam texture and the low sea's
// shadow patch.
#include "game/Renderer.h"
#include "gl/Texture.h"
#include "render/SeaFoam.h"

namespace {

// The shadow map at medium detail: a square of this many texels a side over the light's 30-unit
// box, still a finer grain than the boat's edge on the sea at any scene scale. The low sea reads
// no map (its shadows are ellipses worked out per pixel), so it keeps a map of a single texel.
constexpr int MediumShadowTexels = 1024;

// Rain streaks around the camera at each level; fewer streaks are fewer lines to set up, and
// as the drops fall at random places the rain thins evenly.
constexpr GLsizei LowRain = 700;
constexpr GLsizei MediumRain = 1000;

}  // namespace

glm::ivec2 Renderer::shadowMapSize(int width, int height) const {
  switch (detailLevel) {
    case DetailLevel::Low:
      return {1, 1};
    case DetailLevel::Medium:
      return {MediumShadowTexels, MediumShadowTexels};
    case DetailLevel::High:
      break;
  }
  return {width, height};
}

void Renderer::applyDetailLevel(DetailLevel level) {
  detailLevel = level;
  initShaders(resourceDirectory);
  initShadowMap();
  applyLevelResources();
  // The frames drawn at the old level say nothing of the new one's.
  sceneScaleJudge.restart();
  slowAtSmallestScale = false;
}

void Renderer::applyLevelResources() {
  rain.setStreakCount(detailLevel == DetailLevel::High     ? Rain::FullRain
                      : detailLevel == DetailLevel::Medium ? MediumRain
                                                           : LowRain);
  // The low sky is read unfiltered: its texels are about the size of a pixel, and a filtered
  // read of a cube map costs a software rasteriser four.
  const GLint skyFilter = detailLevel == DetailLevel::Low ? GL_NEAREST : GL_LINEAR;
  if (cubeMapTexture != 0) {
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMapTexture);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, skyFilter);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, skyFilter);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  }
  // The low rocks read one level of the stone's mip chain, not a blend of two: half the texels
  // a pixel, and the two levels differ little at the sizes the rocks are seen at.
  if (rockTexture) {
    glBindTexture(GL_TEXTURE_2D, rockTexture->getID());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    detailLevel == DetailLevel::Low ? GL_LINEAR_MIPMAP_NEAREST
                                                    : GL_LINEAR_MIPMAP_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  if (detailLevel == DetailLevel::Medium && foamNoiseTexture == 0) {
    foamNoiseTexture = makeFoamNoiseTexture();
  }
  if (detailLevel == DetailLevel::Low) {
    seaShadowPatch.init();
  }
}
