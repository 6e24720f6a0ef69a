// Frames timed on the GPU: each timed frame's time arrives once, in order, without waiting for
// it, and a heavier frame reads heavier. (A software rasteriser's queries see only the
// commands' submission, so the times are not held to the wall clock's.)
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/type_ptr.hpp>

#include "GLTestContext.h"
#include "gl/FrameTimer.h"
#include "gl/Program.h"
#include "gl/SoftwareRasteriser.h"

namespace {

using FrameTimerTest = GLTest;

// Two triangles over the whole window, drawn `layers` times with blending: work for the
// renderer that grows with the count.
class WindowLayers {
 public:
  WindowLayers() {
    const std::string shaders = std::string(GALESKERRY_TEST_FIXTURES) + "/shaders/";
    program.setShaderNames(shaders + "flat_vert.glsl", shaders + "flat_frag.glsl", " ");
    EXPECT_TRUE(program.init());
    const float corners[] = {-1, -1, 0, 0, 1, 0, 1, -1, 0, 0, 1, 0, 1,  1, 0, 0, 1, 0,
                             -1, -1, 0, 0, 1, 0, 1, 1,  0, 0, 1, 0, -1, 1, 0, 0, 1, 0};
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
  }
  ~WindowLayers() {
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
  }
  void draw(int layers) {
    program.bind();
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(glGetUniformLocation(program.getPID(), "M"), 1, GL_FALSE,
                       glm::value_ptr(identity));
    glUniform3f(glGetUniformLocation(program.getPID(), "color"), 0.01f, 0.02f, 0.03f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(vertexArray);
    for (int i = 0; i < layers; ++i) {
      glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    program.unbind();
  }

 private:
  Program program;
  GLuint vertexArray = 0;
  GLuint buffer = 0;
};

// The frame's time, polled for until it arrives.
double awaitTime(FrameTimer& timer) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (const std::optional<double> seconds = timer.take()) {
      return *seconds;
    }
    glFlush();
  }
  ADD_FAILURE() << "the frame's time never arrived";
  return 0.0;
}

TEST_F(FrameTimerTest, EachFrameIsTimedOnceInOrderAndNeverWaitedFor) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, 1080, 810);
  WindowLayers layers;
  FrameTimer timer;
  EXPECT_EQ(timer.take(), std::nullopt) << "no frame has been timed";

  // The driver builds its code for the layers' program and state the first time they are drawn,
  // which would weigh on whichever frame came first: that is done before any frame is timed.
  layers.draw(1);
  glFinish();

  // A light frame, then a frame forty times as heavy, then the light one again.
  const std::vector<int> frames{1, 40, 1};
  std::vector<double> wall;
  for (const int count : frames) {
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    timer.begin();
    layers.draw(count);
    timer.end();
    glFinish();
    wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::vector<double> timed;
  for (size_t i = 0; i < frames.size(); ++i) {
    timed.push_back(awaitTime(timer));
  }
  EXPECT_EQ(timer.take(), std::nullopt) << "every frame's time was taken once";
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_GT(timed[i], 0.0) << "frame " << i;
    EXPECT_LE(timed[i], wall[i] * 1.1 + 1e-3) << "frame " << i;
  }
  // Where the queries time the GPU's own work, the heavy frame's time is the heavy one's. A
  // software rasteriser's queries see only the commands' submission, a fraction of a
  // millisecond either way, so there the order rests on the counts above.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!isSoftwareRasteriser(renderer != nullptr ? renderer : "")) {
    EXPECT_GT(timed[1], 3.0 * timed[0]);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
