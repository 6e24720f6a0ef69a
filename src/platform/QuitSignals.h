#pragma once

// The signals that ask a program to end (Ctrl-C in its terminal, a logout, `kill`): caught, so
// the game leaves by its usual way out, saving the player's settings and finishing its saves,
// instead of being cut off. A second one while it closes ends it at once, as a user pressing
// Ctrl-C twice expects.

// Catches SIGINT, SIGTERM and SIGHUP from now on.
void catchQuitSignals();
// Whether one of them has come since catchQuitSignals.
bool quitSignalled();
