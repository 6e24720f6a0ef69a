// Timing the plain full-window textured copy with the swap in its own window.
#include "ReferenceCopy.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

#include <glad/gl.h>
// GLFW after the GL loader, which must come first.
#include <GLFW/glfw3.h>
#include <X11/Xlib.h>

namespace {

// The corners arrive in clip space, -1 to 1, and are mapped to texture coordinates 0 to 1. Corner
// (-1, -1) reads the picture at (0, 0) and corner (1, 1) at (1, 1), so the picture exactly covers
// the window.
constexpr const char* CopyVertexShader = R"(#version 330 core
layout(location = 0) in vec2 corner;
out vec2 uv;
void main() {
  uv = corner * 0.5 + 0.5;
  gl_Position = vec4(corner, 0.0, 1.0);
})";

// Each fragment reads the picture where the quad puts it. With nearest filtering and a texture the
// size of the viewport, each window pixel takes one texel.
constexpr const char* CopyFragmentShader = R"(#version 330 core
in vec2 uv;
uniform sampler2D picture;
out vec4 color;
void main() { color = texture(picture, uv); })";

// Two triangles over the whole window.
constexpr float QuadCorners[] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f,  1.0f,
                                 -1.0f, -1.0f, 1.0f, 1.0f,  -1.0f, 1.0f};
// These frames are drawn and swapped but not recorded. A call for 300 frames therefore draws 330
// and keeps the last 300.
constexpr int WarmUpFrames = 30;

// The copy's program, or 0 when a stage failed to compile or the program to link (the log is
// printed): timing an empty draw would make every multiple of it meaningless.
GLuint compiledProgram() {
  // This returns the shader's name, or 0 after printing the log and deleting the failed shader, so
  // the caller only has to test for 0.
  const auto stage = [](GLenum type, const char* source, const char* name) -> GLuint {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
      char log[1024] = {};
      glGetShaderInfoLog(shader, sizeof log, nullptr, log);
      std::cerr << "The reference copy's " << name << " shader did not compile: " << log
                << std::endl;
      glDeleteShader(shader);
      return 0;
    }
    return shader;
  };
  const GLuint vertex = stage(GL_VERTEX_SHADER, CopyVertexShader, "vertex");
  const GLuint fragment = stage(GL_FRAGMENT_SHADER, CopyFragmentShader, "fragment");
  if (vertex == 0 || fragment == 0) {
    // Deleting both covers either stage failing alone, since GL ignores a delete of 0.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Once linked, the program no longer needs its attached shaders. GL frees them when the program
  // is deleted.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::cerr << "The reference copy's program did not link: " << log << std::endl;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// A picture with some variety in every row and column, so nothing about it is uniform.
std::vector<unsigned char> testPicture(int width, int height) {
  // Four bytes per pixel (RGBA). The size_t casts keep width × height × 4 from being multiplied in
  // int.
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* pixel =
          &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                  4];
      // Red ramps across the picture and green down it; for width 1080, x = 540 gives 540 × 255 /
      // 1080 = 127. Blue takes the low byte of x XOR y, and alpha stays opaque.
      pixel[0] = static_cast<unsigned char>(x * 255 / width);
      pixel[1] = static_cast<unsigned char>(y * 255 / height);
      pixel[2] = static_cast<unsigned char>((x ^ y) & 0xFF);
      pixel[3] = 255;
    }
  }
  return pixels;
}

// The median copy-and-swap frame in milliseconds, or 0 when the copy's program could not be built.
double timeCopies(GLFWwindow* window, int width, int height, int frames) {
  const GLuint program = compiledProgram();
  if (program == 0) {
    return 0.0;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const std::vector<unsigned char> picture = testPicture(width, height);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Only level 0 is uploaded. Capping the levels there keeps the texture complete without mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  GLuint vertexArray = 0;
  GLuint buffer = 0;
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof QuadCorners, QuadCorners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "picture"), 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);

  using Clock = std::chrono::steady_clock;
  std::vector<double> milliseconds;
  // Each frame is timed from the end of the previous swap to the end of its own, so event polling
  // and the draw count along with the swap.
  Clock::time_point previous = Clock::now();
  for (int frame = 0; frame < WarmUpFrames + frames; ++frame) {
    glfwPollEvents();
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glfwSwapBuffers(window);
    const Clock::time_point now = Clock::now();
    // Iterations 30 to 329 of a 330-frame run are recorded: 300 values.
    if (frame >= WarmUpFrames) {
      milliseconds.push_back(std::chrono::duration<double, std::milli>(now - previous).count());
    }
    previous = now;
  }
  // This waits for the GPU to finish the last copies before their buffer, texture and program are
  // deleted.
  glFinish();
  glDeleteBuffers(1, &buffer);
  glDeleteVertexArrays(1, &vertexArray);
  glDeleteTextures(1, &texture);
  glDeleteProgram(program);
  // The list is never empty, because the only caller asks for at least one frame. nth_element
  // takes the upper middle of an even count: of 300 values, the one at index 150.
  const auto middle = milliseconds.begin() + static_cast<std::ptrdiff_t>(milliseconds.size() / 2);
  std::nth_element(milliseconds.begin(), middle, milliseconds.end());
  return *middle;
}

}  // namespace

double timeReferenceCopy(int width, int height, int frames) {
  if (!glfwInit()) {
    std::cerr << "No window for the reference copy: GLFW could not start." << std::endl;
    return 0.0;
  }
  // A 3.3 core context, matching the shaders' "#version 330 core".
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GL_TRUE);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(width, height, "Reference copy", nullptr, nullptr);
  if (window == nullptr) {
    std::cerr << "No window for the reference copy; is DISPLAY set?" << std::endl;
    glfwTerminate();
    return 0.0;
  }
  glfwMakeContextCurrent(window);
  double median = 0.0;
  // gladLoaderLoadGL returns 0 when the GL functions could not be loaded. The median then stays 0,
  // which the caller treats as failure.
  if (gladLoaderLoadGL() != 0) {
    // With no wait for the display's refresh, the swap costs only its own work.
    glfwSwapInterval(0);
    median = timeCopies(window, width, height, std::max(1, frames));
  } else {
    std::cerr << "No GL functions for the reference copy." << std::endl;
  }
  glfwDestroyWindow(window);
  // The hints are left as GLFW's defaults for whatever window opens next.
  glfwDefaultWindowHints();
  // GLFW is started and stopped within each call, so the copy can be timed again once the game's
  // window has closed.
  glfwTerminate();
  return median;
}

// XOpenDisplay(nullptr) connects to the display named by DISPLAY and returns null when there is
// none. The destructor checks for that null before closing.
HeldDisplay::HeldDisplay() : connection(XOpenDisplay(nullptr)) {}

HeldDisplay::~HeldDisplay() {
  if (connection != nullptr) {
    XCloseDisplay(static_cast<Display*>(connection));
  }
}
