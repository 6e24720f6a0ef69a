#pragma once

// The game object: every resource and all game state of a session, and the operations the
// frame loop calls, spread over the Application*.cpp files one concern each.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glad/gl.h>
#include <glm/glm.hpp>

#include "game/ArrowPlacement.h"
#include "race/Camera.h"
#include "platform/Gamepad.h"
#include "ResourceNames.h"
#include "platform/WindowManager.h"
#include "player/BackgroundWriter.h"
#include "player/CourseRecords.h"
#include "player/GhostFile.h"
#include "player/Settings.h"
#include "player/ControlsMenu.h"
#include "player/SettingsMenu.h"
#include "player/SettingsStore.h"
#include "player/GhostRun.h"
#include "player/SessionRecords.h"
#include "render/Lightning.h"
#include "render/Rain.h"
#include "render/SeaTiles.h"
#include "render/ShadowMap.h"
#include "render/TextRenderer.h"
#include "sound/SoundEngine.h"
#include "world/Obstacles.h"
#include "world/WorldClock.h"

class BVHTree;
struct HudLine;
class MatrixStack;
class Program;
class Shape;
class Texture;

// Game phases, in the order a session walks through them.
enum GameState : int { StartPrompt = 0, Intro = 1, Title = 2, Playing = 3 };

// The stencil marks of a frame: the lit pass marks every object it draws with ObjectStencilBit,
// and the passes after it (rain, rims) draw only where that bit is clear. The player's boat
// also carries a bit of its own, which the ghost never draws over, and the ghost marks where it
// has drawn.
constexpr GLuint ObjectStencilBit = 0x01;
constexpr GLuint GhostStencilBit = 0x02;
constexpr GLuint PlayerBoatStencilBit = 0x04;

// The passes a scene object is drawn in: into the shadow map, lit into the scene (marking the
// stencil), and as an outline around what the lit pass marked.
enum class Pass { Shadow, Lit, Outline };

// World position of the lighthouse standing in a grid cell; its foot sits just below the sea.
inline glm::vec3 lighthouseWorldPosition(const glm::vec3& cell) {
  return glm::vec3((cell.x - 50.0f) * 5.0f, -1.0f, (cell.z - 50.0f) * 5.0f);
}

// The lightning's light on the scene this frame: how bright (0..1) and the unit direction from
// the eye towards the bolt.
struct StormLight {
  float flash = 0.0f;
  glm::vec3 direction{0.0f, 1.0f, 0.0f};
};

// What one frame of the scene shows: the race (props, obstacles, sea, sky and storm) or, behind
// the text screens, nothing; and the ghost's pose when a ghost sails beside the race.
struct SceneContent {
  bool race = false;
  std::optional<BoatPose> ghost;
};

// How the boat model is turned for a hull leaning tiltX and tiltZ degrees about the world's x
// and z axes and heading angleDegrees about the vertical.
glm::mat4 boatRotation(float tiltX, float tiltZ, float angleDegrees);

// The one game object: owns every resource and all game state, and receives the window's events.
// Its operations are spread over several source files, one concern each.
class Application final : public EventCallbacks {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Registers for the window's events and runs every start-up step in order.
  // Reads the player's settings file (before the window opens, so that softer lightning holds
  // from the first flash), prints what is wrong with it, and starts the session with its
  // settings and the command line's given ones over them.
  void loadSettings(const PlayerSettings& commandLine = {},
                    const std::vector<std::string>& givenOnCommandLine = {});
  void startUp(WindowManager* manager, const std::string& resourceDir);

  // The start-up steps, in the order startUp runs them.
  void initShadowMap();
  void initQuad();
  void initFramebuffer();
  void resetGame(int height, int width);
  void initGeom(const std::string& resourceDir);
  void init(const std::string& resourceDir);
  void initTex(const std::string& resourceDir);
  // Builds every shader program of the application; run by init.
  void initShaders(const std::string& resourceDir);
  // Builds the far and distant obstacles' coarse meshes; run by initGeom.
  void initFarShapes(const std::string& resourceDir);
  GLuint buildSkyCubeMap(std::string dir, std::vector<std::string> faces) const;

  void startTitle();
  void placeBoat();

  // Once per frame.
  void renderDepthPass();
  void render();
  // The shadow pass's draws, whatever the phase.
  void drawShadowCasters();
  // The longest step the simulation takes: one frame at 60 frames a second.
  static constexpr float MaxSimulationStep = 1.0f / 60.0f;
  // The most one frame simulates; the rest of a longer frame passes like a pause, the race
  // clock and the world clock not counting it.
  static constexpr float MaxFrameSimulation = 0.25f;
  // Simulates dt seconds (at most MaxFrameSimulation), in steps no longer than
  // MaxSimulationStep, advancing the world clock step by step.
  void update(float dt);
  // One step of the race: boat, camera, timer, obstacles and the win test.
  void simulateStep(float dt);
  // A new run's world: the world clock at zero, the storm's schedule and sequence from their
  // start for this course, so the same inputs give the same race.
  void restartWorld();
  // Strikes a pair of bolts once the interval of the world clock has passed since the last pair.
  void scheduleLightning();
  void moveBoat(float dt);
  void checkWin(const glm::vec3& pos);
  // The ways a run is lost.
  enum class RunEnd { Collision, TimeUp, GaveUp };
  // Loses the run with the loss sting; each cause plays it on the engine and at the volume it
  // always has.
  void endRun(RunEnd cause);
  // Keeps the run that just ended in the session's records, and (unless fast mode was on) in the
  // course's records on disk; a new best winning run becomes the ghost of the runs that follow,
  // unless a shared ghost is being raced.
  void keepRunRecord(RunResult result);
  // Ends toggled sailing ahead as a run ends.
  void stopSailingAhead();
  // Lays out the course's rocks and first tentacles, and takes its layout's fingerprint.
  void layOutCourse();
  // The course's records and ghost from disk (the records file once a session, the course's ghost
  // or the shared one each time a course is laid out).
  void readCourseRecords();
  // Counts a finished run in the records on disk, with the ghost of a new best, off the frame
  // loop's thread.
  void saveRunRecord(RunResult result, bool newBest);
  // D on the title: lays out today's course and reads its records.
  void sailTodaysCourse();
  // The boat's pose now, and its distance to the lighthouse on the sea plane.
  BoatPose boatPose() const;
  // The boat's turn (heading, and the lean on the swell under it now) and its model matrix.
  glm::mat4 boatRotationNow() const;
  glm::mat4 boatModel() const;
  float distanceToGoal(const glm::vec3& pos) const;
  // True while a ghost sails beside a race: a run of the session has been won, G has not hidden
  // it, and this run is still racing.
  bool ghostSails() const;

  // Frame composition. render draws the scene into the off-screen target, then finishes the
  // frame: the post-processing pass to the window and the phase's text over it.
  SceneContent sceneContent() const;
  void drawScene(int width, int height, const SceneContent& content);
  void finishFrame(int width, int height);
  // Draws every race pass once into the off-screen target at loading, so that their first use
  // in a race costs no more than any other frame, and keeps the last frame's working time in
  // warmUpFrameSeconds. The game's state is left as it was.
  void warmUpDrawing();
  void drawSkybox(std::shared_ptr<MatrixStack> Model, const glm::mat4& View,
                  std::shared_ptr<MatrixStack> Projection);
  void drawPostProcess(GLuint texture, const glm::vec2& resolution);
  // The phase's text, drawn over the finished frame at the window's own resolution.
  void drawScreenText(int width, int height);
  // Size of the off-screen scene target for a window of the given size.
  glm::ivec2 sceneSize(int width, int height) const;
  // Keeps races smooth on slow renderers: given each frame's working time (without any wait for
  // the display), lowers the resolution the scene is drawn at while race frames are slow and
  // raises it again once they are fast; the session's first race starts at the scale the frames
  // drawn at loading call for. Text is always drawn at the window's resolution.
  void adaptRenderScale(double frameSeconds);
  void drawWater(std::shared_ptr<MatrixStack> Model);
  // The frame's camera, light, clock and swell, uploaded once to every program that draws the
  // scene; the light stands above the eye.
  void uploadFrameUniforms(const glm::mat4& P, const glm::mat4& View, const glm::vec3& eye,
                           float seconds) const;

  // The storm as shown: the flash of the bolt in sight, its upload to the lit programs with the
  // wind, the spray at the bow (0..1, while the bow drives up a swell) and the rain with the
  // spray, which never crosses what the lit pass marked in the stencil.
  StormLight stormLight(const glm::vec3& eye) const;
  void uploadStormLight(const StormLight& light);
  float bowSpray() const;
  void drawRain(const glm::mat4& P, const glm::mat4& View, const StormLight& light);

  // Props: materials, model matrices, the boat, its arrow and the lighthouse. The draws take a
  // copy of the frame's model stack and the pass they draw in; the arrow casts no shadow.
  void setMaterial(int i, const std::shared_ptr<Program>& prog) const;
  void setModel(const std::shared_ptr<Program>& p, const std::shared_ptr<MatrixStack>& M) const;
  void drawBoat(std::shared_ptr<MatrixStack> Model, Pass pass);
  void drawArrow(std::shared_ptr<MatrixStack> Model, const glm::mat4& View,
                 std::shared_ptr<MatrixStack> Projection, float angle, Pass pass);
  void drawLighthouse(float x, float z, std::shared_ptr<MatrixStack> Model, Pass pass);
  // The ghost: the boat's meshes at a pose of the best run, translucent, over the finished
  // opaque scene and without writing depth, so the player's boat shows through or over it; no
  // shadow and no outline.
  void drawGhostAt(const BoatPose& pose, const glm::mat4& P, const glm::mat4& View);

  // Obstacles; cull skips those outside the camera's view volume.
  void drawTentacles(std::shared_ptr<MatrixStack> Model, bool cull, Pass pass);
  void drawRocks(std::shared_ptr<MatrixStack> Model, bool cull, Pass pass);

  // Story and HUD.
  void intro(int width, int height);
  void drawHUD(int width, int height);
  // The lines under a lost or won run's result: the session's best, the records line, the course.
  std::vector<std::string> resultNotes() const;
  // The band of the screen the arrow keeps to in a window of this size, clear of the lines shown.
  ArrowBand arrowBand(int width, int height) const;
  // The gap to the ghost beside the race timer's line.
  void drawGhostGap(const HudLine& timer);

  // Pausing a race (P, Start on a pad, or the window losing the focus): the world clock stands
  // still, so the boat, the tentacles, the sea, the timer and the storm hold still, and the
  // music plays on more quietly. Only a race in progress can be paused.
  void setPaused(bool pause);
  // The pause screen: the notice over the settings list.
  void drawPauseNotice(int width, int height);

  // The action the player bound to the key; the arrows drive when bound to nothing else.
  std::optional<Action> boundAction(int key) const;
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
  // Hands the settings file's new text to the file writer when a setting has changed since the
  // file was read or last saved.
  void saveSettings();
  // Reads the first connected gamepad and turns it into the keys it stands for; once a frame.
  void pollGamepad();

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

  std::shared_ptr<Program> simpleShader;
  std::shared_ptr<Program> arrowShader;
  std::shared_ptr<Program> texShader;
  std::shared_ptr<Program> cubeShader;
  std::shared_ptr<Program> textShader;
  std::shared_ptr<Program> waveShader;
  std::shared_ptr<Program> lighthouseShader;
  std::shared_ptr<Program> postProcessShader;
  std::shared_ptr<Program> depthDebugShader;
  std::shared_ptr<Program> outlineShader;
  std::shared_ptr<Program> ghostShader;

  std::shared_ptr<Texture> rockTexture;

  std::shared_ptr<Shape> arrowShape;
  // Where the lit pass put the arrow this frame. Its rim is drawn over the very same place: the
  // boat it keeps clear of rocks with the swell, read from the clock, between the two passes.
  glm::mat4 arrowModel{1.0f};
  std::shared_ptr<Shape> waterShape;
  std::shared_ptr<Shape> whirlpoolShape;
  std::shared_ptr<Shape> cubeShape;
  std::shared_ptr<Shape> tentacleShape;
  std::shared_ptr<Shape> rockShape;
  std::shared_ptr<Shape> lighthouseShape;
  // Coarse stand-ins drawn for far obstacles, and coarser ones for distant obstacles; null when
  // their model could not be read.
  std::shared_ptr<Shape> rockFarShape;
  std::shared_ptr<Shape> rockDistantShape;
  std::shared_ptr<Shape> tentacleFarShape;
  std::shared_ptr<Shape> tentacleDistantShape;

  std::vector<std::shared_ptr<Shape>> boatParts;
  // What the boat and the lighthouse cast into the shadow map: each one coarse mesh, a texel or two
  // of the map off the drawn surface; null when their model could not be read.
  std::shared_ptr<Shape> boatShadowShape;
  std::shared_ptr<Shape> lighthouseShadowShape;

  // The sea plane's tiles; with seaCulling on, only those in view are drawn, and those further
  // than seaFineDistance from the eye (in a scene at the window's full resolution; nearer in
  // proportion in a smaller one) at half resolution: the swell's 60-unit waves keep their shape
  // at either, and that far out the fog has taken most of the sea's detail.
  SeaTiles seaTiles;
  bool seaCulling = true;
  float seaFineDistance = 150.0f;

  GLuint postFBO = 0;
  GLuint postRBO = 0;
  GLuint postTexture = 0;
  GLuint quadVAO = 0;
  GLuint quadVBO = 0;

  std::shared_ptr<BVHTree> bvh;

  float boatRadius = 0.0f;
  float boatSpeed = 0.0f;
  glm::vec3 boatDir{0.0f};
  glm::vec3 boatPos{0.0f};
  // The goal: the lighthouse's grid cell and its place in the world, fixed for the session.
  glm::vec3 lighthouseCell{50.0f, 0.0f, 95.0f};
  glm::vec3 boatUp{0.0f};
  float boatAngle = 0.0f;
  glm::vec3 boatRight{0.0f};
  float boatAccel = 7.0f;
  bool showBoxes = false;
  glm::vec3 lighthousePos = lighthouseWorldPosition(lighthouseCell);
  float lighthouseRadius = 20.0f;
  bool firstReset = true;
  bool firstMouse = true;
  float lastX = 0.0f;
  float lastY = 0.0f;
  bool keyW = false;
  bool keyS = false;
  bool keyA = false;
  bool keyD = false;

  Camera camera;
  GLuint cubeMapTexture = 0;

  DummyManager dummyManager{grid, WorldGridSize};
  RockManager rockManager{grid, WorldGridSize};

  ShadowMap shadowMap;
  Lightning lightning1;
  Lightning lightning2;
  Rain rain;
  // The world's own time, which the simulation and the world's drawing read.
  WorldClock worldClock;
  // When the last pair of bolts struck, on the world clock.
  double lastLightningTime = 0.0;

  std::vector<std::string> skyboxFaces{resources::SkyBoxFaces.begin(),
                                       resources::SkyBoxFaces.end()};

  float musicVolume = 0.4f;
  float ambienceVolume = 0.1f;
  bool gameOver = false;
  bool won = false;
  bool fastMode = false;
  // The race's length in seconds; also the longest ghost a file may hold.
  static constexpr double TimeLimit = 90.0;
  double timeLimit = TimeLimit;
  double timeLeft = 0.0;
  int gameState = StartPrompt;
  double introTime = 0.0;

  TextRenderer textRenderer;

  float renderScale = 1.0f;
  // The race frames since the scale last changed or was last judged to stay.
  std::vector<double> recentFrameSeconds;
  double secondsSinceScaleChange = 0.0;
  // The working time of the last frame drawn at loading, with every race pass; 0 until then.
  double warmUpFrameSeconds = 0.0;
  // Set once the first race frame of the session has been judged.
  bool raceScaleJudged = false;

  // The course this session sails; its number rebuilds the same rocks and tentacles, whose
  // fingerprint keys the course's records and ghosts.
  int course = FirstCourse;
  uint64_t layout = 0;
  // The course was chosen as the course of the day (--daily or D on the title).
  bool dailyCourse = false;
  // The records of every course on disk, as this session last read or counted them.
  CourseRecords courseRecords;
  bool courseRecordsRead = false;
  // A ghost a player was given (--ghost): raced instead of the player's own, never saved.
  std::optional<GhostFile> sharedGhost;

  // What the session keeps for the player: the finished runs and the best time, the run being
  // sailed (timed on the race clock, which stands still while paused) and the ghost.
  SessionRecords records;
  RecordNews lastRunNews = RecordNews::NotAWin;
  double raceSeconds = 0.0;
  bool fastModeThisRun = false;
  GhostRun recording{timeLimit};
  GhostRun bestRun{timeLimit};
  bool ghostShown = true;

  bool paused = false;
  float musicVolumeBeforePause = 0.0f;
  PlayerSettings settings;
  // The settings file: what it holds and which settings the command line gave for this session.
  SettingsStore settingsStore;
  // Saves the player's files off the frame loop's thread; waits for them as the game closes.
  BackgroundWriter fileWriter;
  SettingsMenu settingsMenu;
  bool settingsOpenOnTitle = false;
  ControlsMenu controlsMenu;
  bool controlsOpen = false;
  PadHeld padWasHeld;
  GamepadButtons gamepadButtons;
};
