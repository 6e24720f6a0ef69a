// Prints the obstacle field of a course as the game places it: the rocks, then the tentacles of
// three runs in turn, one per line. The course test runs it in two processes and compares.
//   course_field <course>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "world/Obstacles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: course_field <course>\n", stderr);
    return 2;
  }
  startCourse(std::atoi(argv[1]));
  std::memset(grid, FreeCell, sizeof grid);
  RockManager rocks(grid, WorldGridSize);
  rocks.spawnAll(nullptr);
  // The storm draws from its own sequence between runs; the course must not notice.
  for (int bolt = 0; bolt < 37; ++bolt) {
    randomFloat(-200.0f, 200.0f);
  }
  for (const Rock& rock : *rocks.getRocks()) {
    std::printf("rock %d %d %.6f\n", rock.cell.x, rock.cell.y, static_cast<double>(rock.rotation));
  }
  DummyManager tentacles(grid, WorldGridSize);
  tentacles.setClock([] { return 0.0; });
  for (int run = 1; run <= 3; ++run) {
    tentacles.spawnAll(nullptr);
    for (const Dummy& d : *tentacles.getDummies()) {
      std::printf("run %d tentacle %d %d %.3f %.3f %.6f\n", run, d.cell.x, d.cell.y,
                  static_cast<double>(d.direction.x), static_cast<double>(d.direction.y),
                  static_cast<double>(d.phase));
    }
    randomInt(0, 100);
  }
  return 0;
}
