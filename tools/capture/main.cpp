// Scene capture: plays the real game from the start prompt to a won run with scripted keys and
// writes a PNG of each moment worth looking at into the directory given on the command line:
// the screens, the rival's run watched from the title, the race setting off behind the rival's
// ghost, turning, in the rain and at a lightning strike, a loss, a first win with its medal, a
// race beside the ghost of that win with the gap to it, a new best, and the settings list and
// its Controls list on the title screen and on the pause screen.
//   galeskerry_capture [--small] [--scene-scale=F] [--detail=LEVEL] <outdir> [resourceDir]
// --small writes half-size JPEG files instead, small enough to keep in the repository;
// --scene-scale draws the scene at that share of the window's width and height.
// Parts of the game that are missing or fail to load simply draw less.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <stb_image_write.h>

#include "GameSession.h"
#include "player/SettingsTable.h"
#include "world/Random.h"

namespace fs = std::filesystem;

namespace {

// Simulated frame length: the script's moments do not depend on how fast the machine draws.
constexpr float FrameSeconds = 1.0f / 30.0f;

class Capture {
 public:
  Capture(GameSession& driven, fs::path directory, bool smallFiles)
      : session(driven), outDir(std::move(directory)), small(smallFiles) {}

  // Simulates the given time in frames, then draws one more frame and saves it as name.png.
  bool shoot(const std::string& name, float seconds = 0.0f) {
    run(seconds);
    session.drawFrame();
    int width = 0;
    int height = 0;
    const auto pixels = session.readBackBuffer(width, height);
    session.finishFrame(FrameSeconds);
    stbi_flip_vertically_on_write(1);
    const fs::path file = outDir / (name + (small ? ".jpg" : ".png"));
    const bool saved =
        small ? writeHalfSizeJpeg(file, pixels, width, height)
              : stbi_write_png(file.c_str(), width, height, 3, pixels.data(), width * 3) != 0;
    if (!saved) {
      std::cerr << "Could not write " << file << std::endl;
      return false;
    }
    std::cout << "wrote " << file.string() << std::endl;
    return true;
  }

  void run(float seconds, const std::function<bool()>& until = nullptr) {
    for (float t = 0.0f; t < seconds; t += FrameSeconds) {
      if (until && until()) {
        return;
      }
      session.step(FrameSeconds);
    }
  }

 private:
  // Every output pixel is the mean of a 2 × 2 block: the film grain averages out instead of
  // aliasing, and the file is a fraction of the size.
  static bool writeHalfSizeJpeg(const fs::path& file, const std::vector<unsigned char>& pixels,
                                int width, int height) {
    constexpr int Quality = 88;
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    std::vector<unsigned char> half(static_cast<size_t>(halfWidth) * halfHeight * 3);
    for (int y = 0; y < halfHeight; ++y) {
      for (int x = 0; x < halfWidth; ++x) {
        for (int c = 0; c < 3; ++c) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
              sum += pixels[(static_cast<size_t>(2 * y + dy) * width + (2 * x + dx)) * 3 + c];
            }
          }
          half[(static_cast<size_t>(y) * halfWidth + x) * 3 + c] =
              static_cast<unsigned char>((sum + 2) / 4);
        }
      }
    }
    return stbi_write_jpg(file.c_str(), halfWidth, halfHeight, 3, half.data(), Quality) != 0;
  }

  GameSession& session;
  fs::path outDir;
  bool small;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  bool small = false;
  // The scene can be pictured at the resolution a slow renderer settles at.
  float sceneScale = 1.0f;
  // The whole picture unless another level is asked for, whatever renderer draws it.
  PlayerSettings chosen;
  chosen.detail = DetailSetting::High;
  constexpr const char* ScaleFlag = "--scene-scale=";
  constexpr const char* DetailFlag = "--detail=";
  // The options come before the folders, in any order; anything else that looks like an option
  // is refused rather than taken for the folder to write into.
  while (!arguments.empty() && arguments.front().rfind("--", 0) == 0) {
    const std::string& option = arguments.front();
    if (option == "--small") {
      small = true;
    } else if (option.rfind(ScaleFlag, 0) == 0) {
      sceneScale =
          std::clamp(std::strtof(option.c_str() + std::strlen(ScaleFlag), nullptr), 0.125f, 1.0f);
    } else if (option.rfind(DetailFlag, 0) == 0) {
      if (readSettingValue(*findSetting("detail"), option.substr(std::strlen(DetailFlag)),
                           chosen)) {
        std::cerr << option << ": the detail is auto, low, medium or high" << std::endl;
        return 2;
      }
    } else {
      arguments.clear();
      break;
    }
    arguments.erase(arguments.begin());
  }
  if (arguments.empty()) {
    std::cerr << "usage: galeskerry_capture [--small] [--scene-scale=F] [--detail=LEVEL] <outdir> "
                 "[resourceDir]"
              << std::endl;
    return 2;
  }
  std::error_code error;
  const fs::path outDir = fs::absolute(arguments[0], error);
  if (!error) {
    fs::create_directories(outDir, error);
  }
  if (error) {
    std::cerr << "Cannot use " << arguments[0] << " for the pictures: " << error.message()
              << std::endl;
    return 1;
  }
  const std::string resourceDir = arguments.size() >= 2 ? arguments[1] : "../resources";
  if (!enterExecutableDirectory()) {
    return 1;
  }

  GameSession session;
  if (!session.open(resourceDir, ScriptedSessionCourse, chosen.detail)) {
    return 1;
  }
  Application& game = session.game();
  game.renderer.renderScale = sceneScale;
  game.initFramebuffer();
  Capture capture(session, outDir, small);
  bool written = capture.shoot("01_start_prompt");

  session.tap(GLFW_KEY_ENTER);
  session.step(FrameSeconds);
  // Straight to the first of the story's lines.
  game.introTime = 6.0;
  written &= capture.shoot("02_intro_line");

  // The rival is worked out on a thread of its own as the course is laid out; the pictures wait
  // for it, so the title shows its medal and every race its ghost.
  for (int wait = 0; wait < 6000 && !game.rival; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    game.takeRival();
  }
  session.tap(GLFW_KEY_ENTER);
  written &= capture.shoot("03_title", 0.5f);

  // The rival's run watched from the title, well on its way; Escape goes back to the title.
  session.tap(GLFW_KEY_V);
  written &= capture.shoot("17_watching_the_rival", 6.0f);
  session.tap(GLFW_KEY_ESCAPE);

  // The settings list from the title: the music turned down to 70 %, then closed again.
  session.tap(GLFW_KEY_O);
  session.tap(GLFW_KEY_DOWN);
  for (int step = 0; step < 3; ++step) {
    session.tap(GLFW_KEY_LEFT);
  }
  written &= capture.shoot("10_title_settings");
  // Its Controls list; Escape backs out to the settings list, and again to the title.
  while (game.settingsMenu.chosen() != ControlsLine) {
    session.tap(GLFW_KEY_DOWN);
  }
  session.tap(GLFW_KEY_ENTER);
  written &= capture.shoot("14_title_controls");
  session.tap(GLFW_KEY_ESCAPE);
  session.tap(GLFW_KEY_ESCAPE);

  // Setting off a moment after the rival, whose ghost sails on ahead.
  session.tap(GLFW_KEY_ENTER);
  capture.run(1.0f);
  session.press(GLFW_KEY_W);
  written &= capture.shoot("04_race_setting_off", 2.0f);
  session.press(GLFW_KEY_A);
  written &= capture.shoot("05_race_turning", 1.5f);
  session.release(GLFW_KEY_A);
  // The pause screen with its list, the line of softer lightning chosen; Enter on Resume goes on.
  session.tap(GLFW_KEY_P);
  while (game.settingsMenu.chosen() != "softer-lightning") {
    session.tap(GLFW_KEY_DOWN);
  }
  written &= capture.shoot("11_paused_settings");
  // The Controls list from the pause screen, waiting for a key for brake and reverse; Escape
  // cancels the wait, and again goes back to the settings list.
  while (game.settingsMenu.chosen() != ControlsLine) {
    session.tap(GLFW_KEY_DOWN);
  }
  session.tap(GLFW_KEY_ENTER);
  session.tap(GLFW_KEY_DOWN);
  session.tap(GLFW_KEY_ENTER);
  written &= capture.shoot("15_paused_controls");
  session.tap(GLFW_KEY_ESCAPE);
  session.tap(GLFW_KEY_ESCAPE);
  while (game.settingsMenu.chosen() != ResumeLine) {
    session.tap(GLFW_KEY_UP);
  }
  session.tap(GLFW_KEY_ENTER);
  // Back on the first heading, across the swell, so that the bow drives up its faces.
  session.press(GLFW_KEY_D);
  capture.run(1.5f);
  session.release(GLFW_KEY_D);
  // Rain without a flash, with the bow driving up a swell so that spray flies.
  capture.run(8.0f, [&game] {
    const Race& race = game.race;
    return race.bowSpray() > 0.5f &&
           game.renderer.stormLight(race, race.camera.getEye(), false).flash < 0.02f;
  });
  written &= capture.shoot("06_race_rain");
  // The storm strikes wherever it likes, mostly out of sight; for the picture a pair is struck
  // ahead of the boat, a moment after the schedule's own strike so that this pair is the one
  // drawn.
  capture.run(3.0f, [&game] { return game.race.lightning1.getLifetime() > 0.9f; });
  const glm::vec3 ahead = game.race.boatPos + 140.0f * game.race.boatDir;
  const glm::vec3 side = glm::normalize(glm::cross(game.race.boatDir, glm::vec3(0.0f, 1.0f, 0.0f)));
  const glm::vec3 top = glm::vec3(ahead.x, 100.0f, ahead.z) + 25.0f * side;
  StormSequence storm(game.race.course);
  game.race.lightning1.strike(top, glm::vec3(top.x - 15.0f * side.x, 0.0f, top.z - 15.0f * side.z),
                              game.race.camera.getEye(), storm);
  // Taken in the strike's own frame, at the height of its flash.
  written &= capture.shoot("07_race_lightning");
  session.release(GLFW_KEY_W);

  session.tap(GLFW_KEY_X);
  written &= capture.shoot("08_lost", 0.5f);

  // A new run: a few seconds from the start, then sailed home from just short of the lighthouse
  // so the camera comes along, the clocks moved on as if the sea between had been crossed.
  const auto skipAhead = [&game](double seconds) {
    game.race.timeLeft -= seconds;
    game.race.raceSeconds += seconds;
  };
  const auto sailHome = [&](float metresShort) {
    game.race.boatPos = game.race.lighthousePos + glm::vec3(0.0f, 2.0f, -metresShort);
    game.race.boatDir = glm::vec3(0.0f, 0.0f, 1.0f);
    game.race.camera.eye = glm::vec3(game.race.boatPos.x, game.race.camera.eye.y, game.race.boatPos.z - 5.0f);
    session.press(GLFW_KEY_W);
    capture.run(20.0f, [&game] { return game.race.won; });
    session.release(GLFW_KEY_W);
  };
  session.tap(GLFW_KEY_R);
  session.press(GLFW_KEY_W);
  session.press(GLFW_KEY_A);
  capture.run(0.2f);
  session.release(GLFW_KEY_A);
  capture.run(3.0f);
  skipAhead(35.0);
  sailHome(60.0f);
  written &= capture.shoot("09_won", 0.5f);

  // The next run races the ghost of that one, setting off a moment later and straight ahead.
  session.tap(GLFW_KEY_R);
  capture.run(0.7f);
  session.press(GLFW_KEY_W);
  written &= capture.shoot("12_race_ghost", 2.5f);
  skipAhead(32.0);
  sailHome(60.0f);
  written &= capture.shoot("13_won_new_best", 0.5f);
  return written ? 0 : 1;
}
