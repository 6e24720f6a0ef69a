#version 330 core
// Full-screen quad: positions span -1..1 and double as the screen's texture coordinates.
layout(location = 0) in vec3 vertPos;

uniform vec2 iResolution;
uniform float iTime;

out vec2 screenUV;
// The pixel's offset from the screen's centre with the width's share stretched to the window's
// aspect, so the vignette is round: linear across the quad, so worked out at its corners.
out vec2 fromCentre;
// The film grain's phase at the pixel: a dot product of the pixel's position, linear across the
// quad too, plus this frame's shift of the pattern.
out float grainPhase;

// The grain pattern's direction across the window, in phase per pixel.
const vec2 GrainDirection = vec2(0.06711056, 0.00583715);

void main() {
  screenUV = vertPos.xy * 0.5 + 0.5;
  fromCentre = vec2(0.5 * vertPos.x * iResolution.x / max(iResolution.y, 1.0), 0.5 * vertPos.y);
  // A new grain pattern about 24 times a second. The shift repeats every few seconds and only its
  // fraction matters, so the phase stays small however long the game runs and keeps its precision.
  float frame = mod(floor(iTime * 24.0), 97.0);
  float shift = fract(dot(vec2(frame * 37.0, frame * 91.0), GrainDirection));
  grainPhase = dot(screenUV * iResolution, GrainDirection) + shift;
  gl_Position = vec4(vertPos.xy, 0.0, 1.0);
}
