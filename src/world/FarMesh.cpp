// Gathering a mesh's vertices into cells to build its coarse stand-in.
#include "world/FarMesh.h"

#include <cmath>
#include <map>
#include <tuple>

#include <glm/glm.hpp>

// Each vertex falls into the cube of side cellSize that holds it. Each occupied cube becomes one
// vertex at the mean position, and the mean texture coordinate, of its members, and triangles are
// remapped onto those vertices. Normals are not carried over.
ObjShape coarsenMesh(const ObjShape& shape, float cellSize) {
  const ObjMesh& in = shape.mesh;
  const size_t vertexCount = in.positions.size() / 3;
  // Texture coordinates are averaged only when there is exactly one pair per vertex; otherwise the
  // output has none.
  const bool textured = in.texcoords.size() == 2 * vertexCount;

  struct Cluster {
    glm::vec3 positionSum{0.0f};
    glm::vec2 texSum{0.0f};
    unsigned int members = 0;
    unsigned int index = 0;
  };
  std::map<std::tuple<int, int, int>, Cluster> clusters;
  // Pointers into a std::map stay valid as later cells are inserted, so each vertex can keep its
  // cluster's address.
  std::vector<Cluster*> clusterOf(vertexCount);
  for (size_t v = 0; v < vertexCount; ++v) {
    const glm::vec3 p(in.positions[3 * v], in.positions[3 * v + 1], in.positions[3 * v + 2]);
    // For example, cellSize 2 and p = (3.1, -0.5, 1) fall in cell (1, -1, 0); floor keeps small
    // negative coordinates out of cell 0.
    const glm::ivec3 cell(glm::floor(p / cellSize));
    Cluster& cluster = clusters[{cell.x, cell.y, cell.z}];
    cluster.positionSum += p;
    if (textured) {
      cluster.texSum += glm::vec2(in.texcoords[2 * v], in.texcoords[2 * v + 1]);
    }
    ++cluster.members;
    clusterOf[v] = &cluster;
  }

  ObjShape out;
  out.name = shape.name;
  unsigned int next = 0;
  for (auto& entry : clusters) {
    Cluster& cluster = entry.second;
    // Output indices follow the map's key order, so the same input always gives the same output.
    cluster.index = next++;
    const float share = 1.0f / static_cast<float>(cluster.members);
    const glm::vec3 p = cluster.positionSum * share;
    out.mesh.positions.insert(out.mesh.positions.end(), {p.x, p.y, p.z});
    if (textured) {
      const glm::vec2 t = cluster.texSum * share;
      out.mesh.texcoords.insert(out.mesh.texcoords.end(), {t.x, t.y});
    }
  }
  // A trailing group of fewer than three indices is ignored.
  for (size_t i = 0; i + 2 < in.indices.size(); i += 3) {
    unsigned int corners[3];
    bool valid = true;
    for (size_t k = 0; k < 3; ++k) {
      const unsigned int v = in.indices[i + k];
      valid = valid && v < vertexCount;
      // Once an index is out of range, the && skips the remaining lookups, so clusterOf is never
      // read past its end.
      corners[k] = valid ? clusterOf[v]->index : 0;
    }
    // A triangle whose corners fell into fewer than three cells has collapsed to a line or a point
    // and is dropped. Two triangles mapped onto the same three cells are both kept.
    if (valid && corners[0] != corners[1] && corners[1] != corners[2] && corners[0] != corners[2]) {
      out.mesh.indices.insert(out.mesh.indices.end(), {corners[0], corners[1], corners[2]});
    }
  }
  return out;
}

ObjShape mergeMeshes(const std::vector<ObjShape>& parts) {
  ObjShape merged;
  // Normals and texture coordinates survive only if every part has a full per-vertex set.
  // Otherwise they are dropped for all parts, so the arrays stay aligned with the positions.
  bool normals = true;
  bool texcoords = true;
  for (const ObjShape& part : parts) {
    const size_t vertexCount = part.mesh.positions.size() / 3;
    normals = normals && part.mesh.normals.size() == 3 * vertexCount;
    texcoords = texcoords && part.mesh.texcoords.size() == 2 * vertexCount;
  }
  ObjMesh& out = merged.mesh;
  for (const ObjShape& part : parts) {
    const auto first = static_cast<unsigned int>(out.positions.size() / 3);
    out.positions.insert(out.positions.end(), part.mesh.positions.begin(),
                         part.mesh.positions.end());
    if (normals) {
      out.normals.insert(out.normals.end(), part.mesh.normals.begin(), part.mesh.normals.end());
    }
    if (texcoords) {
      out.texcoords.insert(out.texcoords.end(), part.mesh.texcoords.begin(),
                           part.mesh.texcoords.end());
    }
    for (const unsigned int index : part.mesh.indices) {
      // For example, after a first part of 4 vertices, the second part's index 2 becomes 6.
      out.indices.push_back(first + index);
    }
  }
  // An empty list gives an empty, unnamed shape.
  if (!parts.empty()) {
    merged.name = parts.front().name;
  }
  return merged;
}
