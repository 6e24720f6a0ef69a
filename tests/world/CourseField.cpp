// Prints the obstacle field of a course as the game places it: the rocks, then the tentacles of
// three runs in turn, one per line. The course test runs it in two processes and compares.
//   course_field <course>
#include <cstdio>
#include <cstdlib>

#include "world/Obstacles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: course_field <course>\n", stderr);
    return 2;
  }
  CourseSequence sequence(std::atoi(argv[1]));
  WorldGrid grid = freeWorldGrid();
  RockManager rocks(grid.data(), WorldGridSize);
  rocks.spawnAll(nullptr, sequence);
  for (const Rock& rock : rocks.getRocks()) {
    std::printf("rock %d %d %.6f\n", rock.cell.x, rock.cell.y, static_cast<double>(rock.rotation));
  }
  DummyManager tentacles(grid.data(), WorldGridSize);
  for (int run = 1; run <= 3; ++run) {
    tentacles.spawnAll(nullptr, sequence);
    for (const Dummy& d : tentacles.getDummies()) {
      std::printf("run %d tentacle %d %d %.3f %.3f %.6f\n", run, d.cell.x, d.cell.y,
                  static_cast<double>(d.direction.x), static_cast<double>(d.direction.y),
                  static_cast<double>(d.phase));
    }
  }
  return 0;
}
