#version 330 core
// Textured rocks: position, normal and the lights carried into eye space, where the eye sits at
// the origin, so the wet sheen needs no camera position. The directions to the sky's glow and to
// the bolt are the same for every point: worked out here and handed on flat, no pixel turns them.
in vec3 vertPos;
in vec3 vertNor;
in vec2 vertTex;

uniform mat4 P;
uniform mat4 V;
uniform mat4 M;
uniform vec3 lightPos;
// A unit vector.
uniform vec3 lightDirection;
// The direction towards the lightning's bolt, in world space.
uniform vec3 flashDir;

out vec3 eyePos;
out vec3 eyeNormal;
out vec3 eyeLightPos;
flat out vec3 toSky;
flat out vec3 toBolt;
out vec2 texCoord;
out float height;

void main() {
  vec4 world = M * vec4(vertPos, 1.0);
  vec4 eye = V * world;
  eyePos = eye.xyz;
  // Rocks are only turned and moved, so the model-view rotation carries normals unchanged.
  eyeNormal = mat3(V) * (mat3(M) * vertNor);
  eyeLightPos = (V * vec4(lightPos, 1.0)).xyz;
  toSky = mat3(V) * -lightDirection;
  toBolt = mat3(V) * flashDir;
  texCoord = vertTex;
  height = world.y;
  gl_Position = P * eye;
}
