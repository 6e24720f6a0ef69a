// Where a race frame's time goes: each pass of the real game's race scene drawn alone in its
// 1080 x 810 window, the scene at full resolution or at the share of the window's width and
// height given by --scene-scale, the GPU waited for after each draw so a software rasteriser's
// work counts, at the start line and again in the middle of the course. The passes add up to the
// whole frame: depth, sky, sea, bolts, boat and props, obstacles, the ghost of the best run (once
// a run has been won), outlines, the window pass (post-processing), text and the swap. Besides
// wall time, "cpu_ms" is the whole process's CPU time per pass (all rasteriser threads), which
// stays meaningful on a machine shared with other work; "draws" and "vertices" are the draw calls
// and the vertices they submit, counted at the GL entry points. A pass is drawn over what comes
// before it in the frame, which is drawn untimed first.
//   galeskerry_pass_bench [--scene-scale=F] [--detail=LEVEL] [benchmark flags]
// (the whole picture, high, unless another level is given)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "game/Application.h"
#include "world/Random.h"
#include "GameSession.h"
#include "player/SettingsTable.h"
#include "gl/MatrixStack.h"

namespace {

GameSession* session = nullptr;

// Draw calls and vertices seen at the GL entry points the game draws with.
long long drawCalls = 0;
long long verticesSubmitted = 0;
PFNGLDRAWARRAYSPROC realDrawArrays = nullptr;
PFNGLDRAWARRAYSINSTANCEDPROC realDrawArraysInstanced = nullptr;
PFNGLDRAWELEMENTSPROC realDrawElements = nullptr;
PFNGLMULTIDRAWELEMENTSPROC realMultiDrawElements = nullptr;

void GLAD_API_PTR countDrawArrays(GLenum mode, GLint first, GLsizei count) {
  ++drawCalls;
  verticesSubmitted += count;
  realDrawArrays(mode, first, count);
}

void GLAD_API_PTR countDrawArraysInstanced(GLenum mode, GLint first, GLsizei count,
                                           GLsizei instances) {
  ++drawCalls;
  verticesSubmitted += static_cast<long long>(count) * instances;
  realDrawArraysInstanced(mode, first, count, instances);
}

void GLAD_API_PTR countDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  ++drawCalls;
  verticesSubmitted += count;
  realDrawElements(mode, count, type, indices);
}

void GLAD_API_PTR countMultiDrawElements(GLenum mode, const GLsizei* counts, GLenum type,
                                         const void* const* indices, GLsizei drawCount) {
  ++drawCalls;
  for (GLsizei i = 0; i < drawCount; ++i) {
    verticesSubmitted += counts[i];
  }
  realMultiDrawElements(mode, counts, type, indices, drawCount);
}

void countDraws() {
  realDrawArrays = glad_glDrawArrays;
  realDrawArraysInstanced = glad_glDrawArraysInstanced;
  realDrawElements = glad_glDrawElements;
  realMultiDrawElements = glad_glMultiDrawElements;
  glad_glDrawArrays = countDrawArrays;
  glad_glDrawArraysInstanced = countDrawArraysInstanced;
  glad_glDrawElements = countDrawElements;
  glad_glMultiDrawElements = countMultiDrawElements;
}

double processCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::shared_ptr<MatrixStack> frameProjection() {
  auto projection = std::make_shared<MatrixStack>();
  projection->perspective(45.0f, 1080.0f / 810.0f, 0.01f, 1000.0f);
  return projection;
}

float arrowAngle(const Application& game) {
  const glm::vec3 eye = game.race.camera.getEye();
  return std::atan2(game.race.lighthousePos.x - eye.x, game.race.lighthousePos.z - eye.z);
}

// The scene's target bound and cleared as the frame has it before its first scene draw.
void beginScene(Application& game) {
  glBindFramebuffer(GL_FRAMEBUFFER, game.renderer.postFBO);
  const glm::ivec2 scene = game.renderer.sceneSize(1080, 810);
  glViewport(0, 0, scene.x, scene.y);
  glEnable(GL_DEPTH_TEST);
  glStencilMask(0xFF);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glStencilMask(0x00);
}

// The opaque draws of the frame as render makes them, in two halves.
void drawBoatAndProps(Application& game, Pass pass) {
  const auto model = std::make_shared<MatrixStack>();
  if (pass == Pass::Outline) {
    game.renderer.drawArrow(game.race, model, game.race.camera.getView(), frameProjection(),
                            arrowAngle(game), pass);
    game.renderer.drawBoat(game.race, model, pass);
  } else {
    game.renderer.drawBoat(game.race, model, pass);
    game.renderer.drawArrow(game.race, model, game.race.camera.getView(), frameProjection(),
                            arrowAngle(game), pass);
  }
  game.renderer.drawLighthouse(game.race.lighthouseCell.x, game.race.lighthouseCell.z, model,
                               pass);
}

void drawObstacles(Application& game, Pass pass) {
  const auto model = std::make_shared<MatrixStack>();
  game.renderer.drawTentacles(game.race, model, true, pass);
  game.renderer.drawRocks(game.race, model, true, pass);
}

void markObjects(Application& game) {
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilMask(0xFF);
  glDisable(GL_BLEND);
  drawBoatAndProps(game, Pass::Lit);
  drawObstacles(game, Pass::Lit);
  glEnable(GL_BLEND);
  glStencilMask(0x00);
}

void drawSea(Application& game) {
  glDisable(GL_BLEND);
  game.renderer.drawWater(std::make_shared<MatrixStack>());
  glEnable(GL_BLEND);
}

void drawOpaqueScene(Application& game) {
  markObjects(game);
  drawSea(game);
}

void drawSky(Application& game) {
  game.renderer.drawSkybox(std::make_shared<MatrixStack>(), game.race.camera.getView(),
                           frameProjection(), game.race);
}

// Runs one pass per iteration after a whole frame has set the frame's uniforms; before is drawn
// untimed first, pass is timed with the GPU waited for.
void measure(benchmark::State& state, const std::function<void(Application&)>& before,
             const std::function<void(Application&)>& pass) {
  Application& game = session->game();
  game.renderDepthPass();
  game.render();
  double cpu = 0.0;
  long long draws = 0;
  long long vertices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (before) {
      before(game);
    }
    glFinish();
    state.ResumeTiming();
    const double start = processCpuMilliseconds();
    const long long drawsBefore = drawCalls;
    const long long verticesBefore = verticesSubmitted;
    pass(game);
    glFinish();
    cpu += processCpuMilliseconds() - start;
    draws += drawCalls - drawsBefore;
    vertices += verticesSubmitted - verticesBefore;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glStencilMask(0xFF);
  glStencilFunc(GL_ALWAYS, 0, 0xFF);
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.counters["draws"] = benchmark::Counter(static_cast<double>(draws),
                                               benchmark::Counter::kAvgIterations);
  state.counters["vertices"] = benchmark::Counter(static_cast<double>(vertices),
                                                  benchmark::Counter::kAvgIterations);
}

struct MeasuredPass {
  const char* name;
  std::function<void(Application&)> before;
  std::function<void(Application&)> pass;
};

// The stencil set to mark what the lit objects cover, as the frame does.
void beginMarking(Application& game) {
  beginScene(game);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilMask(0xFF);
  glDisable(GL_BLEND);
}

// The whole opaque scene and the sky drawn, and the stencil set so that what follows (the rain,
// the rims) leaves the marked objects alone, as the frame does.
void beginOverlays(Application& game) {
  glEnable(GL_BLEND);
  beginScene(game);
  drawOpaqueScene(game);
  drawSky(game);
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
}

const MeasuredPass Passes[] = {
    {"depth", nullptr, [](Application& game) { game.renderDepthPass(); }},
    // The sky over an empty target, as a frame that draws it first pays for it, and after the
    // opaque scene, where the depth test spares the pixels already covered.
    {"sky_alone", beginScene, drawSky},
    {"sky_after_opaque",
     [](Application& game) {
       beginScene(game);
       drawOpaqueScene(game);
     },
     drawSky},
    // The sea likewise: over an empty target, and after the objects that stand in it.
    {"sea_alone", beginScene, drawSea},
    {"sea_after_objects",
     [](Application& game) {
       beginScene(game);
       markObjects(game);
     },
     drawSea},
    // A bolt alight, drawn twice as the frame does (before and with the outlines).
    {"bolts",
     [](Application& game) {
       beginScene(game);
       drawOpaqueScene(game);
       drawSky(game);
     },
     [](Application& game) {
       const glm::mat4 projection = frameProjection()->topMatrix();
       const Race& race = game.race;
       game.renderer.lightning1.draw(race.lightning1, projection, race.camera.getView());
       if (race.lightning1.getLifetime() <= 0.0f) {
         game.renderer.lightning2.draw(race.lightning2, projection, race.camera.getView());
       }
       game.renderer.lightning1.draw(race.lightning1, projection, race.camera.getView());
     }},
    {"boat_and_props", beginMarking,
     [](Application& game) { drawBoatAndProps(game, Pass::Lit); }},
    {"obstacles", beginMarking, [](Application& game) { drawObstacles(game, Pass::Lit); }},
    // The rain and the bow's spray over the finished scene, under the rims' stencil.
    {"rain", beginOverlays,
     [](Application& game) {
       const glm::vec3 eye = game.race.camera.getEye();
       game.renderer.drawRain(frameProjection()->topMatrix(), game.race.camera.getView(),
                              game.renderer.stormLight(game.race, eye, false), game.race);
     }},
    // The ghost of the session's best run a few lengths ahead and aside, over the finished scene.
    {"ghost", beginOverlays,
     [](Application& game) {
       BoatPose ghost = game.race.boatPose();
       const glm::vec3 aside = glm::normalize(glm::cross(game.race.boatDir, glm::vec3(0, 1, 0)));
       ghost.position += 8.0f * game.race.boatDir + 2.0f * aside;
       game.renderer.drawGhostAt(ghost, BestGhostGlass, frameProjection()->topMatrix(), game.race.camera.getView());
     }},
    {"outlines", beginOverlays,
     [](Application& game) {
       drawBoatAndProps(game, Pass::Outline);
       drawObstacles(game, Pass::Outline);
     }},
    {"post_processing",
     [](Application&) {
       glEnable(GL_BLEND);
       glBindFramebuffer(GL_FRAMEBUFFER, 0);
       glViewport(0, 0, 1080, 810);
       glDisable(GL_DEPTH_TEST);
       glClear(GL_COLOR_BUFFER_BIT);
     },
     [](Application& game) {
       game.renderer.drawPostProcessToWindow(1080, 810, false);
     }},
    {"text", nullptr, [](Application& game) { game.drawScreenText(1080, 810); }},
    {"swap", nullptr, [](Application&) { glfwSwapBuffers(session->window()); }},
    {"whole_race_frame", nullptr,
     [](Application& game) {
       game.renderDepthPass();
       game.render();
     }},
};

enum class Place { StartLine, MidCourse };
Place place = Place::StartLine;

// Halfway to the lighthouse, with the camera caught up behind the boat.
void sailToMidCourse(GameSession& game) {
  Application& app = game.game();
  const glm::vec3 goal = app.race.lighthousePos;
  const glm::vec3 start = app.race.boatPos;
  app.race.boatPos =
      glm::vec3(0.5f * (start.x + goal.x), app.race.boatPos.y, 0.5f * (start.z + goal.z));
  for (int frame = 0; frame < 30; ++frame) {
    game.step(1.0f / 30.0f);
  }
}

// A bolt in view, which stays alight: the benchmark never moves the clock of its fading on.
void strikeAhead(Application& app) {
  const glm::vec3 eye = app.race.camera.getEye();
  const glm::vec3 ahead = eye + 140.0f * app.race.camera.getViewDir();
  StormSequence storm(app.race.course);
  app.race.lightning1.strike(glm::vec3(ahead.x, 100.0f, ahead.z),
                             glm::vec3(ahead.x, 0.0f, ahead.z), eye, storm);
}

void registerPasses(Place where, const char* prefix) {
  for (const MeasuredPass& pass : Passes) {
    const std::string name = std::string(prefix) + "/" + pass.name;
    benchmark::RegisterBenchmark(name.c_str(),
                                 [where, &pass](benchmark::State& state) {
                                   if (place != where) {
                                     sailToMidCourse(*session);
                                     strikeAhead(session->game());
                                     place = where;
                                   }
                                   measure(state, pass.before, pass.pass);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!enterExecutableDirectory()) {
    return 1;
  }
  // What benchmark::Initialize leaves of the command line is ours.
  float sceneScale = 1.0f;
  PlayerSettings chosen;
  chosen.detail = DetailSetting::High;
  // Another resource directory times the same passes with other shaders, in turns with these.
  std::string resourceDir = "../resources";
  for (int i = 1; i < argc; ++i) {
    constexpr const char* ScaleFlag = "--scene-scale=";
    constexpr const char* DetailFlag = "--detail=";
    if (std::strncmp(argv[i], ScaleFlag, std::strlen(ScaleFlag)) == 0) {
      sceneScale = std::strtof(argv[i] + std::strlen(ScaleFlag), nullptr);
    } else if (std::strncmp(argv[i], DetailFlag, std::strlen(DetailFlag)) == 0) {
      if (readSettingValue(*findSetting("detail"), argv[i] + std::strlen(DetailFlag), chosen)) {
        std::fprintf(stderr, "%s: the detail is auto, low, medium or high\n", argv[i]);
        return 2;
      }
    } else if (argv[i][0] != '-') {
      resourceDir = argv[i];
    } else {
      std::fprintf(stderr, "%s: not an option of this benchmark\n", argv[i]);
      return 2;
    }
  }
  GameSession game;
  if (!game.open(resourceDir, ScriptedSessionCourse, chosen.detail)) {
    return 1;
  }
  glfwSwapInterval(0);
  game.game().renderer.renderScale = sceneScale;
  game.game().initFramebuffer();
  countDraws();
  // Into a race, two seconds under way.
  game.tap(GLFW_KEY_ENTER);
  game.step(1.0f / 30.0f);
  game.game().introTime = 100.0;
  game.tap(GLFW_KEY_ENTER);
  game.step(1.0f / 30.0f);
  game.tap(GLFW_KEY_ENTER);
  game.press(GLFW_KEY_W);
  for (int frame = 0; frame < 60; ++frame) {
    game.step(1.0f / 30.0f);
  }
  session = &game;
  strikeAhead(game.game());
  registerPasses(Place::StartLine, "start_line");
  registerPasses(Place::MidCourse, "mid_course");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
