#pragma once

// The settings list shown on the pause screen and, opened with O, on the title screen: which
// line is chosen, what a key does to it, and the text of each line. Its setting lines are those
// of the settings table that have a label, in the table's order, between Resume and the
// Controls and Quit lines. Pure
// logic; the game turns keys and pad buttons into MenuInput and draws the lines.

#include <string>
#include <vector>

#include "player/Settings.h"

// The names of the list's own lines; a setting's line is called by its setting's name.
constexpr const char* ResumeLine = "resume";
constexpr const char* ControlsLine = "controls";
constexpr const char* QuitLine = "quit";

// Up and down choose a line, left and right change its value, Act does what the line says.
enum class MenuInput { Up, Down, Left, Right, Act };

// What the game must do after an input: the settings themselves are already changed.
enum class MenuOutcome {
  Nothing,
  SoundChanged,      // a volume changed: the engines take the new levels
  Changed,           // another setting changed
  Resume,            // close the list (and end the pause)
  ToggleFullscreen,  // the window's own state, so the game flips it
  OpenControls,      // the Controls list takes the list's place
  Quit
};

class SettingsMenu {
 public:
  MenuOutcome handle(MenuInput input, PlayerSettings& settings);
  // The chosen line's name: ResumeLine, ControlsLine, QuitLine or a setting's ("music-volume").
  std::string chosen() const;
  // Back to the first line, as when the list opens.
  void reset() { chosenIndex = 0; }

  // The lines as shown, top to bottom; the chosen one is set between "> " and " <" so that it
  // reads without colour.
  std::vector<std::string> lines(const PlayerSettings& settings) const;

 private:
  size_t chosenIndex = 0;
};
