#pragma once

// The game's command line: the one optional resource directory, settings for this session over
// those of the settings file, the course to sail, --help and --version, and the one-line warning
// for a resource directory the game cannot use, so that a player who mistyped it learns so before
// the messages of every file the game then fails to read.

#include <optional>
#include <string>
#include <vector>

#include "player/Settings.h"
#include "world/Random.h"

// Printed by --help and after an unknown option, the settings' lines made from the settings
// table; the manual page galeskerry(6) says the same.
std::string usageText();

// The exit code for a command line the game does not understand.
constexpr int UsageExitCode = 2;

enum class CommandAction {
  Play,
  ShowHelp,
  ShowVersion,
  ShowRecords,
  ShowRivalTimes,
  RejectUnknownOption,
  RejectValue
};

// Courses first to last, both included.
struct CourseRange {
  int first = FirstCourse;
  int last = FirstCourse;
};

struct CommandLine {
  CommandAction action = CommandAction::Play;
  std::string resourceDir = "../resources";
  // The argument that was not understood, for RejectUnknownOption.
  std::string unknownOption;
  // For RejectValue: one line naming the option and the values it takes.
  std::string valueError;
  // The defaults, with the values of the settings' options given.
  PlayerSettings settings;
  // The names of the settings given (in the settings table's spelling, "music-volume"), which
  // override the settings file for this session.
  std::vector<std::string> givenSettings;
  // The course given with --course; without it the game draws one.
  std::optional<int> course;
  // --daily: today's course instead.
  bool daily = false;
  // --ghost FILE: the shared ghost to race, which names its own course.
  std::optional<std::string> ghostFile;
  // --rival-times FROM-TO: the courses to sail for the course report, for ShowRivalTimes.
  std::optional<CourseRange> rivalTimes;
};

// The resource directory is the first plain argument; further arguments are ignored. An argument
// starting with '-' that is not a known option is never taken for a directory. An option's value
// follows an '=' (--music-volume=60), or for --course, --ghost and --rival-times also as the
// next argument (--course 42); a value that is missing, malformed or out of range stops the
// parse with RejectValue.
CommandLine parseCommandLine(int argc, const char* const* argv);

// One line naming the resource directory when it does not exist or lacks the shader folder,
// with the hint to pass one; nothing when the directory looks like the game's.
std::optional<std::string> resourceDirectoryWarning(const std::string& resourceDir);
