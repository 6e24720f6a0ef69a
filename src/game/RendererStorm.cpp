// The storm as the player sees it: the lightning's flash on sky, sea and boat, and the rain and
// bow spray of each race frame.
#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "game/Renderer.h"
#include "gl/Program.h"

StormLight Renderer::stormLight(const Race& race, const glm::vec3& eye, bool softer) const {
  // The second bolt of a pair shows, and flashes, only once the first has faded, 1.43 s after
  // the strike; the next pair strikes 0.77 s later. The second bolt strikes once, without the
  // second stroke, so that no second of the storm holds more than three flashes: its own, the
  // next pair's first and that one's second stroke.
  // Softer lightning lights the scene once a pair, gently, with the first bolt: the second
  // still shows but adds no light, so the light changes once every two seconds.
  const Bolt& first = race.lightning1;
  const bool firstShown = first.getLifetime() > 0.0f;
  const Bolt& shown = firstShown ? first : race.lightning2;
  const Bolt& lighting = softer ? first : shown;
  const glm::vec3 towardsBolt = lighting.getCentre() - eye;
  const float distance = glm::length(towardsBolt);
  const glm::vec3 direction =
      distance > 0.0f ? towardsBolt / distance : glm::vec3(0.0f, 1.0f, 0.0f);
  return {softer ? first.softFlash() : shown.flash(firstShown), direction};
}

void Renderer::uploadStormLight(const StormLight& light) {
  for (const auto& program : {simpleShader, waveShader, cubeShader, texShader}) {
    if (!usable(program)) {
      continue;
    }
    program->bind();
    glUniform1f(program->getUniform("flash"), light.flash);
    glUniform3fv(program->getUniform("flashDir"), 1, glm::value_ptr(light.direction));
  }
  if (usable(waveShader)) {
    waveShader->bind();
    glUniform2fv(waveShader->getUniform("wind"), 1, glm::value_ptr(StormWind));
  }
}

void Renderer::drawRain(const glm::mat4& P, const glm::mat4& View, const StormLight& light,
                        const Race& race) {
  RainFrame frame;
  frame.projection = P;
  frame.view = View;
  frame.eye = race.camera.getEye();
  frame.time = static_cast<float>(race.worldClock.seconds());
  frame.flash = light.flash;
  frame.bow = race.bowPosition();
  frame.spray = race.bowSpray();
  rain.draw(frame);
}
