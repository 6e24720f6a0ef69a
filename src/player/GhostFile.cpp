// Writing and reading ghost files byte by byte, so every build reads what another wrote.
#include "player/GhostFile.h"

#include <zlib.h>

#include <cstring>

#include "world/Random.h"

namespace {

// Eight bytes with no terminating NUL; every use goes by sizeof Magic.
const char Magic[8] = {'G', 'A', 'L', 'E', 'G', 'H', 'S', 'T'};
constexpr std::size_t VersionBytes = 16;
// Magic, format, game version, course, layout, tenths and sample count: 8 + 4 + 16 + 4 + 8 + 4 + 4
// = 48 bytes.
constexpr std::size_t HeaderBytes = 8 + 4 + VersionBytes + 4 + 8 + 4 + 4;
// Each sample is 11 floats: time, three vectors of three, and distance.
constexpr std::size_t SampleBytes = 11 * 4;
constexpr std::size_t ChecksumBytes = 4;

// Little-endian whatever the host: 0x01020304 is written as bytes 04 03 02 01.
void putU32(std::string& out, uint32_t value) {
  for (int byte = 0; byte < 4; ++byte) {
    out.push_back(static_cast<char>((value >> (8 * byte)) & 0xFFu));
  }
}

void putU64(std::string& out, uint64_t value) {
  putU32(out, static_cast<uint32_t>(value));
  putU32(out, static_cast<uint32_t>(value >> 32));
}

// The float's bit pattern is copied whole and written as an integer, so its bytes follow the same
// little-endian order.
void putFloat(std::string& out, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  putU32(out, bits);
}

void putVector(std::string& out, const glm::vec3& v) {
  putFloat(out, v.x);
  putFloat(out, v.y);
  putFloat(out, v.z);
}

uint32_t checksum(const std::string& bytes, std::size_t length) {
  return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                     reinterpret_cast<const Bytef*>(bytes.data()),
                                     static_cast<uInt>(length)));
}

// Reads little-endian values from a position that moves forward with each read, without checking
// the length; decodeGhostFile checks the size before any read.
class Reader {
 public:
  Reader(const std::string& source, std::size_t start) : bytes(source), at(start) {}
  uint32_t u32() {
    uint32_t value = 0;
    for (int byte = 0; byte < 4; ++byte) {
      value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at++])) << (8 * byte);
    }
    return value;
  }
  uint64_t u64() {
    // The low half is read into its own variable first, since the order of two calls inside one
    // expression is not fixed and each moves the position.
    const uint64_t low = u32();
    return low | (uint64_t{u32()} << 32);
  }
  float f32() {
    const uint32_t bits = u32();
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  glm::vec3 vec3() {
    const float x = f32();
    const float y = f32();
    return {x, y, f32()};
  }
  // The NUL padding, and anything after a first NUL, is cut off.
  std::string text(std::size_t length) {
    std::string value = bytes.substr(at, length);
    at += length;
    value.resize(std::strlen(value.c_str()));
    return value;
  }

 private:
  const std::string& bytes;
  std::size_t at;
};

GhostFileRead refused(GhostFileProblem problem, std::string detail) {
  GhostFileRead read;
  read.problem = problem;
  read.detail = std::move(detail);
  return read;
}

}  // namespace

// Also the exact size of a file of maxSamples samples: 0 samples give 52 bytes, 1000 give 48 +
// 44000 + 4 = 44052.
std::size_t maxGhostFileBytes(std::size_t maxSamples) {
  return HeaderBytes + maxSamples * SampleBytes + ChecksumBytes;
}

std::string encodeGhostFile(const GhostFile& ghost) {
  std::string out;
  out.reserve(maxGhostFileBytes(ghost.samples.size()));
  out.append(Magic, sizeof Magic);
  putU32(out, GhostFormatVersion);
  // Cut to 16 bytes and padded with NUL, so the field is always 16 bytes.
  std::string version = ghost.gameVersion.substr(0, VersionBytes);
  version.resize(VersionBytes, '\0');
  out += version;
  putU32(out, static_cast<uint32_t>(ghost.course));
  putU64(out, ghost.layout);
  putU32(out, static_cast<uint32_t>(ghost.tenths));
  putU32(out, static_cast<uint32_t>(ghost.samples.size()));
  for (const GhostSample& s : ghost.samples) {
    putFloat(out, s.time);
    putVector(out, s.pose.position);
    putVector(out, s.pose.heading);
    putVector(out, s.pose.up);
    putFloat(out, s.distance);
  }
  // The CRC covers every byte written before it, header and samples.
  putU32(out, checksum(out, out.size()));
  return out;
}

GhostFileRead decodeGhostFile(const std::string& bytes, std::size_t maxSamples) {
  if (bytes.size() < sizeof Magic || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) {
    return refused(GhostFileProblem::NotAGhost, "is not a ghost file");
  }
  // At least a whole header and checksum, 52 bytes, must be there before the header is read.
  if (bytes.size() < HeaderBytes + ChecksumBytes) {
    return refused(GhostFileProblem::Truncated, "is cut short (damaged)");
  }
  Reader header(bytes, sizeof Magic);
  const uint32_t format = header.u32();
  if (format > GhostFormatVersion) {
    return refused(GhostFileProblem::NewerFormat,
                   "is in ghost format " + std::to_string(format) +
                       ", newer than this game reads (" + std::to_string(GhostFormatVersion) +
                       ")");
  }
  GhostFileRead read;
  GhostFile& ghost = read.ghost;
  ghost.gameVersion = header.text(VersionBytes);
  const uint32_t course = header.u32();
  ghost.layout = header.u64();
  const uint32_t tenths = header.u32();
  const uint32_t count = header.u32();
  // Refusals after this point report the header's course, or 0 when it is out of range.
  const auto refusedNaming = [course](GhostFileProblem problem, std::string detail) {
    GhostFileRead named = refused(problem, std::move(detail));
    named.course = course >= static_cast<uint32_t>(FirstCourse) &&
                           course <= static_cast<uint32_t>(LastCourse)
                       ? static_cast<int>(course)
                       : 0;
    return named;
  };
  // The count is bounded before the expected size is worked out from it, so that size never
  // exceeds maxGhostFileBytes(maxSamples).
  if (count > maxSamples) {
    return refusedNaming(GhostFileProblem::ImpossibleValue,
                   "holds " + std::to_string(count) + " samples, more than the " +
                       std::to_string(maxSamples) + " a run can have (damaged)");
  }
  const std::size_t expected = maxGhostFileBytes(count);
  if (bytes.size() < expected) {
    return refusedNaming(GhostFileProblem::Truncated, "is cut short (damaged)");
  }
  if (bytes.size() > expected) {
    return refusedNaming(GhostFileProblem::ImpossibleValue, "has bytes after its end (damaged)");
  }
  // The stored CRC, in the last four bytes, must equal the CRC of everything before them.
  if (Reader(bytes, expected - ChecksumBytes).u32() != checksum(bytes, expected - ChecksumBytes)) {
    return refusedNaming(GhostFileProblem::BadChecksum, "fails its checksum (damaged)");
  }
  if (format == 0) {
    return refusedNaming(GhostFileProblem::ImpossibleValue, "has no format version (damaged)");
  }
  if (course < static_cast<uint32_t>(FirstCourse) || course > static_cast<uint32_t>(LastCourse)) {
    return refusedNaming(GhostFileProblem::ImpossibleValue,
                   "names course " + std::to_string(course) + ", which does not exist (damaged)");
  }
  // More than 100000 tenths, 10000 seconds, is refused.
  if (tenths > 100000u) {
    return refusedNaming(GhostFileProblem::ImpossibleValue, "has an impossible race time (damaged)");
  }
  read.course = static_cast<int>(course);
  ghost.course = static_cast<int>(course);
  ghost.tenths = static_cast<int>(tenths);
  ghost.samples.resize(count);
  // Samples follow the 48-byte header in the order encodeGhostFile wrote their fields.
  Reader samples(bytes, HeaderBytes);
  for (GhostSample& s : ghost.samples) {
    s.time = samples.f32();
    s.pose.position = samples.vec3();
    s.pose.heading = samples.vec3();
    s.pose.up = samples.vec3();
    s.distance = samples.f32();
  }
  return read;
}
