// The game's composed frame, read back from its window after render: text screens laid out and
// measured as drawn, the race scene with its storm (the flash, the arrow clear of the text),
// resizing, and a start-up with a file missing.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "game/Application.h"
#include "world/Random.h"
#include "game/ArrowPlacement.h"
#include "CaptureOutput.h"
#include "GLTestContext.h"
#include "ResourceNames.h"
#include "game/Story.h"
#include "gl/Program.h"
#include "gl/Shape.h"

namespace fs = std::filesystem;

namespace {

constexpr int GameWidth = 1080;
constexpr int GameHeight = 810;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;

  const unsigned char* at(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                 4];
  }
};

// The box around the bright (text-coloured) pixels within rows [bottom, top]: those whose every
// channel reaches the threshold.
struct Ink {
  int left = 1 << 30;
  int right = -1;
  int bottom = 1 << 30;
  int top = -1;
  int brightest[3] = {0, 0, 0};
  bool found() const { return right >= 0; }
};

Ink findInk(const Image& image, int bottom, int top, int threshold = 128) {
  Ink ink;
  int brightestSum = -1;
  for (int y = std::max(bottom, 0); y <= std::min(top, image.height - 1); ++y) {
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = image.at(x, y);
      if (std::min({p[0], p[1], p[2]}) < threshold) {
        continue;
      }
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.bottom = std::min(ink.bottom, y);
      ink.top = std::max(ink.top, y);
      if (p[0] + p[1] + p[2] > brightestSum) {
        brightestSum = p[0] + p[1] + p[2];
        std::copy(p, p + 3, ink.brightest);
      }
    }
  }
  return ink;
}

// Where a centred line's glyph bitmaps should land, pen positions taken from measureText.
Ink expectedInk(const TextRenderer& text, const std::string& line, float scale, float width,
                float baseline) {
  Ink box;
  const float start = (width - text.measureText(line, scale)) / 2.0f;
  for (size_t i = 0; i < line.size(); ++i) {
    const auto& ch = text.characters.at(line[i]);
    if (ch.size.x == 0 || ch.size.y == 0) {
      continue;
    }
    const float pen = start + text.measureText(line.substr(0, i), scale);
    box.left = std::min(box.left, static_cast<int>(pen + static_cast<float>(ch.bearing.x) * scale));
    box.right = std::max(
        box.right, static_cast<int>(pen + static_cast<float>(ch.bearing.x + ch.size.x) * scale));
    box.top =
        std::max(box.top, static_cast<int>(baseline + static_cast<float>(ch.bearing.y) * scale));
    box.bottom =
        std::min(box.bottom,
                 static_cast<int>(baseline - static_cast<float>(ch.size.y - ch.bearing.y) * scale));
  }
  return box;
}

}  // namespace

class FrameTest : public GLTest {
 protected:
  static void SetUpTestSuite() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    GLTest::SetUpTestSuite();
  }

  void SetUp() override {
    GLTest::SetUp();
    window = windowManager->getHandle();
  }

  void TearDown() override {
    windowManager->setEventCallbacks(nullptr);
    app.reset();
    resizeWindow(GameWidth, GameHeight);
    if (!originalDirectory.empty()) {
      fs::current_path(originalDirectory);
    }
  }

  // Starts the game as its entry point does; returns what start-up printed on both streams.
  std::string startGame(const std::string& resourceDir = "../resources",
                        DetailSetting detail = DetailSetting::High) {
    app = std::make_unique<Application>();
    // The whole picture, whatever renderer draws the test, unless a level is being tested.
    app->settings.detail = detail;
    CaptureStderr capturedStderr;
    CaptureStdout out;
    app->startUp(windowManager, resourceDir);
    // The picture at the window's own size, whatever scale this machine's loading frames chose
    // for the first race.
    app->renderer.renderScale = 1.0f;
    app->initFramebuffer();
    const std::string printed = out.stop();
    return printed + capturedStderr.stop();
  }

  // Renders one frame and reads the window's back buffer, as the swap would show it.
  Image renderFrame() {
    app->render();
    Image image;
    glfwGetFramebufferSize(window, &image.width, &image.height);
    image.rgba = readPixels(0, 0, image.width, image.height);
    return image;
  }

  void resizeWindow(int width, int height) {
    glfwSetWindowSize(window, width, height);
    waitForFramebufferSize(width, height);
  }

  // Waits until the window's framebuffer has the given size and its resize event has arrived.
  void waitForFramebufferSize(int width, int height) {
    for (int i = 0; i < 200; ++i) {
      int w = 0;
      int h = 0;
      glfwGetFramebufferSize(window, &w, &h);
      glfwWaitEventsTimeout(0.01);
      if (w == width && h == height) {
        // One more round so that the resize event itself has been delivered.
        glfwWaitEventsTimeout(0.05);
        return;
      }
    }
  }

  // Runs from a copy of build/bin's surroundings in which one resource file is missing: the
  // fixed paths ("../resources/...") and the resource directory both see the gap.
  void runWithout(const std::string& missing) {
    const fs::path root =
        fs::temp_directory_path() / ("galeskerry_frame_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    const fs::path source = fs::absolute("../resources");
    const fs::path copy = root / "resources";
    fs::create_directories(copy);
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
      const fs::path relative = fs::relative(entry.path(), source);
      if (relative == missing) {
        continue;
      }
      if (entry.is_directory()) {
        fs::create_directories(copy / relative);
      } else {
        fs::create_symlink(entry.path(), copy / relative);
      }
    }
    originalDirectory = fs::current_path();
    fs::current_path(root / "bin");
  }

  GLFWwindow* window = nullptr;
  std::unique_ptr<Application> app;
  fs::path originalDirectory;
};

// Both text screens: every line white, centred and as wide as measured, at its height.
TEST_F(FrameTest, TextScreensShowTheirLinesWhereTheLayoutPutsThem) {
  struct TextLine {
    std::string text;
    float scale;
    float heightFraction;
  };
  struct Screen {
    int gameState;
    std::vector<TextLine> lines;
  };
  const Screen screens[] = {
      {StartPrompt, {{"Press 'Enter' to start.", 1.0f, 0.5f}}},
      {Title,
       {{"Galeskerry", 1.5f, 0.5f},
        {"Press 'Enter' to start.", 0.8f, 0.2f},
        {"O: sound, mouse, display and controls", 0.45f, 0.1f}}},
  };
  startGame();
  ASSERT_TRUE(app->renderer.textRenderer.hasGlyphs());
  for (const Screen& screen : screens) {
    app->gameState = screen.gameState;
    const Image image = renderFrame();
    for (const TextLine& line : screen.lines) {
      SCOPED_TRACE(line.text);
      const float baseline = line.heightFraction * GameHeight;
      const Ink expected =
          expectedInk(app->renderer.textRenderer, line.text, line.scale, GameWidth, baseline);
      const Ink ink = findInk(image, static_cast<int>(baseline - 25.0f * line.scale),
                              static_cast<int>(baseline + 55.0f * line.scale));
      ASSERT_TRUE(ink.found());
      EXPECT_NEAR(ink.left, expected.left, 3);
      EXPECT_NEAR(ink.right, expected.right, 3);
      EXPECT_NEAR(ink.top, expected.top, 3);
      EXPECT_NEAR(ink.bottom, expected.bottom, 3);
      EXPECT_NEAR((ink.left + ink.right) / 2, GameWidth / 2, 6);
      for (const int channel : ink.brightest) {
        EXPECT_GE(channel, 235);
      }
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Glyph quads overlap their neighbours; a line must show every glyph whole, exactly as the
// glyphs drawn one at a time do, under the depth test the scene target uses.
TEST_F(FrameTest, NeighbouringGlyphsDoNotClipEachOther) {
  startGame();
  // Italic f and j reach under their neighbours.
  const std::string line = "fjfjf/ff jiffy";
  TextRenderer& text = app->renderer.textRenderer;
  const auto inkMask = [&](const std::string& part, float x) {
    // Cleared as a frame starts, then stencil writes off as on the text screens.
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glStencilMask(0x00);
    text.renderText(app->renderer.textShader, part, x, 400.0f, 1.0f, glm::vec3(1.0f));
    const std::vector<unsigned char> pixels = readPixels(0, 380, GameWidth, 60);
    std::vector<bool> mask(pixels.size() / 4);
    for (size_t i = 0; i < mask.size(); ++i) {
      mask[i] = pixels[i * 4] > 100;
    }
    return mask;
  };
  glBindFramebuffer(GL_FRAMEBUFFER, app->renderer.postFBO);
  glViewport(0, 0, GameWidth, GameHeight);
  glEnable(GL_DEPTH_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  const std::vector<bool> whole = inkMask(line, 100.0f);
  std::vector<bool> oneByOne(whole.size(), false);
  for (size_t i = 0; i < line.size(); ++i) {
    const std::vector<bool> glyph =
        inkMask(line.substr(i, 1), 100.0f + text.measureText(line.substr(0, i), 1.0f));
    for (size_t p = 0; p < glyph.size(); ++p) {
      oneByOne[p] = oneByOne[p] || glyph[p];
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  size_t ink = 0;
  size_t lost = 0;
  for (size_t p = 0; p < whole.size(); ++p) {
    ink += oneByOne[p] ? 1 : 0;
    lost += oneByOne[p] && !whole[p] ? 1 : 0;
  }
  ASSERT_GT(ink, 1000u);
  EXPECT_EQ(lost, 0u);
}

TEST_F(FrameTest, RaceFrameShowsMoreThanTheClearColour) {
  startGame();
  app->gameState = -1;
  const Image empty = renderFrame();
  app->gameState = Playing;
  const Image race = renderFrame();
  size_t changed = 0;
  for (size_t i = 0; i < race.rgba.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(race.rgba[i + c] - empty.rgba[i + c]) > 12) {
        ++changed;
        break;
      }
    }
  }
  EXPECT_GT(changed, race.rgba.size() / 4 / 2);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Start-up leaves the game as a run finds it: the goal stands where it does for every run before
// the first run's first step is recorded, and the drawing done at loading, with a ghost beside
// the boat, changes neither the phase nor the best run, whether there is one or not.
TEST_F(FrameTest, StartUpAndWarmingUpLeaveTheGameAsARunFindsIt) {
  startGame();
  EXPECT_EQ(app->race.lighthousePos, glm::vec3(0.0f, -1.0f, 225.0f));
  EXPECT_FALSE(app->race.recording.timeFirstWithin(449.0f).has_value())
      << "the first run's start lies 450 units from the goal";
  const struct {
    const char* name;
    int phase;
    bool bestRun;
  } cases[] = {{"title, no best run", Title, false}, {"race, a best run", Playing, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app->gameState = c.phase;
    app->bestRun.clear();
    if (c.bestRun) {
      app->bestRun.record(0.0, app->race.boatPose(), 400.0f);
      app->bestRun.record(1.0, app->race.boatPose(), 390.0f);
    }
    const glm::vec3 boat = app->race.boatPos;
    app->warmUpDrawing();
    EXPECT_EQ(app->gameState, c.phase);
    EXPECT_EQ(app->bestRun.sampleCount(), c.bestRun ? 2u : 0u);
    EXPECT_EQ(app->race.boatPos, boat);
    EXPECT_EQ(app->race.lighthousePos, glm::vec3(0.0f, -1.0f, 225.0f));
  }
}

TEST_F(FrameTest, FrameAfterAResizeHasTheNewSizeAndStaysCentred) {
  startGame();
  resizeWindow(640, 480);
  const Image image = renderFrame();
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);

  GLint textureSize[2] = {0, 0};
  glBindTexture(GL_TEXTURE_2D, app->renderer.postTexture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureSize[0]);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureSize[1]);
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(textureSize[0], 640);
  EXPECT_EQ(textureSize[1], 480);
  GLint depthSize[2] = {0, 0};
  glBindRenderbuffer(GL_RENDERBUFFER, app->renderer.postRBO);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &depthSize[0]);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &depthSize[1]);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  EXPECT_EQ(depthSize[0], 640);
  EXPECT_EQ(depthSize[1], 480);
  float resolution[2] = {0.0f, 0.0f};
  glGetUniformfv(app->renderer.postProcessShader->getPID(),
                 app->renderer.postProcessShader->getUniform("iResolution"), resolution);
  EXPECT_EQ(resolution[0], 640.0f);
  EXPECT_EQ(resolution[1], 480.0f);

  // The prompt scales with the width and stays in the middle of the smaller window.
  const Ink ink = findInk(image, 200, 280);
  ASSERT_TRUE(ink.found());
  EXPECT_NEAR((ink.left + ink.right) / 2, 320, 6);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameTest, MinimisedSizeIsIgnoredAndTheFrameComesBack) {
  startGame();
  const GLuint target = app->renderer.postFBO;
  app->resizeCallback(window, 0, 0);
  app->resizeCallback(window, 1080, 0);
  EXPECT_EQ(app->renderer.postFBO, target);
  const Image image = renderFrame();
  EXPECT_TRUE(findInk(image, 380, 460).found());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}


TEST_F(FrameTest, RestartsAndResizesKeepTheObjectCount) {
  startGame();
  app->gameState = Playing;
  renderFrame();
  const int before = liveGLObjects();
  {
    CaptureStdout quiet;
    for (int i = 0; i < 20; ++i) {
      app->resetGame(GameHeight, GameWidth);
      app->resizeCallback(window, i % 2 == 0 ? 800 : GameWidth, i % 2 == 0 ? 600 : GameHeight);
    }
  }
  renderFrame();
  EXPECT_EQ(liveGLObjects(), before);
  EXPECT_TRUE(glIsFramebuffer(app->renderer.postFBO));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A missing file gives its message at start-up, and frames are still drawn without a GL error
// or any further line on the console.
TEST_F(FrameTest, MissingFileIsReportedOnceAndTheGameDrawsOn) {
  struct Case {
    std::string missing;
    std::string message;
  };
  const Case cases[] = {
      {std::string("fonts/FeFCit2.ttf"), "ERROR::FREETYTPE: face initialization failed"},
      {std::string("shaders/text2D_frag.glsl"),
       "Could not open file: '../resources/shaders/text2D_frag.glsl'"},
      {std::string("shaders/cube_frag.glsl"),
       "Could not open file: '../resources/shaders/cube_frag.glsl'"},
      {std::string("shaders/post_processing_frag.glsl"),
       "Could not open file: '../resources/shaders/post_processing_frag.glsl'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    runWithout(c.missing);
    const std::string printed = startGame();
    EXPECT_NE(printed.find(c.message), std::string::npos) << printed;

    CaptureStderr capturedStderr;
    CaptureStdout out;
    for (const int phase : {StartPrompt, Title, Playing}) {
      app->gameState = phase;
      renderFrame();
    }
    EXPECT_EQ(out.stop() + capturedStderr.stop(), "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    TearDown();
  }
}

// The wireframe view (Z held) and the outline stencil belong to the scene; the copy to the
// window still covers every pixel, in every phase.
TEST_F(FrameTest, PostPassFillsTheWindowWhateverTheSceneStateIs) {
  startGame();
  app->keyCallback(window, GLFW_KEY_Z, 0, GLFW_PRESS, 0);
  for (const int phase : {StartPrompt, Playing}) {
    SCOPED_TRACE(phase);
    app->gameState = phase;
    const Image image = renderFrame();
    size_t white = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
      white += image.rgba[i] == 255 && image.rgba[i + 1] == 255 && image.rgba[i + 2] == 255;
    }
    // Only text may be pure white; the window's white clear colour must not show through.
    EXPECT_LT(white, image.rgba.size() / 4 / 100);
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
  }
  app->keyCallback(window, GLFW_KEY_Z, 0, GLFW_RELEASE, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// F11 takes the game to the whole screen and back; the frame follows both sizes.
TEST_F(FrameTest, F11TogglesFullscreenAndTheFrameFollows) {
  startGame();
  const GLFWvidmode* screen = glfwGetVideoMode(glfwGetPrimaryMonitor());
  ASSERT_NE(screen, nullptr);
  windowManager->setEventCallbacks(app.get());
  app->keyCallback(window, GLFW_KEY_F11, 0, GLFW_PRESS, 0);
  waitForFramebufferSize(screen->width, screen->height);
  EXPECT_TRUE(windowManager->isFullscreen());
  Image image = renderFrame();
  EXPECT_EQ(image.width, screen->width);
  EXPECT_EQ(image.height, screen->height);
  GLint textureWidth = 0;
  glBindTexture(GL_TEXTURE_2D, app->renderer.postTexture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(textureWidth, screen->width);

  app->keyCallback(window, GLFW_KEY_F11, 0, GLFW_PRESS, 0);
  waitForFramebufferSize(GameWidth, GameHeight);
  EXPECT_FALSE(windowManager->isFullscreen());
  image = renderFrame();
  EXPECT_EQ(image.width, GameWidth);
  EXPECT_EQ(image.height, GameHeight);

  // The Fullscreen line of the pause list does the same.
  app->gameState = Playing;
  app->keyCallback(window, GLFW_KEY_P, 0, GLFW_PRESS, 0);
  while (app->settingsMenu.chosen() != "fullscreen") {
    app->keyCallback(window, GLFW_KEY_DOWN, 0, GLFW_PRESS, 0);
  }
  app->keyCallback(window, GLFW_KEY_ENTER, 0, GLFW_PRESS, 0);
  waitForFramebufferSize(screen->width, screen->height);
  EXPECT_TRUE(windowManager->isFullscreen());
  app->keyCallback(window, GLFW_KEY_ENTER, 0, GLFW_PRESS, 0);
  waitForFramebufferSize(GameWidth, GameHeight);
  EXPECT_FALSE(windowManager->isFullscreen());
}

namespace {

glm::ivec2 textureSize(GLuint texture) {
  GLint size[2] = {0, 0};
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size[0]);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size[1]);
  glBindTexture(GL_TEXTURE_2D, 0);
  return {size[0], size[1]};
}

}  // namespace

// Slow race frames draw the scene smaller, fast ones bring it back; frames in between change
// nothing, nor does one slow frame among steady ones, nor do the text screens. The window's
// picture keeps its size and its sharp text throughout.
TEST_F(FrameTest, SlowFramesLowerTheSceneResolutionAndFastOnesRestoreIt) {
  startGame();
  const struct {
    const char* what;
    int gameState;
    double frameSeconds;
    double seconds;
    float scale;
  } steps[] = {
      {"steady frames between the bounds", Playing, 0.023, 3.0, 1.0f},
      {"one slow frame among steady ones", Playing, 0.2, 0.2, 1.0f},
      {"steady frames after it", Playing, 0.023, 0.5, 1.0f},
      {"slow frames", Playing, 0.060, 1.5, 0.5f},
      {"still slow, already smallest", Playing, 0.060, 3.0, 0.5f},
      {"frames between the bounds again", Playing, 0.023, 3.0, 0.5f},
      {"fast text screens", StartPrompt, 0.005, 3.0, 0.5f},
      {"fast race frames, one step a second", Playing, 0.005, 1.5, 0.625f},
      {"fast race frames until whole", Playing, 0.005, 5.0, 1.0f},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    app->gameState = step.gameState;
    for (double t = 0.0; t < step.seconds; t += step.frameSeconds) {
      app->adaptRenderScale(step.frameSeconds);
    }
    EXPECT_EQ(app->renderer.renderScale, step.scale);
    app->gameState = StartPrompt;
    const Image image = renderFrame();
    EXPECT_EQ(image.width, GameWidth);
    EXPECT_EQ(textureSize(app->renderer.postTexture),
              glm::ivec2(std::lround(step.scale * GameWidth), std::lround(step.scale * GameHeight)));
    const Ink ink = findInk(image, 380, 430);
    EXPECT_TRUE(ink.found()) << "the prompt is drawn at the window's resolution";
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The session's first race starts at the scale the frames drawn at loading call for, chosen
// before its first frame, so that none is drawn at a size the machine cannot keep up with; a
// quick loading frame leaves the scene whole.
TEST_F(FrameTest, TheFirstRaceStartsAtTheScaleItsLoadingFramesCallFor) {
  startGame();
  const struct {
    double warmUpSeconds;
    float scale;
  } cases[] = {{0.010, 1.0f}, {0.035, 0.75f}, {0.080, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warmUpSeconds);
    app->renderer.renderScale = 1.0f;
    app->renderer.warmUpFrameSeconds = c.warmUpSeconds;
    EXPECT_EQ(app->renderer.chooseFirstRaceScale(), c.scale != 1.0f);
    EXPECT_EQ(app->renderer.renderScale, c.scale);
    EXPECT_EQ(textureSize(app->renderer.postTexture),
              glm::ivec2(std::lround(c.scale * GameWidth), std::lround(c.scale * GameHeight)));
    // Steady race frames after it, neither slow nor with room for more, change nothing.
    app->gameState = Playing;
    for (int frame = 0; frame < 120; ++frame) {
      app->adaptRenderScale(0.023);
    }
    EXPECT_EQ(app->renderer.renderScale, c.scale);
    app->gameState = StartPrompt;
  }
  app->renderer.renderScale = 1.0f;
  app->initFramebuffer();
}

// Auto lowers the detail a level at a time for the session while race frames at the smallest
// scale stay slower than 60 a second and says so once a step; the setting stays auto, so the
// settings file never holds the session's level; a level the player chose holds.
TEST_F(FrameTest, AutoStepsDownWhileTheSmallestSceneIsSlowAndNeverSavesIt) {
  startGame("../resources", DetailSetting::Auto);
  app->renderer.applyDetailLevel(DetailLevel::High);
  app->renderer.renderScale = 0.5f;
  app->initFramebuffer();
  app->gameState = Playing;
  const auto slowSecond = [&](double frameSeconds) {
    CaptureStdout out;
    for (double t = 0.0; t < 1.2; t += frameSeconds) {
      app->adaptRenderScale(frameSeconds);
    }
    return out.stop();
  };
  EXPECT_EQ(slowSecond(0.016), "") << "60 a second is fast enough";
  EXPECT_EQ(app->renderer.detailLevel, DetailLevel::High);
  // Such frames try a finer scene; the slow ones below start again from the smallest.
  app->renderer.renderScale = 0.5f;
  app->initFramebuffer();
  app->renderer.sceneScaleJudge.restart();
  const struct {
    DetailLevel level;
    const char* name;
  } steps[] = {{DetailLevel::Medium, "medium"}, {DetailLevel::Low, "low"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    const std::string said = slowSecond(0.030);
    EXPECT_EQ(app->renderer.detailLevel, step.level);
    EXPECT_NE(said.find(std::string("detail ") + step.name + " for the rest of this session"),
              std::string::npos)
        << said;
  }
  EXPECT_EQ(slowSecond(0.030), "") << "nothing below low";
  EXPECT_EQ(app->renderer.detailLevel, DetailLevel::Low);
  EXPECT_EQ(app->settings.detail, DetailSetting::Auto) << "the settings file keeps auto";

  app->settings.detail = DetailSetting::High;
  app->followDetailSetting();
  slowSecond(0.030);
  EXPECT_EQ(app->renderer.detailLevel, DetailLevel::High) << "the player's own level holds";
  app->gameState = StartPrompt;
  app->renderer.renderScale = 1.0f;
  app->initFramebuffer();
}

namespace {

double meanBrightness(const Image& image) {
  double sum = 0.0;
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    sum += (image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2]) / 3.0;
  }
  return sum / static_cast<double>(image.rgba.size() / 4);
}

// The box of a line's glyphs drawn with its pen starting at x.
Ink inkFrom(const TextRenderer& text, const std::string& line, float scale, float x,
            float baseline) {
  const float width = text.measureText(line, scale);
  return expectedInk(text, line, scale, 2.0f * x + width, baseline);
}

bool overlap(const Ink& a, const Ink& b, int margin) {
  return a.left <= b.right + margin && b.left <= a.right + margin &&
         a.bottom <= b.top + margin && b.bottom <= a.top + margin;
}

}  // namespace

namespace {

// How many pixels differ between two pictures of the same size by more than a few levels in any
// channel, and the mean colour of a band of rows (bottom row 0).
size_t differingPixels(const Image& a, const Image& b) {
  size_t differing = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > 6) {
        ++differing;
        break;
      }
    }
  }
  return differing;
}

// Rows of the sea far out, under the horizon, a second into a race with the chase camera: wide
// enough to take in the haze over the whole far sea rather than one of its streaks of foam, whose
// pattern differs between the levels.
constexpr int FarSeaBottom = 510;
constexpr int FarSeaTop = 630;

glm::dvec3 bandColour(const Image& image, int bottom, int top) {
  glm::dvec3 sum(0.0);
  for (int y = bottom; y < top; ++y) {
    for (int x = 0; x < image.width; ++x) {
      sum += glm::dvec3(image.at(x, y)[0], image.at(x, y)[1], image.at(x, y)[2]);
    }
  }
  return sum / static_cast<double>((top - bottom) * image.width);
}

}  // namespace

// Low detail keeps what a player reads the race by. Each part is taken away from one frame of
// the race, at low detail and at medium (which has every part of the whole picture, and no film
// grain to tell two frames apart), and what it drew at low is most of what it drew at medium:
// the boat's and the obstacles' dark rims and the arrow in full, the rain at least half (it
// falls 0.7 times as thick); a strike lights the low scene; and the far sea fades into the same
// haze.
TEST_F(FrameTest, LowDetailStillDrawsTheRimsTheArrowTheRainTheFlashAndTheFog) {
  startGame();
  // A second into a race, the chase camera behind the boat, no bolt alight.
  app->gameState = Title;
  app->keyCallback(window, GLFW_KEY_ENTER, 0, GLFW_PRESS, 0);
  app->keyCallback(window, GLFW_KEY_ENTER, 0, GLFW_RELEASE, 0);
  ASSERT_EQ(app->gameState, Playing);
  for (int step = 0; step < 30; ++step) {
    app->update(1.0f / 30.0f);
  }
  app->race.lastLightningTime = app->race.worldClock.seconds() + 1000.0;
  app->race.lightning1.update(10.0f);
  app->race.lightning2.update(10.0f);
  // The shadow casters first, as every frame of the game draws them: a level's new shadow map
  // holds nothing until they are.
  const auto still = [&] {
    app->renderDepthPass();
    return renderFrame();
  };
  std::shared_ptr<Program> parkedProgram;
  std::shared_ptr<Shape> parkedShape;
  const struct {
    const char* part;
    std::function<void()> takeAway;
    std::function<void()> putBack;
    double lowShare;
  } parts[] = {
      {"rims", [&] { std::swap(app->renderer.outlineShader, parkedProgram); },
       [&] { std::swap(app->renderer.outlineShader, parkedProgram); }, 0.8},
      {"arrow", [&] { std::swap(app->renderer.arrowShape, parkedShape); },
       [&] { std::swap(app->renderer.arrowShape, parkedShape); }, 0.8},
      {"rain", [&] { app->renderer.rain.setStreakCount(0); },
       [&] { app->renderer.applyDetailLevel(app->renderer.detailLevel); }, 0.5},
  };
  std::map<std::string, size_t> drawnInTheWhole;
  std::map<DetailLevel, Image> pictures;
  for (const DetailLevel level : {DetailLevel::Medium, DetailLevel::Low}) {
    app->renderer.applyDetailLevel(level);
    pictures[level] = still();
    for (const auto& part : parts) {
      SCOPED_TRACE(std::string(part.part) + " at " + levelName(level));
      const Image whole = still();
      part.takeAway();
      const size_t drawn = differingPixels(whole, still());
      part.putBack();
      if (level == DetailLevel::Medium) {
        drawnInTheWhole[part.part] = drawn;
        EXPECT_GT(drawn, 200u);
      } else {
        EXPECT_GE(static_cast<double>(drawn), part.lowShare * drawnInTheWhole[part.part]);
      }
    }
  }
  const glm::dvec3 farHigh = bandColour(pictures[DetailLevel::Medium], FarSeaBottom, FarSeaTop);
  const glm::dvec3 farLow = bandColour(pictures[DetailLevel::Low], FarSeaBottom, FarSeaTop);
  EXPECT_LT(glm::length(farLow - farHigh), 6.0)
      << "far sea " << farHigh.x << ", " << farHigh.y << ", " << farHigh.z
      << " in the whole picture, " << farLow.x << ", " << farLow.y << ", " << farLow.z << " at low";

  const glm::vec3 eye = app->race.camera.getEye();
  const glm::vec3 ahead = eye + 140.0f * app->race.camera.getViewDir();
  StormSequence storm;
  app->race.lightning1.strike(glm::vec3(ahead.x, 100.0f, ahead.z),
                              glm::vec3(ahead.x, 0.0f, ahead.z), eye, storm);
  const double struck = meanBrightness(still());
  app->race.lightning1.update(1.0f);
  const double later = meanBrightness(still());
  EXPECT_GE(struck, 1.3 * later) << struck << " then " << later;
  app->renderer.applyDetailLevel(DetailLevel::High);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// At low detail a scene at the window's full size is drawn straight into the window, and a
// smaller one into the target and stretched to it; either way the window shows the race, and
// the pause list's dimming reaches the scene. The dimming is read where the list draws no text.
TEST_F(FrameTest, LowDetailShowsTheRaceInTheWindowAtEveryScale) {
  startGame("../resources", DetailSetting::Low);
  app->gameState = -1;
  const Image empty = renderFrame();
  app->gameState = Playing;
  const auto leftStrip = [](const Image& image) {
    double sum = 0.0;
    int count = 0;
    for (int y = image.height / 5; y < image.height * 4 / 5; ++y) {
      for (int x = 0; x < image.width / 8; ++x) {
        const unsigned char* pixel = image.at(x, y);
        sum += (pixel[0] + pixel[1] + pixel[2]) / 3.0;
        ++count;
      }
    }
    return sum / count;
  };
  for (const float scale : {1.0f, 0.75f, 0.5f}) {
    SCOPED_TRACE("scene at " + std::to_string(scale));
    app->renderer.renderScale = scale;
    app->initFramebuffer();
    EXPECT_EQ(app->renderer.sceneInWindow(), scale == 1.0f);
    const Image race = renderFrame();
    EXPECT_GT(differingPixels(race, empty), race.rgba.size() / 4 / 2);
    app->paused = true;
    const Image dimmed = renderFrame();
    app->paused = false;
    EXPECT_LT(leftStrip(dimmed), 0.6 * leftStrip(race));
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Lightning lights the scene the moment it strikes and the light is gone a second later, on
// either side of the view.
TEST_F(FrameTest, AStrikeLightsTheSceneAndTheLightFallsBack) {
  startGame();
  app->gameState = Playing;
  const glm::vec3 eye = app->race.camera.getEye();
  const glm::vec3 forward = glm::normalize(glm::vec3(app->race.camera.getViewDir().x, 0.0f,
                                                     app->race.camera.getViewDir().z));
  const glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0.0f, 1.0f, 0.0f)));
  const struct {
    const char* side;
    float across;
  } strikes[] = {{"left", -1.0f}, {"right", 1.0f}};
  for (const auto& strike : strikes) {
    SCOPED_TRACE(strike.side);
    // Any earlier bolt has gone out.
    app->race.lightning1.update(2.0f);
    const Image before = renderFrame();
    const glm::vec3 foot = eye + 140.0f * forward + strike.across * 70.0f * right;
    StormSequence storm;
    app->race.lightning1.strike(glm::vec3(foot.x + 10.0f, 100.0f, foot.z),
                                glm::vec3(foot.x, 0.0f, foot.z), eye, storm);
    const Image struck = renderFrame();
    app->race.lightning1.update(1.0f);
    const Image later = renderFrame();

    const double beforeMean = meanBrightness(before);
    const double strikeMean = meanBrightness(struck);
    const double laterMean = meanBrightness(later);
    RecordProperty(std::string(strike.side) + "_brightness",
                   std::to_string(beforeMean) + " before, " + std::to_string(strikeMean) +
                       " struck, " + std::to_string(laterMean) + " a second later");
    EXPECT_GE(strikeMean, 1.3 * laterMean) << strikeMean << " then " << laterMean;
    // What is left a second later is the fading bolt itself, not the flash.
    EXPECT_LT(laterMean - beforeMean, 0.2 * (strikeMean - beforeMean))
        << beforeMean << ", " << strikeMean << ", " << laterMean;

  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The racing title stands where it was measured for the window whatever the pause screen draws
// and measures: before a pause, during it, after it, and after a resize during a pause.
TEST_F(FrameTest, TheRacingTitleKeepsItsPlaceThroughAPauseAndAResize) {
  startGame();
  windowManager->setEventCallbacks(app.get());
  app->gameState = Playing;
  app->race.lastLightningTime = app->race.worldClock.seconds() + 1000.0;
  ASSERT_TRUE(app->renderer.textRenderer.hasGlyphs());
  const auto titleInk = [&](int width, int height) {
    const Image image = renderFrame();
    const float scale = 0.8f * textScaleFor(width);
    const float baseline = 0.9f * static_cast<float>(height);
    // Only the text's white cores: the storm's sky behind the title is bright too.
    constexpr int TextCore = 245;
    return findInk(image, static_cast<int>(baseline - 25.0f * scale),
                   static_cast<int>(baseline + 55.0f * scale), TextCore);
  };
  const auto expectAt = [&](const Ink& ink, int width, int height, const char* moment) {
    SCOPED_TRACE(moment);
    const Ink expected = expectedInk(app->renderer.textRenderer, RacingTitle, 0.8f * textScaleFor(width),
                                     static_cast<float>(width), 0.9f * static_cast<float>(height));
    ASSERT_TRUE(ink.found());
    // The white cores sit a pixel or two inside the glyphs' soft edges.
    EXPECT_NEAR(ink.left, expected.left, 4);
    EXPECT_NEAR(ink.right, expected.right, 4);
  };
  const auto pressKey = [&](int key) { app->keyCallback(window, key, 0, GLFW_PRESS, 0); };

  const Ink before = titleInk(GameWidth, GameHeight);
  expectAt(before, GameWidth, GameHeight, "before a pause");
  pressKey(GLFW_KEY_P);
  const Ink during = titleInk(GameWidth, GameHeight);
  pressKey(GLFW_KEY_P);
  const Ink after = titleInk(GameWidth, GameHeight);
  EXPECT_EQ(during.left, before.left);
  EXPECT_EQ(during.right, before.right);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.right, before.right);

  pressKey(GLFW_KEY_P);
  titleInk(GameWidth, GameHeight);
  resizeWindow(800, 600);
  expectAt(titleInk(800, 600), 800, 600, "paused, after a resize");
  pressKey(GLFW_KEY_P);
  expectAt(titleInk(800, 600), 800, 600, "after the pause and the resize");
}

// The paused race is dimmed behind the settings list, so its lines read over the boat and the
// sea; resuming brings the scene's light back.
TEST_F(FrameTest, ThePausedSceneIsDimmedBehindTheSettingsList) {
  startGame();
  windowManager->setEventCallbacks(app.get());
  app->gameState = Playing;
  app->race.lastLightningTime = app->race.worldClock.seconds() + 1000.0;
  // The lower right quarter: sea and sky only, clear of the list, the title and the timer.
  const auto sceneLight = [&]() {
    const Image image = renderFrame();
    double sum = 0.0;
    int pixels = 0;
    for (int y = 0; y < image.height / 4; ++y) {
      for (int x = 3 * image.width / 4; x < image.width; ++x) {
        const unsigned char* pixel = image.at(x, y);
        sum += pixel[0] + pixel[1] + pixel[2];
        ++pixels;
      }
    }
    return sum / pixels;
  };
  const auto pressKey = [&](int key) { app->keyCallback(window, key, 0, GLFW_PRESS, 0); };

  const double racing = sceneLight();
  pressKey(GLFW_KEY_P);
  const double paused = sceneLight();
  pressKey(GLFW_KEY_P);
  const double resumed = sceneLight();
  EXPECT_LT(paused, 0.6 * racing) << racing << " racing, " << paused << " paused";
  EXPECT_NEAR(resumed, racing, 0.1 * racing) << racing << " racing, " << resumed << " resumed";
}

// The settings list, a line longer each time a setting is added, closes up rather than runs its
// last line (Quit) down onto the foot of the window: its lowest ink stands as high as the
// timer's baseline at least.
TEST_F(FrameTest, TheSettingsListKeepsClearOfTheFootOfTheWindow) {
  startGame();
  app->gameState = Title;
  app->keyCallback(window, GLFW_KEY_O, 0, GLFW_PRESS, 0);
  ASSERT_TRUE(app->settingsOpenOnTitle);
  const Image image = renderFrame();
  // The middle third across, where the list's lines are centred.
  int lowestInk = image.height;
  for (int y = 0; y < image.height && lowestInk == image.height; ++y) {
    for (int x = image.width / 3; x < 2 * image.width / 3; ++x) {
      if (image.at(x, y)[0] > 128) {
        lowestInk = y;
        break;
      }
    }
  }
  EXPECT_GE(lowestInk, static_cast<int>(TimerY)) << "the list's lowest ink " << lowestInk
                                                  << " pixels above the foot";
  EXPECT_LT(lowestInk, image.height / 10) << "the list reaches down towards the foot";
}

// Softer lightning on the frames of a race: through a pair of strikes, the frame's mean
// brightness never rises by a tenth of full white above the calm frames, and the light rises
// once a pair; without it the storm flashes as it always has. Either way the storm's light
// never rises more than three times in a second.
TEST_F(FrameTest, SofterLightningStaysBelowTheFlashThresholdAndChangesOnceAPair) {
  startGame();
  app->gameState = Playing;
  app->race.lastLightningTime = app->race.worldClock.seconds() + 1000.0;
  const glm::vec3 eye = app->race.camera.getEye();
  const glm::vec3 forward = glm::normalize(glm::vec3(app->race.camera.getViewDir().x, 0.0f,
                                                     app->race.camera.getViewDir().z));
  const glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0.0f, 1.0f, 0.0f)));
  constexpr float FrameSeconds = 1.0f / 30.0f;
  constexpr float PairSeconds = 2.2f;
  constexpr double White = 255.0;

  for (const bool softer : {false, true}) {
    SCOPED_TRACE(softer ? "softer" : "as usual");
    app->settings.softerLightning = softer;
    app->race.lightning1.update(10.0f);
    app->race.lightning2.update(10.0f);
    const double calm = meanBrightness(renderFrame());
    // A pair in view, as the schedule strikes them: the second shows once the first has faded.
    StormSequence storm;
    for (const auto& [bolt, across] :
         {std::pair{&app->race.lightning1, -0.4f}, std::pair{&app->race.lightning2, -0.2f}}) {
      const glm::vec3 foot = eye + 140.0f * forward + across * 140.0f * right;
      bolt->strike(glm::vec3(foot.x + 10.0f, 100.0f, foot.z), glm::vec3(foot.x, 0.0f, foot.z), eye,
                   storm);
    }
    // The frame's brightness above the calm frames, and the light the storm puts on the scene.
    std::vector<double> rise;
    std::vector<float> light;
    for (float t = 0.0f; t < PairSeconds; t += FrameSeconds) {
      rise.push_back((meanBrightness(renderFrame()) - calm) / White);
      light.push_back(app->renderer.stormLight(app->race, eye, softer).flash);
      app->race.lightning1.update(FrameSeconds);
      if (app->race.lightning1.getLifetime() <= 0.0f) {
        app->race.lightning2.update(FrameSeconds);
      }
    }
    const double highest = *std::max_element(rise.begin(), rise.end());
    // The light's rises: each climb from a low to the next high, counted when it is larger
    // than a hundredth of white.
    std::vector<double> climbs;
    std::vector<size_t> climbFrames;
    double low = 0.0;
    for (size_t i = 0; i < rise.size(); ++i) {
      const double before = i == 0 ? 0.0 : rise[i - 1];
      const bool peak = rise[i] >= before && (i + 1 == rise.size() || rise[i] > rise[i + 1]);
      if (peak && rise[i] - low > 0.01) {
        climbs.push_back(rise[i] - low);
        climbFrames.push_back(i);
      }
      low = peak ? rise[i] : std::min(low, rise[i]);
    }
    std::string trace;
    for (size_t i = 0; i < climbs.size(); ++i) {
      trace += std::to_string(climbFrames[i] * FrameSeconds) + " s: +" + std::to_string(climbs[i]) + "; ";
    }
    RecordProperty(softer ? "softer" : "usual",
                   "calm " + std::to_string(calm / White) + ", highest " +
                       std::to_string((calm / White) + highest) + " (ratio " +
                       std::to_string((calm + highest * White) / calm) + "), rises " + trace);
    // The storm's light on the scene: every start of a rise counts as a flash, however small;
    // in any second, also across the start of the next pair, there are at most three.
    std::vector<float> flashTimes;
    for (const float pairStart : {0.0f, PairSeconds}) {
      bool rising = false;
      float before = 0.0f;
      for (size_t i = 0; i < light.size(); ++i) {
        if (light[i] > before && !rising) {
          flashTimes.push_back(pairStart + static_cast<float>(i) * FrameSeconds);
        }
        rising = light[i] > before;
        before = light[i];
      }
    }
    for (const float from : flashTimes) {
      const auto inOneSecond = std::count_if(flashTimes.begin(), flashTimes.end(), [&](float at) {
        return at >= from && at < from + 1.0f;
      });
      EXPECT_LE(inOneSecond, 3) << "from " << from << " s";
    }
    if (softer) {
      EXPECT_LT(highest, 0.1) << trace;
      // The light on the scene rises once a pair, on the first bolt, and falls back to nothing
      // before the next pair: no second stroke, and the second bolt only shows.
      EXPECT_EQ(flashTimes.size(), 2u);
      EXPECT_EQ(light.back(), 0.0f);
      EXPECT_LE(*std::max_element(light.begin(), light.end()), SoftFlashPeak);
    } else {
      // How much a usual strike adds depends on how the jagged bolt and the moving sea meet the
      // view (a quarter to one and a half times the calm light has been seen); the softened
      // flash is the one with a ceiling, the usual one must only still light the scene.
      EXPECT_GT(highest, 0.25 * calm / White) << "the usual flash no longer lights the scene";
    }
  }
}

// The arrow's pixels, told by their green.
std::vector<glm::ivec2> arrowPixels(const Image& image) {
  std::vector<glm::ivec2> pixels;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = image.at(x, y);
      if (p[1] > p[0] + 40 && p[1] > p[2] + 40) {
        pixels.emplace_back(x, y);
      }
    }
  }
  return pixels;
}

// The box around the arrow's pixels.
Ink arrowBox(const Image& image) {
  Ink arrow;
  for (const glm::ivec2& p : arrowPixels(image)) {
    arrow.left = std::min(arrow.left, p.x);
    arrow.right = std::max(arrow.right, p.x);
    arrow.bottom = std::min(arrow.bottom, p.y);
    arrow.top = std::max(arrow.top, p.y);
  }
  return arrow;
}

// The arrow stands whole on the screen and keeps clear of every line of text by a few pixels.
void expectArrowOnScreenAndClearOf(const Ink& arrow, const std::vector<Ink>& text) {
  ASSERT_TRUE(arrow.found());
  EXPECT_GT(arrow.left, 0);
  EXPECT_LT(arrow.right, GameWidth - 1);
  EXPECT_GT(arrow.bottom, 0);
  EXPECT_LT(arrow.top, GameHeight - 1);
  for (const Ink& line : text) {
    EXPECT_FALSE(overlap(arrow, line, 4))
        << "arrow " << arrow.left << ".." << arrow.right << " x " << arrow.bottom << ".."
        << arrow.top << ", text " << line.left << ".." << line.right << " x " << line.bottom
        << ".." << line.top;
  }
}

// The arrow as its pixels show it, measured along their long axis: its length along that axis,
// its width across it, and the way from its tail to its tip. The cone narrows to a point while
// the shaft ends square, so the last tenth of the length holds fewer pixels at the tip than at
// the tail.
struct SeenArrow {
  float length = 0.0f;
  float width = 0.0f;
  glm::vec2 tailToTip{0.0f};
};

SeenArrow measureArrow(const std::vector<glm::ivec2>& pixels) {
  glm::vec2 mean(0.0f);
  for (const glm::ivec2& p : pixels) {
    mean += glm::vec2(p);
  }
  mean /= static_cast<float>(pixels.size());
  float xx = 0.0f;
  float xy = 0.0f;
  float yy = 0.0f;
  for (const glm::ivec2& p : pixels) {
    const glm::vec2 d = glm::vec2(p) - mean;
    xx += d.x * d.x;
    xy += d.x * d.y;
    yy += d.y * d.y;
  }
  const float axisAngle = 0.5f * std::atan2(2.0f * xy, xx - yy);
  const glm::vec2 along(std::cos(axisAngle), std::sin(axisAngle));
  const glm::vec2 across(-along.y, along.x);
  glm::vec2 low(1e9f);
  glm::vec2 high(-1e9f);
  for (const glm::ivec2& p : pixels) {
    const glm::vec2 d = glm::vec2(p) - mean;
    const glm::vec2 measured(glm::dot(d, along), glm::dot(d, across));
    low = glm::min(low, measured);
    high = glm::max(high, measured);
  }
  SeenArrow seen;
  seen.length = high.x - low.x + 1.0f;
  seen.width = high.y - low.y + 1.0f;
  const float endPart = 0.1f * seen.length;
  const auto atEnd = [&](float sign, float end) {
    return std::count_if(pixels.begin(), pixels.end(), [&](const glm::ivec2& p) {
      return sign * (glm::dot(glm::vec2(p) - mean, along) - end) > -endPart;
    });
  };
  const bool tipAlong = atEnd(1.0f, high.x) < atEnd(-1.0f, low.x);
  seen.tailToTip = (tipAlong ? 1.0f : -1.0f) * seen.length * along;
  return seen;
}

// The arrow, told by its green, stays whole in the window and clear of the racing title, the
// timer and the boat's hull whether the camera looks level, up or down, settled behind the boat
// or lagging after a turn at speed.
TEST_F(FrameTest, TheArrowStaysOnScreenAndClearOfTheTextAndHullAtEveryPitchAndLag) {
  startGame();
  app->gameState = Playing;
  ASSERT_TRUE(app->renderer.textRenderer.hasGlyphs());
  std::vector<Ink> text;
  for (const HudLine& line :
       hudLines(false, false, app->race.timeLimit, app->race.timeLeft, GameWidth, GameHeight)) {
    const float x = line.placement == Placement::Corner
                        ? line.x
                        : (GameWidth - app->renderer.textRenderer.measureText(line.text, line.scale)) / 2.0f;
    text.push_back(inkFrom(app->renderer.textRenderer, line.text, line.scale, x, line.y));
  }
  ASSERT_EQ(text.size(), 2u);
  const struct {
    const char* look;
    float mouseRise;
    bool turning;
  } views[] = {{"level", 0.0f, false},
               {"level, lagging in a turn", 0.0f, true},
               {"up as far as it goes", 2000.0f, false},
               {"up, lagging in a turn", 2000.0f, true},
               {"down", -300.0f, false},
               {"down, lagging in a turn", -300.0f, true},
               {"down as far as it goes", -2000.0f, false},
               {"down as far as it goes, lagging in a turn", -2000.0f, true}};
  for (const auto& view : views) {
    SCOPED_TRACE(view.look);
    const bool turning = view.turning;
    app->race.camera.pitch = 0.0f;
    app->race.camera.mouseLook(0.0f, view.mouseRise);
    // The chase camera settles behind the boat over a few frames, or trails it through a turn
    // at full speed.
    app->race.boatSpeed = turning ? 15.0f : 0.0f;
    app->held.accelerate = app->held.turnLeft = turning;
    for (int frame = 0; frame < 60; ++frame) {
      app->update(1.0f / 60.0f);
    }
    app->held.accelerate = app->held.turnLeft = false;
    const Image image = renderFrame();
    // The hull's box on screen, as the frame projects it.
    const glm::mat4 projection = glm::perspective(
        45.0f, static_cast<float>(GameWidth) / static_cast<float>(GameHeight), 0.01f, 1000.0f);
    const ScreenBox hullBox = screenBoxOf(projection * app->race.camera.getView(), boatModel(app->race),
                                          BoatHullMin, BoatHullMax);
    const auto toPixels = [](float ndc, int size) {
      return static_cast<int>((ndc + 1.0f) * 0.5f * static_cast<float>(size));
    };
    Ink hull;
    hull.left = toPixels(hullBox.min.x, GameWidth);
    hull.right = toPixels(hullBox.max.x, GameWidth);
    hull.bottom = toPixels(hullBox.min.y, GameHeight);
    hull.top = toPixels(hullBox.max.y, GameHeight);
    const Ink arrow = arrowBox(image);
    expectArrowOnScreenAndClearOf(arrow, text);
    EXPECT_FALSE(overlap(arrow, hull, 0))
        << "arrow " << arrow.left << ".." << arrow.right << " x " << arrow.bottom << ".."
        << arrow.top << ", hull " << hull.left << ".." << hull.right << " x " << hull.bottom
        << ".." << hull.top;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// After a run its result stands in lines across the middle of the screen; the arrow, standing
// up for the lighthouse ahead, keeps whole on the screen and clear of them, won or lost.
TEST_F(FrameTest, TheArrowStaysClearOfTheResultLinesAfterARun) {
  startGame();
  app->gameState = Playing;
  ASSERT_TRUE(app->renderer.textRenderer.hasGlyphs());
  for (int frame = 0; frame < 60; ++frame) {
    app->update(1.0f / 60.0f);
  }
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    app->race.won = won;
    app->race.gameOver = !won;
    // The win is kept, so the loss after it shows the session's best under its title.
    app->keepRunRecord(won ? RunResult::Won : RunResult::HitObstacle);
    std::vector<Ink> text;
    for (const HudLine& line : hudLines(app->race.gameOver, app->race.won, app->race.timeLimit, app->race.timeLeft,
                                        GameWidth, GameHeight, app->resultNotes())) {
      const float x = (GameWidth - app->renderer.textRenderer.measureText(line.text, line.scale)) / 2.0f;
      text.push_back(inkFrom(app->renderer.textRenderer, line.text, line.scale, x, line.y));
    }
    ASSERT_EQ(text.size(), won ? 4u : 2u);
    expectArrowOnScreenAndClearOf(arrowBox(renderFrame()), text);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Wherever the lighthouse lies, the arrow shows its length, at least twice its width, and its
// tip is on the lighthouse's side of its tail: above it for a lighthouse ahead, left or right of
// it for one to that side, under it for one behind.
TEST_F(FrameTest, TheArrowShowsItsLengthAndTheLighthousesSideAtEveryHeading) {
  startGame();
  app->gameState = Playing;
  for (int frame = 0; frame < 60; ++frame) {
    app->update(1.0f / 60.0f);
  }
  const glm::vec3 eye = app->race.camera.getEye();
  const glm::vec3 look = app->race.camera.getLookAtPoint() - eye;
  const float facing = std::atan2(look.x, look.z);
  const struct {
    const char* where;
    float degreesLeft;
  } headings[] = {{"ahead", 0.0f},       {"45 degrees left", 45.0f}, {"45 degrees right", -45.0f},
                  {"90 degrees left", 90.0f}, {"90 degrees right", -90.0f}, {"behind", 180.0f}};
  for (const auto& heading : headings) {
    SCOPED_TRACE(heading.where);
    // Far off that way, seen from the eye; the angle turns from +z towards +x, the camera's left.
    const float towards = facing + glm::radians(heading.degreesLeft);
    const glm::vec3 goal = eye + 200.0f * glm::vec3(std::sin(towards), 0.0f, std::cos(towards));
    app->race.lighthouseCell = glm::vec3(goal.x / 5.0f + 50.0f, 0.0f, goal.z / 5.0f + 50.0f);
    app->race.lighthousePos = lighthouseWorldPosition(app->race.lighthouseCell);
    const std::vector<glm::ivec2> pixels = arrowPixels(renderFrame());
    ASSERT_FALSE(pixels.empty());
    const SeenArrow arrow = measureArrow(pixels);
    const std::string seen = "length " + std::to_string(arrow.length) + " px, width " +
                             std::to_string(arrow.width) + " px, tail to tip " +
                             std::to_string(arrow.tailToTip.x) + ", " +
                             std::to_string(arrow.tailToTip.y);
    RecordProperty(heading.where, seen);
    EXPECT_GE(arrow.length, 2.0f * arrow.width) << seen;
    const float left = std::sin(glm::radians(heading.degreesLeft));
    const float ahead = std::cos(glm::radians(heading.degreesLeft));
    if (std::abs(left) > 0.05f) {
      EXPECT_EQ(arrow.tailToTip.x < 0.0f, left > 0.0f) << seen;
    }
    if (std::abs(ahead) > 0.05f) {
      EXPECT_EQ(arrow.tailToTip.y > 0.0f, ahead > 0.0f) << seen;
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
