// The frame as the game composes it: what the scene shows, the scene drawn by the renderer with
// the thunder that rolls under it, the phase's text over the finished frame, and the frames drawn
// at loading.
#include <cstdio>

#include "ResourceNames.h"
#include "game/Application.h"
#include "game/Story.h"

namespace {

constexpr glm::vec3 TextWhite{1.0f, 1.0f, 1.0f};
constexpr const char* StartPromptText = "Press 'Enter' to start.";
constexpr const char* TitleText = "Galeskerry";
constexpr const char* SettingsHintText = "O: sound, mouse, display and controls";
constexpr const char* SettingsHeading = "Settings";
constexpr const char* ControlsHeading = "Controls";

}  // namespace

void Application::renderDepthPass() {
  // Only the race draws a scene that reads the map; the text screens would pay for it unseen.
  if (gameState == Playing) {
    renderer.drawShadowCasters(race);
  }
}

void Application::render() {
  int width = 0;
  int height = 0;
  glfwGetFramebufferSize(windowManager->getHandle(), &width, &height);
  // A minimised window (or one with a single zero side) has no frame to draw.
  if (width <= 0 || height <= 0) {
    return;
  }
  renderer.drawScene(width, height, race, sceneContent());
  // Thunder rolls back to back until the run is won.
  if (gameState == Playing && !effectsEngine->isCurrentlyPlaying(resources::Thunder) &&
      !race.won) {
    effectsEngine->play2D(resources::Thunder, false);
    effectsEngine->setSoundVolume(StormVolume);
  }
  finishFrame(width, height);
}

void Application::adaptRenderScale(double frameSeconds) {
  renderer.adaptRenderScale(frameSeconds, gameState == Playing && !paused);
  lowerDetailIfStillSlow();
}

DetailLevel Application::chosenDetailLevel() const {
  switch (settings.detail) {
    case DetailSetting::Low:
      return DetailLevel::Low;
    case DetailSetting::Medium:
      return DetailLevel::Medium;
    case DetailSetting::High:
      return DetailLevel::High;
    case DetailSetting::Auto:
      break;
  }
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return levelForRenderer(name != nullptr ? name : "");
}

void Application::followDetailSetting() {
  const DetailLevel level = chosenDetailLevel();
  if (level != renderer.detailLevel) {
    renderer.applyDetailLevel(level);
  }
}

void Application::lowerDetailIfStillSlow() {
  if (!renderer.slowAtSmallestScale || settings.detail != DetailSetting::Auto) {
    return;
  }
  renderer.slowAtSmallestScale = false;
  const std::optional<DetailLevel> lower = lowerLevel(renderer.detailLevel);
  if (!lower) {
    return;
  }
  renderer.applyDetailLevel(*lower);
  std::printf("Galeskerry: race frames are slow even with the smallest picture; detail %s for "
              "the rest of this session\n",
              levelName(*lower));
  std::fflush(stdout);
}

SceneContent Application::sceneContent() const {
  SceneContent content;
  content.race = gameState == Playing;
  if (ghostSails()) {
    content.ghost = ghostRun()->poseAt(race.raceSeconds);
    content.ghostIsRival = ghostKind() == GhostKind::Rival;
  }
  int width = 0;
  int height = 0;
  if (windowManager != nullptr) {
    glfwGetFramebufferSize(windowManager->getHandle(), &width, &height);
  }
  content.arrowBand = arrowBand(width, height);
  content.softerLightning = settings.softerLightning;
  content.showBoxes = showBoxes;
  return content;
}

void Application::finishFrame(int width, int height) {
  renderer.drawPostProcessToWindow(width, height, paused);
  drawScreenText(width, height);
}

void Application::warmUpDrawing() {
  int width = 0;
  int height = 0;
  glfwGetFramebufferSize(windowManager->getHandle(), &width, &height);
  if (width <= 0 || height <= 0 || renderer.postFBO == 0) {
    return;
  }
  // A software rasteriser builds the code for each program and state the first time they are
  // used, which costs a race a few frames of well over 100 ms. Every race draw is therefore
  // made once here, at loading, with both bolts alight in turn: the first, then the second
  // after the first has faded, and a ghost beside the boat, so its program is built too.
  // Nothing of it is shown; the first real frame draws over it. The bolts strike in a copy of
  // the race, so the race itself is left as it was.
  Race lit = race;
  // The camera as the race's first step places it behind the boat. Until a race has stepped,
  // its view is none, and a warm-up that looks nowhere builds the programs of nothing it misses
  // (the lighthouse's first drawing cost a race's first frame over 100 ms) and times a frame far
  // lighter than the start line's.
  lit.camera.follow(lit.boatPos, lit.boatDir, lit.worldClock.seconds());
  const glm::vec3 eye = lit.camera.getEye();
  const glm::vec3 ahead = eye + 100.0f * lit.camera.getViewDir();
  const glm::vec3 top(ahead.x, 100.0f, ahead.z);
  const glm::vec3 foot(ahead.x, 0.0f, ahead.z);
  StormSequence storm(lit.course);
  lit.lightning1.strike(top, foot, eye, storm);
  lit.lightning2.strike(top, foot, eye, storm);
  SceneContent content = sceneContent();
  content.race = true;
  content.ghost = lit.boatPose();
  // Long enough to fade any bolt out entirely.
  constexpr float FadedOut = 10.0f;
  for (int frame = 0; frame < 2; ++frame) {
    // The second frame, its programs already built, costs what a race frame at the start line
    // costs; its working time sets the first race's scale.
    const double frameStart = glfwGetTime();
    renderer.drawShadowCasters(lit);
    renderer.drawScene(width, height, lit, content);
    finishFrame(width, height);
    glFinish();
    renderer.warmUpFrameSeconds = glfwGetTime() - frameStart;
    lit.lightning1.update(FadedOut);
  }
  glFinish();
}

void Application::drawScreenText(int width, int height) {
  // Drawn over the finished frame, text keeps the window's sharpness at any scene resolution,
  // and the film grain and vignette leave it alone.
  const float textScale = textScaleFor(width);
  const auto drawCentred = [&](const std::string& text, float scale, float y) {
    renderer.textRenderer.renderCentred(renderer.textShader, text, width, y, scale, TextWhite);
  };
  const float fullHeight = static_cast<float>(height);
  // The window's own stencil holds nothing the text should be kept out of.
  glDisable(GL_STENCIL_TEST);
  if (gameState == StartPrompt) {
    drawCentred(StartPromptText, textScale, 0.5f * fullHeight);
  } else if (gameState == Intro) {
    drawIntro(width, height);
  } else if (gameState == Title && settingsOpenOnTitle) {
    drawCentred(controlsOpen ? ControlsHeading : SettingsHeading, textScale, 0.78f * fullHeight);
    drawSettingsList(width, height);
  } else if (gameState == Title) {
    drawCentred(TitleText, 1.5f * textScale, 0.5f * fullHeight);
    drawCentred(StartPromptText, 0.8f * textScale, 0.2f * fullHeight);
    drawCentred(SettingsHintText + watchHint(bestRunWatchable(), rivalRunWatchable()),
                0.45f * textScale, 0.1f * fullHeight);
    // The course under the title, for a player to note or share.
    drawCentred(titleCourseText(course, dailyCourse, records.best(), medalTimes()),
                0.6f * textScale, 0.38f * fullHeight);
  } else if (gameState == Playing) {
    drawHUD(width, height);
    if (paused) {
      drawPauseNotice(width, height);
    }
  }
  glEnable(GL_STENCIL_TEST);
}
