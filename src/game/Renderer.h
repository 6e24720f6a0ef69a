#pragma once

// The renderer: every GPU resource of the game (programs, meshes, textures, the off-screen
// target, the shadow map, the bolts' buffers, the rain, the text) and the passes that draw a
// race into them. Every pass reads the race and changes none of it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glad/gl.h>
#include <glm/glm.hpp>

#include "ResourceNames.h"
#include "game/ArrowPlacement.h"
#include "player/GhostRun.h"
#include "race/Race.h"
#include "render/DetailLevel.h"
#include "render/Frustum.h"
#include "render/Lightning.h"
#include "render/Rain.h"
#include "render/SceneScale.h"
#include "render/SeaShadowPatch.h"
#include "render/SeaTiles.h"
#include "render/ShadowMap.h"
#include "render/TextRenderer.h"

class MatrixStack;
class Program;
class Shape;
class Texture;
class WindowManager;

// The stencil marks of a frame: the lit pass marks every object it draws with ObjectStencilBit,
// and the passes after it (rain, rims) draw only where that bit is clear. The player's boat
// also carries a bit of its own, which the ghost never draws over, and the ghost marks where it
// has drawn.
constexpr GLuint ObjectStencilBit = 0x01;
constexpr GLuint GhostStencilBit = 0x02;
constexpr GLuint PlayerBoatStencilBit = 0x04;
// Where a shadow patch has darkened the low sea, so that a second patch overlapping it leaves
// the pixel alone.
constexpr GLuint SeaShadowStencilBit = 0x08;

// The passes a scene object is drawn in: into the shadow map, lit into the scene (marking the
// stencil), and as an outline around what the lit pass marked.
enum class Pass { Shadow, Lit, Outline };

// The lightning's light on the scene this frame: how bright (0..1) and the unit direction from
// the eye towards the bolt.
struct StormLight {
  float flash = 0.0f;
  glm::vec3 direction{0.0f, 1.0f, 0.0f};
};

// What one frame of the scene shows, decided by the game before drawing: the race (props,
// obstacles, sea, sky and storm) or, behind the text screens, nothing; the ghost's pose when a
// ghost sails beside the race, and whether it is the rival's; the band the arrow keeps to; and
// how the player asked to see it.
// The ghosts' glass: the player's best pale, the rival a rose of its own, apart from the pale
// glass in hue and from the gap's blue and orange.
inline const glm::vec3 BestGhostGlass(0.62f, 0.9f, 1.0f);
inline const glm::vec3 RivalGhostGlass(1.0f, 0.5f, 0.78f);

struct SceneContent {
  bool race = false;
  std::optional<BoatPose> ghost;
  bool ghostIsRival = false;
  ArrowBand arrowBand;
  bool softerLightning = false;
  bool showBoxes = false;
};

// The boat model's matrix for the boat as it lies now.
glm::mat4 boatModel(const Race& race);

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The loading steps, in the order the game runs them; each needs the window's GL context.
  void initShadowMap();
  void initQuad();
  void initFramebuffer();
  void initGeom(const std::string& resourceDir);
  // The GL state, every shader program, the bolts' buffers and the rain.
  void initDrawing(const std::string& resourceDir);
  void initTex(const std::string& resourceDir);
  // Builds every shader program, those made in detail levels at detailLevel; run by initDrawing.
  void initShaders(const std::string& resourceDir);
  // Another detail level once loading is done: its programs are built and what else depends on
  // the level (the shadow map, the rain, the sky's and the foam's textures) set for it.
  void applyDetailLevel(DetailLevel level);
  // The shadow map's size for a window of the given size: the window's own for the whole
  // picture, a smaller square below it.
  glm::ivec2 shadowMapSize(int width, int height) const;
  // Builds the far, distant and horizon obstacles' coarse meshes; run by initGeom.
  void initFarShapes(const std::string& resourceDir);

  // The shadow pass's draws; none at low detail, where patches drawn over the sea shadow it.
  void drawShadowCasters(const Race& race);
  // The low sea's shadows of the boat and the lighthouse, for the race as it lies now.
  void uploadSeaShadows(const Race& race);
  // The scene into the off-screen target, then the post-processing pass to the window (dimmed
  // behind the pause list). At low detail with the scene at the window's full size, the scene is
  // drawn straight into the window and the grade laid over it there; below that size the one
  // read that stretches it to the window grades it too.
  void drawScene(int width, int height, const Race& race, const SceneContent& content);
  void drawPostProcessToWindow(int width, int height, bool dimmed);
  // Whether this frame's scene is drawn straight into the window rather than the target.
  bool sceneInWindow() const;
  // Size of the off-screen scene target for a window of the given size.
  glm::ivec2 sceneSize(int width, int height) const;
  // Keeps races smooth on slow renderers: given each race frame's working time (without any
  // wait for the display), lowers the resolution the scene is drawn at while race frames are
  // slow and tries it finer again while they are fast (render/SceneScale). Frames that are not a
  // race in progress start the judging afresh. Text is always drawn at the window's resolution.
  // When a second of race frames at the smallest scale is still slower than 60 a second,
  // slowAtSmallestScale is set.
  void adaptRenderScale(double frameSeconds, bool racing);
  // The scale the session's first race starts at, from the frames drawn at loading
  // (warmUpFrameSeconds), chosen before its first frame so that none is drawn at a size the
  // machine cannot keep up with; true when it changed.
  bool chooseFirstRaceScale();
  void drawSkybox(std::shared_ptr<MatrixStack> Model, const glm::mat4& View,
                  std::shared_ptr<MatrixStack> Projection, const Race& race);
  void drawPostProcess(Program& program, GLuint texture, const glm::vec2& resolution, bool dimmed,
                       bool multiplying);
  // The sea, and at low detail the boat's and the lighthouse's shadows over it, which darken
  // neither each other twice nor anything the stencil marks as an object.
  void drawWater(std::shared_ptr<MatrixStack> Model);
  // The frame's camera, light, clock and swell, uploaded once to every program that draws the
  // scene; the light stands above the eye.
  void uploadFrameUniforms(const glm::mat4& P, const glm::mat4& View, const glm::vec3& eye,
                           float seconds) const;

  // The storm as shown: the flash of the bolt in sight, its upload to the lit programs with the
  // wind, and the rain with the bow's spray, which never crosses what the lit pass marked.
  StormLight stormLight(const Race& race, const glm::vec3& eye, bool softer) const;
  void uploadStormLight(const StormLight& light);
  void drawRain(const glm::mat4& P, const glm::mat4& View, const StormLight& light,
                const Race& race);

  // Props: materials, model matrices, the boat, its arrow and the lighthouse. The draws take a
  // copy of the frame's model stack and the pass they draw in; the arrow casts no shadow.
  void setMaterial(int i, const std::shared_ptr<Program>& prog) const;
  void setModel(const std::shared_ptr<Program>& p, const std::shared_ptr<MatrixStack>& M) const;
  void drawBoat(const Race& race, std::shared_ptr<MatrixStack> Model, Pass pass);
  void drawArrow(const Race& race, std::shared_ptr<MatrixStack> Model, const glm::mat4& View,
                 std::shared_ptr<MatrixStack> Projection, float angle, Pass pass,
                 const ArrowBand& band = {});
  void drawLighthouse(float x, float z, std::shared_ptr<MatrixStack> Model, Pass pass);
  // The ghost: the boat's meshes at a pose of a ghost's run, translucent glass of the colour
  // given, over the finished opaque scene and without writing depth, so the player's boat shows
  // through or over it; no shadow and no outline.
  void drawGhostAt(const BoatPose& pose, const glm::vec3& colour, const glm::mat4& P,
                   const glm::mat4& View);

  // Obstacles; cull skips those outside the frame's view volume, boxes draws their collision
  // boxes as wire frames in the lit pass.
  void drawTentacles(const Race& race, std::shared_ptr<MatrixStack> Model, bool cull, Pass pass,
                     bool boxes = false);
  void drawRocks(const Race& race, std::shared_ptr<MatrixStack> Model, bool cull, Pass pass,
                 bool boxes = false);
  // The view test against the frame's view volume.
  bool sphereOutsideView(const glm::vec3& centre, float radius) const;

  WindowManager* windowManager = nullptr;

  std::shared_ptr<Program> simpleShader;
  std::shared_ptr<Program> arrowShader;
  std::shared_ptr<Program> texShader;
  std::shared_ptr<Program> cubeShader;
  std::shared_ptr<Program> textShader;
  std::shared_ptr<Program> waveShader;
  // The low sea's shadow patches: the sea's own vertex program with a fragment program that only
  // darkens; null at the other levels.
  std::shared_ptr<Program> seaShadowShader;
  std::shared_ptr<Program> lighthouseShader;
  std::shared_ptr<Program> postProcessShader;
  // The low grade laid over a scene drawn straight into the window, reading nothing; null at
  // the other levels.
  std::shared_ptr<Program> gradeOverlayShader;
  std::shared_ptr<Program> depthDebugShader;
  std::shared_ptr<Program> outlineShader;
  std::shared_ptr<Program> ghostShader;

  std::shared_ptr<Texture> rockTexture;

  std::shared_ptr<Shape> arrowShape;
  // Where the lit pass put the arrow this frame. Its rim is drawn over the very same place: the
  // boat it keeps clear of rocks with the swell, read from the clock, between the two passes.
  glm::mat4 arrowModel{1.0f};
  std::shared_ptr<Shape> waterShape;
  std::shared_ptr<Shape> whirlpoolShape;
  std::shared_ptr<Shape> cubeShape;
  std::shared_ptr<Shape> tentacleShape;
  std::shared_ptr<Shape> rockShape;
  std::shared_ptr<Shape> lighthouseShape;
  // Coarse stand-ins drawn for far obstacles, coarser ones for distant obstacles and coarsest
  // for those on the horizon; null when their model could not be read.
  std::shared_ptr<Shape> rockFarShape;
  std::shared_ptr<Shape> rockDistantShape;
  std::shared_ptr<Shape> rockHorizonShape;
  std::shared_ptr<Shape> tentacleFarShape;
  std::shared_ptr<Shape> tentacleDistantShape;
  std::shared_ptr<Shape> tentacleHorizonShape;

  std::vector<std::shared_ptr<Shape>> boatParts;
  // What the boat and the lighthouse cast into the shadow map: each one coarse mesh, a texel or two
  // of the map off the drawn surface; null when their model could not be read.
  std::shared_ptr<Shape> boatShadowShape;
  std::shared_ptr<Shape> lighthouseShadowShape;

  // The sea plane's tiles; with seaCulling on, only those in view are drawn, and those further
  // than seaFineDistance from the eye (in a scene at the window's full resolution; nearer in
  // proportion in a smaller one) at half resolution: the swell's 60-unit waves keep their shape
  // at either, and that far out the fog has taken most of the sea's detail.
  SeaTiles seaTiles;
  bool seaCulling = true;
  float seaFineDistance = 150.0f;
  // The low sea's shadow patch, and this frame's shadow frames of the boat and the lighthouse
  // that lay it out.
  SeaShadowPatch seaShadowPatch;
  glm::mat3x2 boatShadowFrame{1.0f};
  glm::mat3x2 lighthouseShadowFrame{1.0f};

  GLuint postFBO = 0;
  GLuint postRBO = 0;
  GLuint postTexture = 0;
  // Whether the window's own framebuffer has the depth and stencil a scene needs.
  bool windowHasDepthStencil = false;
  GLuint quadVAO = 0;
  GLuint quadVBO = 0;
  GLuint cubeMapTexture = 0;
  std::vector<std::string> skyboxFaces{resources::SkyBoxFaces.begin(),
                                       resources::SkyBoxFaces.end()};

  ShadowMap shadowMap;
  // The two bolts' buffers and program; each uploads its bolt's lines when it first draws them.
  Lightning lightning1;
  Lightning lightning2;
  Rain rain;
  TextRenderer textRenderer;
  // The view volume and the eye of the frame being drawn, which the obstacles and the sea cull
  // against.
  FrustumPlanes frustum{};
  glm::vec3 frameEye{0.0f};

  float renderScale = 1.0f;
  SceneScaleJudge sceneScaleJudge;
  // The working time of the last frame drawn at loading, with every race pass; 0 until then.
  double warmUpFrameSeconds = 0.0;
  bool slowAtSmallestScale = false;

  // How much of the picture is drawn; set before loading, changed after it by applyDetailLevel.
  DetailLevel detailLevel = DetailLevel::High;
  // The sea's baked foam noise, below the whole picture.
  GLuint foamNoiseTexture = 0;
  // Where the programs were built from, to build them again at another level.
  std::string resourceDirectory;

 private:
  // The low sea's shadow patches over the sea just drawn; nothing at the other levels.
  void drawSeaShadows();
  // The rain's streaks, the sky's and the rocks' filters, the foam's texture and the sea's
  // shadow patch for detailLevel.
  void applyLevelResources();
  // The quad over every pixel of the bound target with the bound program, whatever the scene
  // left behind (the outline stencil, text blending, the Z key's wire frame); multiplying blends
  // it as a multiply by twice the program's colour.
  void drawFullScreenQuad(bool multiplying);
};
