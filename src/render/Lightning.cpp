// Uploading a bolt's lines and drawing its glow.
#include "render/Lightning.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "gl/GLSL.h"
#include "gl/Program.h"

namespace {

// The buffer's fixed size: room for Bolt::DrawnLineCount lines, the most a single upload writes.
constexpr GLsizeiptr BufferBytes = static_cast<GLsizeiptr>(Bolt::DrawnLineCount * sizeof(Line));

}  // namespace

// Both names stay zero until init creates them, so a drawer that was never initialised deletes
// nothing.
Lightning::~Lightning() {
  if (VBO != 0) {
    glDeleteBuffers(1, &VBO);
  }
  if (VAO != 0) {
    glDeleteVertexArrays(1, &VAO);
  }
}

void Lightning::init(const std::string& vertexShader, const std::string& fragmentShader) {
  // A second init keeps the existing array and buffer: it only reallocates the buffer's store and
  // builds the program again.
  if (VAO == 0) {
    glGenVertexArrays(1, &VAO);
    glGenBuffers(1, &VBO);
  }
  glBindVertexArray(VAO);
  glBindBuffer(GL_ARRAY_BUFFER, VBO);
  // The store is allocated empty at its full size; upload later fills it with glBufferSubData.
  // Attribute 0 reads three floats a vertex, so each Line is drawn as two vertices.
  glBufferData(GL_ARRAY_BUFFER, BufferBytes, nullptr, GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(GLfloat), nullptr);
  glDisableVertexAttribArray(0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // A buffer made afresh holds no bolt yet.
  uploaded.reset();

  lightningShader = std::make_shared<Program>();
  lightningShader->setVerbose(true);
  lightningShader->setShaderNames(vertexShader, fragmentShader, " ");
  // Both must hold for canDraw to let draw run; the uniforms are registered only on a working
  // program.
  programReady = lightningShader->init() && lightningShader->isLinked();
  if (programReady) {
    lightningShader->addUniform("P");
    lightningShader->addUniform("V");
    lightningShader->addUniform("lifetime");
  }
}

void Lightning::upload(const std::shared_ptr<const Bolt::Shape>& shape) {
  // Shapes are compared by pointer, so a strike's lines go up once and later frames of the same
  // strike reuse the buffer.
  if (shape == uploaded) {
    return;
  }
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(shape->drawnLines.size() * sizeof(Line));
  GL_WRAP(glBindBuffer(GL_ARRAY_BUFFER, VBO));
  // The write never runs past the buffer's store, however many lines the shape holds.
  GL_WRAP(glBufferSubData(GL_ARRAY_BUFFER, 0, std::min(bytes, BufferBytes),
                          shape->drawnLines.data()));
  GL_WRAP(glBindBuffer(GL_ARRAY_BUFFER, 0));
  uploaded = shape;
}

bool Lightning::canDraw() const { return VAO != 0 && programReady; }

void Lightning::draw(const Bolt& bolt, const glm::mat4& projection, const glm::mat4& view) {
  // A bolt that has faded out adds nothing to the picture, only vertex work.
  if (!canDraw() || !bolt.struck() || bolt.getLifetime() <= 0.0f) {
    return;
  }
  upload(bolt.getShape());
  const auto vertexCount = static_cast<GLsizei>(2 * bolt.getDrawnLines().size());
  // The glow adds light to what lies behind it, so overlapping copies brighten rather than cover
  // one another.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  lightningShader->bind();
  GL_WRAP(glBindVertexArray(VAO));
  GL_WRAP(glEnableVertexAttribArray(0));
  GL_WRAP(glUniformMatrix4fv(lightningShader->getUniform("P"), 1, GL_FALSE,
                             glm::value_ptr(projection)));
  GL_WRAP(glUniformMatrix4fv(lightningShader->getUniform("V"), 1, GL_FALSE, glm::value_ptr(view)));
  GL_WRAP(glUniform1f(lightningShader->getUniform("lifetime"), bolt.getLifetime()));
  // The core and its four glow copies (the shader sets each copy aside).
  GL_WRAP(glDrawArraysInstanced(GL_LINES, 0, vertexCount, 5));
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  lightningShader->unbind();
  GL_WRAP(glDisableVertexAttribArray(0));
  glBindVertexArray(0);
}
