#version 330 core
// Blinn-Phong under the storm: a point light overhead and a cold directional fill from above,
// and a lightning flash from the bolt's side of the sky.
// A unit vector.
uniform vec3 lightDirection;
uniform vec3 MatAmb;
uniform vec3 MatDif;
uniform vec3 MatSpec;
uniform float shine;
uniform float flash;
uniform vec3 flashDir;

in vec3 worldNor;
in vec3 toEyeLine;
in vec3 toLightLine;

out vec4 color;

void main() {
  vec3 n = normalize(worldNor);
  vec3 toEye = normalize(toEyeLine);
  // Thin parts (sails, planks) are seen from both sides.
  if (dot(n, toEye) < 0.0) {
    n = -n;
  }
  vec3 toLight = normalize(toLightLine);
  vec3 toFill = -lightDirection;
  // Night light: the lamp above the camera carries most of it, the storm's glow from above a little.
  float diffuse = 0.7 * max(dot(n, toLight), 0.0) + 0.2 * max(dot(n, toFill), 0.0);
  // A shine of 0 is a matt material: no highlight at all (pow(0, 0) is undefined besides).
  float facing = max(dot(n, normalize(toLight + toEye)), 0.0);
  float specular = shine > 0.0 && facing > 0.0 ? pow(facing, shine) : 0.0;
  float struck = flash * (0.25 + 0.9 * max(dot(n, flashDir), 0.0));
  color = vec4(MatAmb + MatDif * (diffuse + struck) + MatSpec * specular, 1.0);
}
