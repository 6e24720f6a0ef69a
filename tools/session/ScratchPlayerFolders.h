#pragma once

// Everything that runs the game for a test, a tool or a benchmark gives it player folders of its
// own, so a player's settings, records and ghosts never change a figure or a picture, and
// nothing is ever written into the real home folder.

#include <string>

// Points XDG_CONFIG_HOME and XDG_DATA_HOME at "config" and "data" in a fresh, empty temporary
// folder; every call makes a new one, so each game started after it begins with no saved state.
// The folders are removed when the process exits. Returns the folder ("" when none could be made;
// then both variables name paths that cannot be made, so nothing is written anywhere).
std::string useFreshPlayerFolders();
