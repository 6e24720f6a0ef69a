// Checks each generated model loads with well-formed, outward-facing parts at the size and
// heading the game places it at, so nothing is drawn inside out, sunk or turned away.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "ResourceNames.h"
#include "gl/ObjLoader.h"
#include "world/Swell.h"

namespace {

const std::string ResourceDir = GALESKERRY_RESOURCE_DIR;

// A failed load is recorded without ending the test, which then goes on with whatever shapes the
// loader left.
std::vector<ObjShape> loadModel(const std::string& relative) {
  std::vector<ObjShape> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string error;
  const bool loaded = loadObj(shapes, materials, error, ResourceDir + "/" + relative, nullptr);
  EXPECT_TRUE(loaded) << relative << ": " << error;
  return shapes;
}

// Positions are stored flat as x, y, z triples, so vertex k starts at 3k; the vertex must be below
// vertexCount(mesh).
glm::vec3 position(const ObjMesh& mesh, size_t vertex) {
  return {mesh.positions[3 * vertex], mesh.positions[3 * vertex + 1],
          mesh.positions[3 * vertex + 2]};
}

glm::vec3 normal(const ObjMesh& mesh, size_t vertex) {
  return {mesh.normals[3 * vertex], mesh.normals[3 * vertex + 1], mesh.normals[3 * vertex + 2]};
}

// Integer division drops a trailing partial triple.
size_t vertexCount(const ObjMesh& mesh) { return mesh.positions.size() / 3; }

// Starts inverted so the first vertex sets both corners; with no vertices at all the size comes
// out negative.
struct Bounds {
  glm::vec3 min{1e30f};
  glm::vec3 max{-1e30f};
  glm::vec3 size() const { return max - min; }
};

// One box around every vertex of all the meshes together, so the boat's parts can be measured
// jointly.
Bounds boundsOf(const std::vector<const ObjMesh*>& meshes) {
  Bounds bounds;
  for (const ObjMesh* mesh : meshes) {
    for (size_t v = 0; v < vertexCount(*mesh); ++v) {
      bounds.min = glm::min(bounds.min, position(*mesh, v));
      bounds.max = glm::max(bounds.max, position(*mesh, v));
    }
  }
  return bounds;
}

Bounds boundsOf(const ObjMesh& mesh) { return boundsOf(std::vector<const ObjMesh*>{&mesh}); }

// Volume enclosed by the triangles, positive when they wind counter-clockwise seen from outside.
// Only meaningful for surfaces that close.
double signedVolume(const std::vector<const ObjMesh*>& meshes) {
  // Each triangle adds the signed volume of the tetrahedron it forms with the origin, a · (b × c)
  // / 6; over a closed surface the parts outside cancel, so where the origin lies does not matter.
  // The i + 2 bound skips a trailing incomplete triangle, and the sum is kept in double.
  double volume = 0.0;
  for (const ObjMesh* mesh : meshes) {
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
      const glm::dvec3 a(position(*mesh, mesh->indices[i]));
      const glm::dvec3 b(position(*mesh, mesh->indices[i + 1]));
      const glm::dvec3 c(position(*mesh, mesh->indices[i + 2]));
      volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
  }
  return volume;
}

// Structure every mesh of the game must have, whatever its shape.
void expectWellFormed(const ObjShape& shape, bool needsTexcoords) {
  // Every failure below is reported with the sub-object's name.
  SCOPED_TRACE("sub-object " + shape.name);
  const ObjMesh& mesh = shape.mesh;
  // An ASSERT here leaves only this helper, not the test, so the caller still goes on to its own
  // checks of the shape.
  ASSERT_GT(mesh.indices.size(), 0u);
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << "every corner needs a normal";
  // Bounding every index first keeps the lookups below within the vertex arrays.
  for (const unsigned int index : mesh.indices) {
    ASSERT_LT(index, vertexCount(mesh));
  }
  for (size_t v = 0; v < vertexCount(mesh); ++v) {
    const glm::vec3 p = position(mesh, v);
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "vertex " << v;
    // Normals must be unit length to within 0.002.
    ASSERT_NEAR(glm::length(normal(mesh, v)), 1.0f, 2e-3f) << "normal of vertex " << v;
  }
  if (needsTexcoords) {
    // Two coordinates per vertex, each within [0, 1].
    ASSERT_EQ(mesh.texcoords.size() / 2, vertexCount(mesh));
    for (const float t : mesh.texcoords) {
      ASSERT_GE(t, 0.0f);
      ASSERT_LE(t, 1.0f);
    }
  }
  // Counter-clockwise front faces: each triangle's winding agrees with its corners' normals.
  size_t agreeing = 0;
  size_t counted = 0;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3 a = position(mesh, mesh.indices[i]);
    const glm::vec3 face = glm::cross(position(mesh, mesh.indices[i + 1]) - a,
                                      position(mesh, mesh.indices[i + 2]) - a);
    // Triangles of almost no area have no reliable winding and are left out of both counts.
    if (glm::length(face) < 1e-9f) {
      continue;
    }
    // The sum of the three corner normals stands for the side the triangle should face.
    const glm::vec3 corners = normal(mesh, mesh.indices[i]) + normal(mesh, mesh.indices[i + 1]) +
                              normal(mesh, mesh.indices[i + 2]);
    ++counted;
    agreeing += glm::dot(face, corners) > 0.0f ? 1 : 0;
  }
  // Up to 0.5 % may disagree: of 1000 counted triangles at least 995 must wind with their normals.
  // A mesh with no countable triangle passes, since 0 ≥ 0.
  EXPECT_GE(static_cast<double>(agreeing), 0.995 * static_cast<double>(counted))
      << agreeing << " of " << counted << " triangles wind with their normals";
}

// One model to check: its file, the sub-object names it must hold, whether texture coordinates are
// required and whether each sub-object must enclose a positive volume.
struct ModelCase {
  const char* file;
  std::vector<std::string> names;  // sub-objects in file order
  bool textured;
  bool closed;  // every sub-object is a closed surface on its own
};

// Lets the test framework show a case by its file name rather than its raw bytes.
void PrintTo(const ModelCase& model, std::ostream* out) { *out << model.file; }

// A case is named after its first expected sub-object with the first letter raised, so "cube"
// gives "Cube"; the first names must therefore differ between cases.
std::string caseName(const ::testing::TestParamInfo<ModelCase>& param) {
  std::string name = param.param.names.front();
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

class GeneratedModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(GeneratedModel, LoadsWithNamedWellFormedOutwardFacingParts) {
  const ModelCase& model = GetParam();
  const std::vector<ObjShape> shapes = loadModel(model.file);
  std::vector<std::string> names;
  for (const ObjShape& shape : shapes) {
    names.push_back(shape.name);
    expectWellFormed(shape, model.textured);
    if (model.closed) {
      EXPECT_GT(signedVolume({&shape.mesh}), 0.0) << shape.name << " faces inward";
    }
  }
  // Names must match in count and in order, not only as a set.
  EXPECT_EQ(names, model.names);
}

// The boat is not checked part by part for volume because its hull and deck close only together,
// which its own test checks; the water plane and the whirlpool are not checked for volume at all.
INSTANTIATE_TEST_SUITE_P(
    AllModels, GeneratedModel,
    ::testing::Values(
        ModelCase{resources::inResourceDir(resources::CubeModel), {"cube"}, false, true},
        ModelCase{resources::inResourceDir(resources::WaterModel), {"plane"}, false, false},
        ModelCase{resources::inResourceDir(resources::RockModel), {"rock"}, true, true},
        ModelCase{resources::inResourceDir(resources::TentacleModel), {"tentacle"}, false, true},
        ModelCase{resources::inResourceDir(resources::LighthouseModel), {"lighthouse"}, false, true},
        ModelCase{resources::inResourceDir(resources::ArrowModel), {"arrow"}, false, true},
        ModelCase{resources::inResourceDir(resources::WhirlpoolModel), {"whirlpool"}, false, false},
        ModelCase{resources::inResourceDir(resources::BoatModel),
                  {"hull", "deck", "cabin", "keel", "rudder", "mast", "boom", "sail", "jib",
                   "rigging"},
                  false, false}),
    caseName);

TEST(GeneratedModels, CubeSpansOneUnitWithAxisNormals) {
  const std::vector<ObjShape> shapes = loadModel(resources::inResourceDir(resources::CubeModel));
  ASSERT_EQ(shapes.size(), 1u);
  const ObjMesh& mesh = shapes[0].mesh;
  const Bounds bounds = boundsOf(mesh);
  // Exact equality: the corners must sit at ±0.5 with no rounding.
  EXPECT_EQ(bounds.min, glm::vec3(-0.5f));
  EXPECT_EQ(bounds.max, glm::vec3(0.5f));
  // Flat faces: each corner lies on the face its normal points out of.
  for (size_t v = 0; v < vertexCount(mesh); ++v) {
    // For a flat face the corner's normal is the face's axis, so the product is the half-size:
    // (0.5, -0.5, 0.5) with normal (1, 0, 0) gives 0.5, while a smoothed normal (1, 1, 1)/√3 at
    // (0.5, 0.5, 0.5) would give about 0.866.
    EXPECT_FLOAT_EQ(glm::dot(normal(mesh, v), position(mesh, v)), 0.5f) << "vertex " << v;
  }
}

TEST(GeneratedModels, WaterPlaneIsFlatUpFacingAndFineEnoughAtGameScale) {
  const std::vector<ObjShape> shapes = loadModel(resources::inResourceDir(resources::WaterModel));
  ASSERT_EQ(shapes.size(), 1u);
  const ObjMesh& mesh = shapes[0].mesh;
  const Bounds bounds = boundsOf(mesh);
  // Before the game's scaling the plane spans [-1, 1] in x and z at height zero.
  EXPECT_EQ(bounds.min, glm::vec3(-1.0f, 0.0f, -1.0f));
  EXPECT_EQ(bounds.max, glm::vec3(1.0f, 0.0f, 1.0f));
  for (size_t v = 0; v < vertexCount(mesh); ++v) {
    EXPECT_EQ(normal(mesh, v), glm::vec3(0, 1, 0));
  }
  // The game scales the plane by 300 and lifts every vertex onto the swell; across each triangle
  // the drawn surface is the plane between its corners' heights, which must stay within 2 % of
  // the swell's height from trough to crest of the swell itself, at any moment of its cycle.
  constexpr float SeaScale = 300.0f;
  // 2 % of the full trough-to-crest range of 3 units, so 0.06 units.
  const float tolerance = 0.02f * 2.0f * swell::Amplitude;
  float worst = 0.0f;
  // Four moments of the swell's cycle, each checked over every triangle.
  for (const double time : {0.0, 0.7, 1.9, 3.1}) {
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      glm::vec3 corner[3];
      float height[3];
      for (size_t k = 0; k < 3; ++k) {
        // Only x and z are scaled; the plane's zero height stays, and waveHeightAt ignores y
        // anyway.
        corner[k] = position(mesh, mesh.indices[i + k]) * glm::vec3(SeaScale, 1.0f, SeaScale);
        height[k] = waveHeightAt(corner[k], time, time);
      }
      // The midpoints of the edges and the centre, where a flat triangle strays furthest.
      const glm::vec3 weights[] = {{0.5f, 0.5f, 0.0f},
                                   {0.0f, 0.5f, 0.5f},
                                   {0.5f, 0.0f, 0.5f},
                                   {1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f}};
      for (const glm::vec3& w : weights) {
        // The same barycentric weights give the point on the scaled triangle and the height the
        // flat triangle draws there, which is compared with the swell's own height at that point.
        const glm::vec3 point = w.x * corner[0] + w.y * corner[1] + w.z * corner[2];
        const float drawn = w.x * height[0] + w.y * height[1] + w.z * height[2];
        worst = std::max(worst, std::abs(drawn - waveHeightAt(point, time, time)));
      }
    }
  }
  EXPECT_LE(worst, tolerance);
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3 a = position(mesh, mesh.indices[i]);
    const glm::vec3 face = glm::cross(position(mesh, mesh.indices[i + 1]) - a,
                                      position(mesh, mesh.indices[i + 2]) - a);
    // A positive y in the cross product means counter-clockwise seen from above, so the face
    // fronts upward.
    ASSERT_GT(face.y, 0.0f) << "triangle " << i / 3 << " is wound clockwise seen from above";
  }
}

// Only the first sub-object is measured: 8 to 12 units across in x and z, rising at least 3 above
// the sea and reaching more than 2 below it.
TEST(GeneratedModels, RockIsABoulderStandingInTheSea) {
  const std::vector<ObjShape> shapes = loadModel(resources::inResourceDir(resources::RockModel));
  ASSERT_FALSE(shapes.empty());
  const Bounds bounds = boundsOf(shapes[0].mesh);
  for (const float across : {bounds.size().x, bounds.size().z}) {
    EXPECT_GE(across, 8.0f);
    EXPECT_LE(across, 12.0f);
  }
  EXPECT_GE(bounds.max.y, 3.0f);
  EXPECT_LT(bounds.min.y, -2.0f);
}

TEST(GeneratedModels, TentacleStandsOnTheSeaWithItsBaseRadius) {
  const std::vector<ObjShape> shapes = loadModel(resources::inResourceDir(resources::TentacleModel));
  ASSERT_FALSE(shapes.empty());
  const ObjMesh& mesh = shapes[0].mesh;
  const Bounds bounds = boundsOf(mesh);
  // The base sits on the sea plane and the tentacle stands 4 to 6 units tall.
  EXPECT_NEAR(bounds.min.y, 0.0f, 1e-3f);
  EXPECT_GE(bounds.size().y, 4.0f);
  EXPECT_LE(bounds.size().y, 6.0f);
  float baseRadius = 0.0f;
  for (size_t v = 0; v < vertexCount(mesh); ++v) {
    const glm::vec3 p = position(mesh, v);
    // Vertices within 0.01 of the bottom give the base radius, expected near 0.6.
    if (p.y < 0.01f) {
      baseRadius = std::max(baseRadius, glm::length(glm::vec2(p.x, p.z)));
    }
  }
  EXPECT_NEAR(baseRadius, 0.6f, 0.1f);
}

TEST(GeneratedModels, LighthouseIsOneTallTower) {
  const std::vector<ObjShape> shapes = loadModel(resources::inResourceDir(resources::LighthouseModel));
  ASSERT_EQ(shapes.size(), 1u) << "the game draws only the first sub-object";
  const Bounds bounds = boundsOf(shapes[0].mesh);
  // 60 to 80 units tall, and narrower than half its height in both x and z.
  EXPECT_GE(bounds.size().y, 60.0f);
  EXPECT_LE(bounds.size().y, 80.0f);
  EXPECT_LT(bounds.size().x, bounds.size().y / 2.0f);
  EXPECT_LT(bounds.size().z, bounds.size().y / 2.0f);
}

TEST(GeneratedModels, ArrowPointsAlongPositiveZ) {
  const std::vector<ObjShape> shapes = loadModel(resources::inResourceDir(resources::ArrowModel));
  ASSERT_EQ(shapes.size(), 1u);
  const ObjMesh& mesh = shapes[0].mesh;
  const Bounds bounds = boundsOf(mesh);
  EXPECT_GE(bounds.size().z, 10.0f);
  EXPECT_LE(bounds.size().z, 20.0f);
  // The tip is a point on the axis at the +z end; the widest part (the head) is in front.
  float widestZ = 0.0f;
  float widest = 0.0f;
  for (size_t v = 0; v < vertexCount(mesh); ++v) {
    const glm::vec3 p = position(mesh, v);
    const float radius = glm::length(glm::vec2(p.x, p.y));
    // Vertices at the front end must lie within 5 % of the arrow's x width from the z axis, so the
    // tip is a point.
    if (p.z == bounds.max.z) {
      EXPECT_LT(radius, 0.05f * bounds.size().x);
    }
    // The strict comparison keeps the first of several vertices at the widest radius.
    if (radius > widest) {
      widest = radius;
      widestZ = p.z;
    }
  }
  // The widest part must lie in front of the middle along z.
  EXPECT_GT(widestZ, 0.5f * (bounds.min.z + bounds.max.z));
}

TEST(GeneratedModels, BoatIsAKeelBoatWithItsBowAlongPositiveZ) {
  const std::vector<ObjShape> shapes = loadModel(resources::inResourceDir(resources::BoatModel));
  std::vector<const ObjMesh*> all;
  const ObjMesh* hull = nullptr;
  const ObjMesh* deck = nullptr;
  for (const ObjShape& shape : shapes) {
    all.push_back(&shape.mesh);
    // A later sub-object with the same name would replace the earlier one here.
    hull = shape.name == "hull" ? &shape.mesh : hull;
    deck = shape.name == "deck" ? &shape.mesh : deck;
    if (shape.name != "hull" && shape.name != "deck") {
      // Every part other than hull and deck must close on its own.
      EXPECT_GT(signedVolume({&shape.mesh}), 0.0) << shape.name << " faces inward";
    }
  }
  ASSERT_NE(hull, nullptr);
  ASSERT_NE(deck, nullptr);
  // Hull and deck close each other.
  EXPECT_GT(signedVolume({hull, deck}), 0.0);

  // The whole boat, all parts together: 300 to 400 units long, reaching below the sea and longer
  // than it is wide.
  const Bounds bounds = boundsOf(all);
  EXPECT_GE(bounds.size().z, 300.0f);
  EXPECT_LE(bounds.size().z, 400.0f);
  EXPECT_LT(bounds.min.y, 0.0f);
  EXPECT_GT(bounds.size().z, bounds.size().x);
  // The game floats the arrow, 0.29 units in radius, 4 units above the boat drawn at 1/100.
  EXPECT_LT(bounds.max.y, 360.0f) << "the masthead would touch the arrow";

  // The bow is the pointed end: near the +z end the hull is far narrower than at the stern.
  const Bounds hullBounds = boundsOf(*hull);
  const float length = hullBounds.size().z;
  float beamNearBow = 0.0f;
  float beamNearStern = 0.0f;
  for (size_t v = 0; v < vertexCount(*hull); ++v) {
    const glm::vec3 p = position(*hull, v);
    // Slices at each end, 3 % of the hull's length deep: for a 350-unit hull, the last 10.5 units;
    // the widest |x| in the bow slice must be under half that of the stern slice.
    if (p.z > hullBounds.max.z - 0.03f * length) {
      beamNearBow = std::max(beamNearBow, std::abs(p.x));
    }
    if (p.z < hullBounds.min.z + 0.03f * length) {
      beamNearStern = std::max(beamNearStern, std::abs(p.x));
    }
  }
  EXPECT_LT(beamNearBow, 0.5f * beamNearStern);
}

}  // namespace
