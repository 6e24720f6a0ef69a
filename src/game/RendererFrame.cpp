// The renderer's frame: the off-screen target and its resolution, the order of passes in one
// scene, the sky box and the post-processing pass to the window.
#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/type_ptr.hpp>

#include "ResourceNames.h"
#include "game/Renderer.h"
#include "platform/WindowManager.h"
#include "gl/GLSL.h"
#include "gl/MatrixStack.h"
#include "gl/Program.h"
#include "gl/Shape.h"

namespace {

// Two counter-clockwise triangles covering clip space; front-facing, since culling stays on.
constexpr float QuadVertices[] = {-1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.0f, -1.0f, 1.0f, 0.0f,
                                  -1.0f, 1.0f,  0.0f, 1.0f, -1.0f, 0.0f, 1.0f,  1.0f, 0.0f};

// The projection's angle is passed as radians: a vertical field of view of about 58 degrees.
constexpr float ProjectionAngle = 45.0f;
constexpr float NearPlane = 0.01f;
constexpr float FarPlane = 1000.0f;
constexpr float LightHeight = 25.0f;
constexpr glm::vec3 LightDirection{0.0f, -1.0f, 0.0f};
constexpr float SkyBoxScale = 650.0f;

void uploadMatrix(const Program& program, const char* name, const glm::mat4& value) {
  glUniformMatrix4fv(program.getUniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

void uploadVector(const Program& program, const char* name, const glm::vec3& value) {
  glUniform3fv(program.getUniform(name), 1, glm::value_ptr(value));
}

bool targetHasSize(GLuint texture, int width, int height) {
  GLint size[2] = {0, 0};
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size[0]);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size[1]);
  glBindTexture(GL_TEXTURE_2D, 0);
  return size[0] == width && size[1] == height;
}

// The film grain decorates the screen and moves on the wall clock, paused or not.
float filmGrainSeconds() { return static_cast<float>(glfwGetTime()); }

// The paused race behind the settings list is dimmed to this share of its light, so the list's
// white lines stay readable where they cross the boat, the arrow or a bright stretch of sea.
constexpr float PausedSceneBrightness = 0.45f;

}  // namespace

void Renderer::initQuad() {
  glGenVertexArrays(1, &quadVAO);
  glBindVertexArray(quadVAO);
  glGenBuffers(1, &quadVBO);
  glBindBuffer(GL_ARRAY_BUFFER, quadVBO);
  glBufferData(GL_ARRAY_BUFFER, sizeof QuadVertices, QuadVertices, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glDisableVertexAttribArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindVertexArray(0);
}

glm::ivec2 Renderer::sceneSize(int width, int height) const {
  return {std::max(1, static_cast<int>(std::lround(renderScale * static_cast<float>(width)))),
          std::max(1, static_cast<int>(std::lround(renderScale * static_cast<float>(height))))};
}

bool Renderer::chooseFirstRaceScale() {
  // Later races start where the last one was.
  const float scale = SceneScaleJudge::scaleForFrame(renderScale, warmUpFrameSeconds);
  if (scale == renderScale) {
    return false;
  }
  renderScale = scale;
  initFramebuffer();
  return true;
}

void Renderer::adaptRenderScale(double frameSeconds, bool racing) {
  // Only race frames tell what the scene costs; the text screens would always call for more.
  // Each race is judged afresh, from its own frames.
  if (!racing) {
    sceneScaleJudge.restart();
    return;
  }
  const float scale = sceneScaleJudge.judge(renderScale, frameSeconds);
  slowAtSmallestScale = sceneScaleJudge.slowAtSmallestScale();
  if (scale != renderScale) {
    renderScale = scale;
    initFramebuffer();
  }
}

void Renderer::initFramebuffer() {
  int windowWidth = 0;
  int windowHeight = 0;
  glfwGetFramebufferSize(windowManager->getHandle(), &windowWidth, &windowHeight);
  // A minimised window has no pixels to draw into; the old target stays until a real size
  // returns, and no frame is drawn meanwhile.
  if (windowWidth <= 0 || windowHeight <= 0) {
    return;
  }
  const glm::ivec2 size = sceneSize(windowWidth, windowHeight);
  const int width = size.x;
  const int height = size.y;

  if (postFBO != 0) {
    glDeleteFramebuffers(1, &postFBO);
  }
  glGenFramebuffers(1, &postFBO);
  glBindFramebuffer(GL_FRAMEBUFFER, postFBO);

  if (postTexture != 0) {
    glDeleteTextures(1, &postTexture);
  }
  glGenTextures(1, &postTexture);
  glBindTexture(GL_TEXTURE_2D, postTexture);
  // Four bytes a pixel is the layout a rasteriser writes fastest; three would be repacked.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Filtering only where the scene is drawn smaller than the window: a software rasteriser pays
  // for every filtered read, and pixel for pixel a plain read gives the same colour.
  const GLint filter = (width == windowWidth && height == windowHeight) ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // A scene drawn smaller is stretched to the window with filtering; at the edges it must not
  // borrow from the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, postTexture, 0);

  if (postRBO != 0) {
    glDeleteRenderbuffers(1, &postRBO);
  }
  glGenRenderbuffers(1, &postRBO);
  glBindRenderbuffer(GL_RENDERBUFFER, postRBO);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, postRBO);

  requireCompleteFramebuffer();

  // The window's framebuffer may hold the low scene itself, when it has the scene's depth and
  // stencil: a window made without them keeps every scene in the target.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const auto windowBits = [](GLenum attachment, GLenum sizeName) {
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    GLint bits = 0;
    if (type != GL_NONE) {
      glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, sizeName, &bits);
    }
    return bits;
  };
  windowHasDepthStencil = windowBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 24 &&
                          windowBits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) >= 8;

  // Pixels of an object drawn in the normal pass are marked 1; the outline pass draws elsewhere.
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::uploadFrameUniforms(const glm::mat4& P, const glm::mat4& View,
                                      const glm::vec3& eye, float seconds) const {
  const glm::vec3 lightPos(eye.x, LightHeight, eye.z);
  // The lit object programs share the camera and the light.
  for (const auto& lit : {texShader, lighthouseShader, simpleShader}) {
    if (!usable(lit)) {
      continue;
    }
    lit->bind();
    uploadMatrix(*lit, "P", P);
    uploadMatrix(*lit, "V", View);
    uploadVector(*lit, "lightPos", lightPos);
    uploadVector(*lit, "lightDirection", LightDirection);
    // The rocks are lit in the eye's own space, where the eye is the origin.
    if (lit != texShader) {
      uploadVector(*lit, "eyePos", eye);
    }
    if (lit == lighthouseShader) {
      glUniform1f(lit->getUniform("time"), seconds);
    }
  }
  if (usable(outlineShader)) {
    outlineShader->bind();
    uploadMatrix(*outlineShader, "P", P);
    uploadMatrix(*outlineShader, "V", View);
  }
  // The sea and its shadow patches ride the same swell, seen from the same eye.
  for (const auto& sea : {waveShader, seaShadowShader}) {
    if (!usable(sea)) {
      continue;
    }
    sea->bind();
    uploadMatrix(*sea, "P", P);
    uploadMatrix(*sea, "V", View);
    uploadVector(*sea, "eyePos", eye);
    glUniform1f(sea->getUniform("time"), seconds);
    glUniform1f(sea->getUniform("waveAmp"), swell::Amplitude);
    glUniform1f(sea->getUniform("waveLen"), swell::WaveLength);
  }
  if (usable(waveShader)) {
    waveShader->bind();
    uploadVector(*waveShader, "lightPos", lightPos);
  }
}

void Renderer::drawScene(int width, int height, const Race& race, const SceneContent& content) {
  // The target follows the window even when the resize event has not arrived yet.
  const glm::ivec2 scene = sceneSize(width, height);
  if (postFBO == 0 || !targetHasSize(postTexture, scene.x, scene.y)) {
    initFramebuffer();
  }
  glViewport(0, 0, scene.x, scene.y);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneInWindow() ? 0 : postFBO);
  glEnable(GL_DEPTH_TEST);
  glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
  // The stencil clear obeys the write mask, which the last frame may have left at 0.
  glStencilMask(0xFF);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  auto Projection = std::make_shared<MatrixStack>();
  auto Model = std::make_shared<MatrixStack>();
  Projection->pushMatrix();
  Projection->perspective(ProjectionAngle, static_cast<float>(width) / static_cast<float>(height),
                          NearPlane, FarPlane);

  const Camera& camera = race.camera;
  const glm::vec3 cameraPosition = camera.getEye();
  const glm::mat4 View = camera.getView();
  frustum = extractFrustumPlanes(Projection->topMatrix(), View);
  frameEye = cameraPosition;

  const glm::mat4& P = Projection->topMatrix();
  uploadFrameUniforms(P, View, cameraPosition, static_cast<float>(race.worldClock.seconds()));
  const StormLight storm = stormLight(race, cameraPosition, content.softerLightning);
  uploadStormLight(storm);
  uploadSeaShadows(race);

  glStencilMask(0x00);

  if (content.race) {
    // Every opaque program writes alpha 1, so blending would only make the rasteriser read back
    // pixels it then overwrites.
    glDisable(GL_BLEND);

    // Everything the normal pass draws marks its pixels with stencil 1.
    glStencilFunc(GL_ALWAYS, ObjectStencilBit | PlayerBoatStencilBit, 0xFF);
    glStencilMask(0xFF);
    drawBoat(race, Model, Pass::Lit);
    glStencilFunc(GL_ALWAYS, ObjectStencilBit, 0xFF);
    const glm::vec3& goal = race.lighthousePos;
    const float arrowAngle = std::atan2(goal.x - cameraPosition.x, goal.z - cameraPosition.z);
    drawArrow(race, Model, View, Projection, arrowAngle, Pass::Lit, content.arrowBand);
    drawLighthouse(race.lighthouseCell.x, race.lighthouseCell.z, Model, Pass::Lit);
    drawTentacles(race, Model, true, Pass::Lit, content.showBoxes);
    drawRocks(race, Model, true, Pass::Lit, content.showBoxes);
    glStencilMask(0x00);
    // Handing what is drawn so far to the renderer lets a software rasteriser's worker threads
    // fill its pixels while this thread goes on with the next passes' vertices, instead of
    // waiting idle until the whole scene has been submitted. A GPU takes it as a hint.
    glFlush();

    // The sea after the objects standing in it: the depth test spares its shading wherever the
    // boat and the obstacles already stand, and it is the costliest surface per pixel.
    drawWater(Model);
    // The sea's pixels are the frame's largest share of shading: they are filled while the sky,
    // the bolts, the rain and the rims are submitted.
    glFlush();

    // The sky after the opaque scene: the depth test spares its shading wherever the sea and
    // the objects already stand, which is most of the lower half of the picture.
    drawSkybox(Model, View, Projection, race);
    glEnable(GL_BLEND);

    // The bolts add their light over whatever lies behind them, sky or sea.
    lightning1.draw(race.lightning1, P, View);
    if (race.lightning1.getLifetime() <= 0.0f) {
      lightning2.draw(race.lightning2, P, View);
    }

    // The ghost over the finished opaque scene, under the player's boat; rain and rims may
    // cross it.
    if (content.ghost) {
      drawGhostAt(*content.ghost, content.ghostIsRival ? RivalGhostGlass : BestGhostGlass, P,
                  View);
    }

    // From here on marked pixels are left alone, so the outline draws show only as a rim.
    glStencilFunc(GL_NOTEQUAL, ObjectStencilBit, ObjectStencilBit);

    // The rain falls after the sky, which would paint over it, and under the same stencil as
    // the rims, so it never crosses the boat or an obstacle.
    drawRain(P, View, storm, race);

    lightning1.draw(race.lightning1, P, View);
    drawArrow(race, Model, View, Projection, arrowAngle, Pass::Outline);
    drawBoat(race, Model, Pass::Outline);
    drawLighthouse(race.lighthouseCell.x, race.lighthouseCell.z, Model, Pass::Outline);
    drawTentacles(race, Model, true, Pass::Outline);
    drawRocks(race, Model, true, Pass::Outline);

    glStencilMask(0xFF);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
  }

  Projection->popMatrix();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::drawSkybox(std::shared_ptr<MatrixStack> Model, const glm::mat4& View,
                          std::shared_ptr<MatrixStack> Projection, const Race& race) {
  if (!cubeShape || !usable(cubeShader)) {
    return;
  }
  cubeShader->bind();
  uploadMatrix(*cubeShader, "P", Projection->topMatrix());
  glDepthFunc(GL_LEQUAL);
  // The sky lies on the far plane, the depth the target is cleared to, and marks nothing: it
  // writes neither buffer, which spares the rasteriser a store for each of its pixels.
  glDepthMask(GL_FALSE);
  glDisable(GL_STENCIL_TEST);
  glCullFace(GL_FRONT);
  uploadMatrix(*cubeShader, "V", View);
  uploadMatrix(*cubeShader, "M", Model->topMatrix());
  glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMapTexture);

  Model->pushMatrix();
  Model->loadIdentity();
  // The sky travels with the boat, so its faces never come closer.
  Model->translate(race.boatPos);
  Model->scale(glm::vec3(SkyBoxScale));
  setModel(cubeShader, Model);
  cubeShape->draw(cubeShader, false);
  Model->popMatrix();

  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_STENCIL_TEST);
  glCullFace(GL_BACK);
  cubeShader->unbind();
}

bool Renderer::sceneInWindow() const {
  // A software rasteriser pays for a window-sized read of the scene as for a quarter of the
  // scene itself; at full size the low scene is simply drawn where it will be shown.
  return detailLevel == DetailLevel::Low && renderScale == 1.0f && windowHasDepthStencil;
}

void Renderer::drawPostProcessToWindow(int width, int height, bool dimmed) {
  glDisable(GL_DEPTH_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  const glm::vec2 resolution(static_cast<float>(width), static_cast<float>(height));
  if (sceneInWindow()) {
    // No texture bound: the overlay reads none, and the window holds the scene it is laid over.
    if (usable(gradeOverlayShader)) {
      drawPostProcess(*gradeOverlayShader, 0, resolution, dimmed, true);
    }
    return;
  }
  // The post-processing quad covers every pixel of the window; a clear underneath would only
  // make the rasteriser write the whole window twice. Without that program the window is at
  // least a known white.
  if (!usable(postProcessShader)) {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  drawPostProcess(*postProcessShader, postTexture, resolution, dimmed, false);
}

void Renderer::drawPostProcess(Program& program, GLuint texture, const glm::vec2& resolution,
                               bool dimmed, bool multiplying) {
  program.bind();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(program.getUniform("screenTexture"), 0);
  glUniform2fv(program.getUniform("iResolution"), 1, glm::value_ptr(resolution));
  glUniform1f(program.getUniform("iTime"), filmGrainSeconds());
  glUniform1f(program.getUniform("sceneBrightness"), dimmed ? PausedSceneBrightness : 1.0f);
  drawFullScreenQuad(multiplying);
  glBindTexture(GL_TEXTURE_2D, 0);
  program.unbind();
}

void Renderer::drawFullScreenQuad(bool multiplying) {
  const GLboolean stencilWasOn = glIsEnabled(GL_STENCIL_TEST);
  const GLboolean blendWasOn = glIsEnabled(GL_BLEND);
  GLint polygonModes[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, polygonModes);
  glDisable(GL_STENCIL_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (multiplying) {
    // source * destination + destination * source: the pixel times twice the colour drawn, so a
    // colour of 0.5 leaves it as it is and the cold tint's blue above 1 can still be given.
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
  } else {
    glDisable(GL_BLEND);
  }
  glBindVertexArray(quadVAO);
  glEnableVertexAttribArray(0);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glDisableVertexAttribArray(0);
  glBindVertexArray(0);
  if (multiplying) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(polygonModes[0]));
  if (blendWasOn) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  if (stencilWasOn) {
    glEnable(GL_STENCIL_TEST);
  }
}

bool Renderer::sphereOutsideView(const glm::vec3& centre, float radius) const {
  return sphereOutsideFrustum(frustum, centre, radius);
}
