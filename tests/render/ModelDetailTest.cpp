// The boat and the lighthouse the game draws are cut more coarsely than they are modelled. Drawn
// at the full window's size, each must look like the fine cut: the boat's silhouette and its
// outline within a pixel of the fine boat's from the race camera, the lighthouse's within two
// from the goal, and its gallery shaded alike close up.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "GameFixture.h"
#include "Models.h"
#include "ObjWriter.h"
#include "SceneSetup.h"
#include "gl/MatrixStack.h"
#include "gl/ObjLoader.h"
#include "gl/Program.h"
#include "gl/Shape.h"

namespace fs = std::filesystem;

namespace {

constexpr int WindowWidth = 1080;
constexpr int WindowHeight = 810;

// The model's fine cut, written and loaded as the game loads its own file.
std::vector<std::shared_ptr<Shape>> uploadFineCut(const std::vector<assetgen::NamedMesh>& meshes) {
  const fs::path file = fs::temp_directory_path() /
                        ("galeskerry-fine-cut-" + std::to_string(::getpid()) + ".obj");
  std::string error;
  EXPECT_TRUE(assetgen::writeObj(file.string(), meshes, error)) << error;
  std::vector<ObjShape> parts;
  std::vector<tinyobj::material_t> materials;
  EXPECT_TRUE(loadObj(parts, materials, error, file.string(), nullptr)) << error;
  fs::remove(file);
  std::vector<std::shared_ptr<Shape>> shapes;
  for (const ObjShape& part : parts) {
    auto shape = std::make_shared<Shape>();
    shape->setFromObjShape(part);
    shape->computeBounds();
    shape->init();
    shapes.push_back(shape);
  }
  return shapes;
}

// Which pixels of the window a draw covered: anything not left at the black clear colour.
std::vector<bool> coverage(const std::vector<unsigned char>& rgba) {
  std::vector<bool> covered(rgba.size() / 4);
  for (size_t i = 0; i < covered.size(); ++i) {
    covered[i] = rgba[4 * i] != 0 || rgba[4 * i + 1] != 0 || rgba[4 * i + 2] != 0;
  }
  return covered;
}

// The covered pixels of one picture with no covered pixel of the other within reach (in the
// square of that many pixels around it), counted both ways.
int pixelsAstray(const std::vector<bool>& a, const std::vector<bool>& b, int reach) {
  const auto near = [reach](const std::vector<bool>& mask, int x, int y) {
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        const int nx = x + dx;
        const int ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < WindowWidth && ny < WindowHeight &&
            mask[static_cast<size_t>(ny) * WindowWidth + static_cast<size_t>(nx)]) {
          return true;
        }
      }
    }
    return false;
  };
  int astray = 0;
  for (int y = 0; y < WindowHeight; ++y) {
    for (int x = 0; x < WindowWidth; ++x) {
      const size_t at = static_cast<size_t>(y) * WindowWidth + static_cast<size_t>(x);
      astray += (a[at] && !near(b, x, y)) + (b[at] && !near(a, x, y));
    }
  }
  return astray;
}

int coveredCount(const std::vector<bool>& mask) {
  return static_cast<int>(std::count(mask.begin(), mask.end(), true));
}

struct BoatView {
  const char* name;
  float heading;  // the boat's heading in degrees; the camera stays behind the start heading
  Pass pass;
};

void PrintTo(const BoatView& view, std::ostream* os) { *os << view.name; }

class BoatDetailTest : public GameTest, public ::testing::WithParamInterface<BoatView> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    buildScene();
    ASSERT_FALSE(app->renderer.boatParts.empty());
  }

  // The parts drawn as the boat's lit or outline pass draws them, on a level sea: the boat's
  // lean follows the clock, which must not move it between the two cuts' pictures.
  std::vector<bool> drawBoat(const TestFrame& frame, Pass pass,
                             const std::vector<std::shared_ptr<Shape>>& parts, float heading) {
    beginWindowPass();
    uploadFrameUniforms(*app, frame);
    const std::shared_ptr<Program>& prog = pass == Pass::Outline ? app->renderer.outlineShader
                                                                 : app->renderer.simpleShader;
    auto model = std::make_shared<MatrixStack>();
    model->scale(glm::vec3(0.01f));
    model->multMatrix(boatRotation(0.0f, 0.0f, heading));
    glDisable(GL_CULL_FACE);
    prog->bind();
    app->renderer.setMaterial(3, prog);
    app->renderer.setModel(prog, model);
    for (const std::shared_ptr<Shape>& part : parts) {
      part->draw(prog, false);
    }
    prog->unbind();
    glEnable(GL_CULL_FACE);
    return coverage(readWindow());
  }
};

TEST_P(BoatDetailTest, TheGamesBoatKeepsTheFineBoatsOutlineWithinAPixel) {
  const BoatView& view = GetParam();
  // The chase camera: five units behind the boat, 2.5 up, looking at a point above its deck.
  const TestFrame frame{glm::vec3(0.0f, 2.5f, -5.0f), glm::vec3(0.0f, 1.0f, 0.0f), 0.0f};
  const std::vector<bool> game = drawBoat(frame, view.pass, app->renderer.boatParts, view.heading);
  const std::vector<bool> fine =
      drawBoat(frame, view.pass, uploadFineCut(assetgen::buildBoat(assetgen::Detail::Fine)),
               view.heading);

  ASSERT_GT(coveredCount(fine), 5000) << "the fine boat was not drawn";
  EXPECT_EQ(pixelsAstray(game, fine, 1), 0)
      << coveredCount(game) << " pixels drawn against the fine cut's " << coveredCount(fine);
}

INSTANTIATE_TEST_SUITE_P(
    RaceCamera, BoatDetailTest,
    ::testing::Values(BoatView{"straight on, lit", 0.0f, Pass::Lit},
                      BoatView{"straight on, outlined", 0.0f, Pass::Outline},
                      BoatView{"turning, lit", 25.0f, Pass::Lit},
                      BoatView{"turning, outlined", 25.0f, Pass::Outline},
                      BoatView{"broadside, lit", 90.0f, Pass::Lit},
                      BoatView{"broadside, outlined", 90.0f, Pass::Outline}),
    [](const ::testing::TestParamInfo<BoatView>& param) {
      std::string name = param.param.name;
      std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
      return name;
    });

class LighthouseDetailTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    buildScene();
    ASSERT_TRUE(app->renderer.lighthouseShape);
  }

  std::vector<unsigned char> drawLighthouse(const TestFrame& frame, Pass pass) {
    beginWindowPass();
    uploadFrameUniforms(*app, frame);
    app->renderer.drawLighthouse(app->race.lighthouseCell.x, app->race.lighthouseCell.z,
                        std::make_shared<MatrixStack>(), pass);
    return readWindow();
  }

  // The lighthouse drawn by the game and then with its fine cut, from the given camera.
  void drawBoth(const TestFrame& frame, Pass pass, std::vector<unsigned char>& game,
                std::vector<unsigned char>& fine) {
    game = drawLighthouse(frame, pass);
    const std::shared_ptr<Shape> gameShape = app->renderer.lighthouseShape;
    app->renderer.lighthouseShape = uploadFineCut(assetgen::buildLighthouse(assetgen::Detail::Fine)).at(0);
    fine = drawLighthouse(frame, pass);
    app->renderer.lighthouseShape = gameShape;
  }
};

TEST_F(LighthouseDetailTest, FromTheGoalItsSilhouetteAndOutlineStayWithinTwoPixels) {
  // Where a race is won: 21 units short of the tower, at the chase camera's height. The plinth
  // and the tower span over 200 pixels there, where their 24 sides stray from round by a pixel
  // and a half at most.
  const glm::vec3 tower = app->race.lighthousePos;
  const TestFrame frame{tower + glm::vec3(4.0f, 2.5f, -21.0f), tower + glm::vec3(0.0f, 14.0f, 0.0f),
                        0.0f};
  for (const Pass pass : {Pass::Lit, Pass::Outline}) {
    std::vector<unsigned char> game;
    std::vector<unsigned char> fine;
    drawBoth(frame, pass, game, fine);
    ASSERT_GT(coveredCount(coverage(fine)), 20000) << "the fine tower was not drawn";
      EXPECT_EQ(pixelsAstray(coverage(game), coverage(fine), 2), 0)
        << (pass == Pass::Lit ? "lit" : "outlined");
  }
}

TEST_F(LighthouseDetailTest, TheGalleryIsShadedAsTheFineCutShadesItCloseUp) {
  // The gallery and the lamp room filling most of the window, seen from a little below.
  const glm::vec3 tower = app->race.lighthousePos;
  const glm::vec3 gallery = tower + glm::vec3(0.0f, 26.5f, 0.0f);
  const TestFrame frame{gallery + glm::vec3(3.0f, -2.0f, -9.0f), gallery, 0.0f};
  std::vector<unsigned char> game;
  std::vector<unsigned char> fine;
  drawBoth(frame, Pass::Lit, game, fine);
  const std::vector<bool> both = coverage(fine);
  ASSERT_GT(coveredCount(both), WindowWidth * WindowHeight / 8) << "the gallery is not in view";
  // Mean difference over the pixels both cover, in levels of 255 per channel.
  double difference = 0.0;
  int compared = 0;
  const std::vector<bool> gameCovered = coverage(game);
  for (size_t i = 0; i < both.size(); ++i) {
    if (both[i] && gameCovered[i]) {
      for (size_t c = 0; c < 3; ++c) {
        difference += std::abs(static_cast<int>(game[4 * i + c]) - static_cast<int>(fine[4 * i + c]));
      }
      ++compared;
    }
  }
  EXPECT_LE(difference / (3.0 * compared), 2.0);
}

}  // namespace
