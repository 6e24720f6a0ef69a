#pragma once

// The Controls list, opened from the settings list: one line per action with its key and, read
// only, the gamepad's control for it; a line that puts every key back to its default; Back.
// Enter on an action's line waits for the next key and binds it; a key another action had swaps
// with it, and the list says so. Pure logic: the game hands it keys and draws its lines.

#include <functional>
#include <string>
#include <vector>

#include "player/Settings.h"
#include "player/SettingsMenu.h"

// A key's name as the player sees it (the game's gives the layout's own letter).
using KeyLabel = std::function<std::string(int key)>;

enum class ControlsOutcome {
  Nothing,
  Changed,  // a key was bound or the keys were reset: the settings are to be saved
  Back      // close the Controls list
};

class ControlsMenu {
 public:
  // Up and down choose a line, Act binds (waits for a key), resets or goes back.
  ControlsOutcome handle(MenuInput input, PlayerSettings& settings);
  // Whether the next key press is for the chosen action.
  bool waiting() const { return waitingForKey; }
  // The key pressed while waiting: Escape cancels, a key that cannot be bound is refused and
  // the wait goes on, any other is bound.
  ControlsOutcome keyPressed(int key, PlayerSettings& settings, const KeyLabel& label);
  // The line over the list: the prompt while waiting, otherwise what the last change did.
  const std::string& note() const { return noteText; }
  void clearNote() { noteText.clear(); }
  // As the list opens: the first line, no wait, no note.
  void reset();

  // The lines as shown, the chosen one between "> " and " <"; an action's line reads
  // "Accelerate: W (pad: right trigger)".
  std::vector<std::string> lines(const PlayerSettings& settings, const KeyLabel& label) const;
  // The chosen line: the action's index, ActionCount for the reset line, ActionCount + 1 for Back.
  int chosen() const { return chosenLine; }

 private:
  int chosenLine = 0;
  bool waitingForKey = false;
  std::string noteText;
};
