// GL error checks, info logs, the version check and the fatal framebuffer check.
#include "gl/GLSL.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <iostream>

// Reads and reports only one pending error per call, with the call's text and place, then carries
// on; checkError stops the program instead.
void checkGLError(const char* callText, const char* file, int line) {
  const GLenum err = glGetError();
  if (err == GL_NO_ERROR) {
    return;
  }
  std::printf("OpenGL error in file '%s' at line %d calling function '%s': '%s' '%d 0x%X'\n", file,
              line, callText, errorString(err), static_cast<int>(err), err);
  std::fflush(stdout);
}

const char* errorString(GLenum err) {
  switch (err) {
    case GL_INVALID_ENUM:
      return "Invalid enum";
    case GL_INVALID_VALUE:
      return "Invalid value";
    case GL_INVALID_OPERATION:
      return "Invalid operation";
    case GL_STACK_OVERFLOW:
      return "Stack overflow";
    case GL_STACK_UNDERFLOW:
      return "Stack underflow";
    case GL_OUT_OF_MEMORY:
      return "Out of memory";
    // Codes not named above, GL_NO_ERROR included, all map to this text.
    default:
      return "No error";
  }
}

void checkError(const char* label) {
  const GLenum err = glGetError();
  if (err == GL_NO_ERROR) {
    return;
  }
  if (label != nullptr) {
    std::printf("%s: ", label);
  }
  std::printf("GL_ERROR = %s.\n", errorString(err));
  std::fflush(stdout);
  // The assert stops a debug build with its message; where asserts are compiled out, abort still
  // ends the run.
  assert(!"checkError found a pending GL error");
  std::abort();
}

namespace {

// Prints the info log of a shader or a program, read with the pair of calls for its kind of
// object; an empty log prints nothing.
void printInfoLog(const char* kind, GLuint object, PFNGLGETSHADERIVPROC getParameter,
                  PFNGLGETSHADERINFOLOGPROC getLog) {
  GLint infologLength = 0;
  GL_WRAP(getParameter(object, GL_INFO_LOG_LENGTH, &infologLength));
  if (infologLength <= 0) {
    return;
  }
  // GL counts the terminating null in the length, so a buffer of exactly this size holds the whole
  // log as a C string.
  auto* infoLog = static_cast<char*>(std::malloc(static_cast<size_t>(infologLength)));
  if (infoLog == nullptr) {
    std::printf("ERROR: Could not allocate InfoLog buffer\n");
    std::exit(1);
  }
  GLsizei charsWritten = 0;
  GL_WRAP(getLog(object, infologLength, &charsWritten, infoLog));
  std::printf("%s InfoLog:\n%s\n\n", kind, infoLog);
  std::free(infoLog);
}

}  // namespace

void printShaderInfoLog(GLuint shader) {
  printInfoLog("Shader", shader, glGetShaderiv, glGetShaderInfoLog);
}

void printProgramInfoLog(GLuint program) {
  printInfoLog("Program", program, glGetProgramiv, glGetProgramInfoLog);
}

GLVersion parseGLVersion(const char* version) {
  GLVersion result;
  if (version != nullptr) {
    // Valid only when both numbers are read: "4.6.0 NVIDIA" gives 4 and 6, while a string that
    // starts with letters matches nothing because sscanf stops at the first one.
    result.valid = std::sscanf(version, "%d.%d", &result.major, &result.minor) == 2;
  }
  return result;
}

void checkVersion() {
  const GLVersion version = parseGLVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  if (!version.valid) {
    std::printf("Invalid GL_VERSION format %d.%d\n", version.major, version.minor);
  }
  // A version below 2 ends the run with status 0, as a normal exit, after printing the version
  // found.
  if (version.major < 2) {
    std::printf(
        "This shader example will not work due to the installed Opengl version, which is "
        "%d.%d.\n",
        version.major, version.minor);
    std::exit(0);
  }
}

// Tests whichever framebuffer is bound to GL_FRAMEBUFFER, so it must be called after that target
// is bound and its attachments are made; any status other than complete ends the run with status
// 1.
void requireCompleteFramebuffer() {
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::cerr << "[ERROR] Framebuffer is not complete! Exiting..." << std::endl;
    std::exit(1);
  }
}

GLint getAttribLocation(GLuint program, const char* name, bool verbose) {
  const GLint location = glGetAttribLocation(program, name);
  // A negative location means the name is not an active attribute of the linked program; only
  // verbose callers get the warning, and the -1 is returned either way.
  if (location < 0 && verbose) {
    std::fprintf(stderr,
                 "WARN: %s cannot be bound (it either doesn't exist or has been optimized away). "
                 "safe_glAttrib calls will silently ignore it.\n\n",
                 name);
  }
  return location;
}

GLint getUniformLocation(GLuint program, const char* name, bool verbose) {
  const GLint location = glGetUniformLocation(program, name);
  if (location < 0 && verbose) {
    std::fprintf(stderr,
                 "WARN: %s cannot be bound (it either doesn't exist or has been optimized away). "
                 "safe_glUniform calls will silently ignore it.\n\n",
                 name);
  }
  return location;
}

// These three wrappers ignore negative locations, so an attribute the shader dropped is enabled,
// pointed and disabled without raising a GL error.
void enableVertexAttribArray(GLint loc) {
  if (loc >= 0) {
    glEnableVertexAttribArray(static_cast<GLuint>(loc));
  }
}

void disableVertexAttribArray(GLint loc) {
  if (loc >= 0) {
    glDisableVertexAttribArray(static_cast<GLuint>(loc));
  }
}

void vertexAttribPointer(GLint loc, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                         const void* pointer) {
  if (loc >= 0) {
    glVertexAttribPointer(static_cast<GLuint>(loc), size, type, normalized, stride, pointer);
  }
}
