#pragma once

// How much of the picture a frame draws, and which level suits a renderer. Pure logic, without
// GL: the game asks the driver for its renderer's name and hands it here.
//
// High is the whole picture. Medium and Low keep what a player reads the race by (the boat, the
// rocks and tentacles with their outlines, the lighthouse and its lamp, the flash and the bolts,
// rain, fog, the arrow, the text, the ghost) and spend less on each pixel of the sea, the sky and
// the window pass, on the shadows and on the rain.

#include <optional>
#include <string>

enum class DetailLevel { Low, Medium, High };

// Low on a software rasteriser (isSoftwareRasteriser), where every pixel's shading is the
// processor's own work; High on anything else.
DetailLevel levelForRenderer(const std::string& rendererName);

// The next level down, or nothing from Low.
std::optional<DetailLevel> lowerLevel(DetailLevel level);

// The share of its distance from which a level draws a rock's coarser meshes: High takes each up
// where it moves the outline by no more pixels than the finer mesh shows; Low at half that
// distance, twice the error on rocks a few dozen pixels across, for a fraction of the triangles,
// each of which costs a software rasteriser its setup.
float standInDistanceShare(DetailLevel level);

// "low", "medium", "high": as the settings file and the console name the level.
const char* levelName(DetailLevel level);
