// The records and ghosts kept between sessions: read when a course is laid out, counted and
// saved off the frame loop's thread when a run ends, and the course of the day.
#include <cstring>
#include <iostream>

#include "game/Application.h"
#include "physics/BVHTree.h"
#include "player/PlayerFiles.h"
#include "world/CourseLayout.h"

void Application::layOutCourse() {
  // The course's sequence places the rocks now and every run's tentacles after them.
  startCourse(course);
  std::memset(grid, FreeCell, sizeof grid);
  bvh = std::make_shared<BVHTree>();
  rockManager = RockManager(grid, WorldGridSize);
  rockManager.setBVH(bvh);
  rockManager.spawnAll(rockShape);
  markCourseRunStart();
  // A new tentacle's first box comes from the cube; its first drawing gives it the tentacle's.
  dummyManager.setBVH(bvh);
  dummyManager.spawnAll(cubeShape);
  layout = layoutFingerprint(*rockManager.getRocks(), *dummyManager.getDummies());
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
  const CourseRecord* record = courseRecords.find(course, layout);
  records = SessionRecords(record != nullptr ? record->bestTenths : std::nullopt);
  lastRunNews = RecordNews::NotAWin;
  bestRun.clear();
  std::optional<GhostFile> ghost = sharedGhost;
  if (!ghost) {
    LoadedGhost loaded = loadCourseGhost(place, course, layout, bestRun.maxSamples());
    if (!loaded.message.empty()) {
      std::cerr << loaded.message << std::endl;
    }
    ghost = std::move(loaded.ghost);
  }
  if (ghost) {
    std::string problem;
    if (std::optional<GhostRun> run = GhostRun::fromSamples(timeLimit, ghost->samples, problem)) {
      bestRun = std::move(*run);
    } else {
      std::cerr << playerRecordsPlace().ghostFile(course) << " cannot be raced: " << problem
                << std::endl;
    }
  }
}

void Application::saveRunRecord(RunResult result, bool newBest) {
  const CountedRun run{course, layout, result, raceTenths(raceSeconds), utcTimestamp()};
  courseRecords.add(run);
  std::optional<GhostFile> ghost;
  if (newBest) {
    ghost = GhostFile{course, layout, run.tenths, GALESKERRY_VERSION, recording.savedSamples()};
  }
  // The disk is read, merged and written on the writer's thread, with its own copy of the run.
  fileWriter.run([place = playerRecordsPlace(), run, ghost = std::move(ghost)] {
    return saveCountedRun(place, run, ghost);
  });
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
  placeBoat();
}
