#pragma once

// The fingerprint of a course as laid out: a 64-bit hash of where its rocks stand and how they
// are turned, and where the first run's tentacles rise, which way they head and how big they
// are. Records and ghosts are kept under it, so a change to the layout code or to its random
// numbers is noticed instead of comparing runs on different seas.

#include <cstdint>
#include <vector>

#include "world/Obstacles.h"

uint64_t layoutFingerprint(const std::vector<Rock>& rocks, const std::vector<Dummy>& tentacles);

// Lays the course out on a grid of its own, without meshes or a window, and returns its
// fingerprint; the same as the game's once it has laid the course out.
uint64_t courseLayoutFingerprint(int course);
