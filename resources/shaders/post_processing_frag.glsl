#version 330 core
// Storm mood over the finished frame: a cold grade in the shadows, a soft vignette and a fine
// moving film grain; the whole scene dimmed while a list is read over it. One texel read per
// pixel, filtered only while a slow renderer draws the scene smaller than the window (the
// texture's own filter says which); highlights and the screen's centre keep their colour.
// At low detail the grade tints the whole frame as it does the shadows and asks no pixel's
// brightness, so it costs nothing over the read that stretches the scene to the window; built
// with LAID_OVER it reads nothing at all and is blended over a scene drawn at the window's own
// size, the blend multiplying each pixel by twice this colour.
in vec2 screenUV;
in vec2 fromCentre;
in float grainPhase;

uniform sampler2D screenTexture;
// 1 in play; lower while the pause screen's settings list stands over the scene.
uniform float sceneBrightness;

// The detail level this program is built for: 0 low, 1 medium, 2 high (the whole picture).
// Below high the grain is left out: on a software rasteriser it costs a tenth of the pass.
#ifndef DETAIL
#define DETAIL 2
#endif

out vec4 color;

const vec3 ColdShadowTint = vec3(0.86, 0.95, 1.10);
const float GrainStrength = 0.035;

// Darker towards the corners: eased on the squared distance, which needs no square root.
float vignette() { return mix(0.62, 1.0, smoothstep(0.9025, 0.1444, dot(fromCentre, fromCentre))); }

void main() {
#if DETAIL == 0
  vec3 grade = ColdShadowTint * vignette() * sceneBrightness;
#ifdef LAID_OVER
  color = vec4(0.5 * grade, 1.0);
#else
  color = vec4(texture(screenTexture, screenUV).rgb * grade, 1.0);
#endif
#else
  vec3 scene = texture(screenTexture, screenUV).rgb;
  float luma = dot(scene, vec3(0.2126, 0.7152, 0.0722));

  vec3 graded = scene * mix(ColdShadowTint, vec3(1.0), smoothstep(0.35, 0.9, luma));

  graded *= vignette() * sceneBrightness;

#if DETAIL == 2
  // Interleaved gradient noise, strongest in the dark parts of the frame: the vertex stage has
  // already worked out the dot product with the pixel's position, which is linear across the quad.
  float grain = fract(52.9829189 * fract(grainPhase)) - 0.5;
  graded += grain * GrainStrength * (1.0 - luma);
#endif

  // The window's 8-bit channels clamp what is written to 0..1.
  color = vec4(graded, 1.0);
#endif
}
