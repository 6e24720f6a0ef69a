#version 330 core
// A pale cyan glass of its own light: it reads on the night sea, in rain and under a flash, the
// faces turned to the eye stay thin enough to see through and the edges glow, so its outline
// shows even where it crosses the player's boat.
in vec3 viewNormal;
in vec3 toEye;

uniform vec3 ghostColor = vec3(0.62, 0.9, 1.0);

out vec4 color;

void main() {
  float facing = abs(dot(normalize(viewNormal), normalize(toEye)));
  float rim = pow(1.0 - facing, 2.0);
  color = vec4(ghostColor * (0.55 + 0.75 * rim), 0.3 + 0.5 * rim);
}
