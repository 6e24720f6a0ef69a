#pragma once

// The game object: the composition of the race, the renderer, the screens and lists, the
// player's files and the sound, and the operations the frame loop calls, spread over the
// Application*.cpp files one concern each.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/GhostChoice.h"
#include "game/Renderer.h"
#include "platform/FrameLoop.h"
#include "platform/Gamepad.h"
#include "platform/WindowManager.h"
#include "player/BackgroundWriter.h"
#include "player/ControlsMenu.h"
#include "player/CourseRecords.h"
#include "player/GhostFile.h"
#include "player/GhostRun.h"
#include "player/SessionRecords.h"
#include "player/Settings.h"
#include "player/SettingsMenu.h"
#include "player/SettingsStore.h"
#include "race/Race.h"
#include "rival/RivalWorker.h"
#include "rival/RunReplay.h"
#include "sound/SoundEngine.h"

struct HudLine;

// Game phases, in the order a session walks through them.
enum GameState : int { StartPrompt = 0, Intro = 1, Title = 2, Playing = 3 };

// The levels the race's music and the storm play at, before the player's own.
constexpr float RaceMusicVolume = 0.4f;
constexpr float StormVolume = 0.1f;

// The one game object: owns the race, the renderer, the screens' state, the player's files and
// the sound engines, and receives the window's events. Sound and files answer what the race
// reports; drawing reads the race.
class Application final : public EventCallbacks, public FrameSteps {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Reads the player's settings file (before the window opens, so that softer lightning holds
  // from the first flash), prints what is wrong with it, and starts the session with its
  // settings and the command line's given ones over them.
  void loadSettings(const PlayerSettings& commandLine = {},
                    const std::vector<std::string>& givenOnCommandLine = {});
  // Registers for the window's events and runs every start-up step in order.
  void startUp(WindowManager* manager, const std::string& resourceDir);

  // The start-up steps, in the order startUp runs them.
  void initShadowMap() { renderer.initShadowMap(); }
  void initQuad() { renderer.initQuad(); }
  void initFramebuffer() { renderer.initFramebuffer(); }
  void resetGame(int height, int width);
  void initGeom(const std::string& resourceDir);
  void init(const std::string& resourceDir);
  void initTex(const std::string& resourceDir) { renderer.initTex(resourceDir); }

  void startTitle();

  // Once per frame: the frame's steps the frame loop runs.
  void renderDepthPass() override;
  void render() override;
  // Advances the phase by dt seconds of the frame loop (at most a quarter second): the intro's
  // story, or the race with the actions held, whose events the game then answers.
  void update(float dt) override;
  void pollGamepad() override;
  void adaptRenderScale(double frameSeconds) override;

  // The intro's clock and cues: the music at its start, the title at its end.
  void advanceIntro(double seconds);
  // The actions held, as the race reads them.
  RaceInput raceInput() const { return held; }
  // Plays the cues of what the race reported and keeps a run that ended.
  void answer(const RaceEvents& events);
  // Loses the run with the loss sting; each cause plays it on the engine and at the volume it
  // always has. Giving up (X) ends the race's run here; the race ends it for a hit or time up.
  void endRun(RunEnd cause);
  // The credits' music and the record of a won run.
  void winRun();
  // Keeps the run that just ended in the session's records, and (unless fast mode was on) in the
  // course's records on disk; a new best winning run becomes the ghost of the runs that follow,
  // unless a shared ghost is being raced.
  void keepRunRecord(RunResult result);
  // Ends toggled sailing ahead as a run ends.
  void stopSailingAhead();
  // Lays out the course's race: its rocks and first tentacles, and its layout's fingerprint.
  void layOutCourse();
  // The course's records and ghost from disk (the records file once a session, the course's ghost
  // or the shared one each time a course is laid out).
  void readCourseRecords();
  // Counts a finished run in the records on disk, with the ghost of a new best, off the frame
  // loop's thread.
  void saveRunRecord(RunResult result, bool newBest);
  // D on the title: lays out today's course and reads its records.
  void sailTodaysCourse();
  // True while a ghost sails beside a race: G has not hidden it, there is one to show (the
  // player's best or the rival), and this run is still racing.
  bool ghostSails() const;
  // The ghost G has chosen among those there are, and its run; none while no ghost sails.
  GhostKind ghostKind() const;
  const GhostRun* ghostRun() const;
  // The rival joins once it is worked out: takes it from its thread when it is ready.
  void takeRival();
  // The course's medal times, once its rival has reached the lighthouse.
  std::optional<MedalTimes> medalTimes() const;
  // V on the title: a run played from its steps as a race, the controls off: the player's best
  // when its steps are kept, else the rival's; V while watching turns to the other one. Escape
  // goes back to the title.
  void watchRun(GhostKind whose);
  void stopWatching();
  // The runs there are to watch: the player's best (not while a shared ghost is raced) and the
  // rival's.
  bool bestRunWatchable() const { return !bestRunSteps.empty() && !sharedGhost; }
  bool rivalRunWatchable() const { return rival.has_value(); }
  // Over the run watched: whose it is, and the keys.
  std::string watchingLine() const;

  // Frame composition: what the scene shows, the scene, then the post-processing pass to the
  // window and the phase's text over it.
  SceneContent sceneContent() const;
  void finishFrame(int width, int height);
  // Draws every race pass once into the off-screen target at loading, with a copy of the race
  // whose bolts are alight, so that their first use in a race costs no more than any other
  // frame; the renderer keeps the last frame's working time. The game's state is left as it was.
  void warmUpDrawing();
  // The detail level the settings call for on this renderer: Auto's choice by the driver's
  // renderer name, or the player's own level.
  DetailLevel chosenDetailLevel() const;
  // Draws at the level the settings call for now, after a change on the settings list.
  void followDetailSetting();
  // While Auto chooses: one level less for the rest of the session when even the smallest scene
  // is slow, said once on the console and never written to the settings file.
  void lowerDetailIfStillSlow();
  // The phase's text, drawn over the finished frame at the window's own resolution.
  void drawScreenText(int width, int height);

  // Story and HUD.
  void drawIntro(int width, int height);
  void drawHUD(int width, int height);
  // The lines under a lost or won run's result: the session's best, the records line, the course.
  std::vector<std::string> resultNotes() const;
  // The band of the screen the arrow keeps to in a window of this size, clear of the lines shown.
  ArrowBand arrowBand(int width, int height) const;
  // The gap to the ghost beside the race timer's line.
  void drawGhostGap(const HudLine& timer);

  // Pausing a race (P, Start on a pad, or the window losing the focus): the race is not
  // stepped, so the boat, the tentacles, the sea, the timer and the storm hold still, and the
  // music plays on more quietly. Only a race in progress can be paused.
  void setPaused(bool pause);
  // The pause screen: the notice over the settings list.
  void drawPauseNotice(int width, int height);

  // The action the player bound to the key; the arrows drive when bound to nothing else.
  std::optional<Action> boundAction(int key) const;
  // Whether a press of the action does anything now: the race's actions wait while a list is
  // shown, giving up needs a run being sailed and restarting one that has ended; the others
  // (mute, fullscreen…) work everywhere.
  bool actionWorksNow(Action action) const;
  // A press or release of an action's key or pad control. With toggle-accelerate on, a press
  // of accelerate starts or stops sailing ahead and a press of brake stops it.
  void actionInput(Action action, bool pressed);
  // Sailing ahead without a key held, in toggle mode; the HUD marks it.
  bool accelerateLatched() const;
  // Escape: the open list goes back one level (the pause list resumes the race); with no list
  // open the game ends.
  void backOut(GLFWwindow* window);

  // The player's settings list: on the pause screen, and on the title screen after O.
  bool settingsListShown() const;
  // The list's own keys: the arrows and the driving keys choose and change, Enter acts.
  std::optional<MenuInput> listInputOf(int key) const;
  // Takes a key press while the list is shown; false for keys the list does not use.
  bool settingsListKey(int key);
  void settingsListInput(MenuInput input);
  void drawSettingsList(int width, int height);
  // The Controls list, opened from the settings list's Controls line, takes every key press
  // while open: the next key for an action while it waits, otherwise the list's own keys.
  void controlsListKey(int key);
  void controlsListInput(MenuInput input);
  void closeControls();
  void drawControlsList(int width, int height);
  // A key's name on the player's own layout ("Z" for the key in W's place on AZERTY), or its
  // fixed name for keys without one ("Left Shift", "Space", "Up").
  std::string keyLabel(int key) const;
  std::string actionKeyLabel(Action action) const;
  // Gives each sound engine the player's level for it (nothing while muted).
  void applySoundSettings();
  // F11 and the list's Fullscreen line: the window flips, and the setting follows what it did.
  void toggleFullscreen();
  // Hands the file writer a save of the settings changed since the file was read or last
  // written.
  void saveSettings();
  // The game's way out, whatever ended the session (Escape, the list's Quit, the window's close
  // button, a signal): the settings as they stand are saved and the file writer finishes, a
  // bounded wait that names what it could not save.
  void closeDown();

  void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods) override;
  void mouseCallback(GLFWwindow* window, int button, int action, int mods) override;
  void resizeCallback(GLFWwindow* window, int width, int height) override;
  void scrollCallback(GLFWwindow* window, double deltaX, double deltaY) override;
  void cursorCallback(GLFWwindow* window, double xpos, double ypos) override;
  void focusCallback(GLFWwindow* window, int focused) override;

  WindowManager* windowManager = nullptr;
  sound::SoundEngine* musicEngine = nullptr;
  sound::SoundEngine* ambienceEngine = nullptr;
  sound::SoundEngine* effectsEngine = nullptr;

  // The race being sailed, and the bounds of the models its obstacles' boxes come from.
  Race race;
  ObstacleModels obstacleModels;
  Renderer renderer;

  // What the keys and the pad hold for the race; the developers' box view (Q).
  RaceInput held;
  bool showBoxes = false;
  bool firstMouse = true;
  float lastX = 0.0f;
  float lastY = 0.0f;

  int gameState = StartPrompt;
  // The intro's own clock, advanced by the frame loop's capped frame time.
  double introTime = 0.0;
  bool paused = false;
  float musicVolumeBeforePause = 0.0f;

  // The course this session sails; its number rebuilds the same rocks and tentacles, whose
  // fingerprint keys the course's records and ghosts.
  int course = FirstCourse;
  // The course was chosen as the course of the day (--daily or D on the title).
  bool dailyCourse = false;
  // The records of every course on disk, as this session last read or counted them.
  CourseRecords courseRecords;
  bool courseRecordsRead = false;
  // A ghost a player was given (--ghost): raced instead of the player's own, never saved.
  std::optional<GhostFile> sharedGhost;

  // What the session keeps for the player: the finished runs and the best time, and the ghost.
  SessionRecords records;
  RecordNews lastRunNews = RecordNews::NotAWin;
  GhostRun bestRun{Race::TimeLimit};
  // The steps of the player's best run, to watch it; empty when they were not kept.
  std::vector<RecordedStep> bestRunSteps;
  GhostChoice ghostChoice;
  // The course's rival, worked out off the frame loop's thread once the course is laid out.
  RivalWorker rivalWorker;
  std::optional<Rival> rival;
  // The run being watched, while one is, and whose it is.
  std::optional<RunReplay> watching;
  GhostKind watched = GhostKind::Rival;

  PlayerSettings settings;
  // The settings file: what it holds and which settings the command line gave for this session.
  SettingsStore settingsStore;
  // The session's runs that saves could not count yet (a full disk, a lock held too long);
  // touched only by the file writer's thread, until it has finished.
  std::shared_ptr<std::vector<CountedRun>> uncountedRuns =
      std::make_shared<std::vector<CountedRun>>();
  // Saves the player's files off the frame loop's thread; waits for them as the game closes.
  BackgroundWriter fileWriter;
  SettingsMenu settingsMenu;
  bool settingsOpenOnTitle = false;
  ControlsMenu controlsMenu;
  bool controlsOpen = false;
  PadHeld padWasHeld;
  GamepadButtons gamepadButtons;
};
