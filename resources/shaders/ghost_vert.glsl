#version 330 core
// The ghost boat: the boat's meshes placed at the recorded pose, with the normal and the way to
// the eye in view space for the glow at its edges.
in vec3 vertPos;
in vec3 vertNor;

uniform mat4 P;
uniform mat4 V;
uniform mat4 M;

out vec3 viewNormal;
out vec3 toEye;

void main() {
  vec4 viewPosition = V * M * vec4(vertPos, 1.0);
  viewNormal = mat3(V * M) * vertNor;
  toEye = -viewPosition.xyz;
  gl_Position = P * viewPosition;
}
