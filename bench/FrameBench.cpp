// Frame-time benchmark: the real game in its real 1080 × 810 window, run by the game's own frame
// loop (the same FrameLoop its main runs), plays a scripted session: the start prompt and the
// title, then races with W held and a 0.2 s turn every 1.5 s over several obstacle fields, each
// laid out by its own course number.
//   galeskerry_frame_bench [--race-seconds=N] [--screen-seconds=N] [--fields=N]
//                          [--full-resolution | --scene-scale=F] [--detail=LEVEL] [--trace]
//                          [--ghost | --ghost-hidden] [resourceDir]
// Before the game opens, a plain full-window textured copy with the swap is timed in a window of
// its own: the reference (timed again after the game has closed; the multiples are of the mean).
// Every phase's mean (what the game's frames-per-second line shows), median, 99th percentile and
// worst frame are printed in milliseconds, the last three also as multiples of the reference, which
// carry from one machine to another where milliseconds do not. A frame is a whole turn of the loop,
// from the end of one frame's drawing to the end of the next, swap, events and update included:
// what a player sees. Each field's race is also reported for its first two seconds alone and for
// its frames with a strike; the worst field counts. Like the game, the loop lowers the scene's
// resolution while race frames are slow; --full-resolution pins the scene at the window's size
// instead, and --scene-scale at that share of its width and height. --detail sets the game's detail
// setting (auto, as a player starts with, unless given); each race's level, the scale it settled at
// and the resident memory are printed. The median CPU time of the whole process per frame (all
// rasteriser threads) is printed too, which says more than the wall clock on a machine shared with
// other work. --trace lists every race frame: when it began, its time, its CPU time and the scene's
// scale. --ghost first sails each course's race once untimed and gives it to the game as the
// session's best run, so the timed race chases its ghost half a second behind it; --ghost-hidden
// sails the same two races with the ghost hidden (G), the same frames without its pass.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include <unistd.h>

#include "GameSession.h"
#include "ReferenceCopy.h"
#include "platform/FrameLoop.h"
#include "player/SettingsTable.h"

namespace {

constexpr int WindowWidth = 1080;
constexpr int WindowHeight = 810;
constexpr int ReferenceFrames = 300;
// The turn the script makes: A held this long every TurnPeriod seconds.
constexpr double TurnSeconds = 0.2;
constexpr double TurnPeriod = 1.5;
// A race's opening, reported on its own: its frames must be no slower than the rest.
constexpr double OpeningSeconds = 2.0;

struct Frame {
  double milliseconds = 0.0;
  double cpuMilliseconds = 0.0;  // the process's CPU time in the frame
  double startSeconds = 0.0;     // when in its phase the frame began
  bool strike = false;           // the frame drew a bolt struck in the update before it
  float scale = 1.0f;            // the scene's share of the window's width and height
};

struct Phase {
  std::string name;
  std::vector<Frame> frames;
  float endScale = 1.0f;
  DetailLevel endLevel = DetailLevel::High;
  double residentMegabytes = 0.0;  // the process's resident memory at the end
};

struct Summary {
  size_t frames = 0;
  // The mean is what the game's own frames-per-second line reports.
  double mean = 0.0;
  double median = 0.0;
  double p99 = 0.0;
  double worst = 0.0;
  double cpuMedian = 0.0;
};

// The process's resident memory now, from /proc; 0 where it cannot be read.
double residentMegabytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) {
    return 0.0;
  }
  unsigned long sizePages = 0;
  unsigned long residentPages = 0;
  const int read = std::fscanf(statm, "%lu %lu", &sizePages, &residentPages);
  std::fclose(statm);
  return read == 2 ? static_cast<double>(residentPages) *
                         static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                   : 0.0;
}

double processCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

Summary summarise(const std::vector<Frame>& frames, const std::function<bool(const Frame&)>& keep) {
  std::vector<double> times;
  std::vector<double> cpu;
  for (const Frame& frame : frames) {
    if (keep(frame)) {
      times.push_back(frame.milliseconds);
      cpu.push_back(frame.cpuMilliseconds);
    }
  }
  if (times.empty()) {
    return {};
  }
  const double total = std::accumulate(times.begin(), times.end(), 0.0);
  return {times.size(),
          total / static_cast<double>(times.size()),
          percentile(times, 0.5),
          percentile(times, 0.99),
          *std::max_element(times.begin(), times.end()),
          percentile(cpu, 0.5)};
}

// Runs the game's frame loop for the given time and records each frame into phase.
void play(FrameLoop& loop, Application& game, double seconds, Phase& phase) {
  const double phaseStart = phase.frames.empty() ? 0.0
                                                 : phase.frames.back().startSeconds +
                                                       phase.frames.back().milliseconds / 1000.0;
  double played = 0.0;
  bool struck = false;
  while (played < seconds) {
    const float lifetimeBefore = game.race.lightning1.getLifetime();
    const double cpuBefore = processCpuMilliseconds();
    const FrameTimes times = loop.runFrame();
    phase.frames.push_back({times.frameSeconds * 1000.0, processCpuMilliseconds() - cpuBefore,
                            phaseStart + played, struck, game.renderer.renderScale});
    played += times.frameSeconds;
    // A strike sets the bolt's lifetime back to full in the update that ends the frame; the
    // next frame's time holds that update and the bolt's first drawing.
    struck = game.race.lightning1.getLifetime() > lifetimeBefore;
  }
  phase.endScale = game.renderer.renderScale;
  phase.endLevel = game.renderer.detailLevel;
  phase.residentMegabytes = residentMegabytes();
}

// The race as the benchmark sails it: W held, a short turn to the left every second and a half.
void race(FrameLoop& loop, GameSession& session, double seconds, Phase& phase) {
  session.press(GLFW_KEY_W);
  for (double raced = 0.0; raced < seconds; raced += TurnPeriod) {
    const double slice = std::min(TurnPeriod, seconds - raced);
    session.press(GLFW_KEY_A);
    play(loop, session.game(), std::min(TurnSeconds, slice), phase);
    session.release(GLFW_KEY_A);
    play(loop, session.game(), std::max(0.0, slice - TurnSeconds), phase);
  }
  session.release(GLFW_KEY_W);
}

bool readNumberFlag(const std::string& arg, const std::string& flag, double& value) {
  if (arg.rfind(flag, 0) != 0) {
    return false;
  }
  value = std::atof(arg.c_str() + flag.size());
  return true;
}

void printRow(const std::string& name, const Summary& summary, double reference) {
  if (summary.frames == 0) {
    std::printf("%-30s %7s\n", name.c_str(), "-");
    return;
  }
  const double multiple = reference > 0.0 ? 1.0 / reference : 0.0;
  std::printf("%-30s %7zu %8.2f %9.2f %8.2f %9.2f %9.1fx %7.1fx %8.1fx %9.2f\n", name.c_str(),
              summary.frames, summary.mean, summary.median, summary.p99, summary.worst,
              summary.median * multiple, summary.p99 * multiple, summary.worst * multiple,
              summary.cpuMedian);
}

}  // namespace

int main(int argc, char** argv) {
  double raceSeconds = 20.0;
  double screenSeconds = 2.0;
  double fieldCount = 3.0;
  std::string resourceDir = "../resources";
  // A pinned scale (--full-resolution pins 1); none lets the game adapt it as it would.
  double pinnedScale = 0.0;
  bool trace = false;
  bool withGhost = false;
  bool ghostHidden = false;
  PlayerSettings chosen;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    constexpr const char* DetailFlag = "--detail=";
    if (arg == "--full-resolution") {
      pinnedScale = 1.0;
    } else if (arg.rfind(DetailFlag, 0) == 0) {
      if (readSettingValue(*findSetting("detail"), arg.substr(std::strlen(DetailFlag)), chosen)) {
        std::fprintf(stderr, "%s: the detail is auto, low, medium or high\n", arg.c_str());
        return 2;
      }
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--ghost" || arg == "--ghost-hidden") {
      withGhost = true;
      ghostHidden = arg == "--ghost-hidden";
    } else if (!readNumberFlag(arg, "--race-seconds=", raceSeconds) &&
               !readNumberFlag(arg, "--screen-seconds=", screenSeconds) &&
               !readNumberFlag(arg, "--fields=", fieldCount) &&
               !readNumberFlag(arg, "--scene-scale=", pinnedScale)) {
      resourceDir = arg;
    }
  }
  if (!enterExecutableDirectory()) {
    return 1;
  }
  // The reference's second window opens just after the game's has closed.
  const HeldDisplay display;
  const double referenceBefore = timeReferenceCopy(WindowWidth, WindowHeight, ReferenceFrames);
  if (referenceBefore <= 0.0) {
    std::fprintf(stderr, "The reference copy could not be timed, so no frame is measured.\n");
    return 1;
  }

  FrameLoop::Options loopOptions;
  loopOptions.printFrameStats = false;
  pinnedScale = pinnedScale > 0.0 ? std::clamp(pinnedScale, 0.25, 1.0) : 0.0;
  loopOptions.adaptResolution = pinnedScale == 0.0;
  // Each frame is waited for, so its time is its own.
  loopOptions.finishEachFrame = true;
  std::vector<Phase> screens;
  std::vector<Phase> races;
  std::vector<Frame> winFrames;
  for (int field = 0; field < std::max(1, static_cast<int>(fieldCount)); ++field) {
    const int course = ScriptedSessionCourse + field;
    GameSession session;
    if (!session.open(resourceDir, course, chosen.detail)) {
      return 1;
    }
    // No frame limit: the benchmark measures drawing, not the display's refresh.
    glfwSwapInterval(0);
    if (pinnedScale > 0.0) {
      // Pinned whatever scale the loading frames chose for the first race.
      session.game().renderer.renderScale = static_cast<float>(pinnedScale);
      session.game().initFramebuffer();
    }
    FrameLoop loop(session.game(), session.window(), loopOptions);
    const double textSeconds = field == 0 ? screenSeconds : 0.0;
    Phase prompt{"start prompt", {}, 1.0f};
    play(loop, session.game(), textSeconds, prompt);
    session.tap(GLFW_KEY_ENTER);
    session.tap(GLFW_KEY_ENTER);
    Phase title{"title", {}, 1.0f};
    play(loop, session.game(), textSeconds, title);
    if (field == 0) {
      screens.push_back(prompt);
      screens.push_back(title);
    }
    session.tap(GLFW_KEY_ENTER);
    if (withGhost) {
      Phase untimed{"", {}, 1.0f};
      race(loop, session, raceSeconds, untimed);
      Application& game = session.game();
      game.bestRun = game.race.recording;
      session.tap(GLFW_KEY_X);
      session.tap(GLFW_KEY_R);
      if (ghostHidden) {
        session.tap(GLFW_KEY_G);
      }
      Phase behind{"", {}, 1.0f};
      play(loop, game, 0.5, behind);
    }
    Phase raced{"race, course " + std::to_string(course), {}, 1.0f};
    race(loop, session, raceSeconds, raced);
    races.push_back(raced);
    if (field == 0) {
      // A win from near the lighthouse: its first frame counts the run and hands the records and
      // the ghost to the writer's thread; the rest show the win screen while the save runs.
      Application& game = session.game();
      if (game.race.gameOver) {
        session.tap(GLFW_KEY_R);
      }
      game.race.boatPos = game.race.lighthousePos + glm::vec3(0.0f, 0.0f, -15.0f);
      Phase winning{"win screen, saving", {}, 1.0f};
      play(loop, game, std::max(1.0, screenSeconds), winning);
      screens.push_back(winning);
      winFrames = winning.frames;
    }
  }

  // Timed again once the game has closed: on a machine whose load changed during the run the two
  // differ, and the multiples are taken of their mean.
  const double referenceAfter = timeReferenceCopy(WindowWidth, WindowHeight, ReferenceFrames);
  if (referenceAfter <= 0.0) {
    std::fprintf(stderr, "The reference copy could not be timed again after the game.\n");
    return 1;
  }
  const double reference = 0.5 * (referenceBefore + referenceAfter);
  if (trace) {
    for (const Phase& phase : races) {
      for (const Frame& frame : phase.frames) {
        std::printf("%s at %6.3f s: %7.2f ms, cpu %7.2f ms, scale %.3f%s\n", phase.name.c_str(),
                    frame.startSeconds, frame.milliseconds, frame.cpuMilliseconds,
                    static_cast<double>(frame.scale), frame.strike ? ", strike" : "");
      }
    }
  }
  std::printf(
      "reference: plain full-window textured copy with the swap, %d × %d: %.2f ms before "
      "the game, %.2f ms after, multiples of %.2f ms\n",
      WindowWidth, WindowHeight, referenceBefore, referenceAfter, reference);
  std::printf("detail setting: %s\n", settingText(*findSetting("detail"), chosen).c_str());
  std::printf("%-30s %7s %8s %9s %8s %9s %10s %8s %9s %9s\n", "phase", "frames", "mean ms",
              "median ms", "p99 ms", "worst ms", "median", "p99", "worst", "cpu ms");
  const auto all = [](const Frame&) { return true; };
  for (const Phase& phase : screens) {
    printRow(phase.name, summarise(phase.frames, all), reference);
  }
  const Phase* worstField = nullptr;
  double worstMedian = 0.0;
  for (const Phase& phase : races) {
    const Summary whole = summarise(phase.frames, all);
    printRow(phase.name, whole, reference);
    printRow(
        "  first 2 s",
        summarise(phase.frames, [](const Frame& f) { return f.startSeconds < OpeningSeconds; }),
        reference);
    printRow(
        "  after the first 2 s",
        summarise(phase.frames, [](const Frame& f) { return f.startSeconds >= OpeningSeconds; }),
        reference);
    printRow("  frames with a strike",
             summarise(phase.frames, [](const Frame& f) { return f.strike; }), reference);
    std::printf(
        "  %s detail, scene at %.1f%% of the window's width and height at the end, "
        "%.0f MB resident\n",
        levelName(phase.endLevel), 100.0 * static_cast<double>(phase.endScale),
        phase.residentMegabytes);
    if (whole.median >= worstMedian) {
      worstMedian = whole.median;
      worstField = &phase;
    }
  }
  if (winFrames.size() > 3) {
    // The win and its save happen in the first frame's update, which the second frame's time
    // holds; the process's CPU time includes the writer's thread.
    std::printf(
        "win screen's first frames (the save handed over in the second): %.2f, %.2f, "
        "%.2f ms, cpu %.2f, %.2f, %.2f ms\n",
        winFrames[0].milliseconds, winFrames[1].milliseconds, winFrames[2].milliseconds,
        winFrames[0].cpuMilliseconds, winFrames[1].cpuMilliseconds, winFrames[2].cpuMilliseconds);
  }
  if (worstField != nullptr) {
    std::printf("worst course (by median): %s", worstField->name.c_str());
    if (pinnedScale > 0.0) {
      std::printf(", scene pinned at %.1f%% of the window's width and height", 100.0 * pinnedScale);
    }
    std::printf("\n");
  }
  return 0;
}
