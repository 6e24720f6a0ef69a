// The props in the picture: the boat, the arrow above it and the lighthouse in their
// colours, never drawn black or covered by rain, and nothing drawn for a model that failed.
#include <algorithm>
#include <cstdlib>
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "game/ArrowPlacement.h"
#include "CaptureOutput.h"
#include "GameFixture.h"
#include "ResourceNames.h"
#include "SceneSetup.h"
#include "gl/MatrixStack.h"
#include "gl/Program.h"
#include "gl/Shape.h"

namespace {

// Builds the full scene, then stops the test before any draw if the boat parts, the arrow or the
// lighthouse failed to load. It also sets the boat at the origin with heading zero, so cameras set
// a few units back along minus z see it, and world points such as (0, 0.3, 0) fall on the hull.
class PropsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    buildScene();
    ASSERT_FALSE(app->renderer.boatParts.empty());
    ASSERT_TRUE(app->renderer.arrowShape && app->renderer.lighthouseShape);
    app->race.boatPos = glm::vec3(0.0f);
    app->race.boatAngle = 0.0f;
  }

  // drawArrow takes the projection as a matrix stack, so the frame's matrix is wrapped in a new
  // stack on each call; no call shares a stack with another.
  std::shared_ptr<MatrixStack> projectionStack(const TestFrame& frame) const {
    auto projection = std::make_shared<MatrixStack>();
    projection->multMatrix(frame.projection());
    return projection;
  }
};

// Sums the three channels, giving 0 to 765; the lamp test compares these sums.
int brightness(const glm::ivec3& colour) { return colour.r + colour.g + colour.b; }

TEST_F(PropsTest, TheBoatIsBrownAndTheArrowAboveItGreen) {
  const TestFrame frame{glm::vec3(0.0f, 3.0f, -7.0f), glm::vec3(0.0f, 2.0f, 0.0f), 1.0f};
  beginWindowPass();
  uploadFrameUniforms(*app, frame);
  auto model = std::make_shared<MatrixStack>();
  app->renderer.drawBoat(app->race, model, Pass::Lit);
  app->renderer.drawArrow(app->race, model, frame.view(), projectionStack(frame), 0.0f, Pass::Lit);
  const auto image = readWindow();

  // A point 0.3 up at the boat's origin lies on the hull. Brown means red above green above blue
  // by more than 10, so (120, 80, 40) passes and a grey (90, 90, 90) fails.
  const glm::ivec3 hull = pixelAt(image, frame.toPixel(glm::vec3(0.0f, 0.3f, 0.0f)));
  EXPECT_GT(hull.r, hull.g) << "hull " << hull.r << " " << hull.g << " " << hull.b;
  EXPECT_GT(hull.g, hull.b + 10);
  // Recomputes the arrow's model matrix from the same projection, view, boat model, 0.0f and arrow
  // bounds that drawArrow was given. Its fourth column is the arrow's origin in world space, which
  // is projected to find the pixel to sample.
  const ArrowPlacement placed = placeArrow(frame.projection(), frame.view(), boatModel(app->race), 0.0f,
                                          app->renderer.arrowShape->min, app->renderer.arrowShape->max);
  const glm::ivec3 arrow = pixelAt(image, frame.toPixel(glm::vec3(placed.model[3])));
  // Green must lead both red and blue by more than 60 levels.
  EXPECT_GT(arrow.g, arrow.r + 60) << "arrow " << arrow.r << " " << arrow.g << " " << arrow.b;
  EXPECT_GT(arrow.g, arrow.b + 60);
  // Beside the boat there is only the cleared background.
  EXPECT_EQ(pixelAt(image, frame.toPixel(glm::vec3(4.0f, 0.5f, 0.0f))), glm::ivec3(0));
  // Read once at the end, so it catches an error raised by either draw.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The ghost is pale, see-through glass under the player's boat: where the two cross, the boat's
// pixels stay as they were; around it, and alone on the dark, the ghost shows in its own cold
// colour, one layer thick.
TEST_F(PropsTest, TheGhostNeverCoversThePlayersBoatAndShowsAroundIt) {
  const TestFrame frame{glm::vec3(0.0f, 3.0f, -7.0f), glm::vec3(0.0f, 1.0f, 0.0f), 1.0f};
  glDisable(GL_BLEND);
  beginWindowPass();
  // Every boat fragment that is drawn writes both stencil bits over the zero the clear leaves.
  // This marks the player's boat pixels for the ghost draw that follows.
  glEnable(GL_STENCIL_TEST);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glStencilMask(0xFF);
  glClear(GL_STENCIL_BUFFER_BIT);
  glStencilFunc(GL_ALWAYS, ObjectStencilBit | PlayerBoatStencilBit, 0xFF);
  uploadFrameUniforms(*app, frame);
  app->renderer.drawBoat(app->race, std::make_shared<MatrixStack>(), Pass::Lit);
  // Stencil writes are masked off here, so nothing this test does later overwrites the boat's
  // marks.
  glStencilMask(0x00);
  const auto boatOnly = readWindow();
  // The ghost nearer the eye than the boat and a little aside, in front of it and around it.
  BoatPose ghost = app->race.boatPose();
  // Moves the ghost 0.4 to the side and 0.5 toward the camera, which sits at z = -7. It then
  // overlaps part of the boat and spills past one edge onto the black background.
  ghost.position += glm::vec3(0.4f, 0.0f, -0.5f);
  app->renderer.drawGhostAt(ghost, BestGhostGlass, frame.projection(), frame.view());
  const auto withGhost = readWindow();
  glStencilMask(0xFF);

  size_t boatPixels = 0;
  size_t boatChanged = 0;
  size_t ghostAround = 0;
  // The pixels are RGBA bytes. A pixel is on the boat if any of its colour channels was non-zero
  // before the ghost. The bytes promote to int, so a difference can go negative and std::abs
  // works. Only red and blue are compared, with a tolerance of 2 levels.
  for (size_t i = 0; i < boatOnly.size(); i += 4) {
    const bool onBoat = boatOnly[i] + boatOnly[i + 1] + boatOnly[i + 2] > 0;
    const bool changed = std::abs(withGhost[i] - boatOnly[i]) > 2 ||
                         std::abs(withGhost[i + 2] - boatOnly[i + 2]) > 2;
    boatPixels += onBoat ? 1 : 0;
    boatChanged += onBoat && changed ? 1 : 0;
    if (!onBoat && changed) {
      ++ghostAround;
      ASSERT_GE(withGhost[i + 2], withGhost[i]) << "the ghost is cold, never brown";
    }
  }
  // The boat must cover over 5000 pixels for a zero count of changed boat pixels to mean anything.
  ASSERT_GT(boatPixels, 5000u);
  EXPECT_EQ(boatChanged, 0u) << "of " << boatPixels;
  EXPECT_GT(ghostAround, 500u);

  // Alone on the dark: one layer of glass, never as bright as a solid white.
  beginWindowPass();
  // Clearing the stencil removes the boat's marks, so the ghost is drawn with nothing to avoid.
  glStencilMask(0xFF);
  glClear(GL_STENCIL_BUFFER_BIT);
  app->renderer.drawGhostAt(ghost, BestGhostGlass, frame.projection(), frame.view());
  const auto alone = readWindow();
  size_t ghostPixels = 0;
  for (size_t i = 0; i < alone.size(); i += 4) {
    // A pixel counts as ghost when its channels sum past 30. Every pixel's red channel must stay
    // below 200.
    ghostPixels += alone[i] + alone[i + 1] + alone[i + 2] > 30 ? 1 : 0;
    ASSERT_LT(alone[i], 200) << "one layer of glass is never opaque";
  }
  EXPECT_GT(ghostPixels, 5000u);
  // The ghost must leave depth writes switched on for the draws after it.
  GLboolean depthWrites = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  EXPECT_EQ(depthWrites, GL_TRUE) << "depth writes are on again after the ghost";
  // Restores the stencil mask and turns the stencil test off, so the GL state of the later tests
  // does not depend on this one.
  glStencilMask(0xFF);
  glDisable(GL_STENCIL_TEST);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The frame marks the boat's pixels in the stencil as it draws it, and draws the rain after, only
// where nothing is marked: the boat's pixels stay as they were, while the rain shows around.
TEST_F(PropsTest, RainNeverCoversTheBoat) {
  {
    // Shader setup prints to stdout. The capture ends with the braces, before the assertions run.
    CaptureStdout quiet;
    app->renderer.rain.init(std::string(GALESKERRY_RESOURCE_DIR) + resources::shaders::RainVert,
                   std::string(GALESKERRY_RESOURCE_DIR) + resources::shaders::RainFrag);
  }
  ASSERT_TRUE(app->renderer.rain.canDraw());
  // If the framebuffer has no stencil buffer, the stencil steps below mask nothing and the boat
  // would be rained on.
  GLint stencilBits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL,
                                        GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
  ASSERT_GT(stencilBits, 0) << "the test window needs a stencil buffer";
  const TestFrame frame{glm::vec3(0.0f, 2.5f, -5.0f), glm::vec3(0.0f, 1.5f, 0.0f), 50.0f};
  // drawRain is given the race, so the race camera's eye is set to the frame's eye.
  app->race.camera.eye = frame.eye;

  beginWindowPass();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_STENCIL_TEST);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glStencilMask(0xFF);
  glClear(GL_STENCIL_BUFFER_BIT);
  // Each boat fragment writes 1 into the stencil buffer.
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  uploadFrameUniforms(*app, frame);
  app->renderer.drawBoat(app->race, std::make_shared<MatrixStack>(), Pass::Lit);
  const auto dry = readWindow();

  glStencilMask(0x00);
  // The rain passes only where the stencil is not 1, and with the mask at zero it leaves the marks
  // as they are.
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  app->renderer.drawRain(frame.projection(), frame.view(), StormLight{}, app->race);
  const auto rainy = readWindow();
  glStencilMask(0xFF);
  // Returns the stencil state to always-pass and full mask for later draws.
  glStencilFunc(GL_ALWAYS, 0, 0xFF);
  glDisable(GL_STENCIL_TEST);

  size_t boat = 0;
  size_t boatChanged = 0;
  size_t rain = 0;
  for (size_t i = 0; i < dry.size(); i += 4) {
    const bool onBoat = dry[i] + dry[i + 1] + dry[i + 2] > 0;
    // The tolerance here is 4 levels, looser than the ghost test's 2, for the blended rain.
    const bool changed = std::abs(rainy[i] - dry[i]) > 4 || std::abs(rainy[i + 2] - dry[i + 2]) > 4;
    boat += onBoat ? 1 : 0;
    boatChanged += onBoat && changed ? 1 : 0;
    rain += !onBoat && changed ? 1 : 0;
  }
  ASSERT_GT(boat, 5000u);
  EXPECT_GT(rain, 1000u) << "rain should fall around the boat";
  EXPECT_EQ(boatChanged, 0u) << "of " << boat;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Draws the lighthouse at eight values of the frame's third field, 0 to 5.25 in steps of 0.75.
// Each time it samples the lamp room 27.6 up and the tower wall 12 up, from a camera level with
// both and 35 units back.
TEST_F(PropsTest, TheLighthouseLampTurnsWhileTheTowerStaysStill) {
  // The lighthouse 25 units ahead; its lamp room is 26 to 28 units up.
  const glm::vec3 cell(50.0f, 0.0f, 55.0f);
  const glm::vec3 lamp(0.0f, 27.6f, 25.0f);
  const glm::vec3 tower(0.0f, 12.0f, 25.0f);
  // Starting at 765 and 0 makes the first step's lamp sample set both bounds.
  int dimmest = 255 * 3;
  int brightest = 0;
  // The -1 is replaced at step 0 before the comparison, so step 0 always matches itself. Each
  // later step must equal it exactly.
  glm::ivec3 firstTower(-1);
  for (int step = 0; step < 8; ++step) {
    const TestFrame frame{glm::vec3(0.0f, 20.0f, -10.0f), glm::vec3(0.0f, 20.0f, 25.0f),
                          0.75f * static_cast<float>(step)};
    beginWindowPass();
    uploadFrameUniforms(*app, frame);
    app->renderer.drawLighthouse(cell.x, cell.z, std::make_shared<MatrixStack>(), Pass::Lit);
    const auto image = readWindow();
    const int glow = brightness(pixelAt(image, frame.toPixel(lamp)));
    dimmest = std::min(dimmest, glow);
    brightest = std::max(brightest, glow);
    const glm::ivec3 wall = pixelAt(image, frame.toPixel(tower));
    if (step == 0) {
      firstTower = wall;
    }
    EXPECT_EQ(wall, firstTower) << "at step " << step;
  }
  // A dimmest sum above 300 means even the darkest of the eight samples averages over 100 per
  // channel.
  EXPECT_GT(dimmest, 300) << "the lamp always glows";
  EXPECT_GT(brightest - dimmest, 150) << "the beam sweeps past";
}

// The colours one material row gives a program, read back from GL.
struct MaterialColours {
  glm::vec3 ambient{0.0f};
  glm::vec3 diffuse{0.0f};
  glm::vec3 specular{0.0f};
  float shine = 0.0f;
};

// Twelve rows means valid indices run 0 to 11. Untouched is 7, outside any colour's 0 to 1 range,
// so any uniform that setMaterial writes stands out.
class MaterialTest : public PropsTest {
 protected:
  static constexpr int MaterialCount = 12;
  static constexpr float Untouched = 7.0f;

  // Fills the material uniforms with a marker, applies material i and reads back what is set.
  MaterialColours coloursOf(int i) const {
    const auto& prog = app->renderer.simpleShader;
    prog->bind();
    for (const char* name : {"MatAmb", "MatDif", "MatSpec"}) {
      glUniform3f(prog->getUniform(name), Untouched, Untouched, Untouched);
    }
    glUniform1f(prog->getUniform("shine"), Untouched);
    app->renderer.setMaterial(i, prog);
    MaterialColours colours;
    glGetUniformfv(prog->getPID(), prog->getUniform("MatAmb"), &colours.ambient.x);
    glGetUniformfv(prog->getPID(), prog->getUniform("MatDif"), &colours.diffuse.x);
    glGetUniformfv(prog->getPID(), prog->getUniform("MatSpec"), &colours.specular.x);
    glGetUniformfv(prog->getPID(), prog->getUniform("shine"), &colours.shine);
    prog->unbind();
    return colours;
  }
};

TEST_F(MaterialTest, AnIndexOutsideTheTableLeavesTheColoursAlone) {
  // These are the indices one past each end of the table.
  for (const int index : {-1, MaterialCount}) {
    const MaterialColours colours = coloursOf(index);
    EXPECT_EQ(colours.ambient, glm::vec3(Untouched)) << index;
    EXPECT_EQ(colours.diffuse, glm::vec3(Untouched)) << index;
    EXPECT_EQ(colours.specular, glm::vec3(Untouched)) << index;
    EXPECT_EQ(colours.shine, Untouched) << index;
  }
}

TEST_F(MaterialTest, EveryMaterialIsSetAndLooksUnlikeItsNeighbours) {
  for (int i = 0; i < MaterialCount; ++i) {
    const MaterialColours colours = coloursOf(i);
    for (const glm::vec3& colour : {colours.ambient, colours.diffuse, colours.specular}) {
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(colour, glm::vec3(0.0f))) &&
                  glm::all(glm::lessThanEqual(colour, glm::vec3(1.0f))))
          << "material " << i << " has a colour outside 0..1";
    }
    EXPECT_GE(colours.shine, 0.0f) << i;
    if (i + 1 < MaterialCount) {
      // Two rows in a row that light the same would be one material written twice, or a row
      // shifted onto its neighbour's index.
      const MaterialColours next = coloursOf(i + 1);
      // With equal ambients, diffuses (0.5, 0.5, 0.5) and (0.5, 0.5, 0.53) differ by only 0.03,
      // below 0.05, so that pair would fail.
      EXPECT_GT(glm::length(colours.diffuse - next.diffuse) +
                    glm::length(colours.ambient - next.ambient),
                0.05f)
          << "materials " << i << " and " << i + 1 << " look the same";
    }
  }
}

TEST_F(MaterialTest, TheBoatArrowAndLighthouseAreNeverDrawnBlack) {
  // The material indices the props draw with; a light-absorbing row there hides the prop
  // against the night sea.
  const struct {
    const char* prop;
    int index;
  } props[] = {{"boat", 3}, {"arrow", 6}, {"lighthouse and tentacles", 2}};
  for (const auto& prop : props) {
    const MaterialColours colours = coloursOf(prop.index);
    // The diffuse channels must sum past 0.5 and the ambient past 0.05.
    EXPECT_GT(colours.diffuse.r + colours.diffuse.g + colours.diffuse.b, 0.5f) << prop.prop;
    EXPECT_GT(colours.ambient.r + colours.ambient.g + colours.ambient.b, 0.05f) << prop.prop;
  }
}

enum class Prop { Boat, Arrow, Lighthouse, Ghost };
enum class Mode { Depth, Outline, Normal };
enum class Damage { None, ModelMissing, ProgramBroken };
using PropMode = std::pair<Prop, Mode>;

// Each name array is indexed by its enum's value, so its order must follow the enumerators.
// Damage::None prints as "Whole".
const std::array<const char*, 4> PropNames{"Boat", "Arrow", "Lighthouse", "Ghost"};
const std::array<const char*, 3> ModeNames{"Depth", "Outline", "Normal"};
const std::array<const char*, 3> DamageNames{"Whole", "ModelMissing", "ProgramBroken"};

// Lets gtest print each parameter by name rather than as raw bytes.
void PrintTo(const PropMode& propMode, std::ostream* os) {
  *os << PropNames[static_cast<size_t>(propMode.first)]
      << ModeNames[static_cast<size_t>(propMode.second)];
}
void PrintTo(Damage damage, std::ostream* os) { *os << DamageNames[static_cast<size_t>(damage)]; }

// The arrow casts no shadow, so it has no depth mode; the ghost is only ever drawn as itself.
const std::array<PropMode, 9> DrawnModes{{{Prop::Boat, Mode::Depth},
                                          {Prop::Boat, Mode::Outline},
                                          {Prop::Boat, Mode::Normal},
                                          {Prop::Arrow, Mode::Outline},
                                          {Prop::Arrow, Mode::Normal},
                                          {Prop::Lighthouse, Mode::Depth},
                                          {Prop::Lighthouse, Mode::Outline},
                                          {Prop::Lighthouse, Mode::Normal},
                                          {Prop::Ghost, Mode::Normal}}};

class PropDrawTest : public PropsTest,
                     public ::testing::WithParamInterface<std::tuple<PropMode, Damage>> {};

TEST_P(PropDrawTest, DrawsWhatItHasSkipsWhatFailedAndLeavesTheStateAsItFoundIt) {
  // Each case is one drawn mode of one prop, crossed with a state of the loaded resources.
  const auto [propMode, damage] = GetParam();
  const auto [prop, mode] = propMode;
  const TestFrame frame{glm::vec3(0.0f, 3.0f, -7.0f), glm::vec3(0.0f, 2.0f, 0.0f), 1.0f};
  // Near enough for the lighthouse to stand inside the light's box.
  const glm::vec3 cell(50.0f, 0.0f, 52.0f);
  // Frame uniforms are uploaded while the game's own programs are still in place, before any are
  // swapped.
  uploadFrameUniforms(*app, frame);
  // Drops every prop model at once. Every prop, the ghost included, is expected to produce no
  // primitives.
  if (damage == Damage::ModelMissing) {
    app->renderer.boatParts.clear();
    app->renderer.arrowShape.reset();
    app->renderer.lighthouseShape.reset();
  } else if (damage == Damage::ProgramBroken) {
    CaptureStdout quiet;
    auto broken = std::make_shared<Program>();
    // The shader files do not exist, so init fails. The messages it prints are captured and the
    // capture stops before the assertions.
    broken->setShaderNames("/nonexistent_vert.glsl", "/nonexistent_frag.glsl", " ");
    broken->init();
    quiet.stop();
    // One failed program stands in for all five. The depth case is still expected to draw, through
    // the shadow map's pass.
    app->renderer.simpleShader = app->renderer.arrowShader = app->renderer.lighthouseShader = app->renderer.outlineShader =
        app->renderer.ghostShader = broken;
  }

  auto model = std::make_shared<MatrixStack>();
  model->translate(glm::vec3(1.0f, 2.0f, 3.0f));
  // The top matrix and stack depth are saved so the checks below can confirm the draw balanced its
  // pushes and pops.
  const glm::mat4 top = model->topMatrix();
  const size_t depth = model->size();
  app->race.lighthousePos = glm::vec3(0.0f);

  if (mode == Mode::Depth) {
    // Depth cases draw into the shadow map from a light at (-8, 15, -6) aimed at the frame's
    // target. endPass comes only after the query has ended.
    app->renderer.shadowMap.beginPass(glm::vec3(-8.0f, 15.0f, -6.0f), frame.target);
  } else {
    beginWindowPass();
  }
  // Back faces are culled in every pass of the game; the boat turns that off for itself only.
  glEnable(GL_CULL_FACE);
  GLuint query = 0;
  glGenQueries(1, &query);
  // The query counts primitives that reach the rasteriser whether or not they make pixels. This
  // measures "drawn" the same way in the shadow pass, which has no window to read back.
  glBeginQuery(GL_PRIMITIVES_GENERATED, query);
  const bool isDepth = mode == Mode::Depth;
  // Depth maps to Shadow, Outline to Outline and Normal to Lit.
  const Pass pass = isDepth ? Pass::Shadow : mode == Mode::Outline ? Pass::Outline : Pass::Lit;
  switch (prop) {
    case Prop::Boat:
      app->renderer.drawBoat(app->race, model, pass);
      break;
    case Prop::Arrow:
      app->renderer.drawArrow(app->race, model, frame.view(), projectionStack(frame), 0.5f, pass);
      break;
    case Prop::Lighthouse:
      app->renderer.drawLighthouse(cell.x, cell.z, model, pass);
      break;
    case Prop::Ghost:
      app->renderer.drawGhostAt(app->race.boatPose(), BestGhostGlass, frame.projection(), frame.view());
      break;
  }
  glEndQuery(GL_PRIMITIVES_GENERATED);
  if (isDepth) {
    app->renderer.shadowMap.endPass();
  }
  GLuint primitives = 0;
  // GL_QUERY_RESULT waits until the count is ready.
  glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
  glDeleteQueries(1, &query);

  // Every prop draws when whole, and a broken program still leaves the depth pass drawing.
  const bool drawn = damage == Damage::None || (damage == Damage::ProgramBroken && isDepth);
  EXPECT_EQ(primitives > 0, drawn) << primitives << " triangles";
  EXPECT_EQ(model->size(), depth);
  EXPECT_EQ(model->topMatrix(), top);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLint program = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  // A current program of 0 means the prop unbound its program.
  EXPECT_EQ(program, 0) << "the prop's program is unbound";
  GLboolean depthWrites = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  EXPECT_EQ(depthWrites, GL_TRUE);
  EXPECT_EQ(app->race.lighthousePos, glm::vec3(0.0f)) << "drawing leaves the goal where it is";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Joins the three names, for example "BoatDepthWhole" or "GhostNormalProgramBroken", which are
// letters only as gtest's names require.
std::string propDrawName(const ::testing::TestParamInfo<std::tuple<PropMode, Damage>>& info) {
  const auto [propMode, damage] = info.param;
  return std::string(PropNames[static_cast<size_t>(propMode.first)]) +
         ModeNames[static_cast<size_t>(propMode.second)] + DamageNames[static_cast<size_t>(damage)];
}

// Nine modes times three damage states gives 27 cases.
INSTANTIATE_TEST_SUITE_P(AllModes, PropDrawTest,
                         ::testing::Combine(::testing::ValuesIn(DrawnModes),
                                            ::testing::Values(Damage::None, Damage::ModelMissing,
                                                              Damage::ProgramBroken)),
                         propDrawName);

}  // namespace
