// The settings list: choosing a line and changing its value.
#include "player/SettingsMenu.h"

#include <algorithm>
#include <cstdio>

namespace {

int* volumeOf(MenuLine line, PlayerSettings& settings) {
  switch (line) {
    case MenuLine::Music:
      return &settings.musicVolume;
    case MenuLine::Storm:
      return &settings.stormVolume;
    case MenuLine::Thunder:
      return &settings.effectsVolume;
    default:
      return nullptr;
  }
}

bool* switchOf(MenuLine line, PlayerSettings& settings) {
  switch (line) {
    case MenuLine::InvertMouse:
      return &settings.invertMouse;
    case MenuLine::SofterLightning:
      return &settings.softerLightning;
    default:
      return nullptr;
  }
}

std::string onOff(bool on) { return on ? "on" : "off"; }

std::string percentText(int percent) { return std::to_string(percent) + " %"; }

std::string speedText(float speed) {
  char text[16];
  std::snprintf(text, sizeof text, "%gx", static_cast<double>(speed));
  return text;
}

}  // namespace

MenuOutcome SettingsMenu::handle(MenuInput input, PlayerSettings& settings) {
  const int index = static_cast<int>(chosenLine);
  if (input == MenuInput::Up || input == MenuInput::Down) {
    const int moved = std::clamp(index + (input == MenuInput::Up ? -1 : 1), 0, MenuLineCount - 1);
    chosenLine = static_cast<MenuLine>(moved);
    return MenuOutcome::Nothing;
  }
  const int direction = input == MenuInput::Left ? -1 : input == MenuInput::Right ? 1 : 0;
  if (int* volume = volumeOf(chosenLine, settings)) {
    const int before = *volume;
    *volume = stepVolume(*volume, direction);
    return *volume != before ? MenuOutcome::SoundChanged : MenuOutcome::Nothing;
  }
  if (bool* on = switchOf(chosenLine, settings)) {
    *on = !*on;
    return MenuOutcome::Changed;
  }
  switch (chosenLine) {
    case MenuLine::MouseSpeed: {
      const float before = settings.mouseSpeed;
      settings.mouseSpeed = stepMouseSpeed(settings.mouseSpeed, direction);
      return settings.mouseSpeed != before ? MenuOutcome::Changed : MenuOutcome::Nothing;
    }
    case MenuLine::Fullscreen:
      return MenuOutcome::ToggleFullscreen;
    case MenuLine::Resume:
      return input == MenuInput::Act ? MenuOutcome::Resume : MenuOutcome::Nothing;
    case MenuLine::Quit:
      return input == MenuInput::Act ? MenuOutcome::Quit : MenuOutcome::Nothing;
    default:
      return MenuOutcome::Nothing;
  }
}

std::string menuLineText(MenuLine line, const PlayerSettings& settings, bool fullscreen) {
  switch (line) {
    case MenuLine::Resume:
      return "Resume";
    case MenuLine::Music:
      return "Music: " + percentText(settings.musicVolume);
    case MenuLine::Storm:
      return "Storm: " + percentText(settings.stormVolume);
    case MenuLine::Thunder:
      return "Thunder and stings: " + percentText(settings.effectsVolume);
    case MenuLine::MouseSpeed:
      return "Mouse speed: " + speedText(settings.mouseSpeed);
    case MenuLine::InvertMouse:
      return "Invert mouse: " + onOff(settings.invertMouse);
    case MenuLine::SofterLightning:
      return "Softer lightning: " + onOff(settings.softerLightning);
    case MenuLine::Fullscreen:
      return "Fullscreen: " + onOff(fullscreen);
    case MenuLine::Quit:
      return "Quit";
  }
  return "";
}

std::vector<std::string> SettingsMenu::lines(const PlayerSettings& settings, bool fullscreen) const {
  std::vector<std::string> shown;
  for (int i = 0; i < MenuLineCount; ++i) {
    const auto line = static_cast<MenuLine>(i);
    const std::string text = menuLineText(line, settings, fullscreen);
    shown.push_back(line == chosenLine ? "> " + text + " <" : text);
  }
  return shown;
}
