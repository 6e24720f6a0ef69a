#pragma once

// Where the player's files live, after the XDG Base Directory conventions: the settings under
// $XDG_CONFIG_HOME (~/.config when unset, empty or not an absolute path), the records and the
// ghosts under $XDG_DATA_HOME (~/.local/share likewise). Every path is "" when there is no home
// folder to put them in.

#include <string>

// $XDG_CONFIG_HOME/galeskerry
std::string configFolder();
// $XDG_CONFIG_HOME/galeskerry/settings.conf
std::string settingsFilePath();
// $XDG_DATA_HOME/galeskerry
std::string dataFolder();
// The records of every course sailed, in the data folder.
std::string recordsFilePath();
// The lock file that two copies of the game take before they merge their records.
std::string recordsLockPath();
// The folder of the ghosts of each course's best run.
std::string ghostFolder();
// ghosts/course-NNNN.ghost for the given course.
std::string ghostFilePath(int course);
// The folder of the rival's runs, one for each course and layout.
std::string rivalFolder();
