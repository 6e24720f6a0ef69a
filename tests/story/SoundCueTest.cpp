// Which sounds each moment of a run starts and stops, so a lost run never also plays the
// win and the storm never plays twice at once.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "ResourceNames.h"

namespace {

// Writes down every call instead of playing anything. A sound counts as playing from play2D to
// the next stopAllSounds, so isCurrentlyPlaying answers as a real engine would for looped sounds.
class RecordingEngine final : public sound::SoundEngine {
 public:
  // Only records calls: nothing plays, and the recorders are fixture members, so the test, not the
  // application, decides when they go.
  ~RecordingEngine() override = default;

  // Each call is logged under the name resources::inResourceDir returns, which is the form the
  // expected call strings below are written in; the looped flag becomes " looped" or " once".
  void play2D(const char* soundFileName, bool playLooped) override {
    calls.push_back(std::string("play ") + resources::inResourceDir(soundFileName) +
                    (playLooped ? " looped" : " once"));
    // operator[] adds a zero count for a name not seen since the last stop, so the first play of a
    // sound makes it 1.
    int& count = playing[soundFileName];
    ++count;
    // mostAtOnce keeps the highest count ever reached and is never cleared, so two plays of one
    // file with no stop between them leave a 2 here for good.
    mostAtOnce[soundFileName] = std::max(mostAtOnce[soundFileName], count);
  }
  // A stop ends every sound on this engine at once, so all counts go; mostAtOnce is left as it
  // was.
  void stopAllSounds() override {
    calls.push_back("stop");
    playing.clear();
  }
  // The float is written with the stream's default formatting, so a cue volume of 0.1f is logged
  // as "volume 0.1".
  void setSoundVolume(float newVolume) override {
    volume = newVolume;
    std::ostringstream text;
    text << "volume " << newVolume;
    calls.push_back(text.str());
  }
  float getSoundVolume() const override { return volume; }
  // The player's level is kept apart from the cue volume and is not logged, so call lists never
  // show it; tests read playerVolume directly.
  void setPlayerVolume(float level) override { playerVolume = level; }
  float getPlayerVolume() const override { return playerVolume; }
  // find rather than operator[], so asking about an unknown sound does not add it to playing.
  bool isCurrentlyPlaying(const char* soundFileName) override {
    const auto found = playing.find(soundFileName);
    return found != playing.end() && found->second > 0;
  }
  void grab() override {}
  // The test owns the recorders; the application's release is only noted.
  bool drop() override { return false; }

  // Every logged call in order; clearCalls empties it.
  std::vector<std::string> calls;
  // Copies of each sound currently counted as playing, by file name.
  std::map<std::string, int> playing;
  std::map<std::string, int> mostAtOnce;
  float volume = 1.0f;
  float playerVolume = 1.0f;
};

using Calls = std::vector<std::string>;

// Each test runs against the app GameTest builds, with its three sound engines replaced by
// recorders.
class SoundCues : public GameTest {
 protected:
  // The engines the app made are dropped before their pointers are overwritten; after this, every
  // sound call from the app lands in music, ambience or effects.
  void SetUp() override {
    GameTest::SetUp();
    for (sound::SoundEngine* engine : {app->musicEngine, app->ambienceEngine, app->effectsEngine}) {
      engine->drop();
    }
    app->musicEngine = &music;
    app->ambienceEngine = &ambience;
    app->effectsEngine = &effects;
  }

  // Only the call lists are emptied: playing and mostAtOnce carry over, so a sound started during
  // a case's prepare still counts as playing while act runs.
  void clearCalls() {
    music.calls.clear();
    ambience.calls.clear();
    effects.calls.clear();
  }

  RecordingEngine music;
  RecordingEngine ambience;
  RecordingEngine effects;
};

// One frame at 60 Hz, in seconds, the step given to app->update.
constexpr float Frame = 1.0f / 60.0f;
const glm::vec3 AtTheLighthouse(0.0f, 1.0f, 212.0f);

// Each case gets a fresh fixture, runs prepare, wipes the calls prepare made, then runs act; only
// act's calls are compared, in order, and an empty list means that engine must not be touched at
// all.
TEST_F(SoundCues, EachTriggerMakesItsCallsOnItsEngine) {
  struct Case {
    const char* trigger;
    std::function<void()> prepare;
    std::function<void()> act;
    Calls music;
    Calls ambience;
    Calls effects;
  };
  const auto nothing = [] {};
  const Case cases[] = {
      {"the first reset, on the start prompt",
       nothing,
       [this] { app->resetGame(810, 1080); },
       {},
       {"play OceanStorm.ogg looped", "volume 0.1"},
       {"stop"}},
      {"X and R on the start prompt, no race to give up or restart",
       [this] { ambience.play2D(resources::StormAmbience, true); },
       [this] {
         press(GLFW_KEY_X);
         press(GLFW_KEY_R);
       },
       {},
       {},
       {}},
      {"Enter on the title starts a run",
       [this] { app->gameState = Title; },
       [this] { press(GLFW_KEY_ENTER); },
       {"stop", "play winter-cold.ogg looped", "volume 0.4"},
       {"stop", "play OceanStorm.ogg looped", "volume 0.1"},
       {"stop"}},
      {"R after a lost run restarts it",
       [this] {
         app->gameState = Playing;
         app->race.gameOver = true;
       },
       [this] { press(GLFW_KEY_R); },
       {"stop", "play winter-cold.ogg looped", "volume 0.4"},
       {"stop", "play OceanStorm.ogg looped", "volume 0.1"},
       {"stop"}},
      {"the intro's first frame",
       [this] { app->gameState = Intro; },
       [this] { app->update(Frame); },
       {"stop", "play intro.ogg looped", "volume 0.4"},
       {"stop"},
       {}},
      {"Enter during the intro",
       [this] { app->gameState = Intro; },
       [this] { press(GLFW_KEY_ENTER); },
       {"stop", "play title.ogg looped", "volume 0.2"},
       {},
       {}},
      {"the intro's end",
       [this] {
         app->gameState = Intro;
         app->introTime = 32.51;
       },
       [this] { app->update(Frame); },
       {"stop", "play title.ogg looped", "volume 0.2"},
       {},
       {}},
      {"the timer runs out",
       [this] {
         startRun();
         // 0.01 s is less than one Frame of about 0.0167 s, so the next update runs the timer out.
         app->race.timeLeft = 0.01;
       },
       [this] { app->update(Frame); },
       {},
       {},
       {"stop", "play doom.ogg looped", "volume 0.4"}},
      {"X during a race",
       [this] { startRun(); },
       [this] { press(GLFW_KEY_X); },
       {"stop"},
       {},
       {"stop", "play doom.ogg looped", "volume 0.4"}},
      {"a tentacle and a rock touch the boat in one frame",
       [this] {
         // The tentacle at (0, -101) and the rock at (1, -100) each lie one unit from the boat's x
         // and z of (0, -100), so both touch it in the same update; the expected effects start
         // doom once, at 0.5 rather than the timer's 0.4.
         startRun();
         app->race.boatPos = glm::vec3(0.0f, 1.0f, -100.0f);
         Dummy tentacle;
         tentacle.position = glm::vec2(0.0f, -101.0f);
         app->race.dummyManager.getDummies().assign(1, tentacle);
         Rock rock;
         rock.position = glm::vec2(1.0f, -100.0f);
         app->race.rockManager.getRocks().assign(1, rock);
       },
       [this] { app->update(Frame); },
       {"stop"},
       {},
       {"stop", "play doom.ogg looped", "volume 0.5"}},
      {"the boat reaches the lighthouse",
       [this] {
         startRun();
         app->race.boatPos = AtTheLighthouse;
       },
       [this] { app->update(Frame); },
       {"stop", "play credits.ogg once", "volume 0.4"},
       {"stop"},
       {}},
      {"the boat drifts to the lighthouse after a loss",
       [this] {
         // A run already lost must make no calls on any engine when the boat then reaches the
         // lighthouse.
         startRun();
         app->race.gameOver = true;
         app->race.boatPos = AtTheLighthouse;
       },
       [this] { app->update(Frame); },
       {},
       {},
       {}},
      {"the timer runs out as the boat reaches the lighthouse",
       [this] {
         startRun();
         app->race.timeLeft = 0.01;
         app->race.boatPos = AtTheLighthouse;
       },
       [this] { app->update(Frame); },
       {},
       {},
       {"stop", "play doom.ogg looped", "volume 0.4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    // TearDown then SetUp rebuilds the app and reinstalls the recorders, so no case sees the state
    // an earlier case left.
    TearDown();
    SetUp();
    c.prepare();
    clearCalls();
    c.act();
    EXPECT_EQ(music.calls, c.music);
    EXPECT_EQ(ambience.calls, c.ambience);
    EXPECT_EQ(effects.calls, c.effects);
  }
}

TEST_F(SoundCues, ALostRunCannotAlsoBeWon) {
  startRun();
  app->race.boatPos = AtTheLighthouse;
  app->race.timeLeft = 0.01;
  app->update(Frame);
  EXPECT_TRUE(app->race.gameOver);
  EXPECT_FALSE(app->race.won);

  // R restarts the lost run and X gives it up at once, so the boat is placed at the lighthouse
  // during a fresh loss and a further second of updates must still not turn it into a win.
  press(GLFW_KEY_R);
  press(GLFW_KEY_X);
  app->race.boatPos = AtTheLighthouse;
  simulate(1.0f, Frame);
  EXPECT_TRUE(app->race.gameOver);
  EXPECT_FALSE(app->race.won);
}

// The storm is restarted through every state the game passes; mostAtOnce would show 2 if any path
// started it while an earlier copy was still counted as playing.
TEST_F(SoundCues, TheStormNeverPlaysTwiceAtOnce) {
  const std::string storm = resources::StormAmbience;
  app->gameState = StartPrompt;
  app->resetGame(810, 1080);
  // Five rounds of giving up and restarting in whatever state the game is in at the time.
  const auto loseAndRestart = [this] {
    for (int round = 0; round < 5; ++round) {
      press(GLFW_KEY_X);
      press(GLFW_KEY_R);
    }
  };
  loseAndRestart();
  press(GLFW_KEY_ENTER);
  loseAndRestart();
  app->update(Frame);  // the intro's music replaces the storm
  loseAndRestart();
  press(GLFW_KEY_ENTER);
  loseAndRestart();
  press(GLFW_KEY_ENTER);
  loseAndRestart();

  EXPECT_EQ(app->gameState, Playing);
  EXPECT_TRUE(ambience.isCurrentlyPlaying(storm.c_str()));
  EXPECT_EQ(ambience.mostAtOnce[storm], 1);
}

}  // namespace

namespace {

// The player's levels reach the three engines from the pause list and M, and the cues that
// follow still set their own volumes, which the engines multiply by the player's.
TEST_F(SoundCues, ThePlayersLevelsReachTheirEnginesAndCuesKeepTheirOwn) {
  startRun();
  press(GLFW_KEY_P);
  // Resume, Music, Storm, Thunder and stings.
  const int keys[] = {GLFW_KEY_DOWN, GLFW_KEY_LEFT, GLFW_KEY_LEFT, GLFW_KEY_LEFT, GLFW_KEY_LEFT,
                      GLFW_KEY_LEFT, GLFW_KEY_DOWN, GLFW_KEY_LEFT, GLFW_KEY_DOWN, GLFW_KEY_A};
  for (const int key : keys) {
    press(key);
    release(key);
  }
  EXPECT_TRUE(app->paused) << "the list's keys do not end the pause";
  EXPECT_FLOAT_EQ(music.playerVolume, 0.5f);
  EXPECT_FLOAT_EQ(ambience.playerVolume, 0.9f);
  EXPECT_FLOAT_EQ(effects.playerVolume, 0.9f);

  press(GLFW_KEY_P);
  clearCalls();
  press(GLFW_KEY_X);
  press(GLFW_KEY_R);
  // X's loss stops the music and R's restart stops it again before the run's music starts at its
  // own cue volume of 0.4.
  EXPECT_EQ(music.calls, (Calls{"stop", "stop", "play winter-cold.ogg looped", "volume 0.4"}));
  EXPECT_FLOAT_EQ(music.playerVolume, 0.5f) << "a later cue leaves the player's level alone";

  // M sets all three player levels to zero; a second M brings back the levels set in the pause
  // list, not 1.0.
  press(GLFW_KEY_M);
  for (const RecordingEngine* engine : {&music, &ambience, &effects}) {
    EXPECT_FLOAT_EQ(engine->playerVolume, 0.0f);
  }
  press(GLFW_KEY_M);
  EXPECT_FLOAT_EQ(music.playerVolume, 0.5f);
  EXPECT_FLOAT_EQ(ambience.playerVolume, 0.9f);
}

}  // namespace
