// The actions, their default keys and the keys' fixed names.
#include "player/Controls.h"

#include <algorithm>
#include <cctype>
#include <utility>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {

// Every key GLFW knows, with its name spelled as GLFW's own key tokens read.
constexpr std::pair<int, const char*> KeyNames[] = {
    {GLFW_KEY_SPACE, "Space"},
    {GLFW_KEY_APOSTROPHE, "Apostrophe"},
    {GLFW_KEY_COMMA, "Comma"},
    {GLFW_KEY_MINUS, "Minus"},
    {GLFW_KEY_PERIOD, "Period"},
    {GLFW_KEY_SLASH, "Slash"},
    {GLFW_KEY_0, "0"},
    {GLFW_KEY_1, "1"},
    {GLFW_KEY_2, "2"},
    {GLFW_KEY_3, "3"},
    {GLFW_KEY_4, "4"},
    {GLFW_KEY_5, "5"},
    {GLFW_KEY_6, "6"},
    {GLFW_KEY_7, "7"},
    {GLFW_KEY_8, "8"},
    {GLFW_KEY_9, "9"},
    {GLFW_KEY_SEMICOLON, "Semicolon"},
    {GLFW_KEY_EQUAL, "Equal"},
    {GLFW_KEY_A, "A"},
    {GLFW_KEY_B, "B"},
    {GLFW_KEY_C, "C"},
    {GLFW_KEY_D, "D"},
    {GLFW_KEY_E, "E"},
    {GLFW_KEY_F, "F"},
    {GLFW_KEY_G, "G"},
    {GLFW_KEY_H, "H"},
    {GLFW_KEY_I, "I"},
    {GLFW_KEY_J, "J"},
    {GLFW_KEY_K, "K"},
    {GLFW_KEY_L, "L"},
    {GLFW_KEY_M, "M"},
    {GLFW_KEY_N, "N"},
    {GLFW_KEY_O, "O"},
    {GLFW_KEY_P, "P"},
    {GLFW_KEY_Q, "Q"},
    {GLFW_KEY_R, "R"},
    {GLFW_KEY_S, "S"},
    {GLFW_KEY_T, "T"},
    {GLFW_KEY_U, "U"},
    {GLFW_KEY_V, "V"},
    {GLFW_KEY_W, "W"},
    {GLFW_KEY_X, "X"},
    {GLFW_KEY_Y, "Y"},
    {GLFW_KEY_Z, "Z"},
    {GLFW_KEY_LEFT_BRACKET, "Left Bracket"},
    {GLFW_KEY_BACKSLASH, "Backslash"},
    {GLFW_KEY_RIGHT_BRACKET, "Right Bracket"},
    {GLFW_KEY_GRAVE_ACCENT, "Grave Accent"},
    {GLFW_KEY_WORLD_1, "World 1"},
    {GLFW_KEY_WORLD_2, "World 2"},
    {GLFW_KEY_ESCAPE, "Escape"},
    {GLFW_KEY_ENTER, "Enter"},
    {GLFW_KEY_TAB, "Tab"},
    {GLFW_KEY_BACKSPACE, "Backspace"},
    {GLFW_KEY_INSERT, "Insert"},
    {GLFW_KEY_DELETE, "Delete"},
    {GLFW_KEY_RIGHT, "Right"},
    {GLFW_KEY_LEFT, "Left"},
    {GLFW_KEY_DOWN, "Down"},
    {GLFW_KEY_UP, "Up"},
    {GLFW_KEY_PAGE_UP, "Page Up"},
    {GLFW_KEY_PAGE_DOWN, "Page Down"},
    {GLFW_KEY_HOME, "Home"},
    {GLFW_KEY_END, "End"},
    {GLFW_KEY_CAPS_LOCK, "Caps Lock"},
    {GLFW_KEY_SCROLL_LOCK, "Scroll Lock"},
    {GLFW_KEY_NUM_LOCK, "Num Lock"},
    {GLFW_KEY_PRINT_SCREEN, "Print Screen"},
    {GLFW_KEY_PAUSE, "Pause"},
    {GLFW_KEY_F1, "F1"},
    {GLFW_KEY_F2, "F2"},
    {GLFW_KEY_F3, "F3"},
    {GLFW_KEY_F4, "F4"},
    {GLFW_KEY_F5, "F5"},
    {GLFW_KEY_F6, "F6"},
    {GLFW_KEY_F7, "F7"},
    {GLFW_KEY_F8, "F8"},
    {GLFW_KEY_F9, "F9"},
    {GLFW_KEY_F10, "F10"},
    {GLFW_KEY_F11, "F11"},
    {GLFW_KEY_F12, "F12"},
    {GLFW_KEY_F13, "F13"},
    {GLFW_KEY_F14, "F14"},
    {GLFW_KEY_F15, "F15"},
    {GLFW_KEY_F16, "F16"},
    {GLFW_KEY_F17, "F17"},
    {GLFW_KEY_F18, "F18"},
    {GLFW_KEY_F19, "F19"},
    {GLFW_KEY_F20, "F20"},
    {GLFW_KEY_F21, "F21"},
    {GLFW_KEY_F22, "F22"},
    {GLFW_KEY_F23, "F23"},
    {GLFW_KEY_F24, "F24"},
    {GLFW_KEY_F25, "F25"},
    {GLFW_KEY_KP_0, "Keypad 0"},
    {GLFW_KEY_KP_1, "Keypad 1"},
    {GLFW_KEY_KP_2, "Keypad 2"},
    {GLFW_KEY_KP_3, "Keypad 3"},
    {GLFW_KEY_KP_4, "Keypad 4"},
    {GLFW_KEY_KP_5, "Keypad 5"},
    {GLFW_KEY_KP_6, "Keypad 6"},
    {GLFW_KEY_KP_7, "Keypad 7"},
    {GLFW_KEY_KP_8, "Keypad 8"},
    {GLFW_KEY_KP_9, "Keypad 9"},
    {GLFW_KEY_KP_DECIMAL, "Keypad Decimal"},
    {GLFW_KEY_KP_DIVIDE, "Keypad Divide"},
    {GLFW_KEY_KP_MULTIPLY, "Keypad Multiply"},
    {GLFW_KEY_KP_SUBTRACT, "Keypad Subtract"},
    {GLFW_KEY_KP_ADD, "Keypad Add"},
    {GLFW_KEY_KP_ENTER, "Keypad Enter"},
    {GLFW_KEY_KP_EQUAL, "Keypad Equal"},
    {GLFW_KEY_LEFT_SHIFT, "Left Shift"},
    {GLFW_KEY_LEFT_CONTROL, "Left Control"},
    {GLFW_KEY_LEFT_ALT, "Left Alt"},
    {GLFW_KEY_LEFT_SUPER, "Left Super"},
    {GLFW_KEY_RIGHT_SHIFT, "Right Shift"},
    {GLFW_KEY_RIGHT_CONTROL, "Right Control"},
    {GLFW_KEY_RIGHT_ALT, "Right Alt"},
    {GLFW_KEY_RIGHT_SUPER, "Right Super"},
    {GLFW_KEY_MENU, "Menu"},
};

}  // namespace

const std::array<ActionInfo, ActionCount>& actionTable() {
  // Built once on first call. Rows must follow the Action enum's order, since actionInfo and
  // defaultKeys index the table by the action's value. Each row holds the settings name, the
  // label, the default key, the gamepad control and whether the action works on the title.
  static const std::array<ActionInfo, ActionCount> table{{
      {"accelerate", "Accelerate", GLFW_KEY_W, "right trigger", false},
      {"brake", "Brake and reverse", GLFW_KEY_S, "left trigger", false},
      {"turn-left", "Turn left", GLFW_KEY_A, "left stick, d-pad", false},
      {"turn-right", "Turn right", GLFW_KEY_D, "left stick, d-pad", false},
      {"pause", "Pause", GLFW_KEY_P, "Start", false},
      {"give-up", "Give up", GLFW_KEY_X, "", false},
      {"restart", "Restart", GLFW_KEY_R, "B (east)", false},
      {"ghost", "Change the ghost", GLFW_KEY_G, "Y (north)", true},
      {"mute", "Mute", GLFW_KEY_M, "", true},
      {"fullscreen", "Fullscreen", GLFW_KEY_F11, "", true},
      {"release-mouse", "Release the mouse", GLFW_KEY_1, "", true},
  }};
  return table;
}

const ActionInfo& actionInfo(Action action) {
  // There is no bounds check: action must be one of the declared enumerators.
  return actionTable()[static_cast<size_t>(action)];
}

KeyBindings defaultKeys() {
  // The bindings are zeroed first, then each action's default is copied from its row.
  KeyBindings keys{};
  for (size_t i = 0; i < keys.size(); ++i) {
    keys[i] = actionTable()[i].defaultKey;
  }
  return keys;
}

std::string keyName(int key) {
  // This is a linear search over the name table. Any code the table lacks, GLFW_KEY_UNKNOWN among
  // them, gets "", which the other functions treat as "no key".
  for (const auto& [code, name] : KeyNames) {
    if (code == key) {
      return name;
    }
  }
  return "";
}

std::optional<int> keyByName(const std::string& name) {
  // Only whole names of the same length match, ignoring case: "page up" finds GLFW_KEY_PAGE_UP,
  // while "PageUp" finds nothing.
  const auto sameLetters = [](char a, char b) {
    // Each char is cast to unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  for (const auto& [code, known] : KeyNames) {
    const std::string spelled = known;
    if (name.size() == spelled.size() &&
        std::equal(name.begin(), name.end(), spelled.begin(), sameLetters)) {
      return code;
    }
  }
  return std::nullopt;
}

bool isBindable(int key, Action action) {
  constexpr int Fixed[] = {GLFW_KEY_ESCAPE, GLFW_KEY_ENTER, GLFW_KEY_O,
                           GLFW_KEY_C,      GLFW_KEY_Q,     GLFW_KEY_Z};
  // A key is refused if it has no name or if it is one of the Fixed keys. This holds for every
  // action.
  if (keyName(key).empty() || std::find(std::begin(Fixed), std::end(Fixed), key) != std::end(Fixed)) {
    return false;
  }
  // D sails today's course and V watches a run on the title.
  return (key != GLFW_KEY_D && key != GLFW_KEY_V) || !actionInfo(action).worksOnTitle;
}

bool canBind(const KeyBindings& keys, Action action, int key) {
  // If an action holds the key, its old key must in turn be bindable for that holder. With
  // defaults, Turn right (D) asking for M fails, because Mute would receive D, which it cannot
  // have. Asking for the key the action already has passes through the holder == action clause.
  const std::optional<Action> holder = actionOfKey(keys, key);
  return isBindable(key, action) &&
         (!holder || *holder == action || isBindable(keys[static_cast<size_t>(action)], *holder));
}

std::optional<Action> actionOfKey(const KeyBindings& keys, int key) {
  // This returns the first action, in enum order, that holds the key. The index is cast back to
  // Action, which relies on the bindings being indexed by Action.
  const auto found = std::find(keys.begin(), keys.end(), key);
  if (found == keys.end()) {
    return std::nullopt;
  }
  return static_cast<Action>(found - keys.begin());
}

std::optional<Action> bindKey(KeyBindings& keys, Action action, int key) {
  int& own = keys[static_cast<size_t>(action)];
  // Binding the key an action already has changes nothing and reports no swap.
  if (own == key) {
    return std::nullopt;
  }
  // The holder is looked up before own is overwritten. Afterwards, the key would be found at
  // whichever of the two actions comes first in enum order. Starting from distinct keys, each swap
  // keeps them distinct. With defaults, binding Accelerate to S gives Brake the W and returns
  // Brake.
  const std::optional<Action> holder = actionOfKey(keys, key);
  if (holder) {
    keys[static_cast<size_t>(*holder)] = own;
  }
  own = key;
  return holder;
}
