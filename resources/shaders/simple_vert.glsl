#version 330 core
// Lit solid objects: the world-space normal and the lines to the eye and to the light for the
// fragment stage. Those lines are linear across a triangle, so they are exact interpolated and
// spare every pixel working them out from its position.
uniform mat4 P;
uniform mat4 V;
uniform mat4 M;
uniform vec3 lightPos;
uniform vec3 eyePos;

in vec3 vertPos;
in vec3 vertNor;

out vec3 worldNor;
out vec3 toEyeLine;
out vec3 toLightLine;

void main() {
  vec4 world = M * vec4(vertPos, 1.0);
  toEyeLine = eyePos - world.xyz;
  toLightLine = lightPos - world.xyz;
  // The models are scaled uniformly, so the model matrix turns normals correctly.
  worldNor = mat3(M) * vertNor;
  gl_Position = P * V * world;
}
