#version 330 core
// A dark, cold storm sea: the sky's haze reflected at grazing angles, glints from the light
// overhead and a far moon, shadows of the boat and lighthouse, and fog toward the horizon.
// Near the boat the swell shows its shape: troughs darker, crests lighter and breaking into
// foam, wind streaks laid along the wind. A lightning flash lights the sea and the haze from
// the bolt's side and leaves the bolt's glow mirrored on the water under it.
// Every pixel of the lower half of the screen runs this on a software rasteriser, so powers
// are written as products and exponentials, and what the vertices can give is taken from them.
// At medium detail the foam's noise is read from a small baked texture and the moon's glitter is
// left out. At low detail the sea reads no texture at all, for a software rasteriser pays more
// for one read than for all the rest of a pixel: the vertices give the light, the sky and the
// haze, the foam's pattern is made of a few triangle waves, and the chop, the glint and the
// bolt's mirror image go. The low sea takes no shadows itself: the boat's and the lighthouse's
// are small patches drawn over it (sea_shadow_frag.glsl), so only their pixels pay for them.
uniform vec3 lightPos;
uniform vec3 eyePos;
uniform vec3 MatAmb;
uniform vec3 MatDif;
uniform vec3 MatSpec;
uniform float shine;
uniform float flash;
uniform vec3 flashDir;

// The detail level this program is built for: 0 low, 1 medium, 2 high (the whole picture).
#ifndef DETAIL
#define DETAIL 2
#endif
#if DETAIL > 0
uniform sampler2D depthTexture;
in vec3 shadowCoord;
#endif
#if DETAIL == 1
// The foam's value noise baked into a tile of FoamTileCells lattice cells a side.
uniform sampler2D foamNoise;
const float FoamTileCells = 32.0;
#endif

#if DETAIL > 0
in vec3 worldPos;
in vec3 worldNor;
in vec2 foamCoord;
in vec4 distanceTerms;
in vec3 chopPhase;
flat in mat3x2 chopDirections;
#else
in vec3 seaColour;
in vec3 foamLift;
in vec3 foamPlace;
#endif

out vec4 color;

// The sky's colour low on the horizon and high overhead, as the sea reflects and fades into it.
const vec3 HorizonColour = vec3(0.15, 0.17, 0.22);
const vec3 ZenithColour = vec3(0.03, 0.035, 0.06);
const vec3 DeepColour = vec3(0.005, 0.02, 0.03);
// A moon low over the course, behind the clouds, draws a faint glitter path.
const vec3 MoonDirection = vec3(-0.2873, 0.3283, 0.8994);
// Depth bias of the shadow test, in the light's depth range.
const float ShadowBias = 0.004;
const vec3 FoamColour = vec3(0.36, 0.42, 0.46);
const vec3 MoonGlow = vec3(0.03, 0.06, 0.08);
const vec3 FlashColour = vec3(0.55, 0.6, 0.8);
// The chop's wave trains' slope amplitudes; their phases and directions come from the vertices.
const vec3 ChopSlope = vec3(0.11, 0.08, 0.06);

// A narrow highlight: pow(x, n) near x = 1, where it matters, as a single exponential.
float sharpPeak(float x, float n) { return exp2(n * 1.442695 * (x - 1.0)); }

#if DETAIL > 0
// The light on the water in a caster's shadow, against 1 in the open.
const float InShadow = 0.35;

// 1 where the light reaches the water, lower where a caster stands between. Outside the light's
// box the map's border reads as the far plane, so the sea there is lit; beyond the far plane
// the depth is held just inside it, which nothing drawn can lie behind.
float lightReaching() {
  float depth = min(shadowCoord.z, 1.0) - ShadowBias;
  return depth > texture(depthTexture, shadowCoord.xy).r ? InShadow : 1.0;
}
#endif

#if DETAIL > 0
// Wind-driven chop on the long swell: short wave trains that tilt the normal only, faded out
// with the surface detail before they could shimmer.
vec3 chop(vec3 n) {
  vec3 slopes = ChopSlope * cos(chopPhase) * distanceTerms.y;
  vec2 slope = chopDirections * slopes;
  return normalize(n - vec3(slope.x, 0.0, slope.y));
}
#endif

#if DETAIL == 2
// A pseudo-random value per lattice point from multiplies and fract alone: a sine per corner is
// costly on a software rasteriser, and the foam asks for four of them per pixel.
float hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

// Smooth value noise, 0..1, one lattice cell per unit.
float valueNoise(vec2 p) {
  vec2 cell = floor(p);
  vec2 f = p - cell;
  vec2 s = f * f * (3.0 - 2.0 * f);
  float bottom = mix(hash(cell), hash(cell + vec2(1.0, 0.0)), s.x);
  float top = mix(hash(cell + vec2(0.0, 1.0)), hash(cell + vec2(1.0, 1.0)), s.x);
  return mix(bottom, top, s.y);
}
#endif

// Foam, 0..1, from one noise look-up stretched far along the wind: its rare high ridges are the
// thin streaks the wind draws over the whole sea, and on the crests a lower threshold turns it
// into broken white water.
float foam(vec2 place, float crest) {
#if DETAIL == 2
  float n = valueNoise(place);
#elif DETAIL == 1
  float n = texture(foamNoise, place * (1.0 / FoamTileCells)).r;
#else
  // Thin ridges along the wind that wander a little (the vertices have moved place.y across
  // the wind): each has its own strength and breaks in its own places, from two fractions of
  // its number, so the highs stay rare and unordered.
  float wander = place.y;
  float ridge = floor(wander);
  vec2 own = fract(vec2(ridge * 0.618034, ridge * 0.381966 + 0.2));
  float across = 1.0 - 2.0 * abs(fract(wander) - 0.5);
  float along = 1.0 - 2.0 * abs(fract(place.x * 1.3 + own.x * 5.0) - 0.5);
  float ridges = across * (3.0 - 2.0 * across) * across * (0.25 + 0.75 * along);
  // Spread like the noise it stands for, about its middle: as much sea breaks on the crests.
  float n = 0.3 + 0.75 * ridges * (0.45 + 0.7 * own.y);
#endif
  float streaks = smoothstep(0.72, 0.92, n);
  float breaking = crest * smoothstep(0.45, 0.8, n);
  return max(0.5 * streaks, breaking);
}

void main() {
#if DETAIL == 0
  color = vec4(seaColour + foam(foamPlace.xy, foamPlace.z) * foamLift, 1.0);
#else
  float fog = distanceTerms.x;
  float detail = distanceTerms.y;
  float falloff = distanceTerms.z;
  float height = distanceTerms.w;
  vec3 toEye = normalize(eyePos - worldPos);
  vec3 n = chop(normalize(worldNor));
  vec3 toLight = normalize(lightPos - worldPos);
  float shade = lightReaching();

  float grazing = 1.0 - max(dot(n, toEye), 0.0);
  float grazing2 = grazing * grazing;
  float fresnel = 0.02 + 0.98 * grazing2 * grazing2 * grazing;
  vec3 reflected = reflect(-toEye, n);
  vec3 sky = mix(HorizonColour, ZenithColour, clamp(reflected.y * 1.5, 0.0, 1.0));

  vec3 body = DeepColour + MatAmb * 0.3 + MatDif * 0.16 * max(dot(n, toLight), 0.0) * falloff;
  // Troughs fall into shadow.
  body *= 0.55 + 0.9 * height;
  // The low glow of the moon behind the clouds rakes across the chop, so the faces of the
  // small waves near the boat stand out from their backs.
  body += MoonGlow * max(dot(n, MoonDirection), 0.0);
  float crest = smoothstep(0.62, 0.95, height);
  float foamCover = foam(foamCoord, crest) * detail;

  // The flash: the sea lit from the bolt's side, and the bright sky mirrored in it.
  vec3 flashLight = FlashColour * flash;
  float boltSide = max(dot(reflected, flashDir), 0.0);
  float boltSide2 = boltSide * boltSide;
  sky += flashLight * (0.2 + 1.0 * boltSide2 * boltSide2);
  body += flashLight * (0.03 + 0.15 * max(dot(n, flashDir), 0.0));

  vec3 water = mix(body * shade, sky, fresnel);
  water = mix(water, FoamColour * (0.7 + 0.5 * shade) + flashLight * 0.5, foamCover * 0.75);
  // The bolt's own glow, mirrored on the water beneath it.
  water += flashLight * 0.9 * sharpPeak(boltSide, 90.0);

  float glint = sharpPeak(max(dot(n, normalize(toLight + toEye)), 0.0), shine * 12.0);
#if DETAIL == 2
  float moon = sharpPeak(max(dot(reflected, MoonDirection), 0.0), 180.0);
  water += (MatSpec * glint * falloff + vec3(0.35, 0.38, 0.45) * moon) * shade;
#else
  water += MatSpec * glint * falloff * shade;
#endif

  // The storm's haze glows when lightning strikes, most towards the bolt.
  float hazeTowardsBolt = max(dot(-toEye, flashDir), 0.0);
  vec3 haze = HorizonColour + flashLight * (0.15 + 0.7 * hazeTowardsBolt * hazeTowardsBolt);
  color = vec4(mix(water, haze, fog), 1.0);
#endif
}
