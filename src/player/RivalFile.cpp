// Writing and reading rival files, checked line by line and by their CRC.
#include "player/RivalFile.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "player/PlayerPaths.h"
#include "player/SafeFile.h"
#include "player/TextFields.h"
#include "world/Random.h"

namespace {

// What tells the two kinds of file apart.
struct FileKind {
  // The first word of a file's first line that is not a comment; decodeRunFile refuses any other
  // word, so a rival file is never read as a run file, or the other way round.
  const char* formatWord;
  uint32_t version;
  // What the file is, after "is not" and "is in".
  const char* name;
  const char* format;
  const char* comment;
};
// Rival files carry no step lengths, and decodeRivalFile refuses one that does; best-run files
// must give a length for every step.
const FileKind RivalKind{
    "galeskerry-rival", RivalFormatVersion, "a rival file", "rival format",
    "# Galeskerry's own run of a course, the rival a player races there. The game sails\n"
    "# the course again when this file is missing, damaged or from another version.\n"};
const FileKind BestRunKind{
    "galeskerry-run", BestRunFormatVersion, "a run file", "run format",
    "# A player's best run of a course, step by step, kept beside its ghost so that it can be\n"
    "# watched from the title. The ghost races without it.\n"};
// The letters of the actions, in the order they are written.
const struct {
  // readStepToken accepts these letters only in this order and each at most once, so writing and
  // reading must share it: "ar3" reads, "ra3" does not.
  uint8_t bit;
  char letter;
} ActionLetters[] = {{StepActions::Accelerate, 'a'},
                     {StepActions::Brake, 'b'},
                     {StepActions::TurnLeft, 'l'},
                     {StepActions::TurnRight, 'r'}};
// Masks each step so that bits outside the four actions are never written.
constexpr uint8_t AllActions =
    StepActions::Accelerate | StepActions::Brake | StepActions::TurnLeft | StepActions::TurnRight;
// An inputs line holds at most this many tokens before a new inputs line starts.
constexpr int TokensPerLine = 16;
// The header and end lines together never take more than this.
constexpr std::size_t FramingBytes = 512;
// The longest token of one step ("ablr1 ") with its share of an inputs line; with its length
// ("ablr1@3c888889 ").
constexpr std::size_t BytesPerStep = 8;
// Each token covers at least one step, so these per-step sizes bound the inputs however the steps
// are grouped.
constexpr std::size_t BytesPerTimedStep = 17;

// zlib's CRC-32 over the first length bytes of text, started from crc32's own initial value.
uint32_t checksum(const std::string& text, std::size_t length) {
  return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                     reinterpret_cast<const Bytef*>(text.data()),
                                     static_cast<uInt>(length)));
}

// The float's exact bit pattern, so a length written as hex reads back as the identical float,
// with no decimal rounding.
uint32_t bitsOf(float seconds) {
  uint32_t bits = 0;
  std::memcpy(&bits, &seconds, sizeof bits);
  return bits;
}

// Accelerate and TurnRight held for 15 steps give "ar15", and no actions give "-15"; a length adds
// "@" and eight hex digits.
std::string stepToken(uint8_t actions, std::size_t count, std::optional<float> seconds) {
  std::string token;
  for (const auto& action : ActionLetters) {
    if ((actions & action.bit) != 0) {
      token.push_back(action.letter);
    }
  }
  token = (token.empty() ? "-" : token) + std::to_string(count);
  return seconds ? token + "@" + hexDigits(bitsOf(*seconds), 8) : token;
}

// Reads "ar15" into its actions and count, and "ar15@3c888889" with its steps' length too; false
// when it is not such a token or the length is not a length of time.
bool readStepToken(std::string token, std::size_t maxSteps, uint8_t& actions, std::size_t& count,
                   std::optional<float>& seconds) {
  // Cleared first, so a token without "@" reports no length even when the caller's optional held
  // one.
  seconds.reset();
  const std::size_t mark = token.find('@');
  if (mark != std::string::npos) {
    uint64_t bits = 0;
    if (!readHexDigits(token.substr(mark + 1), 8, bits)) {
      return false;
    }
    float length = 0.0f;
    const auto narrowBits = static_cast<uint32_t>(bits);
    std::memcpy(&length, &narrowBits, sizeof length);
    // NaN, infinities, zero and negative lengths are refused.
    if (!std::isfinite(length) || length <= 0.0f) {
      return false;
    }
    seconds = length;
    token.resize(mark);
  }
  std::size_t at = 0;
  actions = 0;
  if (!token.empty() && token[0] == '-') {
    at = 1;
  } else {
    for (const auto& action : ActionLetters) {
      if (at < token.size() && token[at] == action.letter) {
        actions |= action.bit;
        ++at;
      }
    }
    // Neither "-" nor any action letter came first, as in "15" or "x3".
    if (at == 0) {
      return false;
    }
  }
  long steps = 0;
  // A count of zero, or one above maxSteps, makes the token unreadable.
  if (!readCount(token.substr(at), static_cast<long>(maxSteps), steps) || steps == 0) {
    return false;
  }
  count = static_cast<std::size_t>(steps);
  return true;
}

RivalFileRead refused(RivalFileProblem problem, std::string detail) {
  RivalFileRead read;
  read.problem = problem;
  read.detail = std::move(detail);
  return read;
}

std::vector<std::string> wordsOf(const std::string& line) {
  std::istringstream words(line);
  std::vector<std::string> fields;
  for (std::string word; words >> word;) {
    fields.push_back(word);
  }
  return fields;
}

}  // namespace

// Time, and any value outside the four named here, is written as "time".
std::string outcomeWord(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Won:
      return "won";
    case RunOutcome::Rock:
      return "rock";
    case RunOutcome::Tentacle:
      return "tentacle";
    case RunOutcome::Time:
      break;
  }
  return "time";
}

// 1000 untimed steps allow 512 + 8000 = 8512 bytes.
std::size_t maxRivalFileBytes(std::size_t maxSteps) {
  return FramingBytes + maxSteps * BytesPerStep;
}

// Timed tokens are longer, so 1000 steps allow 512 + 17000 = 17512 bytes.
std::size_t maxBestRunFileBytes(std::size_t maxSteps) {
  return FramingBytes + maxSteps * BytesPerTimedStep;
}

namespace {

// The file is timed when stepSeconds is not empty. It then needs one length per step, because it
// is indexed by the steps' positions.
std::string encodeRunFile(const FileKind& kind, const RivalFile& rival) {
  const bool timed = !rival.stepSeconds.empty();
  // Steps merge only when their raw action bits match and, when timed, so do the exact bits of
  // their lengths.
  const auto sameStep = [&](std::size_t a, std::size_t b) {
    return rival.steps[a] == rival.steps[b] &&
           (!timed || bitsOf(rival.stepSeconds[a]) == bitsOf(rival.stepSeconds[b]));
  };
  std::ostringstream out;
  out << kind.comment << kind.formatWord << ' ' << kind.version << '\n'
      << "game " << (rival.gameVersion.empty() ? "?" : rival.gameVersion) << '\n';
  char course[8];
  std::snprintf(course, sizeof course, "%04d", rival.course);
  out << "course " << course << ' ' << hexDigits(rival.layout, 16) << '\n'
      << "result " << outcomeWord(rival.outcome) << ' ' << rival.steps.size() << '\n';
  int tokens = 0;
  // Each run of equal steps becomes one token: steps a, a, a and then one with no actions are
  // written "a3 -1".
  for (std::size_t first = 0; first < rival.steps.size();) {
    std::size_t last = first;
    while (last + 1 < rival.steps.size() && sameStep(last + 1, first)) {
      ++last;
    }
    // Tokens 0, 16, 32 and so on each begin an inputs line; the first needs no newline, because
    // the result line already ended with one.
    out << (tokens % TokensPerLine == 0 ? (tokens == 0 ? "inputs " : "\ninputs ") : " ")
        << stepToken(rival.steps[first] & AllActions, last - first + 1,
                     timed ? std::optional<float>(rival.stepSeconds[first]) : std::nullopt);
    ++tokens;
    first = last + 1;
  }
  if (tokens > 0) {
    out << '\n';
  }
  std::string text = out.str();
  // The CRC covers every byte before "end", comments included, which is the same range
  // decodeRunFile checks.
  text += "end " + hexDigits(checksum(text, text.size()), 8) + "\n";
  return text;
}

// The format line is judged first, so a newer format is reported as newer rather than as damaged,
// and its checksum or body is never examined. Then come the end line and the CRC over the whole
// text, and only then the body, line by line.
RivalFileRead decodeRunFile(const FileKind& kind, const std::string& text, std::size_t maxSteps) {
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string> fields;
  while (std::getline(lines, line)) {
    fields = wordsOf(line);
    // Blank lines, and lines whose first word starts with '#', are passed over until the format
    // line.
    if (!fields.empty() && fields[0][0] != '#') {
      break;
    }
    fields.clear();
  }
  long format = 0;
  if (fields.size() != 2 || fields[0] != kind.formatWord ||
      !readCount(fields[1], static_cast<long>(UINT32_MAX), format)) {
    return refused(RivalFileProblem::NotARival, std::string("is not ") + kind.name);
  }
  if (format > kind.version) {
    return refused(RivalFileProblem::NewerFormat, std::string("is in ") + kind.format + " " +
                                                      fields[1] + ", newer than this game reads (" +
                                                      std::to_string(kind.version) + ")");
  }
  // The end line is the file's last line, and the checksum covers everything before it.
  const std::size_t endLine = text.rfind("\nend ");
  // Without "\nend " or a final newline, the text was cut before its end line was whole.
  if (endLine == std::string::npos || text.back() != '\n') {
    return refused(RivalFileProblem::CutShort, "is cut short (damaged)");
  }
  // The newline that ends the end line must be the text's last character, so nothing follows it.
  if (text.find('\n', endLine + 1) != text.size() - 1) {
    return refused(RivalFileProblem::ImpossibleValue, "has more after its end line (damaged)");
  }
  uint64_t written = 0;
  // For a text ending in "\nend ", eight digits and "\n", the digits start at endLine + 5 and run
  // for size − endLine − 6 = 8 characters. The CRC runs up to and including the newline before
  // "end".
  if (!readHexDigits(text.substr(endLine + 5, text.size() - endLine - 6), 8, written) ||
      written != checksum(text, endLine + 1)) {
    return refused(RivalFileProblem::BadChecksum, "fails its checksum (damaged)");
  }
  // Format 0 passes the newer-format test, so it is refused here, once the file is known to be
  // whole.
  if (format == 0) {
    return refused(RivalFileProblem::ImpossibleValue, "has no format version (damaged)");
  }

  RivalFileRead read;
  RivalFile& rival = read.rival;
  bool hasGame = false;
  bool hasCourse = false;
  bool hasResult = false;
  long resultSteps = 0;
  const auto impossible = [](const std::string& what) {
    return refused(RivalFileProblem::ImpossibleValue, what + " (damaged)");
  };
  // The body stops before the end line, so the CRC digits are never read as a line.
  std::istringstream body(text.substr(0, endLine + 1));
  bool formatSeen = false;
  while (std::getline(body, line)) {
    fields = wordsOf(line);
    if (fields.empty() || fields[0][0] == '#') {
      continue;
    }
    if (!formatSeen) {
      formatSeen = true;
      continue;
    }
    const std::string& word = fields[0];
    const bool known = word == "game" || word == "course" || word == "result" || word == "inputs";
    if (!known) {
      // A later version of the format may add lines; what this one needs is all checked.
      continue;
    }
    // Each of game, course and result must appear once with its own field count; a repeat or a
    // wrong count falls through to the refusal at the end of this chain.
    if (word == "game" && fields.size() == 2 && !hasGame) {
      rival.gameVersion = fields[1];
      hasGame = true;
    } else if (word == "course" && fields.size() == 3 && !hasCourse) {
      long course = 0;
      if (!readCount(fields[1], LastCourse, course) || course < FirstCourse) {
        return impossible("names course " + fields[1] + ", which does not exist");
      }
      if (!readHexDigits(fields[2], 16, rival.layout)) {
        return impossible("has a layout that is not 16 hexadecimal digits");
      }
      rival.course = static_cast<int>(course);
      hasCourse = true;
    } else if (word == "result" && fields.size() == 3 && !hasResult) {
      bool named = false;
      for (const RunOutcome outcome :
           {RunOutcome::Won, RunOutcome::Rock, RunOutcome::Tentacle, RunOutcome::Time}) {
        if (outcomeWord(outcome) == fields[1]) {
          rival.outcome = outcome;
          named = true;
        }
      }
      if (!named) {
        return impossible("has a result \"" + fields[1] + "\" that no run has");
      }
      // The declared count is bounded here and is compared with the steps actually read once the
      // body ends.
      if (!readCount(fields[2], static_cast<long>(maxSteps), resultSteps)) {
        return impossible("holds more steps than a run can have");
      }
      hasResult = true;
    } else if (word == "inputs") {
      for (std::size_t i = 1; i < fields.size(); ++i) {
        uint8_t actions = 0;
        std::size_t count = 0;
        std::optional<float> seconds;
        if (!readStepToken(fields[i], maxSteps, actions, count, seconds)) {
          return impossible("has inputs \"" + fields[i] + "\" that are no actions");
        }
        // The total across all inputs lines stays within maxSteps, so no file can grow the step
        // list past it.
        if (rival.steps.size() + count > maxSteps) {
          return impossible("holds more steps than a run can have");
        }
        // The first token decides whether the run is timed, and each later token must agree, which
        // keeps stepSeconds either empty or the same size as steps.
        if (!rival.steps.empty() && seconds.has_value() == rival.stepSeconds.empty()) {
          return impossible("gives the length of some of its steps but not of others");
        }
        rival.steps.insert(rival.steps.end(), count, actions);
        if (seconds) {
          rival.stepSeconds.insert(rival.stepSeconds.end(), count, *seconds);
        }
      }
    } else {
      return impossible("has a " + word + " line twice or with the wrong number of fields");
    }
  }
  // Lines may come in any order, but all three must be present.
  if (!hasGame || !hasCourse || !hasResult) {
    return impossible("lacks its game, course or result line");
  }
  if (static_cast<std::size_t>(resultSteps) != rival.steps.size()) {
    return impossible("has inputs for " + std::to_string(rival.steps.size()) +
                      " steps where its result counts " + std::to_string(resultSteps));
  }
  return read;
}

}  // namespace

std::string encodeRivalFile(const RivalFile& rival) { return encodeRunFile(RivalKind, rival); }

RivalFileRead decodeRivalFile(const std::string& text, std::size_t maxSteps) {
  RivalFileRead read = decodeRunFile(RivalKind, text, maxSteps);
  // decodeRunFile accepts both timed and untimed runs, so this kind's rule is added here.
  if (read.problem == RivalFileProblem::None && !read.rival.stepSeconds.empty()) {
    // The pilot sails in steps of one length, which a rival file never states.
    return refused(RivalFileProblem::ImpossibleValue, "gives its steps a length (damaged)");
  }
  return read;
}

std::string encodeBestRunFile(const RivalFile& run) { return encodeRunFile(BestRunKind, run); }

RivalFileRead decodeBestRunFile(const std::string& text, std::size_t maxSteps) {
  RivalFileRead read = decodeRunFile(BestRunKind, text, maxSteps);
  // An empty run may be untimed, since it has no step to give a length to; any other best run must
  // be timed.
  if (read.problem == RivalFileProblem::None && read.rival.stepSeconds.empty() &&
      !read.rival.steps.empty()) {
    return refused(RivalFileProblem::ImpossibleValue, "gives its steps no length (damaged)");
  }
  return read;
}

std::string RivalPlace::file(int course, uint64_t layout) const {
  char name[48];
  // Course 7 gives "course-0007-", then the layout's 16 hex digits and ".rival", inside folder.
  std::snprintf(name, sizeof name, "course-%04d-%s.rival", course, hexDigits(layout, 16).c_str());
  return folder + "/" + name;
}

RivalPlace playerRivalPlace() { return {rivalFolder(), recordsLockPath()}; }

// The judge accepts (returns "") a good file or a newer format, and names damage or a run of
// another course or layout; the lock is only tried at once, never waited for.
LoadedRival loadRivalFile(const RivalPlace& place, int course, uint64_t layout,
                          std::size_t maxSteps) {
  LoadedRival loaded;
  if (place.folder.empty()) {
    return loaded;
  }
  const std::string path = place.file(course, layout);
  RivalFileRead decoded;
  const OwnFile own = readOwnFile(
      path, maxRivalFileBytes(maxSteps), place.lockFile, LockUse::TryNow,
      [&](const std::string& contents) -> std::string {
        decoded = decodeRivalFile(contents, maxSteps);
        if (decoded.problem == RivalFileProblem::NewerFormat) {
          return "";
        }
        if (decoded.problem != RivalFileProblem::None) {
          return path + " " + decoded.detail;
        }
        if (decoded.rival.course != course || decoded.rival.layout != layout) {
          return path + " holds the run of another course or layout (damaged)";
        }
        return "";
      });
  loaded.message = own.message;
  // leftAlone marks a newer format, or a file readOwnFile left alone; when readOwnFile gave no
  // message, the decoder's detail names the file.
  if (own.state == FileState::LeftAlone ||
      (own.state == FileState::Good && decoded.problem == RivalFileProblem::NewerFormat)) {
    loaded.leftAlone = true;
    if (loaded.message.empty()) {
      loaded.message = path + " " + decoded.detail + "; it is left as it is";
    }
  } else if (own.state == FileState::Damaged) {
    // A damaged file is never written over: when it could not be moved aside yet, it stays.
    std::error_code error;
    // The file stays left alone while anything, even a link, remains at path, since symlink_status
    // does not follow links; a status that cannot be read counts as gone.
    loaded.leftAlone = std::filesystem::exists(std::filesystem::symlink_status(path, error));
  }
  // A rival comes back only from a good file that decoded with no problem, never from a newer
  // format.
  if (own.state == FileState::Good && decoded.problem == RivalFileProblem::None) {
    loaded.rival = std::move(decoded.rival);
  }
  return loaded;
}

std::string saveRivalFile(const RivalPlace& place, const RivalFile& rival) {
  if (place.folder.empty()) {
    return "The rival's run is not saved: there is no home folder to keep it in";
  }
  std::string error;
  if (!writeFileSafely(place.file(rival.course, rival.layout), encodeRivalFile(rival), error)) {
    return error;
  }
  return "";
}

bool setRivalFileAside(const RivalPlace& place, int course, uint64_t layout,
                       const std::string& problem, std::string& message) {
  const std::string path = place.file(course, layout);
  // A zero wait tries the lock once and never blocks.
  const FileLock lock(place.lockFile, std::chrono::milliseconds(0));
  if (!lock.held()) {
    message = path + " " + problem + "; it is left in place for now (" + lock.failure() + ")";
    return false;
  }
  const std::string aside = moveDamagedAside(path);
  // An empty name means the move failed, and the file stays where it is.
  if (aside.empty()) {
    message = path + " " + problem + "; it could not be moved aside and is left as it is";
    return false;
  }
  message = path + " " + problem + "; it is kept as " + aside + " and the course is sailed again";
  return true;
}
