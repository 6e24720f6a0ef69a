// Timing frames on the GPU with a ring of timer queries.
#include "gl/FrameTimer.h"

// queries[0] stays 0 until the first begin generates the whole ring, so a timer that was never
// begun deletes nothing.
FrameTimer::~FrameTimer() {
  if (queries[0] != 0) {
    glDeleteQueries(static_cast<GLsizei>(Slots), queries.data());
  }
}

void FrameTimer::begin() {
  if (queries[0] == 0) {
    glGenQueries(static_cast<GLsizei>(Slots), queries.data());
  }
  // With Slots 4, begun 5 and taken 1, four results are still unread; this frame goes untimed, and
  // end then neither ends a query nor advances begun.
  timing = begun - taken < Slots;
  if (timing) {
    glBeginQuery(GL_TIME_ELAPSED, queries[begun % Slots]);
  }
}

void FrameTimer::end() {
  if (timing) {
    glEndQuery(GL_TIME_ELAPSED);
    ++begun;
    timing = false;
  }
}

std::optional<double> FrameTimer::take() {
  if (taken == begun) {
    return std::nullopt;
  }
  // Results are read oldest first, in the order the frames were begun.
  const GLuint query = queries[taken % Slots];
  GLuint available = GL_FALSE;
  glGetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
  if (available != GL_TRUE) {
    return std::nullopt;
  }
  GLuint64 nanoseconds = 0;
  glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
  ++taken;
  return static_cast<double>(nanoseconds) * 1e-9;
}
