#version 330 core
// The finished scene stretched to the window, as it is: at low detail the storm's grade and
// vignette are already laid over the scene at its own resolution, so the window's pixels only
// take a filtered read each.
in vec2 screenUV;

uniform sampler2D screenTexture;

out vec4 color;

void main() { color = vec4(texture(screenTexture, screenUV).rgb, 1.0); }
