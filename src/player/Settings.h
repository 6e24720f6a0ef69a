#pragma once

// The player's settings for a session: how loud each sound engine plays, whether all sound is
// muted, how fast and which way the mouse looks around, and whether lightning is softened. Pure
// data with its ranges and steps; the command line fills it, the pause list edits it, and the
// sound engines and the frame read it. The game writes no files, so it lives for the session.

#include <array>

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

struct PlayerSettings {
  int musicVolume = 100;    // every song, the intro, the title and the collision sting
  int stormVolume = 100;    // the storm's ambience
  int effectsVolume = 100;  // the thunder, the loss sting after the timer or giving up, the credits
  bool muted = false;
  float mouseSpeed = 1.0f;
  bool invertMouse = false;
  // Flashes dimmed below the photosensitivity threshold and at most one change of light a second.
  bool softerLightning = false;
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
