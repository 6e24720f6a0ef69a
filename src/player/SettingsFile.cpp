// Reading and rewriting the settings file's text.
#include "player/SettingsFile.h"

#include <map>

#include "player/SettingsTable.h"

namespace {

std::string trimmed(const std::string& text) {
  const char* blanks = " \t\r";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) {
    return "";
  }
  // The length runs from the first kept character to the last one inclusive, so "  a b \r" gives
  // "a b".
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The file's lines without their line ends; a last line without one counts as well.
std::vector<std::string> splitLines(const std::string& text) {
  // Only the text between line ends is kept. "a\n\nb" gives "a", "" and "b", and "a\n" gives just
  // "a", so rewriting a file never grows a trailing blank line. Empty text gives no lines.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

struct SettingLine {
  std::string name;
  std::string value;
};

// A "name = value" line; nothing for blanks and comments; a line without '=' has no value and
// an empty name.
std::optional<SettingLine> settingLine(const std::string& line) {
  // The split is at the first '=', so "a = b = c" names a with the value "b = c". A line such as
  // "= 3" gives an empty name and is reported like a line without '='.
  const std::string text = trimmed(line);
  if (text.empty() || text[0] == '#') {
    return std::nullopt;
  }
  const size_t equals = text.find('=');
  if (equals == std::string::npos) {
    return SettingLine{};
  }
  return SettingLine{trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1))};
}

// Text a player writes: UTF-8 without control characters other than tabs and line ends.
bool isPlainText(const std::string& text) {
  // Each lead byte says how many continuation bytes follow. 0xc0 and 0xc1 (overlong two-byte
  // forms), bytes above 0xf4 and stray continuation bytes are refused. "é" as C3 A9 passes, while
  // a lone 0x80 or a C3 at the very end fails.
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int following = 0;
    if (byte < 0x80) {
      if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f) {
        return false;
      }
    } else if ((byte & 0xe0) == 0xc0 && byte >= 0xc2) {
      following = 1;
    } else if ((byte & 0xf0) == 0xe0) {
      following = 2;
    } else if ((byte & 0xf8) == 0xf0 && byte <= 0xf4) {
      following = 3;
    } else {
      return false;
    }
    for (int k = 1; k <= following; ++k) {
      // The length test comes first, so a sequence cut off by the end of the text fails instead of
      // being read past its end.
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) {
        return false;
      }
    }
    i += static_cast<size_t>(following) + 1;
  }
  return true;
}

// A key line binds as the Controls list does (an action that had the key takes the other's in
// exchange), but a key an earlier line bound stays there: the later line is named and its action
// keeps the key it has.
void readKeyLine(const SettingEntry& entry, const std::string& value, const std::string& where,
                 size_t lineNumber, std::map<int, size_t>& boundOnLine, SettingsFileRead& read) {
  const Action action = entry.action;
  const std::string actionName = actionInfo(action).name;
  KeyBindings& keys = read.settings.keys;
  // Built before anything changes, so every message names the key the action had before this line.
  const std::string kept = "; " + actionName + " keeps " + keyName(keys[static_cast<size_t>(action)]);
  const std::optional<int> key = keyByName(value);
  if (!key) {
    read.problems.push_back(where + entry.name + " " +
                            (value.empty() ? "has no value" : value + " is not a key's name") +
                            kept);
    return;
  }
  if (!canBind(keys, action, *key)) {
    read.problems.push_back(where + entry.name + " " + value + " cannot be bound" + kept);
    return;
  }
  const auto earlier = boundOnLine.find(*key);
  const std::optional<Action> holder = actionOfKey(keys, *key);
  if (earlier != boundOnLine.end() && holder && *holder != action) {
    read.problems.push_back(where + entry.name + " " + value + " is already the key of " +
                            actionInfo(*holder).name + " (line " +
                            std::to_string(earlier->second) + ")" + kept);
    return;
  }
  bindKey(keys, action, *key);
  // Records the line that last bound the key, for later lines to name.
  boundOnLine[*key] = lineNumber;
}

constexpr const char* Header =
    "# Galeskerry's settings: one \"name = value\" a line; a line starting with # is a comment.\n"
    "# The game rewrites this file when a setting is changed in the game; it keeps comments and\n"
    "# names it does not know. See galeskerry --help for the settings and their values.\n";

}  // namespace

SettingsFileRead readSettingsText(const std::string& text, const std::string& fileName) {
  SettingsFileRead read;
  // Tested on the whole text first: a binary file is reported as damaged and gives only the
  // defaults, with no per-line problems.
  if (!isPlainText(text)) {
    read.damage = fileName + " is not a text file";
    return read;
  }
  const std::vector<std::string> lines = splitLines(text);
  // The line that bound each key so far, 0 for none.
  std::map<int, size_t> boundOnLine;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::optional<SettingLine> line = settingLine(lines[i]);
    if (!line) {
      continue;
    }
    // Line numbers count from 1 over every line, blank and comment lines included, so
    // "settings.conf:4: " points at the fourth line an editor shows.
    const std::string where = fileName + ":" + std::to_string(i + 1) + ": ";
    if (line->name.empty()) {
      read.problems.push_back(where + "\"" + trimmed(lines[i]) +
                              "\" is not a setting (name = value)");
      continue;
    }
    const SettingEntry* entry = findSetting(line->name);
    if (entry == nullptr) {
      read.problems.push_back(where + "no setting is called " + line->name +
                              "; the line is kept as it is");
      continue;
    }
    if (entry->kind == SettingKind::Key) {
      readKeyLine(*entry, line->value, where, i + 1, boundOnLine, read);
      continue;
    }
    const std::optional<ValueProblem> problem =
        readSettingValue(*entry, line->value, read.settings);
    if (problem == ValueProblem::OutOfRange) {
      read.problems.push_back(where + line->name + " " + line->value + " is outside " +
                              rangeText(*entry));
    } else if (problem == ValueProblem::Malformed) {
      // An empty value reads "has no value; it takes …", and any other reads "VALUE is not …",
      // both followed by the values the entry accepts.
      read.problems.push_back(where + line->name + " " +
                              (line->value.empty() ? "has no value" : line->value + " is not") +
                              (line->value.empty() ? "; it takes " : " ") + valuesTaken(*entry));
    }
  }
  return read;
}

// A table entry can be written more than once when the old text repeats its name: each of those
// lines gets the current value. written only decides what is added at the end.
std::string writeSettingsText(const PlayerSettings& settings, const std::string& previousText) {
  const auto& table = settingsTable();
  std::vector<bool> written(table.size(), false);
  const auto lineOf = [&](const SettingEntry& entry) {
    return std::string(entry.name) + " = " + settingText(entry, settings) + "\n";
  };
  // The header is added only for an empty previous text. Any existing file, even one without the
  // header, keeps its own opening.
  std::string text = previousText.empty() ? Header : "";
  for (const std::string& line : splitLines(previousText)) {
    const std::optional<SettingLine> setting = settingLine(line);
    const SettingEntry* entry = setting ? findSetting(setting->name) : nullptr;
    if (entry == nullptr) {
      // Blank lines, comments, lines without '=' and unknown names are copied verbatim.
      text += line + "\n";
      continue;
    }
    text += lineOf(*entry);
    // findSetting's pointer is turned into an index into the table, so it must point into
    // settingsTable()'s own storage.
    written[static_cast<size_t>(entry - table.data())] = true;
  }
  // Settings the old text lacked follow at the end, in the table's order.
  for (size_t i = 0; i < table.size(); ++i) {
    if (!written[i]) {
      text += lineOf(table[i]);
    }
  }
  return text;
}
