// The player's settings and the list that edits them: steps and their ends, the levels the
// engines get, the mouse's motion, and what each key does on the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/Settings.h"
#include "player/SettingsMenu.h"

namespace {

// stepVolume moves to the next multiple of ten in the given direction and holds within 0 to 100:
// 55 goes to 60 or 50, 5 down goes to 0, 95 up goes to 100, and a step past either end leaves the
// value as it was.
TEST(PlayerSettings, VolumesStepByTensAndHoldAtTheEnds) {
  const struct {
    int from;
    int direction;
    int expected;
  } cases[] = {
      {100, 1, 100}, {100, -1, 90}, {0, -1, 0}, {0, 1, 10},
      {55, 1, 60},   {55, -1, 50},  {5, -1, 0}, {95, 1, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stepVolume(c.from, c.direction), c.expected) << c.from << " by " << c.direction;
  }
}

// Mouse speeds run from 0.25 to 4.0 in uneven steps (1.0 to 1.25 or 0.75, but 3.0 straight to
// 4.0); a value between steps, such as 1.1, goes to the neighbouring step in the given direction,
// 1.25 up or 1.0 down.
TEST(PlayerSettings, MouseSpeedStepsThroughItsValuesAndHoldsAtTheEnds) {
  const struct {
    float from;
    int direction;
    float expected;
  } cases[] = {
      {1.0f, 1, 1.25f},  {1.0f, -1, 0.75f}, {0.25f, -1, 0.25f}, {4.0f, 1, 4.0f},
      {3.0f, 1, 4.0f},   {0.5f, -1, 0.25f}, {1.1f, 1, 1.25f},   {1.1f, -1, 1.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stepMouseSpeed(c.from, c.direction), c.expected) << c.from << " by " << c.direction;
  }
}

// The level is the percentage over 100, and muted gives zero whatever the volume.
TEST(PlayerSettings, EachEngineGetsItsShareUnlessMuted) {
  EXPECT_FLOAT_EQ(playerLevel(100, false), 1.0f);
  EXPECT_FLOAT_EQ(playerLevel(50, false), 0.5f);
  EXPECT_FLOAT_EQ(playerLevel(0, false), 0.0f);
  EXPECT_FLOAT_EQ(playerLevel(100, true), 0.0f);
}

// Both axes are multiplied by mouseSpeed, 10 × 0.5 = 5 and −4 × 0.5 = −2; inverting flips the sign
// of dy only.
TEST(PlayerSettings, MouseMotionIsScaledAndFlippedUpDownWhenInverted) {
  PlayerSettings settings;
  settings.mouseSpeed = 0.5f;
  LookMotion motion = lookMotion(settings, 10.0f, -4.0f);
  EXPECT_FLOAT_EQ(motion.dx, 5.0f);
  EXPECT_FLOAT_EQ(motion.dy, -2.0f);
  settings.invertMouse = true;
  motion = lookMotion(settings, 10.0f, -4.0f);
  EXPECT_FLOAT_EQ(motion.dx, 5.0f);
  EXPECT_FLOAT_EQ(motion.dy, 2.0f);
}

// Key sequences from a freshly opened list with the default settings.
struct MenuCase {
  const char* name;
  // Keys applied in order to a new SettingsMenu and default PlayerSettings.
  std::vector<MenuInput> keys;
  // Name of the chosen line after the last key, as menu.chosen() returns it.
  std::string chosen;
  // Outcome of the last key only; Nothing when there are no keys.
  MenuOutcome lastOutcome;
  PlayerSettings expected;
};

// Builds default settings and applies one change, so a case spells out only the field that differs
// from the defaults.
PlayerSettings with(void (*change)(PlayerSettings&)) {
  PlayerSettings settings;
  change(settings);
  return settings;
}

using I = MenuInput;

// The number of Down presses picks the line: 0 Resume, 1 music, 2 storm, 3 effects, 4 mouse speed,
// 5 invert, 6 softer lightning, 7 fullscreen, 8 toggle accelerate, 9 detail, 10 Controls, 11 Quit,
// and more stay on Quit. Volume changes report SoundChanged, other changes Changed, and a key that
// changes nothing Nothing, so the eleventh Left on storm (100 to 0 takes ten) ends on Nothing.
TEST(SettingsMenu, KeysChooseLinesAndChangeTheirValues) {
  const PlayerSettings defaults;
  // Fullscreen is the window's to flip: Enter on it returns ToggleFullscreen and the settings keep
  // their defaults. Detail starts at Auto, its lowest, so Right then Left returns there and
  // further Lefts do nothing; five Enters from Auto are expected to end on Low.
  const std::vector<MenuCase> cases{
      {"opens on Resume", {}, ResumeLine, MenuOutcome::Nothing, defaults},
      {"Enter on Resume", {I::Act}, ResumeLine, MenuOutcome::Resume, defaults},
      {"up at the top stays", {I::Up}, ResumeLine, MenuOutcome::Nothing, defaults},
      {"left and right on Resume do nothing", {I::Left, I::Right}, ResumeLine,
       MenuOutcome::Nothing, defaults},
      {"music down twice", {I::Down, I::Left, I::Left}, "music-volume",
       MenuOutcome::SoundChanged, with([](PlayerSettings& s) { s.musicVolume = 80; })},
      {"music up from full stays", {I::Down, I::Right}, "music-volume", MenuOutcome::Nothing,
       defaults},
      {"storm down to silence and past it",
       {I::Down, I::Down, I::Left, I::Left, I::Left, I::Left, I::Left, I::Left, I::Left, I::Left,
        I::Left, I::Left, I::Left},
       "storm-volume", MenuOutcome::Nothing, with([](PlayerSettings& s) { s.stormVolume = 0; })},
      {"thunder down then up", {I::Down, I::Down, I::Down, I::Left, I::Left, I::Right},
       "effects-volume", MenuOutcome::SoundChanged,
       with([](PlayerSettings& s) { s.effectsVolume = 90; })},
      {"mouse slower", {I::Down, I::Down, I::Down, I::Down, I::Left}, "mouse-speed",
       MenuOutcome::Changed, with([](PlayerSettings& s) { s.mouseSpeed = 0.75f; })},
      {"mouse to its fastest and past it",
       {I::Down, I::Down, I::Down, I::Down, I::Right, I::Right, I::Right, I::Right, I::Right,
        I::Right},
       "mouse-speed", MenuOutcome::Nothing,
       with([](PlayerSettings& s) { s.mouseSpeed = 4.0f; })},
      {"invert with Enter", {I::Down, I::Down, I::Down, I::Down, I::Down, I::Act},
       "invert-mouse", MenuOutcome::Changed,
       with([](PlayerSettings& s) { s.invertMouse = true; })},
      {"softer lightning on and off again",
       {I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Right, I::Left},
       "softer-lightning", MenuOutcome::Changed, defaults},
      {"fullscreen is the window's to flip",
       {I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Act},
       "fullscreen", MenuOutcome::ToggleFullscreen, defaults},
      {"toggle accelerate on",
       {I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Act},
       "toggle-accelerate", MenuOutcome::Changed,
       with([](PlayerSettings& s) { s.toggleAccelerate = true; })},
      {"detail down a level and past the lowest",
       {I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Right,
        I::Left, I::Left, I::Left},
       "detail", MenuOutcome::Nothing,
       with([](PlayerSettings& s) { s.detail = DetailSetting::Auto; })},
      {"detail up to high and past it",
       {I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Right,
        I::Right, I::Right, I::Right},
       "detail", MenuOutcome::Nothing,
       with([](PlayerSettings& s) { s.detail = DetailSetting::High; })},
      {"Enter goes round the levels",
       {I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Act,
        I::Act, I::Act, I::Act, I::Act},
       "detail", MenuOutcome::Changed,
       with([](PlayerSettings& s) { s.detail = DetailSetting::Low; })},
      {"the Controls line opens its list",
       {I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down,
        I::Act},
       ControlsLine, MenuOutcome::OpenControls, defaults},
      {"Quit at the bottom, and down stays",
       {I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down,
        I::Down, I::Down, I::Act},
       QuitLine, MenuOutcome::Quit, defaults},
      {"up from Quit to Controls",
       {I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down, I::Down,
        I::Down, I::Up},
       ControlsLine, MenuOutcome::Nothing, defaults},
  };
  // Each case starts from a fresh menu and fresh settings, so no case depends on the one before
  // it.
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsMenu menu;
    PlayerSettings settings;
    MenuOutcome outcome = MenuOutcome::Nothing;
    for (const MenuInput key : c.keys) {
      outcome = menu.handle(key, settings);
    }
    EXPECT_EQ(menu.chosen(), c.chosen);
    EXPECT_EQ(outcome, c.lastOutcome);
    // Fields are compared one by one; fullscreen is not among them, and no key sequence above is
    // expected to change it.
    EXPECT_EQ(settings.musicVolume, c.expected.musicVolume);
    EXPECT_EQ(settings.stormVolume, c.expected.stormVolume);
    EXPECT_EQ(settings.effectsVolume, c.expected.effectsVolume);
    EXPECT_EQ(settings.mouseSpeed, c.expected.mouseSpeed);
    EXPECT_EQ(settings.invertMouse, c.expected.invertMouse);
    EXPECT_EQ(settings.softerLightning, c.expected.softerLightning);
    EXPECT_EQ(settings.muted, c.expected.muted);
    EXPECT_EQ(settings.toggleAccelerate, c.expected.toggleAccelerate);
    EXPECT_EQ(settings.detail, c.expected.detail);
  }
}

// lines returns every line in menu order with its current value, the chosen one wrapped as "> ...
// <" in plain text; volumes show as percentages and mouse speed with an x.
TEST(SettingsMenu, LinesShowTheValuesAndMarkTheChosenOneWithoutColour) {
  SettingsMenu menu;
  PlayerSettings settings;
  settings.musicVolume = 70;
  settings.mouseSpeed = 1.5f;
  settings.softerLightning = true;
  menu.handle(MenuInput::Down, settings);
  const std::vector<std::string> expected{"Resume",
                                          "> Music: 70 % <",
                                          "Storm: 100 %",
                                          "Thunder and stings: 100 %",
                                          "Mouse speed: 1.5x",
                                          "Invert mouse: off",
                                          "Softer lightning: on",
                                          "Fullscreen: on",
                                          "Toggle accelerate: off",
                                          "Detail: Auto",
                                          "Controls",
                                          "Quit"};
  // lines reads fullscreen from the settings it is handed when called, so setting it after the key
  // press still shows on.
  settings.fullscreen = true;
  EXPECT_EQ(menu.lines(settings), expected);
  // reset moves the choice back to Resume.
  menu.reset();
  EXPECT_EQ(menu.lines(settings).front(), "> Resume <");
}

}  // namespace
