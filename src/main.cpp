// The entry point: reads the command line, opens the window, starts the game up and runs the
// frame loop (shadow pass, frame, swap, events, update) until the window closes.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "game/Application.h"
#include "player/PlayerFiles.h"
#include "world/CourseLayout.h"
#include "platform/CommandLine.h"
#include "platform/FrameLoop.h"
#include "platform/QuitSignals.h"
#include "game/Story.h"
#include "platform/WindowManager.h"
#include "rival/RivalTimes.h"
#include "world/Random.h"

namespace {

// --rival-times: the course report, sailed on every core without a window.
int printRivalTimes(const CourseRange& courses, const std::string& resourceDir) {
  if (const auto warning = resourceDirectoryWarning(resourceDir)) {
    std::cerr << *warning << std::endl;
    return 1;
  }
  // The obstacles' boxes come from their models: without them the races would not be the game's.
  const ObstacleModels models = readObstacleModels(resourceDir);
  if (!models.rock || !models.tentacle || !models.cube) {
    std::cerr << "Galeskerry: the obstacles' models in " << resourceDir
              << " cannot be read; the courses cannot be sailed without them" << std::endl;
    return 1;
  }
  writeRivalTimes(courses.first, courses.last, models, std::thread::hardware_concurrency(),
                  std::cout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine commandLine = parseCommandLine(argc, argv);
  switch (commandLine.action) {
    case CommandAction::ShowHelp:
      std::fputs(usageText().c_str(), stdout);
      return 0;
    case CommandAction::ShowVersion:
      std::puts("Galeskerry " GALESKERRY_VERSION);
      return 0;
    case CommandAction::ShowRecords: {
      // Only reads: a damaged file is named and left for the game itself to move aside.
      const LoadedRecords loaded = loadRecords(playerRecordsPlace(), DamagedFiles::Leave);
      if (!loaded.message.empty()) {
        std::cerr << loaded.message << std::endl;
      }
      std::fputs(recordsTable(loaded.records, courseLayoutFingerprint).c_str(), stdout);
      return 0;
    }
    case CommandAction::ShowRivalTimes:
      return printRivalTimes(*commandLine.rivalTimes, commandLine.resourceDir);
    case CommandAction::RejectUnknownOption:
      std::fprintf(stderr, "galeskerry: unknown option %s\n\n", commandLine.unknownOption.c_str());
      std::fputs(usageText().c_str(), stderr);
      return UsageExitCode;
    case CommandAction::RejectValue:
      std::fprintf(stderr, "galeskerry: %s\nSee galeskerry --help for the options and their values.\n",
                   commandLine.valueError.c_str());
      return UsageExitCode;
    case CommandAction::Play:
      break;
  }
  const std::string& resourceDir = commandLine.resourceDir;
  if (const auto warning = resourceDirectoryWarning(resourceDir)) {
    std::cerr << *warning << std::endl;
  }

  // A shared ghost is checked before any window opens: a file this build cannot race ends here.
  std::optional<GhostFile> sharedGhost;
  if (commandLine.ghostFile) {
    LoadedGhost loaded = loadSharedGhost(*commandLine.ghostFile, Race::TimeLimit);
    if (!loaded.ghost) {
      std::fprintf(stderr, "galeskerry: %s\n", loaded.message.c_str());
      return UsageExitCode;
    }
    sharedGhost = std::move(loaded.ghost);
  }

  // From here a Ctrl-C or a logout ends the game by its own way out, saving what it holds.
  catchQuitSignals();
  auto* application = new Application();
  application->loadSettings(commandLine.settings, commandLine.givenSettings);
  application->course = commandLine.course.value_or(randomCourse());
  if (commandLine.daily) {
    application->course = todaysCourse();
    application->dailyCourse = true;
  }
  if (sharedGhost) {
    application->course = sharedGhost->course;
    application->dailyCourse = false;
    application->sharedGhost = std::move(sharedGhost);
  }
  std::puts(courseText(application->course).c_str());
  std::fflush(stdout);
  auto* windowManager = new WindowManager();
  if (!windowManager->init(1080, 810)) {
    std::cerr << "Galeskerry could not open its OpenGL 3.3 window; see the messages above."
              << std::endl;
    delete application;
    delete windowManager;
    return 1;
  }
  application->startUp(windowManager, resourceDir);
  if (application->settings.fullscreen) {
    windowManager->toggleFullscreen();
  }

  GLFWwindow* window = windowManager->getHandle();
  FrameLoop loop(*application, window, FrameLoop::Options{});
  while (!glfwWindowShouldClose(window) && !quitSignalled()) {
    loop.runFrame();
  }
  // Every way out comes here; the window goes first, so the last saves never look like a hang.
  glfwHideWindow(window);
  application->closeDown();

  // The application releases GL objects, so it goes while its context still exists.
  delete application;
  windowManager->shutdown();
  delete windowManager;
  return 0;
}
