#pragma once

// The settings list shown on the pause screen and, opened with O, on the title screen: which
// line is chosen, what a key does to it, and the text of each line. Pure logic; the game turns
// keys and pad buttons into MenuInput and draws the lines.

#include <string>
#include <vector>

#include "player/Settings.h"

enum class MenuLine {
  Resume,
  Music,
  Storm,
  Thunder,
  MouseSpeed,
  InvertMouse,
  SofterLightning,
  Fullscreen,
  Quit
};
constexpr int MenuLineCount = static_cast<int>(MenuLine::Quit) + 1;

// Up and down choose a line, left and right change its value, Act does what the line says.
enum class MenuInput { Up, Down, Left, Right, Act };

// What the game must do after an input: the settings themselves are already changed.
enum class MenuOutcome {
  Nothing,
  SoundChanged,      // a volume changed: the engines take the new levels
  Changed,           // another setting changed
  Resume,            // close the list (and end the pause)
  ToggleFullscreen,  // the window's own state, so the game flips it
  Quit
};

class SettingsMenu {
 public:
  MenuOutcome handle(MenuInput input, PlayerSettings& settings);
  MenuLine chosen() const { return chosenLine; }
  // Back to the first line, as when the list opens.
  void reset() { chosenLine = MenuLine::Resume; }

  // The lines as shown, top to bottom; the chosen one is set between "> " and " <" so that it
  // reads without colour.
  std::vector<std::string> lines(const PlayerSettings& settings, bool fullscreen) const;

 private:
  MenuLine chosenLine = MenuLine::Resume;
};

// The text of a line without the mark of the chosen one, e.g. "Music: 70 %".
std::string menuLineText(MenuLine line, const PlayerSettings& settings, bool fullscreen);
