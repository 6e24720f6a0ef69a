// Input: the keyboard, mouse, scroll, resize and focus events the window forwards, and pausing
// a race.
#include <cctype>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "game/Application.h"
#include "game/Story.h"
#include "player/PlayerFiles.h"

// Each key event passes through checks in a fixed order: an open Controls list swallows presses,
// Escape backs out, the settings list may claim the key, then the title, watch, developer and
// Enter keys act, and last any bound action is passed on. The early returns mean a key reaching a
// later check was not taken by an earlier one.
void Application::keyCallback(GLFWwindow* window, int key, int /*scancode*/, int action,
                              int /*mods*/) {
  const bool pressed = action == GLFW_PRESS;
  const bool released = action == GLFW_RELEASE;
  // The Controls list takes every press while it is open; releases still let go of held keys.
  if (pressed && controlsOpen) {
    controlsListKey(key);
    return;
  }
  if (key == GLFW_KEY_ESCAPE && pressed) {
    backOut(window);
    return;
  }
  // While the settings list is shown, Enter, the arrows and the driving keys move on it and do
  // nothing else.
  const bool onSettingsList = pressed && settingsListShown() && settingsListKey(key);
  // Opening or closing the title's settings also puts the menu back at its start and saves the
  // settings.
  if (key == GLFW_KEY_O && pressed && gameState == Title) {
    settingsOpenOnTitle = !settingsOpenOnTitle;
    settingsMenu.reset();
    saveSettings();
  }
  if (key == GLFW_KEY_D && pressed && gameState == Title && !settingsOpenOnTitle) {
    sailTodaysCourse();
  }
  // On the title V picks a first run to watch; while watching, with no list shown, it switches to
  // the other run. When neither gives a run, V falls through to the checks below, including its
  // bound action.
  if (key == GLFW_KEY_V && pressed) {
    const bool best = bestRunWatchable();
    const bool rivals = rivalRunWatchable();
    GhostKind run = GhostKind::None;
    if (gameState == Title && !settingsOpenOnTitle) {
      run = firstRunToWatch(best, rivals);
    } else if (watching && !settingsListShown()) {
      run = otherRunToWatch(watched, best, rivals);
    }
    if (run != GhostKind::None) {
      watchRun(run);
      return;
    }
  }
  // The keys that help while developing the game are fixed.
  if (key == GLFW_KEY_Z && pressed) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  }
  if (key == GLFW_KEY_Z && released) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }
  if (key == GLFW_KEY_C && pressed) {
    race.fastMode = !race.fastMode;
  }
  // Boxes show only while Q is held: a press sets the flag true and the release sets it false.
  if (key == GLFW_KEY_Q && (pressed || released)) {
    showBoxes = pressed;
  }
  // Enter steps from the start prompt to the intro, to the title, to a fresh race, unless the
  // settings list has just taken it.
  if (key == GLFW_KEY_ENTER && pressed && !onSettingsList) {
    if (gameState == StartPrompt) {
      gameState = Intro;
    } else if (gameState == Intro) {
      startTitle();
    } else if (gameState == Title) {
      gameState = Playing;
      int width = 0;
      int height = 0;
      glfwGetWindowSize(window, &width, &height);
      resetGame(height, width);
    }
  }
  // Releases always reach actionInput, so a driving key held when the list opened still lets go;
  // only presses the list claimed are held back.
  if ((pressed && !onSettingsList) || released) {
    if (const std::optional<Action> bound = boundAction(key)) {
      actionInput(*bound, pressed);
    }
  }
}

// The race is reset before the watched run is chosen. The replay comes from the best run's
// recorded steps or from the rival's pilot inputs.
void Application::watchRun(GhostKind whose) {
  gameState = Playing;
  int width = 0;
  int height = 0;
  glfwGetWindowSize(windowManager->getHandle(), &width, &height);
  resetGame(height, width);
  watched = whose;
  watching =
      whose == GhostKind::Best ? RunReplay(bestRunSteps) : RunReplay::ofPilotSteps(rival->inputs);
}

// The line offers a switch only when there is another run to watch.
std::string Application::watchingLine() const {
  const GhostKind other = otherRunToWatch(watched, bestRunWatchable(), rivalRunWatchable());
  return watchingText(watched, other != GhostKind::None);
}

// Unpausing does nothing unless the game was paused; the race restarts so the title comes back
// with no run under way.
void Application::stopWatching() {
  watching.reset();
  setPaused(false);
  race.restart();
  startTitle();
}

// The player's bindings win over the arrows, so an arrow bound to Pause pauses instead of driving.
std::optional<Action> Application::boundAction(int key) const {
  if (const std::optional<Action> bound = actionOfKey(settings.keys, key)) {
    return bound;
  }
  // The arrows drive as well, unless they are bound to something else.
  switch (key) {
    case GLFW_KEY_UP:
      return Action::Accelerate;
    case GLFW_KEY_DOWN:
      return Action::Brake;
    case GLFW_KEY_LEFT:
      return Action::TurnLeft;
    case GLFW_KEY_RIGHT:
      return Action::TurnRight;
    default:
      return std::nullopt;
  }
}

// Driving works in any game state except while a list is shown or a run is watched, so the held
// flags can still be set on the title. Giving up needs a race under way, restarting needs one that
// has ended, and every other action is always allowed.
bool Application::actionWorksNow(Action action) const {
  // A watched run sails itself: the player's driving, giving up and restarting do nothing.
  const bool onRace = gameState == Playing && !settingsListShown() && !watching;
  switch (action) {
    case Action::Accelerate:
    case Action::Brake:
    case Action::TurnLeft:
    case Action::TurnRight:
      return !settingsListShown() && !watching;
    case Action::GiveUp:
      return onRace && race.racing();
    case Action::Restart:
      return onRace && !race.racing();
    default:
      return true;
  }
}

void Application::actionInput(Action action, bool pressed) {
  // A release always lets go; a press acts only where its action makes sense.
  if (pressed && !actionWorksNow(action)) {
    return;
  }
  switch (action) {
    case Action::Accelerate:
      if (!settings.toggleAccelerate) {
        held.accelerate = pressed;
      } else if (pressed) {
        held.sailAhead = !held.sailAhead;
      }
      return;
    case Action::Brake:
      held.brake = pressed;
      if (pressed && settings.toggleAccelerate) {
        held.sailAhead = false;
      }
      return;
    case Action::TurnLeft:
      held.turnLeft = pressed;
      return;
    case Action::TurnRight:
      held.turnRight = pressed;
      return;
    default:
      break;
  }
  // The remaining actions act on presses only, so their releases stop here.
  if (!pressed) {
    return;
  }
  GLFWwindow* window = windowManager->getHandle();
  switch (action) {
    case Action::Pause:
      setPaused(!paused);
      break;
    case Action::GiveUp:
      endRun(RunEnd::GaveUp);
      break;
    case Action::Restart: {
      int width = 0;
      int height = 0;
      glfwGetWindowSize(window, &width, &height);
      resetGame(height, width);
      break;
    }
    case Action::Ghost:
      // The best run counts as available once it holds samples, and the rival only when no shared
      // ghost is being raced.
      ghostChoice.cycle(!bestRun.empty(), rival.has_value() && !sharedGhost);
      break;
    case Action::Mute:
      settings.muted = !settings.muted;
      applySoundSettings();
      saveSettings();
      break;
    case Action::Fullscreen:
      toggleFullscreen();
      break;
    case Action::ReleaseMouse: {
      // The cursor's current mode decides the switch: a captured cursor is freed, and any other
      // mode is captured.
      const bool captured = glfwGetInputMode(window, GLFW_CURSOR) == GLFW_CURSOR_DISABLED;
      glfwSetInputMode(window, GLFW_CURSOR, captured ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_DISABLED);
      break;
    }
    default:
      break;
  }
}

// The latch moves the boat only while a race is under way on the race screen, so a latch left set
// elsewhere has no effect.
bool Application::accelerateLatched() const {
  return settings.toggleAccelerate && held.sailAhead && gameState == Playing && race.racing();
}

// Escape undoes the innermost state first: the pause, then the watched run, then the title's
// settings, and it closes the window only when none of these applies.
void Application::backOut(GLFWwindow* window) {
  if (paused) {
    setPaused(false);
  } else if (watching) {
    stopWatching();
  } else if (gameState == Title && settingsOpenOnTitle) {
    settingsOpenOnTitle = false;
    saveSettings();
  } else {
    glfwSetWindowShouldClose(window, GL_TRUE);
  }
}

// The pause screen shows the settings list in any state, and the title shows it when opened with
// O.
bool Application::settingsListShown() const {
  return paused || (gameState == Title && settingsOpenOnTitle);
}

// An arrow or the key bound to the matching driving action moves on a list; if Accelerate is bound
// to W, both Up and W give Up. Enter always acts. The bindings are indexed by the action's number.
std::optional<MenuInput> Application::listInputOf(int key) const {
  const auto is = [&](int arrow, Action action) {
    return key == arrow || key == settings.keys[static_cast<size_t>(action)];
  };
  if (is(GLFW_KEY_UP, Action::Accelerate)) {
    return MenuInput::Up;
  }
  if (is(GLFW_KEY_DOWN, Action::Brake)) {
    return MenuInput::Down;
  }
  if (is(GLFW_KEY_LEFT, Action::TurnLeft)) {
    return MenuInput::Left;
  }
  if (is(GLFW_KEY_RIGHT, Action::TurnRight)) {
    return MenuInput::Right;
  }
  if (key == GLFW_KEY_ENTER) {
    return MenuInput::Act;
  }
  return std::nullopt;
}

// The result tells keyCallback whether the key was list input and has been used.
bool Application::settingsListKey(int key) {
  const std::optional<MenuInput> input = listInputOf(key);
  if (!input) {
    return false;
  }
  settingsListInput(*input);
  return true;
}

// Resume closes both the pause and the title's settings and saves. Changed re-reads the detail
// setting, which rebuilds the renderer only when the chosen level differs from the current one.
void Application::settingsListInput(MenuInput input) {
  switch (settingsMenu.handle(input, settings)) {
    case MenuOutcome::SoundChanged:
      applySoundSettings();
      break;
    case MenuOutcome::Resume:
      setPaused(false);
      settingsOpenOnTitle = false;
      saveSettings();
      break;
    case MenuOutcome::ToggleFullscreen:
      toggleFullscreen();
      break;
    case MenuOutcome::OpenControls:
      controlsOpen = true;
      controlsMenu.reset();
      break;
    case MenuOutcome::Quit:
      saveSettings();
      glfwSetWindowShouldClose(windowManager->getHandle(), GL_TRUE);
      break;
    case MenuOutcome::Changed:
      followDetailSetting();
      break;
    case MenuOutcome::Nothing:
      break;
  }
}

// While the menu waits for a new binding, every key goes to it, Escape included, before Escape can
// close the list.
void Application::controlsListKey(int key) {
  const KeyLabel label = [this](int code) { return keyLabel(code); };
  if (controlsMenu.waiting()) {
    controlsMenu.keyPressed(key, settings, label);
    return;
  }
  if (key == GLFW_KEY_ESCAPE) {
    closeControls();
    return;
  }
  if (const std::optional<MenuInput> input = listInputOf(key)) {
    controlsListInput(*input);
  }
}

void Application::controlsListInput(MenuInput input) {
  if (controlsMenu.handle(input, settings) == ControlsOutcome::Back) {
    closeControls();
  }
}

void Application::closeControls() {
  controlsOpen = false;
  saveSettings();
}

// A key the layout names is shown upper-cased byte by byte; GLFW gives no name for keys such as
// the arrows or Enter, so those fall back to keyName.
std::string Application::keyLabel(int key) const {
  // The layout's own name for the key that sits where a US keyboard's W does, say.
  const char* local = glfwGetKeyName(key, 0);
  if (local != nullptr && local[0] != '\0') {
    std::string text = local;
    for (char& c : text) {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
  }
  return keyName(key);
}

std::string Application::actionKeyLabel(Action action) const {
  return keyLabel(settings.keys[static_cast<size_t>(action)]);
}

// Each engine's volume comes from its own percentage and the mute flag; an engine that is not
// there is skipped.
void Application::applySoundSettings() {
  const std::pair<sound::SoundEngine*, int> levels[] = {{musicEngine, settings.musicVolume},
                                                        {ambienceEngine, settings.stormVolume},
                                                        {effectsEngine, settings.effectsVolume}};
  for (const auto& [engine, percent] : levels) {
    if (engine != nullptr) {
      engine->setPlayerVolume(playerLevel(percent, settings.muted));
    }
  }
}

// Losing focus pauses a race, and regaining it resumes nothing, so the player resumes by choice.
void Application::focusCallback(GLFWwindow* /*window*/, int focused) {
  if (focused == GLFW_FALSE) {
    setPaused(true);
  }
}

// Pausing takes effect only during a race and only once; unpausing works whenever paused. Music
// drops to 0.35 of its level, so 0.8 becomes 0.28, and the stored level is put back exactly on
// resume. The settings are saved on resume because the pause screen's list may have changed them.
void Application::setPaused(bool pause) {
  constexpr float PausedMusicLevel = 0.35f;
  const bool racing = gameState == Playing && race.racing();
  if (pause && !paused && racing) {
    paused = true;
    settingsMenu.reset();
    musicVolumeBeforePause = musicEngine->getSoundVolume();
    musicEngine->setSoundVolume(PausedMusicLevel * musicVolumeBeforePause);
  } else if (!pause && paused) {
    paused = false;
    musicEngine->setSoundVolume(musicVolumeBeforePause);
    saveSettings();
  }
}

void Application::toggleFullscreen() {
  if (windowManager == nullptr) {
    return;
  }
  windowManager->toggleFullscreen();
  // The flag is read back from the window manager after the switch, so it follows the window's
  // actual state.
  settings.fullscreen = windowManager->isFullscreen();
  saveSettings();
}

void Application::saveSettings() {
  // A write is queued on the background writer only when the store gives a save function.
  if (std::optional<std::function<std::string()>> save = settingsStore.saveFor(settings)) {
    fileWriter.run(std::move(*save), settingsStore.path());
  }
}

void Application::closeDown() {
  saveSettings();
  // With every save finished, what could not be counted is named; a save still under way when
  // the wait ended has named itself.
  if (fileWriter.finish(BackgroundWriter::ExitWait).empty() && !uncountedRuns->empty()) {
    std::cerr << "Galeskerry: " << uncountedRuns->size()
              << " runs of this session could not be counted in " << playerRecordsPlace().recordsFile
              << "; see the lines above" << std::endl;
  }
}

void Application::pollGamepad() {
  GLFWgamepadstate state{};
  bool connected = false;
  // The first joystick that is a gamepad and reports its state is used; the loop stops there.
  for (int pad = GLFW_JOYSTICK_1; pad <= GLFW_JOYSTICK_LAST && !connected; ++pad) {
    connected = glfwJoystickIsGamepad(pad) == GLFW_TRUE &&
                glfwGetGamepadState(pad, &state) == GLFW_TRUE;
  }
  if (!connected) {
    // A pad unplugged while a trigger was held lets go of its keys.
    state = GLFWgamepadstate{};
    // GLFW gives triggers from -1 at rest to 1 fully pulled, so -1 is a released trigger.
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
  }
  GLFWwindow* window = windowManager->getHandle();
  const PadHeld padNow = padHeld(state);
  // Only changes are sent, so the keyboard keeps working beside the pad.
  const auto follow = [&](bool now, bool before, Action action) {
    // Sending only changes lets the keyboard's own presses and releases stand while the pad sits
    // unchanged.
    if (now != before) {
      actionInput(action, now);
    }
  };
  follow(padNow.accelerate, padWasHeld.accelerate, Action::Accelerate);
  follow(padNow.brake, padWasHeld.brake, Action::Brake);
  follow(padNow.turnLeft, padWasHeld.turnLeft, Action::TurnLeft);
  follow(padNow.turnRight, padWasHeld.turnRight, Action::TurnRight);
  padWasHeld = padNow;

  // Buttons count only on the poll they were first pressed, so a held button acts once.
  const PadPressed pressed = gamepadButtons.pressedSince(state);
  if (pressed.enter) {
    keyCallback(window, GLFW_KEY_ENTER, 0, GLFW_PRESS, 0);
  }
  // The d-pad's up and down choose a line of the list that is open.
  for (const auto& [wanted, input] :
       {std::pair{pressed.up, MenuInput::Up}, std::pair{pressed.down, MenuInput::Down}}) {
    // A Controls list waiting for a new binding ignores the d-pad.
    if (wanted && controlsOpen && !controlsMenu.waiting()) {
      controlsListInput(input);
    } else if (wanted && !controlsOpen && settingsListShown()) {
      settingsListInput(input);
    }
  }
  for (const auto& [wanted, action] :
       {std::pair{pressed.restart, Action::Restart}, std::pair{pressed.pause, Action::Pause},
        std::pair{pressed.ghost, Action::Ghost}}) {
    // The pad's restart, pause and ghost buttons go through actionInput's own checks, and do
    // nothing while the Controls list is open.
    if (wanted && !controlsOpen) {
      actionInput(action, true);
    }
  }
}

void Application::mouseCallback(GLFWwindow* window, int /*button*/, int action, int /*mods*/) {
  if (action == GLFW_PRESS) {
    double posX = 0.0;
    double posY = 0.0;
    glfwGetCursorPos(window, &posX, &posY);
  }
}

void Application::resizeCallback(GLFWwindow* /*window*/, int width, int height) {
  // A minimised window reports a zero size; the size-dependent resources are rebuilt when a real
  // size comes back.
  if (width <= 0 || height <= 0) {
    return;
  }
  // The viewport, the text projection, the racing title's width, the shadow map and the
  // framebuffer are all sized from the new size.
  glViewport(0, 0, width, height);
  TextRenderer& textRenderer = renderer.textRenderer;
  textRenderer.projection =
      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
  if (race.racing()) {
    textRenderer.setTextWidth(RacingTitle, 0.8f * textScaleFor(width));
  }
  const glm::ivec2 shadowSize = renderer.shadowMapSize(width, height);
  renderer.shadowMap.init(shadowSize.x, shadowSize.y);
  initFramebuffer();
}

void Application::scrollCallback(GLFWwindow* /*window*/, double /*deltaX*/, double deltaY) {
  std::cout << deltaY << std::endl;
}

void Application::cursorCallback(GLFWwindow* /*window*/, double xpos, double ypos) {
  // The first cursor event measures from the framebuffer's centre, since no earlier position
  // exists yet.
  if (firstMouse) {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(windowManager->getHandle(), &width, &height);
    lastX = static_cast<float>(width) / 2.0f;
    lastY = static_cast<float>(height) / 2.0f;
    firstMouse = false;
  }
  const LookMotion motion =
      lookMotion(settings, static_cast<float>(xpos) - lastX, lastY - static_cast<float>(ypos));
  lastX = static_cast<float>(xpos);
  lastY = static_cast<float>(ypos);
  // Mouse look turns the view only: the race's own course does not read it.
  race.camera.mouseLook(motion.dx, motion.dy);
}
