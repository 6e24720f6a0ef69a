#pragma once

// Every model file the generator writes, with its builder.

#include <string>
#include <vector>

#include "Mesh.h"

namespace assetgen {

// How finely the curved models are cut: as the game draws them, or as finely as they are modelled,
// the shape the game's cut is held to.
enum class Detail { Game, Fine };

// Each builder returns the sub-objects of one model file, in file order.
std::vector<NamedMesh> buildCube();
std::vector<NamedMesh> buildWaterPlane();
std::vector<NamedMesh> buildRock();
std::vector<NamedMesh> buildTentacle();
std::vector<NamedMesh> buildLighthouse(Detail detail = Detail::Game);
std::vector<NamedMesh> buildArrow();
std::vector<NamedMesh> buildWhirlpoolStandIn();
std::vector<NamedMesh> buildBoat(Detail detail = Detail::Game);

struct ModelFile {
  std::string path;  // relative to the resource directory
  std::vector<NamedMesh> (*build)();
};

// Every model file of the game with its builder.
const std::vector<ModelFile>& modelFiles();

}  // namespace assetgen
