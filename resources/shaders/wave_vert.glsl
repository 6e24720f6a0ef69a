#version 330 core
// The sea: the flat plane lifted into the same swell the boat rides, evaluated in world space.
// What changes slowly or linearly across the sea's small triangles (fog, fades, the shadow
// map's coordinates, the noise and chop phases) is worked out here, per vertex, and only
// interpolated per pixel: on a software rasteriser every pixel's instruction counts. At low
// detail the sea's light, its reflected sky and its haze are worked out here too, the chop
// that would vary them within a triangle is left out, and the boat's and the lighthouse's
// shadows are ellipses whose frames are interpolated instead of a shadow map's coordinates.
uniform mat4 P;
uniform mat4 V;
uniform mat4 M;
uniform mat4 LS;
uniform float time;
uniform float waveAmp;
uniform float waveLen;
uniform vec3 lightPos;
uniform vec3 eyePos;
uniform vec2 wind;

// The detail level this program is built for: 0 low, 1 medium, 2 high (the whole picture).
#ifndef DETAIL
#define DETAIL 2
#endif

in vec3 vertPos;
in vec3 vertNor;

out vec3 worldPos;
out vec3 worldNor;
#if DETAIL > 0
// Where the point falls in the shadow map: its texture coordinates and depth.
out vec3 shadowCoord;
#else
// The point's place in the frames of the boat's shadow (xy) and the lighthouse's (zw): inside
// the unit disc is the shadow's core. Affine in the point, so exact when interpolated. The low
// sea itself reads none of it; the shadow patches drawn over it (sea_shadow_frag.glsl) are
// this same surface and read it.
out vec4 shadowBlobs;
uniform mat3x2 boatShadowFrame;
uniform mat3x2 lighthouseShadowFrame;
#endif
// x: fog 0..1, y: surface detail (foam, chop) 1 near .. 0 far, z: the light's falloff,
// w: height on the swell, 0 in the troughs and 1 on the crests.
#if DETAIL > 0
out vec4 distanceTerms;
#endif
#if DETAIL > 0
// The foam noise's coordinates: stretched far along the wind, drifting with it.
out vec2 foamCoord;
// The phases of the three short chop trains, and the directions they run in.
out vec3 chopPhase;
flat out mat3x2 chopDirections;
#else
// Every value interpolated costs each pixel, so the low sea's colour is finished here but for
// its foam: the water's light and the sky it mirrors, seen through the fog and its haze; what
// full foam would add to it, as much as the fog and the surface detail let foam show; and the
// foam pattern's coordinates, its ridges' wander across the wind added, with the crest's share.
// The shadow patches fade with the fog.
out vec3 seaColour;
out vec3 foamLift;
out vec3 foamPlace;
out float seaFog;

uniform vec3 MatAmb;
uniform vec3 MatDif;
uniform float flash;
uniform vec3 flashDir;

const vec3 HorizonColour = vec3(0.15, 0.17, 0.22);
const vec3 ZenithColour = vec3(0.03, 0.035, 0.06);
const vec3 DeepColour = vec3(0.005, 0.02, 0.03);
const vec3 MoonDirection = vec3(-0.2873, 0.3283, 0.8994);
const vec3 MoonGlow = vec3(0.03, 0.06, 0.08);
const vec3 FlashColour = vec3(0.55, 0.6, 0.8);
const vec3 FoamColour = vec3(0.36, 0.42, 0.46);
#endif

// The swell is defined with this rounded pi and on a 300-unit scale; the boat's sea height uses
// the same numbers, so the hull sits on the drawn surface.
const float SwellPi = 3.141592;
const float SwellScale = 300.0;
// exp2(-(d / FogDistance)^2 / ln 2) for a fog distance of 190 units.
const float FogFalloff = 1.0 / (190.0 * 190.0 * 0.6931472);
// Surface detail fades out between these distances, before it could shimmer.
const float DetailNear = 36.0;
const float DetailFar = 90.0;
// The chop's wave trains: directions, and wave numbers and speeds along them.
const vec2 ChopDirection1 = vec2(0.8, 0.6);
const vec2 ChopDirection2 = vec2(-0.53, 0.85);
const vec2 ChopDirection3 = vec2(0.28, -0.96);
const vec3 ChopWaveNumber = vec3(0.9, 1.7, 3.1);
const vec3 ChopSpeed = vec3(1.7, 2.3, 3.3);

void main() {
  vec4 world = M * vec4(vertPos, 1.0);
  float a = world.x / SwellScale;
  float b = world.z / SwellScale + a;
  float alongB = 2.0 * SwellPi * (5.0 * b + 0.25 * time);
  float alongA = 2.0 * SwellPi * ((0.5 * a) / waveLen + 0.25 * time);
  float amplitude = 0.5 * waveAmp;
  float swell = amplitude * (sin(alongB) + cos(alongA));
  world.y += swell;

  // The slope of the swell per world unit along x and z tilts the plane's upward normal.
  float kB = 2.0 * SwellPi * 5.0 / SwellScale;
  float kA = 2.0 * SwellPi * 0.5 / (waveLen * SwellScale);
  float slopeX = amplitude * (kB * cos(alongB) - kA * sin(alongA));
  float slopeZ = amplitude * kB * cos(alongB);
  vec3 up = normalize(mat3(M) * vertNor);
  worldNor = up - vec3(slopeX, 0.0, slopeZ);
  worldPos = world.xyz;

#if DETAIL > 0
  // The light's box is an orthographic projection: its coordinates are linear across a
  // triangle and need no division per pixel.
  vec4 lightClip = LS * world;
  shadowCoord = lightClip.xyz / lightClip.w * 0.5 + 0.5;
#else
  shadowBlobs = vec4(boatShadowFrame * vec3(world.xz, 1.0),
                     lighthouseShadowFrame * vec3(world.xz, 1.0));
#endif

  vec3 toEye = eyePos - world.xyz;
  float eyeDistance2 = dot(toEye, toEye);
  vec3 toLight = lightPos - world.xyz;
#if DETAIL == 0
  vec4 distanceTerms;
#endif
  distanceTerms = vec4(1.0 - exp2(-eyeDistance2 * FogFalloff),
                       1.0 - smoothstep(DetailNear, DetailFar, sqrt(eyeDistance2)),
                       1.0 / (1.0 + 0.0004 * dot(toLight, toLight)),
                       clamp(swell / waveAmp + 0.5, 0.0, 1.0));

  // A calm (an unset wind) still needs a direction for the streaks to lie along.
  vec2 along = dot(wind, wind) > 0.0 ? normalize(wind) : vec2(1.0, 0.0);
  vec2 across = vec2(-along.y, along.x);
  float drift = time * length(wind) * 0.15;
#if DETAIL == 0
  vec2 foamCoord;
#endif
  foamCoord = vec2((dot(world.xz, along) - drift) * 0.12, dot(world.xz, across) * 0.9);
#if DETAIL > 0
  chopDirections = mat3x2(ChopDirection1, ChopDirection2, ChopDirection3);
  chopPhase = vec3(dot(ChopDirection1, world.xz), dot(ChopDirection2, world.xz),
                   dot(ChopDirection3, world.xz)) * ChopWaveNumber + time * ChopSpeed;
#else
  // The same light as the fragment stage's at the higher levels, without chop, glints, the
  // moon's glitter or the bolt's mirror image.
  vec3 n = normalize(worldNor);
  vec3 eyeDirection = toEye * inversesqrt(eyeDistance2);
  float grazing = 1.0 - max(dot(n, eyeDirection), 0.0);
  float grazing2 = grazing * grazing;
  vec3 reflected = reflect(-eyeDirection, n);
  vec3 flashLight = FlashColour * flash;
  float boltSide = max(dot(reflected, flashDir), 0.0);
  float boltSide2 = boltSide * boltSide;
  vec3 sky = mix(HorizonColour, ZenithColour, clamp(reflected.y * 1.5, 0.0, 1.0)) +
             flashLight * (0.2 + 1.0 * boltSide2 * boltSide2);
  float fresnel = 0.02 + 0.98 * grazing2 * grazing2 * grazing;
  vec3 body = DeepColour + MatAmb * 0.3 +
              MatDif * 0.16 * max(dot(n, normalize(toLight)), 0.0) * distanceTerms.z;
  body *= 0.55 + 0.9 * distanceTerms.w;
  body += MoonGlow * max(dot(n, MoonDirection), 0.0) +
          flashLight * (0.03 + 0.15 * max(dot(n, flashDir), 0.0));
  vec3 water = mix(body, sky, fresnel);
  float hazeTowardsBolt = max(dot(-eyeDirection, flashDir), 0.0);
  vec3 haze = HorizonColour + flashLight * (0.15 + 0.7 * hazeTowardsBolt * hazeTowardsBolt);
  float clear = 1.0 - distanceTerms.x;
  seaColour = water * clear + haze * distanceTerms.x;
  // Full foam covers three quarters of the water with the foam's colour.
  foamLift = (FoamColour * 1.2 + flashLight * 0.5 - water) * (0.75 * clear * distanceTerms.y);
  // The ridges' slow wander across the wind is a triangle wave 36 units long, which the
  // vertices, 4.7 units apart, follow but for rounding its turns.
  foamPlace = vec3(foamCoord.x, foamCoord.y + 0.35 * abs(fract(foamCoord.x * 0.23) - 0.5),
                   smoothstep(0.62, 0.95, distanceTerms.w));
  seaFog = distanceTerms.x;
#endif

  gl_Position = P * V * world;
}
