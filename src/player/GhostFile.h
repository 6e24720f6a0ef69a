#pragma once

// The ghost file: the best run of one course, saved beside the records and shared between
// players. Binary, little-endian:
//   magic "GALEGHST", format version (u32), the game's version (16 bytes, NUL-padded),
//   course number (u32), layout fingerprint (u64), the run's time in tenths (u32),
//   sample count (u32), the samples (time, position, heading, up, distance: 11 × f32 each),
//   CRC-32 of every byte before it (u32).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "player/GhostRun.h"

constexpr uint32_t GhostFormatVersion = 1;

struct GhostFile {
  int course = 0;
  uint64_t layout = 0;
  int tenths = 0;
  std::string gameVersion;
  std::vector<GhostSample> samples;
};

enum class GhostFileProblem {
  None,
  NotAGhost,        // empty, or not starting with the magic string
  NewerFormat,      // written by a newer game in a format this one cannot read
  Truncated,        // shorter than its header says
  BadChecksum,      // the CRC does not hold: damaged
  ImpossibleValue,  // a course out of range, too many samples, extra bytes…
};

struct GhostFileRead {
  GhostFileProblem problem = GhostFileProblem::None;
  // What is wrong, to follow the file's name ("is not a ghost file").
  std::string detail;
  // The course the header names, once the header could be read; 0 before.
  int course = 0;
  GhostFile ghost;
};

// The largest file of a run with at most maxSamples samples; a reader refuses a larger one before
// reading it.
std::size_t maxGhostFileBytes(std::size_t maxSamples);

std::string encodeGhostFile(const GhostFile& ghost);
// Reads the bytes of a ghost file with at most maxSamples samples. The samples are read as they
// stand; GhostRun::fromSamples checks what they say.
GhostFileRead decodeGhostFile(const std::string& bytes, std::size_t maxSamples);
