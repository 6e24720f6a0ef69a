// The records and ghosts kept between sessions: read when a course is laid out, counted and
// saved off the frame loop's thread when a run ends, and the course of the day.
#include <iostream>
#include <string>

#include "game/Application.h"
#include "player/PlayerFiles.h"
#include "rival/Rival.h"

void Application::layOutCourse() {
  // Fast mode is the developer's for the session, whichever course is sailed.
  const bool fastMode = race.fastMode;
  race = Race(course, obstacleModels);
  race.fastMode = fastMode;
  race.fastModeThisRun = fastMode;
  // The title shows at once; the rival joins when its thread has worked it out.
  rival.reset();
  rivalWorker.start(race, playerRivalPlace(), GALESKERRY_VERSION);
}

void Application::takeRival() {
  std::optional<WorkedOutRival> worked = rivalWorker.take();
  if (!worked) {
    return;
  }
  if (!worked->message.empty()) {
    std::cerr << worked->message << std::endl;
  }
  rival = std::move(worked->rival);
}

std::optional<MedalTimes> Application::medalTimes() const {
  return rival ? rival->medalTimes() : std::nullopt;
}

void Application::readCourseRecords() {
  const RecordsPlace place = playerRecordsPlace();
  if (!courseRecordsRead) {
    removeLeftoverRecordFiles(place);
    LoadedRecords loaded = loadRecords(place);
    if (!loaded.message.empty()) {
      std::cerr << loaded.message << std::endl;
    }
    courseRecords = std::move(loaded.records);
    courseRecordsRead = true;
  }
  const CourseRecord* record = courseRecords.find(course, race.layout);
  records = SessionRecords(record != nullptr ? record->bestTenths : std::nullopt);
  lastRunNews = RecordNews::NotAWin;
  bestRun.clear();
  bestRunSteps.clear();
  std::optional<GhostFile> ghost = sharedGhost;
  if (!ghost) {
    LoadedGhost loaded = loadCourseGhost(place, course, race.layout, bestRun.maxSamples());
    if (!loaded.message.empty()) {
      std::cerr << loaded.message << std::endl;
    }
    ghost = std::move(loaded.ghost);
    if (ghost) {
      // A live step may overshoot the longest by the rounding of the frame's division.
      const LoadedBestRun steps =
          loadBestRun(place, course, race.layout, ghost->tenths, Race::MostRecordedSteps,
                      Race::MaxSimulationStep * 1.0001f);
      if (!steps.message.empty()) {
        std::cerr << steps.message << std::endl;
      }
      // Steps sail the same run only on the version of the game that sailed them: another's
      // stay on disk for it, and V offers the rival's run alone until a new best.
      if (steps.run && steps.run->gameVersion == GALESKERRY_VERSION) {
        bestRunSteps = recordedStepsOf(*steps.run);
      }
    }
  }
  if (ghost) {
    std::string problem;
    if (std::optional<GhostRun> run = GhostRun::fromSamples(Race::TimeLimit, ghost->samples, problem)) {
      bestRun = std::move(*run);
    } else {
      std::cerr << playerRecordsPlace().ghostFile(course) << " cannot be raced: " << problem
                << std::endl;
    }
  }
}

void Application::saveRunRecord(RunResult result, bool newBest) {
  const int tenths = raceTenths(race.raceSeconds);
  const std::optional<MedalTimes> medals = medalTimes();
  const Medal medal =
      result == RunResult::Won && medals ? medals->medalFor(tenths) : Medal::None;
  const CountedRun run{course, race.layout, result, tenths, utcTimestamp(), medal};
  courseRecords.add(run);
  std::optional<GhostFile> ghost;
  std::optional<RivalFile> steps;
  if (newBest) {
    ghost = GhostFile{course, race.layout, run.tenths, GALESKERRY_VERSION,
                      race.recording.savedSamples()};
    steps = keptRunOf(race, GALESKERRY_VERSION);
  }
  // The disk is read, merged and written on the writer's thread, with its own copy of the run
  // and the runs earlier saves could not count, which only that thread touches.
  fileWriter.run(
      [place = playerRecordsPlace(), run, ghost = std::move(ghost), steps = std::move(steps),
       waiting = uncountedRuns] {
        waiting->push_back(run);
        return saveCountedRuns(place, *waiting, ghost, steps);
      },
      "the run of course " + std::to_string(course) + " (" + tenthsText(run.tenths) + ")");
}

void Application::sailTodaysCourse() {
  dailyCourse = true;
  if (course == todaysCourse()) {
    return;
  }
  course = todaysCourse();
  sharedGhost.reset();
  layOutCourse();
  readCourseRecords();
}
