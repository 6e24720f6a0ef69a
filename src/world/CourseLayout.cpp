// FNV-1a over the layout's numbers, each written little-endian so every build hashes alike.
#include "world/CourseLayout.h"

#include <cstring>

namespace {

// This is 64-bit FNV-1a: starting from the FNV offset basis, each byte is xored in and the hash is
// then multiplied by the FNV prime.
class Fingerprint {
 public:
  void add(uint32_t value) {
    // Bytes are taken lowest first, whatever the host's byte order.
    for (int byte = 0; byte < 4; ++byte) {
      hash ^= (value >> (8 * byte)) & 0xFFu;
      hash *= 0x100000001B3ull;
    }
  }
  void add(int value) { add(static_cast<uint32_t>(value)); }
  void add(float value) {
    uint32_t bits = 0;
    // The float's bit pattern is hashed, so 0.0 and -0.0 differ, and so does any change in the
    // last bit.
    std::memcpy(&bits, &value, sizeof bits);
    add(bits);
  }
  // Counts are hashed as 32 bits, so builds with a 32-bit and a 64-bit size_t agree.
  void add(size_t value) { add(static_cast<uint32_t>(value)); }
  uint64_t value() const { return hash; }

 private:
  uint64_t hash = 0xCBF29CE484222325ull;
};

}  // namespace

uint64_t layoutFingerprint(const std::vector<Rock>& rocks, const std::vector<Dummy>& tentacles) {
  Fingerprint print;
  print.add(rocks.size());
  // The contact radius is hashed too, so changing it gives the course a new fingerprint.
  print.add(RockManager::ContactRadius);
  for (const Rock& rock : rocks) {
    print.add(rock.position.x);
    print.add(rock.position.y);
    print.add(rock.rotation);
  }
  print.add(tentacles.size());
  print.add(DummyManager::ContactRadius);
  for (const Dummy& tentacle : tentacles) {
    print.add(tentacle.position.x);
    print.add(tentacle.position.y);
    print.add(tentacle.direction.x);
    print.add(tentacle.direction.y);
    print.add(tentacle.phase);
    print.add(tentacle.speed);
  }
  return print.value();
}

uint64_t courseLayoutFingerprint(int course) {
  CourseSequence sequence(course);
  // The grid is a local scratch grid, so laying the course out here leaves the game's own grid
  // untouched.
  WorldGrid scratchGrid = freeWorldGrid();
  RockManager rocks(scratchGrid.data(), WorldGridSize);
  rocks.spawnAll(nullptr, sequence);
  DummyManager tentacles(scratchGrid.data(), WorldGridSize);
  // The tentacles are spawned after the rocks, from the same sequence and on the grid the rocks
  // were placed on.
  tentacles.spawnAll(nullptr, sequence);
  return layoutFingerprint(rocks.getRocks(), tentacles.getDummies());
}
