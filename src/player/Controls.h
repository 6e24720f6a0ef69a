#pragma once

// The player's controls: the actions a key can be bound to, their default keys, the keys' names
// as the settings file spells them, and binding a key (a key taken from another action swaps
// with it). Keys are GLFW key codes, so a binding stays in the same place on every layout.

#include <array>
#include <optional>
#include <string>

enum class Action {
  Accelerate,
  Brake,
  TurnLeft,
  TurnRight,
  Pause,
  GiveUp,
  Restart,
  Ghost,
  Mute,
  Fullscreen,
  ReleaseMouse
};
constexpr int ActionCount = static_cast<int>(Action::ReleaseMouse) + 1;

struct ActionInfo {
  const char* name;   // "turn-left": the settings file's "key-turn-left"
  const char* label;  // "Turn left", on the Controls list and in its messages
  int defaultKey;
  const char* pad;    // the gamepad's control for it, "" where it has none
  bool worksOnTitle;  // it does something on the title screen (mute, say)
};

const std::array<ActionInfo, ActionCount>& actionTable();
const ActionInfo& actionInfo(Action action);

// The key of each action, indexed by Action.
using KeyBindings = std::array<int, ActionCount>;
KeyBindings defaultKeys();

// The key's name in a fixed spelling, whatever the layout: "W", "Left Shift", "Space", "Up",
// "F11"; "" for a code that is no key.
std::string keyName(int key);
// The key of that name in any case ("Up", "UP" and "up" alike), or nothing.
std::optional<int> keyByName(const std::string& name);

// Escape, Enter, O and the keys that help while developing the game (C, Q, Z) keep their jobs
// everywhere; D sails today's course on the title, so it never goes to an action that works
// there.
bool isBindable(int key, Action action);
// Whether the key may be bound to the action: it is bindable for it, and an action that had the
// key may take the action's old key in exchange.
bool canBind(const KeyBindings& keys, Action action, int key);

// The action bound to the key, if any.
std::optional<Action> actionOfKey(const KeyBindings& keys, int key);

// Binds the key to the action; an action that had it takes the action's old key in exchange and
// is returned. The caller checks canBind first.
std::optional<Action> bindKey(KeyBindings& keys, Action action, int key);
