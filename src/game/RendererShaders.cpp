// The catalogue of the renderer's shader programs: which files each is built from and which
// uniforms and attributes its drawing code asks for, in registration order. The lit programs
// also take the lightning's flash (and the sea the wind) after their usual names.
#include <initializer_list>
#include <memory>
#include <string>

#include "game/Renderer.h"
#include "ResourceNames.h"
#include "gl/GLSL.h"
#include "gl/Program.h"

namespace {

// A name a program registers: a uniform, or an attribute fed by the mesh or the text quad. A
// program built in detail levels may leave some of its uniforms out at a level (the whole
// picture's grain, the sea's glints): those are registered without the warning a misspelt
// name deserves, and setting them does nothing there.
struct Registration {
  enum Kind { Uniform, LevelUniform, Attribute } kind;
  const char* name;
};

constexpr Registration U(const char* name) { return {Registration::Uniform, name}; }
constexpr Registration L(const char* name) { return {Registration::LevelUniform, name}; }
constexpr Registration A(const char* name) { return {Registration::Attribute, name}; }

// Builds one program from two files of the resource directory; a failed build has printed its
// reasons and leaves a program that draws nothing.
std::shared_ptr<Program> buildProgram(const std::string& resourceDir, const char* vertex,
                                      const char* fragment, bool verbose,
                                      std::initializer_list<Registration> names,
                                      const std::string& defines = "") {
  auto program = std::make_shared<Program>();
  program->setVerbose(verbose);
  program->setShaderNames(resourceDir + vertex, resourceDir + fragment, " ");
  program->setDefines(defines);
  program->init();
  for (const Registration& registration : names) {
    if (registration.kind == Registration::Attribute) {
      program->addAttribute(registration.name);
      continue;
    }
    program->setVerbose(verbose && registration.kind == Registration::Uniform);
    program->addUniform(registration.name);
    program->setVerbose(verbose);
  }
  return program;
}

// What the programs built in detail levels are built with: DETAIL 0 (low), 1 or 2 (high).
std::string levelDefines(DetailLevel level) {
  return "#define DETAIL " + std::to_string(static_cast<int>(level)) + "\n";
}

}  // namespace

void Renderer::initShaders(const std::string& resourceDir) {
  namespace files = resources::shaders;
  checkVersion();
  glClearColor(0.12f, 0.34f, 0.56f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  simpleShader =
      buildProgram(resourceDir, files::SimpleVert, files::SimpleFrag, true,
                   {U("P"), U("V"), U("M"), U("lightPos"), U("eyePos"), U("lightDirection"),
                    A("vertPos"), A("vertNor"), U("MatAmb"), U("MatDif"), U("MatSpec"), U("shine"),
                    U("flash"), U("flashDir")});
  lighthouseShader =
      buildProgram(resourceDir, files::LighthouseVert, files::LighthouseFrag, true,
                   {U("P"), U("V"), U("M"), U("lightPos"), U("eyePos"), U("lightDirection"),
                    A("vertPos"), A("vertNor"), U("MatAmb"), U("MatDif"), U("MatSpec"), U("shine"),
                    U("time")});
  resourceDirectory = resourceDir;
  const std::string defines = levelDefines(detailLevel);
  waveShader = buildProgram(resourceDir, files::WaveVert, files::WaveFrag, true,
                            {U("P"), U("V"), U("M"), U("lightPos"), U("MatAmb"), U("MatDif"),
                             L("MatSpec"), L("shine"), U("time"), U("waveAmp"), U("waveLen"),
                             L("depthTexture"), L("LS"), U("eyePos"), A("vertPos"), A("vertNor"),
                             U("flash"), U("flashDir"), U("wind"), L("foamNoise")},
                            defines);
  // The low sea's shadow patches ride the swell as the sea's own vertices do; their darkening
  // reads no normal, so the program has none to register.
  seaShadowShader =
      detailLevel == DetailLevel::Low
          ? buildProgram(resourceDir, files::WaveVert, files::SeaShadowFrag, true,
                         {U("P"), U("V"), U("M"), U("time"), U("waveAmp"), U("waveLen"),
                          U("eyePos"), A("vertPos"), U("boatShadowFrame"),
                          U("lighthouseShadowFrame")},
                         defines)
          : nullptr;
  arrowShader = buildProgram(resourceDir, files::ArrowVert, files::ArrowFrag, true,
                             {U("P"), U("V"), U("M"), A("vertPos"), A("vertNor"), U("MatAmb"),
                              U("MatDif"), U("MatSpec"), U("shine")});
  cubeShader = buildProgram(resourceDir, files::CubeVert, files::CubeFrag, true,
                            {U("P"), U("V"), U("M"), A("vertPos"), A("vertNor"), U("flash"),
                             U("flashDir")});
  texShader = buildProgram(resourceDir, files::TexVert, files::TexFrag, true,
                           {U("P"), U("V"), U("M"), A("vertPos"), A("vertNor"), A("vertTex"),
                            U("lightPos"), U("lightDirection"), U("Texture0"), L("texID"), U("flash"),
                            U("flashDir")},
                           defines);
  textShader = buildProgram(resourceDir, files::TextVert, files::TextFrag, true,
                            {U("projection"), U("text"), U("textColor"), A("vertex")});
  postProcessShader = buildProgram(resourceDir, files::PassthroughVert, files::PostProcessFrag,
                                   true, {L("screenTexture"), U("iResolution"), L("iTime"),
                                          U("sceneBrightness")},
                                   defines);
  // Only a low scene is ever drawn straight into the window.
  gradeOverlayShader =
      detailLevel == DetailLevel::Low
          ? buildProgram(resourceDir, files::PassthroughVert, files::PostProcessFrag, true,
                         {L("screenTexture"), U("iResolution"), L("iTime"), U("sceneBrightness")},
                         defines + "#define LAID_OVER\n")
          : nullptr;
  depthDebugShader = buildProgram(resourceDir, files::PassthroughVert, files::DepthDebugFrag, true,
                                  {U("depthTexture"), U("LS"), A("vertPos")});
  outlineShader =
      buildProgram(resourceDir, files::OutlineVert, files::OutlineFrag, false,
                   {U("P"), U("V"), U("M"), U("outlineColor"), A("vertPos"), A("vertNor")});
  ghostShader = buildProgram(resourceDir, files::GhostVert, files::GhostFrag, false,
                             {U("P"), U("V"), U("M"), U("ghostColor"), A("vertPos"), A("vertNor")});
}
