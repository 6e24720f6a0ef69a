// The controls: binding keys on the Controls list (swaps, cancels, refusals, the reset) and the
// keys' fixed names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "player/ControlsMenu.h"

namespace {

// Passed to the menu wherever it needs a key's printed name.
std::string fixedName(int key) { return keyName(key); }

size_t at(Action action) { return static_cast<size_t>(action); }

// One step on the list: a list input, or a key pressed (what the list makes of it depends on
// whether it waits for one).
struct Step {
  bool isKey;
  MenuInput input;
  int key;
};
Step in(MenuInput input) { return {false, input, 0}; }
// Key steps carry MenuInput::Act only as filler: the loop sends them to keyPressed, and input is
// read only when isKey is false.
Step key(int code) { return {true, MenuInput::Act, code}; }
const Step Down = in(MenuInput::Down);
const Step Act = in(MenuInput::Act);

// Takes first by value so the joined list can be built straight from temporaries.
std::vector<Step> joined(std::vector<Step> first, const std::vector<Step>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

TEST(ControlsMenu, BindsSwapsCancelsRefusesAndResets) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::pair<Action, int>> expected;  // keys that differ from the defaults
    bool waiting;
    std::string note;
  };
  // From the second line down to the reset line, under the last action's.
  const std::vector<Step> toTheResetLine(ActionCount - 1, Down);
  // These rows show the defaults Accelerate W, Brake S, Turn right D, Give up X and Mute M. A key
  // already bound elsewhere is swapped, with a note saying who got what. A refused key keeps the
  // wait going with a note. D is refused to a title action and also to a swap that would hand it
  // to Mute, but a race action may take it. After a refused C, taking Space leaves no note.
  const std::vector<Case> cases{
      {"accelerate to Up", {Act, key(GLFW_KEY_UP)}, {{Action::Accelerate, GLFW_KEY_UP}}, false,
       ""},
      {"a free key is not a swap",
       {Down, Down, Act, key(GLFW_KEY_LEFT_SHIFT)},
       {{Action::TurnLeft, GLFW_KEY_LEFT_SHIFT}},
       false,
       ""},
      {"brake to W swaps with accelerate",
       {Down, Act, key(GLFW_KEY_W)},
       {{Action::Brake, GLFW_KEY_W}, {Action::Accelerate, GLFW_KEY_S}},
       false,
       "W was Accelerate's key: Accelerate now has S"},
      {"its own key again changes nothing", {Act, key(GLFW_KEY_W)}, {}, false, ""},
      {"Escape cancels the wait", {Act, key(GLFW_KEY_ESCAPE)}, {}, false, ""},
      {"Enter is refused and the wait goes on",
       {Act, key(GLFW_KEY_ENTER)},
       {},
       true,
       "Enter keeps its own job. Press a key for Accelerate, Escape to cancel"},
      {"D, the title's key for today's course, is refused to an action of the title",
       joined(std::vector<Step>(at(Action::Mute), Down), {Act, key(GLFW_KEY_D)}),
       {},
       true,
       "D keeps its own job. Press a key for Mute, Escape to cancel"},
      {"nor given to one in a swap",
       {Down, Down, Down, Act, key(GLFW_KEY_M)},
       {},
       true,
       "M is Mute's key, which cannot take D. Press a key for Turn right, Escape to cancel"},
      {"but an action of the race may have it",
       joined(std::vector<Step>(at(Action::GiveUp), Down), {Act, key(GLFW_KEY_D)}),
       {{Action::GiveUp, GLFW_KEY_D}, {Action::TurnRight, GLFW_KEY_X}},
       false,
       "D was Turn right's key: Turn right now has X"},
      {"a fixed key is refused, then another taken",
       {Act, key(GLFW_KEY_C), key(GLFW_KEY_SPACE)},
       {{Action::Accelerate, GLFW_KEY_SPACE}},
       false,
       ""},
      {"Enter waits for a key", {Down, Act}, {}, true,
       "Press a key for Brake and reverse, Escape to cancel"},
      {"reset puts every key back",
       joined(joined({Act, key(GLFW_KEY_UP), Down, Act, key(GLFW_KEY_W)}, toTheResetLine), {Act}),
       {},
       false,
       "Every key is back to its default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlsMenu menu;
    PlayerSettings settings;
    // Each row runs against a fresh menu and settings.
    for (const Step& step : c.steps) {
      if (step.isKey) {
        // A key step only fits while the menu waits for a key; ASSERT_TRUE ends the test if an
        // earlier step left it not waiting.
        ASSERT_TRUE(menu.waiting());
        menu.keyPressed(step.key, settings, fixedName);
      } else {
        menu.handle(step.input, settings);
      }
    }
    // expected starts at the defaults and takes the row's differences, so an empty list means
    // every key is back at its default.
    KeyBindings expected = defaultKeys();
    for (const auto& [action, code] : c.expected) {
      expected[at(action)] = code;
    }
    EXPECT_EQ(settings.keys, expected);
    EXPECT_EQ(menu.waiting(), c.waiting);
    EXPECT_EQ(menu.note(), c.note);
  }
}

TEST(ControlsMenu, LinesShowEachKeyAndThePadsControlAndEndWithResetAndBack) {
  ControlsMenu menu;
  PlayerSettings settings;
  settings.keys[at(Action::Accelerate)] = GLFW_KEY_UP;
  const std::vector<std::string> lines = menu.lines(settings, fixedName);
  // One line per action, then the reset line at ActionCount and Back at ActionCount + 1.
  ASSERT_EQ(lines.size(), static_cast<size_t>(ActionCount + 2));
  EXPECT_EQ(lines[0], "> Accelerate: Up  (pad: right trigger) <");
  EXPECT_EQ(lines[at(Action::GiveUp)], "Give up: X");
  EXPECT_EQ(lines[at(Action::Fullscreen)], "Fullscreen: F11");
  EXPECT_EQ(lines[ActionCount + 1], "Back");
  // Act on the selected action starts the wait, and its key then shows as "...".
  menu.handle(MenuInput::Act, settings);
  EXPECT_EQ(menu.lines(settings, fixedName)[0], "> Accelerate: ...  (pad: right trigger) <");
}

TEST(ControlsMenu, BackIsTheLastLine) {
  ControlsMenu menu;
  PlayerSettings settings;
  // There are more Downs than lines, so the selection must stop at Back rather than wrap around,
  // or Act would not return Back.
  for (int i = 0; i < ActionCount + 5; ++i) {
    menu.handle(MenuInput::Down, settings);
  }
  EXPECT_EQ(menu.handle(MenuInput::Act, settings), ControlsOutcome::Back);
}

TEST(Controls, EveryKeyNameLeadsBackToItsKeyAndTheDefaultsAreBindableAndApart) {
  // Every named key from Space to GLFW_KEY_LAST must lead back to its code; codes without a name
  // give an empty string and are skipped.
  for (int code = GLFW_KEY_SPACE; code <= GLFW_KEY_LAST; ++code) {
    const std::string name = keyName(code);
    if (!name.empty()) {
      EXPECT_EQ(keyByName(name), code) << name;
    }
  }
  EXPECT_EQ(keyName(GLFW_KEY_LEFT_SHIFT), "Left Shift");
  EXPECT_EQ(keyName(GLFW_KEY_SPACE), "Space");
  EXPECT_EQ(keyName(GLFW_KEY_UP), "Up");
  EXPECT_EQ(keyName(GLFW_KEY_KP_ENTER), "Keypad Enter");
  // A player editing the file writes a name in any case.
  for (const char* name : {"UP", "up", "uP"}) {
    EXPECT_EQ(keyByName(name), GLFW_KEY_UP) << name;
  }
  // Case is ignored but spacing is not: "LEFT SHIFT" matches while "LeftShift" and "F 11" do not.
  EXPECT_EQ(keyByName("LEFT SHIFT"), GLFW_KEY_LEFT_SHIFT);
  EXPECT_EQ(keyByName("f11"), GLFW_KEY_F11);
  for (const char* notAKey : {"", "Upp", "LeftShift", "F 11"}) {
    EXPECT_FALSE(keyByName(notAKey).has_value()) << notAKey;
  }
  // Each default must be bindable to its own action, and no two actions may share a key.
  const KeyBindings keys = defaultKeys();
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(isBindable(keys[i], static_cast<Action>(i))) << keyName(keys[i]);
    for (size_t j = i + 1; j < keys.size(); ++j) {
      EXPECT_NE(keys[i], keys[j]);
    }
  }
  // These keys, GLFW_KEY_UNKNOWN among them, may not be bound to any action.
  for (const int fixed : {GLFW_KEY_ESCAPE, GLFW_KEY_ENTER, GLFW_KEY_C, GLFW_KEY_Q, GLFW_KEY_Z,
                          GLFW_KEY_O, GLFW_KEY_UNKNOWN}) {
    for (int action = 0; action < ActionCount; ++action) {
      EXPECT_FALSE(isBindable(fixed, static_cast<Action>(action))) << fixed;
    }
  }
}

}  // namespace
