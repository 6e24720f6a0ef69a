// The lighthouse model: tower, gallery and lamp room, built from code.
#include <cmath>
#include <initializer_list>

#include <glm/geometric.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include "Models.h"

namespace assetgen {

namespace {

// How finely the round parts are cut. The game's tower keeps the fine cut's outline and the
// gallery its rail, posts and panes; only the number of sides of each round part drops.
struct Cut {
  int bodySegments;  // plinth, tower, corbel, lamp room and dome
  int corbelSteps;
  int domeSteps;
  int railSegments;  // the gallery's hand rail and its middle rail
  int lampRingSegments;
  int ballSegments;
  int ballSteps;
  int spireSides;
};

constexpr Cut FineCut{48, 4, 10, 48, 48, 20, 10, 10};
constexpr Cut GameCut{24, 3, 4, 24, 12, 8, 4, 4};

constexpr float TowerBase = 3.0f;
constexpr float TowerTop = 47.0f;
constexpr float BaseRadius = 7.0f;
constexpr float TopRadius = 4.6f;

// The mesh without the faces that look along facing: ends and backs that always touch another
// surface (a post's foot on the gallery floor, a window's back inside the wall) are never seen.
Mesh withoutFaces(const Mesh& mesh, std::initializer_list<glm::vec3> facings) {
  Mesh kept = mesh;
  kept.triangles.clear();
  for (const glm::uvec3& triangle : mesh.triangles) {
    bool hidden = false;
    for (const glm::vec3& facing : facings) {
      hidden = hidden || (glm::dot(mesh.normals[triangle.x], facing) > 0.999f &&
                          glm::dot(mesh.normals[triangle.y], facing) > 0.999f &&
                          glm::dot(mesh.normals[triangle.z], facing) > 0.999f);
    }
    if (!hidden) {
      kept.triangles.push_back(triangle);
    }
  }
  return kept;
}

// A box standing between two surfaces, which hide its ends.
Mesh standing(glm::vec3 minCorner, glm::vec3 maxCorner) {
  return withoutFaces(box(minCorner, maxCorner), {{0, 1, 0}, {0, -1, 0}});
}

// A box set into the tower's wall, which hides its back.
Mesh setIntoWall(glm::vec3 minCorner, glm::vec3 maxCorner) {
  return withoutFaces(box(minCorner, maxCorner), {{0, 0, -1}});
}

float towerRadius(float y) {
  return BaseRadius + (TopRadius - BaseRadius) * (y - TowerBase) / (TowerTop - TowerBase);
}

// A ring of rectangular section, for rails and bands.
Mesh ring(float inner, float outer, float bottom, float top, int segments) {
  return lathe({{inner, bottom},
                {outer, bottom, true},
                {outer, top, true},
                {inner, top, true},
                {inner, bottom, true}},
               segments);
}

// Body of the lighthouse from the sea-worn plinth to the tip of the dome. The tower's stripes
// stand slightly proud of the wall, so light and outline pick them out.
Mesh body(const Cut& cut) {
  // The plinth stands in the sea, which hides its foot.
  std::vector<ProfilePoint> profile = {
      {10.6f, -4.0f, true}, {10.6f, 1.2f, true},
      {9.4f, 3.0f, true},    {BaseRadius, TowerBase, true},
  };
  constexpr int Bands = 8;
  constexpr float Proud = 0.32f;
  const float bandHeight = (TowerTop - TowerBase) / Bands;
  for (int band = 0; band < Bands; ++band) {
    const float bottom = TowerBase + bandHeight * static_cast<float>(band);
    const float top = bottom + bandHeight;
    const float offset = band % 2 == 1 ? Proud : 0.0f;
    if (band > 0) {
      profile.push_back({towerRadius(bottom) + offset, bottom, true});
    }
    profile.push_back({towerRadius(top) + offset, top, true});
  }
  profile.push_back({TopRadius, TowerTop, true});
  // Corbel flaring out under the gallery, the gallery floor, the lamp room and its dome.
  for (int i = 1; i <= cut.corbelSteps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(cut.corbelSteps);
    profile.push_back({TopRadius + 2.9f * t * t, TowerTop + 3.0f * t, i == cut.corbelSteps});
  }
  const std::vector<ProfilePoint> top = {
      {7.5f, 51.0f, true}, {3.9f, 51.0f, true}, {3.9f, 53.0f, true}, {3.45f, 53.0f, true},
      {3.45f, 58.2f, true}, {4.0f, 58.2f, true}, {4.0f, 59.2f, true}, {5.0f, 59.2f, true},
      {5.0f, 59.8f, true},
  };
  profile.insert(profile.end(), top.begin(), top.end());
  const int steps = cut.domeSteps;
  for (int i = 1; i <= steps; ++i) {
    const float a = 0.5f * Pi * static_cast<float>(i) / static_cast<float>(steps);
    profile.push_back({i == steps ? 0.0f : 4.7f * std::cos(a), 59.8f + 4.8f * std::sin(a)});
  }
  return lathe(profile, cut.bodySegments);
}

Mesh ballAndSpire(const Cut& cut) {
  std::vector<ProfilePoint> ball;
  const int steps = cut.ballSteps;
  for (int i = 0; i <= steps; ++i) {
    const float a = Pi * (static_cast<float>(i) / static_cast<float>(steps) - 0.5f);
    ball.push_back(
        {i == 0 || i == steps ? 0.0f : 1.05f * std::cos(a), 65.6f + 1.05f * std::sin(a)});
  }
  Mesh mesh = lathe(ball, cut.ballSegments);
  mesh.append(rod({0.0f, 66.4f, 0.0f}, {0.0f, 72.0f, 0.0f}, 0.2f, cut.spireSides));
  return mesh;
}

Mesh railing(const Cut& cut) {
  Mesh mesh = ring(6.95f, 7.3f, 53.9f, 54.25f, cut.railSegments);
  mesh.append(ring(6.98f, 7.27f, 52.5f, 52.72f, cut.railSegments));
  constexpr int Posts = 24;
  for (int i = 0; i < Posts; ++i) {
    const float angle = 2.0f * Pi * static_cast<float>(i) / Posts;
    const glm::mat4 place = glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 1, 0));
    mesh.append(standing({6.99f, 51.0f, -0.12f}, {7.26f, 53.95f, 0.12f}), place);
  }
  return mesh;
}

Mesh lampRoomFrames(const Cut& cut) {
  Mesh mesh;
  constexpr int Panes = 12;
  for (int i = 0; i < Panes; ++i) {
    const float angle = 2.0f * Pi * (static_cast<float>(i) + 0.5f) / Panes;
    const glm::mat4 place = glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 1, 0));
    mesh.append(standing({3.35f, 53.0f, -0.14f}, {3.7f, 58.2f, 0.14f}), place);
  }
  mesh.append(ring(3.4f, 3.62f, 55.5f, 55.7f, cut.lampRingSegments));
  return mesh;
}

// Door at the foot and windows up the +z side of the tower.
Mesh openings() {
  Mesh mesh;
  const float doorFront = towerRadius(TowerBase) + 0.5f;
  mesh.append(setIntoWall({-1.6f, TowerBase, doorFront - 1.2f}, {1.6f, 8.6f, doorFront}));
  mesh.append(setIntoWall({-2.0f, 8.6f, doorFront - 1.2f}, {2.0f, 9.3f, doorFront + 0.3f}));
  const float windowHeights[] = {14.0f, 25.0f, 36.0f};
  for (int i = 0; i < 3; ++i) {
    const float y = windowHeights[i];
    const float front = towerRadius(y + 1.5f) + 0.45f;
    const float side = i % 2 == 0 ? 0.0f : 0.5f;
    const glm::mat4 place = glm::rotate(glm::mat4(1.0f), side, glm::vec3(0, 1, 0));
    mesh.append(setIntoWall({-0.9f, y, front - 1.0f}, {0.9f, y + 3.0f, front}), place);
    mesh.append(setIntoWall({-1.2f, y + 3.0f, front - 1.0f}, {1.2f, y + 3.5f, front + 0.25f}),
                place);
    mesh.append(setIntoWall({-1.1f, y - 0.4f, front - 1.0f}, {1.1f, y, front + 0.2f}), place);
  }
  return mesh;
}

}  // namespace

std::vector<NamedMesh> buildLighthouse(Detail detail) {
  const Cut& cut = detail == Detail::Fine ? FineCut : GameCut;
  // The game loads only the first sub-object of this file, so the whole tower is one mesh.
  Mesh lighthouse = body(cut);
  lighthouse.append(ballAndSpire(cut));
  lighthouse.append(railing(cut));
  lighthouse.append(lampRoomFrames(cut));
  lighthouse.append(openings());
  return {{"lighthouse", lighthouse}};
}

}  // namespace assetgen
