#pragma once

// Coarse stand-ins for obstacles seen from afar: the mesh's vertices are gathered into cubic
// cells and each cell's vertices become one, so a far rock costs a fraction of its triangles;
// and where a stand-in takes over in a scene drawn at a given share of the window's size.

#include "gl/ObjLoader.h"

// The mesh with every vertex moved to the mean of the vertices sharing its cell of the given
// size (texture coordinates averaged alike) and the triangles that collapsed dropped. Normals
// are left out, so the shape they are uploaded into computes them from the coarse surface.
ObjShape coarsenMesh(const ObjShape& shape, float cellSize);

// The parts as one mesh, in order, each part's indices moved past the vertices before it. Parts
// whose normals or texture coordinates are missing leave the merged mesh without them.
ObjShape mergeMeshes(const std::vector<ObjShape>& parts);

// A coarse stand-in: the cell size its mesh is gathered into, and the distance on the sea plane
// from which it is drawn in a scene at the window's full resolution.
struct StandIn {
  float cellSize;
  float fromDistance;
};

// The distance from which a stand-in is drawn in a scene at renderScale of the window's width
// and height. A smaller scene has proportionally fewer pixels across an object at any distance,
// so the object spans as many of them as at full resolution that much nearer, and the picture
// keeps the detail it can show.
inline float standInDistance(float fullResolutionDistance, float renderScale) {
  return fullResolutionDistance * renderScale;
}
