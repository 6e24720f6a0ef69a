// Building meshes from lathe profiles, boxes, tubes and rods.
#include "Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace assetgen {

namespace {

// Adding zero folds -0 into +0 so that mirrored points compare equal.
std::tuple<float, float, float> positionKey(glm::vec3 p) {
  // Keys compare bit for bit, so two points that differ only by rounding stay apart and keep
  // separate normals.
  return {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
}

// The helper axis is chosen to be far from parallel to v, so the cross product cannot vanish; the
// 0.9 test assumes v is roughly unit length. For v = (0,1,0) the helper is (1,0,0), giving
// (0,0,1).
glm::vec3 anyPerpendicular(glm::vec3 v) {
  const glm::vec3 helper = std::abs(v.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  return glm::normalize(glm::cross(helper, v));
}

}  // namespace

// The returned index is the new vertex's slot in positions and normals, which grow together;
// triangles refer to vertices by this number.
uint32_t Mesh::addVertex(glm::vec3 position, glm::vec3 normal) {
  positions.push_back(position);
  normals.push_back(normal);
  return static_cast<uint32_t>(positions.size() - 1);
}

// The texcoord is pushed first and the two-argument form then adds position and normal, so all
// three vectors share the returned index.
uint32_t Mesh::addVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 texcoord) {
  texcoords.push_back(texcoord);
  return addVertex(position, normal);
}

void Mesh::addTriangle(uint32_t a, uint32_t b, uint32_t c) { triangles.emplace_back(a, b, c); }

// Splits along the a–c diagonal, so both triangles keep the quad's winding.
void Mesh::addQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  addTriangle(a, b, c);
  addTriangle(a, c, d);
}

// Indices in other are shifted by the vertex count before appending: if this mesh holds 8
// vertices, other's triangle (0,1,2) becomes (8,9,10). Normals use the inverse transpose of the
// upper 3×3, so translation leaves them alone and non-uniform scaling keeps them perpendicular;
// they are renormalised afterwards. Texcoords are copied untransformed.
void Mesh::append(const Mesh& other, const glm::mat4& transform) {
  const uint32_t offset = static_cast<uint32_t>(positions.size());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
    normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
  }
  texcoords.insert(texcoords.end(), other.texcoords.begin(), other.texcoords.end());
  for (const glm::uvec3& t : other.triangles) {
    triangles.push_back(t + glm::uvec3(offset));
  }
}

// Each face normal is the raw cross product, whose length is twice the triangle's area, so bigger
// faces weigh more in the sum. Vertices are grouped by exact position, not by index, so separate
// copies at one point get one shared normal.
void Mesh::computeSmoothNormals() {
  std::map<std::tuple<float, float, float>, glm::vec3> sums;
  for (const glm::uvec3& t : triangles) {
    const glm::vec3 faceNormal = glm::cross(positions[t.y] - positions[t.x],
                                            positions[t.z] - positions[t.x]);
    for (int corner = 0; corner < 3; ++corner) {
      sums[positionKey(positions[t[corner]])] += faceNormal;
    }
  }
  // A vertex that no triangle uses, or whose sums cancel to zero length, keeps the default up
  // normal.
  normals.assign(positions.size(), glm::vec3(0, 1, 0));
  for (size_t i = 0; i < positions.size(); ++i) {
    const auto found = sums.find(positionKey(positions[i]));
    if (found != sums.end() && glm::length(found->second) > 0.0f) {
      normals[i] = glm::normalize(found->second);
    }
  }
}

// An empty mesh returns the largest float on every axis, and boundsMax returns the lowest, giving
// an inverted box.
glm::vec3 Mesh::boundsMin() const {
  glm::vec3 result(std::numeric_limits<float>::max());
  for (const glm::vec3& p : positions) {
    result = glm::min(result, p);
  }
  return result;
}

glm::vec3 Mesh::boundsMax() const {
  glm::vec3 result(std::numeric_limits<float>::lowest());
  for (const glm::vec3& p : positions) {
    result = glm::max(result, p);
  }
  return result;
}

// Vertex (column, row) lands at index row * stride + column. The placeholder up normals are
// replaced by computeSmoothNormals once the triangles exist.
Mesh gridSurface(int columns, int rows, const std::function<glm::vec3(int, int)>& point,
                 GridOptions options) {
  Mesh mesh;
  const int stride = columns + 1;
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column <= columns; ++column) {
      // With wrapping, the last column calls point(0, row), so its positions match the first
      // column exactly and the seam shades smoothly, while the duplicate vertices can still carry
      // u = 1.
      const int source = options.wrapColumns && column == columns ? 0 : column;
      const glm::vec3 p = point(source, row);
      if (options.texcoords) {
        mesh.addVertex(p, glm::vec3(0, 1, 0),
                       {static_cast<float>(column) / static_cast<float>(columns),
                        static_cast<float>(row) / static_cast<float>(rows)});
      } else {
        mesh.addVertex(p, glm::vec3(0, 1, 0));
      }
    }
  }
  // Drops triangles whose squared cross length is tiny, such as those touching a row collapsed to
  // one point: a lathe profile point at radius 0, like the dome's tip, makes one triangle of each
  // quad there degenerate.
  const auto addIfNotDegenerate = [&mesh](uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a],
                                   mesh.positions[c] - mesh.positions[a]);
    if (glm::dot(n, n) > 1e-14f) {
      mesh.addTriangle(a, b, c);
    }
  };
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Corners: a is (column, row), b is (column + 1, row), c is (column + 1, row + 1), d is
      // (column, row + 1).
      const uint32_t a = static_cast<uint32_t>(row * stride + column);
      const uint32_t b = a + 1;
      const uint32_t c = b + static_cast<uint32_t>(stride);
      const uint32_t d = a + static_cast<uint32_t>(stride);
      // Alternate the diagonal so that bent surfaces stay symmetric.
      if (!options.alternateDiagonals || (row + column) % 2 == 0) {
        addIfNotDegenerate(a, b, c);
        addIfNotDegenerate(a, c, d);
      } else {
        addIfNotDegenerate(a, b, d);
        addIfNotDegenerate(b, c, d);
      }
    }
  }
  mesh.computeSmoothNormals();
  return mesh;
}

// The profile is cut into runs that each end at a creased point or at the last point; the crease
// flag of the first point is never read.
Mesh lathe(const std::vector<ProfilePoint>& profile, int segments) {
  Mesh result;
  size_t start = 0;
  while (start + 1 < profile.size()) {
    size_t end = start + 1;
    while (end + 1 < profile.size() && !profile[end].crease) {
      ++end;
    }
    const int rows = static_cast<int>(end - start);
    const auto point = [&](int column, int row) {
      const ProfilePoint& p = profile[start + static_cast<size_t>(row)];
      const float angle = 2.0f * Pi * static_cast<float>(column) / static_cast<float>(segments);
      return glm::vec3(p.radius * std::cos(angle), p.y, -p.radius * std::sin(angle));
    };
    // Each run becomes its own grid, and its smooth normals are computed inside gridSurface before
    // appending, so a creased point appears in two grids with separate normals. Example: four
    // creased points after the first give four one-row bands, each flat across its height.
    result.append(gridSurface(segments, rows, point, {true, false}));
    start = end;
  }
  return result;
}

// Each face gets four vertices of its own, 24 in all, so its normal stays an exact axis vector;
// the Lighthouse face filters rely on that.
Mesh box(glm::vec3 lo, glm::vec3 hi) {
  Mesh mesh;
  const auto face = [&mesh](glm::vec3 normal, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const uint32_t ia = mesh.addVertex(a, normal);
    const uint32_t ib = mesh.addVertex(b, normal);
    const uint32_t ic = mesh.addVertex(c, normal);
    const uint32_t id = mesh.addVertex(d, normal);
    mesh.addQuad(ia, ib, ic, id);
  };
  face({1, 0, 0}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z});
  face({-1, 0, 0}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});
  face({0, 1, 0}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z});
  face({0, -1, 0}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});
  face({0, 0, 1}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
  face({0, 0, -1}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z});
  return mesh;
}

// All ring vertices and the centre get the same flat normal.
void addFan(Mesh& mesh, glm::vec3 centre, const std::vector<glm::vec3>& ring, glm::vec3 facing,
            bool closed) {
  const glm::vec3 normal = glm::normalize(facing);
  const uint32_t c = mesh.addVertex(centre, normal);
  std::vector<uint32_t> indices;
  for (const glm::vec3& p : ring) {
    indices.push_back(mesh.addVertex(p, normal));
  }
  // A closed fan adds the edge from the last ring point back to the first; an open one stops at
  // the last point.
  const size_t count = closed ? ring.size() : ring.size() - 1;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t a = indices[i];
    const uint32_t b = indices[(i + 1) % ring.size()];
    // If this cross product points along facing, (c, b, a) is the counter-clockwise order seen
    // from that side; otherwise (c, a, b) is.
    const glm::vec3 n = glm::cross(ring[(i + 1) % ring.size()] - centre, ring[i] - centre);
    if (glm::dot(n, normal) > 0.0f) {
      mesh.addTriangle(c, b, a);
    } else {
      mesh.addTriangle(c, a, b);
    }
  }
}

// Tangents are central differences, one-sided at the ends: at i = 0 it is line[1] - line[0].
std::vector<LineFrame> lineFrames(const std::vector<glm::vec3>& line) {
  const size_t count = line.size();
  std::vector<LineFrame> frames(count);
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3 ahead = line[std::min(i + 1, count - 1)];
    const glm::vec3 behind = line[i == 0 ? 0 : i - 1];
    frames[i].tangent = glm::normalize(ahead - behind);
  }
  frames[0].side = anyPerpendicular(frames[0].tangent);
  // Each side vector is the previous one with its component along the new tangent removed, which
  // turns the frame as little as possible.
  for (size_t i = 1; i < count; ++i) {
    const glm::vec3 previous = frames[i - 1].side;
    frames[i].side =
        glm::normalize(previous - frames[i].tangent * glm::dot(previous, frames[i].tangent));
  }
  for (LineFrame& frame : frames) {
    frame.across = glm::cross(frame.tangent, frame.side);
  }
  return frames;
}

Mesh tube(const std::vector<glm::vec3>& centreLine, const std::vector<float>& radii, int sides) {
  const std::vector<LineFrame> frames = lineFrames(centreLine);
  const auto point = [&](int column, int row) {
    const size_t r = static_cast<size_t>(row);
    const float angle = 2.0f * Pi * static_cast<float>(column) / static_cast<float>(sides);
    return centreLine[r] +
           radii[r] * (std::cos(angle) * frames[r].side + std::sin(angle) * frames[r].across);
  };
  // rows is one fewer than the number of centre points, and radii must hold one value per point.
  return gridSurface(sides, static_cast<int>(centreLine.size()) - 1, point, {true, false});
}

Mesh rod(glm::vec3 from, glm::vec3 to, float radius, int sides) {
  Mesh mesh = tube({from, to}, {radius, radius}, sides);
  const glm::vec3 axis = glm::normalize(to - from);
  // These u and v match the frame tube builds for a two-point line, so the cap rings meet the
  // tube's end rings exactly.
  const glm::vec3 u = anyPerpendicular(axis);
  const glm::vec3 v = glm::cross(axis, u);
  std::vector<glm::vec3> startRing;
  std::vector<glm::vec3> endRing;
  for (int i = 0; i < sides; ++i) {
    const float angle = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(sides);
    const glm::vec3 offset = radius * (std::cos(angle) * u + std::sin(angle) * v);
    startRing.push_back(from + offset);
    endRing.push_back(to + offset);
  }
  // The caps are added after the tube's smoothing, so their own vertices keep flat normals along
  // minus and plus axis.
  addFan(mesh, from, startRing, -axis, true);
  addFan(mesh, to, endRing, axis, true);
  return mesh;
}

}  // namespace assetgen
