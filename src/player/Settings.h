#pragma once

// The player's settings: how loud each sound engine plays, whether all sound is muted, how fast
// and which way the mouse looks around, whether lightning is softened and whether the window is
// fullscreen, how much detail the picture has, and the keys of the controls. Pure data with its
// ranges and steps; the settings table (SettingsTable.h) names each field once for the settings
// file, the command line and --help; the settings list edits them, and the sound engines and the
// frame read them.

#include <array>

#include "player/Controls.h"

// A closed range of values a setting may take.
template <typename T>
struct SettingRange {
  T lowest;
  T highest;
  bool contains(T value) const { return lowest <= value && value <= highest; }
};

// Volumes are whole percentages, changed on the pause list in steps of VolumeStep.
constexpr SettingRange<int> VolumeRange{0, 100};
constexpr int VolumeStep = 10;
// The mouse look's speed as a factor of its usual speed, and the values the pause list steps
// through (twice as many near the usual speed, where small changes are felt).
constexpr SettingRange<float> MouseSpeedRange{0.25f, 4.0f};
constexpr std::array<float, 9> MouseSpeedSteps{0.25f, 0.5f, 0.75f, 1.0f, 1.25f,
                                               1.5f,  2.0f, 3.0f,  4.0f};

// How much of the picture is drawn. Auto lets the game choose by the renderer it finds (the
// lowest level on a software rasteriser), and lower it for the session when even the smallest
// scene is slow; the others are the player's own choice and hold.
enum class DetailSetting { Auto, Low, Medium, High };

// The defaults are the values written here.
struct PlayerSettings {
  int musicVolume = 100;    // the music engine: the intro, the title, the race's song, the win
  int stormVolume = 100;    // the ambience engine: the storm's wind and rain
  int effectsVolume = 100;  // the effects engine: the thunder and every sting of a lost run
  bool muted = false;
  float mouseSpeed = 1.0f;
  bool invertMouse = false;
  // Flashes dimmed below the photosensitivity threshold and at most one change of light a second.
  bool softerLightning = false;
  bool fullscreen = false;
  // A press of the accelerate key sails ahead until the next press or a brake, instead of
  // holding the key for the whole race.
  bool toggleAccelerate = false;
  DetailSetting detail = DetailSetting::Auto;
  KeyBindings keys = defaultKeys();
};

// The level 0..1 the player gives an engine whose volume setting is this percentage.
float playerLevel(int volumePercent, bool muted);

// The volume one step up (direction > 0) or down; a volume between steps goes to the nearest
// step that way, and the range's ends hold.
int stepVolume(int percent, int direction);
// The next of MouseSpeedSteps up or down from speed; the range's ends hold.
float stepMouseSpeed(float speed, int direction);

// The mouse's motion in pixels as the camera turns with it: scaled by the speed, and with the
// vertical motion flipped when the mouse is inverted.
struct LookMotion {
  float dx = 0.0f;
  float dy = 0.0f;
};
LookMotion lookMotion(const PlayerSettings& settings, float dx, float dy);
