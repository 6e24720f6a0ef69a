#pragma once

// Drawing one lightning bolt: its lines uploaded into a vertex buffer of fixed size when the
// drawer first meets the bolt's shape, then drawn as lines that fade with the bolt.

#include <memory>
#include <string>

#include <glad/gl.h>
#include <glm/glm.hpp>

#include "ResourceNames.h"
#include "race/Bolt.h"

class Program;

class Lightning {
 public:
  Lightning() = default;
  ~Lightning();
  // A drawer owns its GL buffers and its program.
  Lightning(const Lightning&) = delete;
  Lightning& operator=(const Lightning&) = delete;

  // Creates the vertex buffer and builds the bolt's program; needs a current GL context.
  void init(const std::string& vertexShader = resources::shaders::LightningVert,
            const std::string& fragmentShader = resources::shaders::LightningFrag);
  // Draws the bolt with additive blending, then restores the usual alpha blending; a new strike's
  // lines are uploaded first. Nothing is drawn for a bolt never struck or faded out, nor without
  // a working program.
  void draw(const Bolt& bolt, const glm::mat4& projection, const glm::mat4& view);

  GLuint getVertexBuffer() const { return VBO; }
  bool canDraw() const;

 private:
  // Uploads the shape's lines unless they are the ones in the buffer.
  void upload(const std::shared_ptr<const Bolt::Shape>& shape);

  GLuint VAO = 0;
  GLuint VBO = 0;
  std::shared_ptr<Program> lightningShader;
  // Set only when the program compiled and linked.
  bool programReady = false;
  // The shape whose lines the buffer holds; kept so a new shape never takes its address.
  std::shared_ptr<const Bolt::Shape> uploaded;
};
