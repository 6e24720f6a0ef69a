#version 330 core
// The lighthouse: the world-space normal and the lines to the eye and to the light for lighting
// (linear across a triangle, so exact interpolated), the model position for its lamp and bands.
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
out vec3 modelPos;

void main() {
  vec4 world = M * vec4(vertPos, 1.0);
  toEyeLine = eyePos - world.xyz;
  toLightLine = lightPos - world.xyz;
  worldNor = mat3(M) * vertNor;
  modelPos = vertPos;
  gl_Position = P * V * world;
}
