/*
 * Builds a flat eight-by-eight grid of squares spanning -1 to 1 in x and z at height 0, uploads it
 * once, and draws it as triangles with whatever program the caller has bound. init must run before
 * draw, and draw does nothing until it has. Each draw binds the buffer to the program's vertPos,
 * draws, then disables that attribute and unbinds, so the vertex array keeps no attribute state
 * between calls. The destructor frees the buffer and the array.
 */
#include "render/SeaShadowPatch.h"

#include <vector>

#include <glm/glm.hpp>

#include "gl/Program.h"

namespace {

// Squares a side: the boat's shadow is some eight units long, the swell's shortest wave sixty.
constexpr int SquaresPerSide = 8;

}  // namespace

SeaShadowPatch::~SeaShadowPatch() {
  if (VBO != 0) {
    glDeleteBuffers(1, &VBO);
  }
  if (VAO != 0) {
    glDeleteVertexArrays(1, &VAO);
  }
}

void SeaShadowPatch::init() {
  // A second call finds the array already made and uploads nothing.
  if (VAO != 0) {
    return;
  }
  std::vector<glm::vec3> points;
  // With eight squares a side the step is 0.25, so the first square runs from -1 to -0.75.
  const float step = 2.0f / static_cast<float>(SquaresPerSide);
  for (int row = 0; row < SquaresPerSide; ++row) {
    for (int column = 0; column < SquaresPerSide; ++column) {
      const float x0 = -1.0f + step * static_cast<float>(column);
      const float z0 = -1.0f + step * static_cast<float>(row);
      const float x1 = x0 + step;
      const float z1 = z0 + step;
      // Two triangles per square share the diagonal from (x0, z0) to (x1, z1): 8 × 8 × 6 = 384
      // points.
      points.insert(points.end(), {{x0, 0.0f, z0}, {x0, 0.0f, z1}, {x1, 0.0f, z1},
                                   {x0, 0.0f, z0}, {x1, 0.0f, z1}, {x1, 0.0f, z0}});
    }
  }
  glGenVertexArrays(1, &VAO);
  glGenBuffers(1, &VBO);
  glBindBuffer(GL_ARRAY_BUFFER, VBO);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec3)),
               points.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  vertexCount = static_cast<GLsizei>(points.size());
}

void SeaShadowPatch::draw(const Program& program) const {
  const GLint position = program.getAttribute("vertPos");
  // A negative location means the program has no vertPos input, so nothing can be fed to it.
  if (VAO == 0 || position < 0) {
    return;
  }
  glBindVertexArray(VAO);
  glBindBuffer(GL_ARRAY_BUFFER, VBO);
  glEnableVertexAttribArray(static_cast<GLuint>(position));
  glVertexAttribPointer(static_cast<GLuint>(position), 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3),
                        nullptr);
  glDrawArrays(GL_TRIANGLES, 0, vertexCount);
  glDisableVertexAttribArray(static_cast<GLuint>(position));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindVertexArray(0);
}
