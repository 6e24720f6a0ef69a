// The Controls list: choosing an action and binding its key.
#include "player/ControlsMenu.h"

#include <algorithm>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {

constexpr int ResetLine = ActionCount;
constexpr int BackLine = ActionCount + 1;

std::string promptFor(Action action) {
  return std::string("Press a key for ") + actionInfo(action).label + ", Escape to cancel";
}

}  // namespace

void ControlsMenu::reset() {
  chosenLine = 0;
  waitingForKey = false;
  noteText.clear();
}

ControlsOutcome ControlsMenu::handle(MenuInput input, PlayerSettings& settings) {
  if (input == MenuInput::Up || input == MenuInput::Down) {
    // The choice is clamped, not wrapped: Up on the first line and Down on Back leave it where it
    // is.
    chosenLine = std::clamp(chosenLine + (input == MenuInput::Up ? -1 : 1), 0, BackLine);
    return ControlsOutcome::Nothing;
  }
  if (input != MenuInput::Act) {
    return ControlsOutcome::Nothing;
  }
  if (chosenLine == BackLine) {
    return ControlsOutcome::Back;
  }
  if (chosenLine == ResetLine) {
    // The keys are compared before they are replaced, so Changed, and with it a save, comes only
    // when some key really differed. The note shows either way.
    const bool changed = settings.keys != defaultKeys();
    settings.keys = defaultKeys();
    noteText = "Every key is back to its default";
    return changed ? ControlsOutcome::Changed : ControlsOutcome::Nothing;
  }
  waitingForKey = true;
  noteText = promptFor(static_cast<Action>(chosenLine));
  return ControlsOutcome::Nothing;
}

ControlsOutcome ControlsMenu::keyPressed(int key, PlayerSettings& settings,
                                         const KeyLabel& label) {
  // chosenLine must be an action's line here. It is while waiting, because only Act on such a line
  // starts the wait.
  const auto action = static_cast<Action>(chosenLine);
  // Escape is checked before isBindable. As a fixed key it would otherwise be refused, and the
  // wait could never be cancelled.
  if (key == GLFW_KEY_ESCAPE) {
    waitingForKey = false;
    noteText.clear();
    return ControlsOutcome::Nothing;
  }
  if (!isBindable(key, action)) {
    const std::string name = keyName(key).empty() ? "That key" : label(key);
    noteText = name + " keeps its own job. " + promptFor(action);
    return ControlsOutcome::Nothing;
  }
  if (!canBind(settings.keys, action, key)) {
    // isBindable passed, so canBind can only fail through the holder clause. Another action
    // therefore holds the key, and the dereference has a value.
    const Action holder = *actionOfKey(settings.keys, key);
    noteText = label(key) + " is " + actionInfo(holder).label + "'s key, which cannot take " +
               label(settings.keys[static_cast<size_t>(action)]) + ". " + promptFor(action);
    return ControlsOutcome::Nothing;
  }
  waitingForKey = false;
  // The old key is read before bindKey replaces it. It names what the swapped action now has and
  // decides whether anything changed.
  const int before = settings.keys[static_cast<size_t>(action)];
  const std::optional<Action> swapped = bindKey(settings.keys, action, key);
  noteText = swapped ? label(key) + " was " + actionInfo(*swapped).label + "'s key: " +
                           actionInfo(*swapped).label + " now has " + label(before)
                     : "";
  // Pressing the key the action already has ends the wait with Nothing, so nothing is saved.
  return before != key ? ControlsOutcome::Changed : ControlsOutcome::Nothing;
}

std::vector<std::string> ControlsMenu::lines(const PlayerSettings& settings,
                                             const KeyLabel& label) const {
  std::vector<std::string> shown;
  // The loop runs through BackLine inclusive, giving ActionCount + 2 lines in all.
  for (int i = 0; i <= BackLine; ++i) {
    std::string text;
    if (i == ResetLine) {
      text = "Reset every key to its default";
    } else if (i == BackLine) {
      text = "Back";
    } else {
      const ActionInfo& info = actionTable()[static_cast<size_t>(i)];
      const bool waitingHere = waitingForKey && i == chosenLine;
      text = std::string(info.label) + ": " +
             (waitingHere ? "..." : label(settings.keys[static_cast<size_t>(i)]));
      // Actions whose pad entry is "" show no gamepad part.
      if (info.pad[0] != '\0') {
        text += std::string("  (pad: ") + info.pad + ")";
      }
    }
    shown.push_back(i == chosenLine ? "> " + text + " <" : text);
  }
  return shown;
}
