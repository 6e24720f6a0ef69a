// Start-up and restart: the order of the start-up steps, the course's race laid out once the
// models are read, and resetting a run with its music.
#include <iostream>

#include <glm/gtc/matrix_transform.hpp>

#include "ResourceNames.h"
#include "game/Application.h"
#include "game/Story.h"
#include "player/PlayerPaths.h"

Application::Application() {
  musicEngine = sound::createSoundDevice();
  ambienceEngine = sound::createSoundDevice();
  effectsEngine = sound::createSoundDevice();
}

Application::~Application() {
  musicEngine->drop();
  ambienceEngine->drop();
  effectsEngine->drop();
}

void Application::loadSettings(const PlayerSettings& commandLine,
                               const std::vector<std::string>& givenOnCommandLine) {
  for (const std::string& problem : settingsStore.load(settingsFilePath())) {
    std::cerr << "Galeskerry: " << problem << std::endl;
  }
  settingsStore.overrideForSession(commandLine, givenOnCommandLine);
  settings = settingsStore.sessionSettings();
}

void Application::startUp(WindowManager* manager, const std::string& resourceDir) {
  manager->setEventCallbacks(this);
  windowManager = manager;
  renderer.windowManager = manager;
  applySoundSettings();
  renderer.detailLevel = chosenDetailLevel();
  if (settings.detail == DetailSetting::Auto && renderer.detailLevel == DetailLevel::Low) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("Galeskerry: low detail for the software renderer %s\n", name);
  }
  initShadowMap();
  initQuad();
  initFramebuffer();
  // The text's projection and the storm's loop are set before anything is drawn.
  resetGame(810, 1080);
  initGeom(resourceDir);
  init(resourceDir);
  // The course is laid out: its records and ghost can be found.
  readCourseRecords();
  initTex(resourceDir);
  warmUpDrawing();
  // The first race starts at the scale its loading frames call for; a frame more at that scale
  // builds the window pass's filtered read, so the race's first frame builds nothing.
  if (renderer.chooseFirstRaceScale()) {
    warmUpDrawing();
  }
}

void Application::initGeom(const std::string& resourceDir) {
  renderer.initGeom(resourceDir);
  // The obstacles' collision boxes come from the models' vertices, read apart from the meshes
  // drawn, so a race needs no GPU.
  obstacleModels = readObstacleModels(resourceDir);
}

void Application::init(const std::string& resourceDir) {
  renderer.initDrawing(resourceDir);
  layOutCourse();
}

void Application::startTitle() {
  musicEngine->stopAllSounds();
  gameState = Title;
  musicEngine->play2D(resources::TitleMusic, true);
  musicEngine->setSoundVolume(0.2f);
}

void Application::resetGame(int height, int width) {
  setPaused(false);
  watching.reset();
  effectsEngine->stopAllSounds();
  if (gameState == Playing) {
    musicEngine->stopAllSounds();
    ambienceEngine->stopAllSounds();
    musicEngine->play2D(resources::RaceMusic, true);
    musicEngine->setSoundVolume(RaceMusicVolume);
  }
  // The storm loops for the whole session; starting it again while it plays would layer a second
  // storm over the first with every X and R before a run.
  if (!ambienceEngine->isCurrentlyPlaying(resources::StormAmbience)) {
    ambienceEngine->play2D(resources::StormAmbience, true);
  }
  ambienceEngine->setSoundVolume(StormVolume);

  // A reset sees every held key as released.
  held = RaceInput{};
  firstMouse = true;
  race.restart();

  TextRenderer& textRenderer = renderer.textRenderer;
  textRenderer.init(RacingTitle, textScaleFor(width));
  textRenderer.projection = glm::ortho(0.0f, static_cast<float>(width), 0.0f,
                                       static_cast<float>(height));
}
