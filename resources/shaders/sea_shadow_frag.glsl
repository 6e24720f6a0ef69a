#version 330 core
// A shadow on the low sea: a patch of the swell around the boat or the lighthouse, drawn over
// the finished water and multiplied into it (the colour drawn times the colour there). The
// vertices give the point's place in the two shadows' frames, whose cores are unit discs, and
// the fog, which the shadow fades into as the sea itself does.
in vec4 shadowBlobs;
in float seaFog;

out vec4 color;

// The share of the sea's colour left in a shadow's core. The sea's own light falls to about a
// third there; the sky it mirrors does not, so the whole colour falls less.
const float InShadow = 0.45;

void main() {
  float nearest = min(dot(shadowBlobs.xy, shadowBlobs.xy), dot(shadowBlobs.zw, shadowBlobs.zw));
  float shade = mix(InShadow, 1.0, smoothstep(0.45, 1.0, nearest));
  color = vec4(vec3(mix(shade, 1.0, seaFog)), 1.0);
}
