#pragma once

// The square a shadow on the low sea is drawn on: a small grid of triangles from -1 to 1 in x
// and z, which the sea's own vertex program lifts into the swell wherever a model matrix lays it
// (blobShadowPatch in render/BlobShadow.h). Its points are under a unit apart beneath the boat,
// closer than the sea's own, so the patch bends with the swell and the shadow falls on the
// screen where the water it darkens is drawn; it is drawn without the depth test, so its
// triangles need not match the sea's.

#include <glad/gl.h>

class Program;

class SeaShadowPatch {
 public:
  SeaShadowPatch() = default;
  ~SeaShadowPatch();
  SeaShadowPatch(const SeaShadowPatch&) = delete;
  SeaShadowPatch& operator=(const SeaShadowPatch&) = delete;

  // Uploads the grid once; needs a current GL context.
  void init();
  // Draws the grid with the bound program, whose "vertPos" takes the grid's points. The grid
  // has no normals: what is drawn on it must not need them. Draws nothing before init.
  void draw(const Program& program) const;

 private:
  GLuint VAO = 0;
  GLuint VBO = 0;
  GLsizei vertexCount = 0;
};
