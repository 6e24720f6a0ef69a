// The story: the intro's lines over their music and the heads-up display of a run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "game/Application.h"
#include "ResourceNames.h"
#include "game/Story.h"

namespace {

// The story lines and the seconds of the intro's clock during which each one shows.
struct TimedLine {
  double from;
  double to;
  const char* text;
};

constexpr TimedLine StoryLines[] = {
    {5.5, 9.5, "Get to the main bitt, quick!"},
    {19.5, 25.5, "Hold on!"},
    {29.5, 31.5, "Throw it! Throw the powd-"},
};

// The intro's clock starts here on its first frame, so that frame is never run twice.
constexpr double IntroStarted = 0.01;
constexpr float IntroMusicVolume = 0.4f;
const glm::vec3 White(1.0f, 1.0f, 1.0f);


// A list under its hint line, each line centred and spaced evenly down the screen, closer than
// lineSpacing when that would take the last line below lowestLineHeight; heights are shares of
// the window's height.
struct ListLayout {
  float hintHeight;
  float firstLineHeight;
  float lineSpacing;
  float lineScale;
  float lowestLineHeight;
};

void drawCentredList(const TextRenderer& text, const std::shared_ptr<Program>& shader,
                     const ListLayout& layout, const std::string& hint,
                     const std::vector<std::string>& lines, int width, int height) {
  const float s = textScaleFor(width);
  const auto h = static_cast<float>(height);
  text.renderCentred(shader, hint, width, layout.hintHeight * h, 0.45f * s, White);
  const float spacing =
      lines.size() < 2 ? layout.lineSpacing
                       : std::min(layout.lineSpacing,
                                  (layout.firstLineHeight - layout.lowestLineHeight) /
                                      static_cast<float>(lines.size() - 1));
  float y = layout.firstLineHeight * h;
  for (const std::string& line : lines) {
    text.renderCentred(shader, line, width, y, layout.lineScale * s, White);
    y -= spacing * h;
  }
}

}  // namespace

bool operator==(const IntroCue& a, const IntroCue& b) {
  return a.step == b.step && a.line == b.line;
}

IntroCue introCueAt(double introTime) {
  if (introTime == 0.0) {
    return {IntroStep::StartMusic, ""};
  }
  for (const TimedLine& line : StoryLines) {
    if (line.from <= introTime && introTime <= line.to) {
      return {IntroStep::ShowLine, line.text};
    }
  }
  if (introTime > IntroLength) {
    return {IntroStep::StartTitle, ""};
  }
  return {IntroStep::Pause, ""};
}

bool operator==(const HudLine& a, const HudLine& b) {
  return a.text == b.text && a.placement == b.placement && a.x == b.x && a.y == b.y &&
         a.scale == b.scale;
}

int wholeSeconds(double seconds) { return static_cast<int>(std::trunc(seconds)); }

std::string timerText(double timeLeft) {
  return "Timer: " + std::to_string(wholeSeconds(timeLeft));
}

std::string escapeText(double timeLimit, double timeLeft) {
  return "You escaped in " + std::to_string(wholeSeconds(timeLimit - timeLeft)) + " seconds!";
}

std::string courseText(int course) {
  char text[16];
  std::snprintf(text, sizeof text, "Course %04d", course);
  return text;
}

std::string titleCourseText(int course, bool daily, std::optional<int> bestTenths,
                            const std::optional<MedalTimes>& medals) {
  char number[8];
  std::snprintf(number, sizeof number, "%04d", course);
  std::string line = daily ? std::string("Today's course ") + number : courseText(course);
  if (bestTenths) {
    line += " \u00b7 best " + tenthsText(*bestTenths);
  }
  if (medals) {
    line += " \u00b7 " + nextGoalText(bestTenths, *medals);
  }
  return line;
}

std::vector<HudLine> hudLines(bool gameOver, bool won, double timeLimit, double timeLeft, int width,
                              int height, const std::vector<std::string>& notes) {
  const float s = textScaleFor(width);
  const auto h = static_cast<float>(height);
  // The notes stand under the result, clear of the boat in the middle of the picture.
  const auto withNotes = [&](std::vector<HudLine> lines, float firstNoteY) {
    float y = firstNoteY;
    for (const std::string& note : notes) {
      lines.push_back({note, Placement::Centred, 0.0f, y * h, 0.6f * s});
      y -= 0.07f;
    }
    return lines;
  };
  if (gameOver) {
    return withNotes({{"Game Over!", Placement::Centred, 0.0f, 0.9f * h, s}}, 0.8f);
  }
  if (won) {
    return withNotes({{"You win!", Placement::Centred, 0.0f, 0.9f * h, s},
                      {escapeText(timeLimit, timeLeft), Placement::Centred, 0.0f, 0.6f * h, s}},
                     0.5f);
  }
  return {{timerText(timeLeft), Placement::Corner, TimerX, TimerY, 0.8f * s},
          {RacingTitle, Placement::CentredOnKnownWidth, 0.0f, 0.9f * h, 0.8f * s}};
}

void Application::advanceIntro(double seconds) {
  const IntroCue cue = introCueAt(introTime);
  if (cue.step == IntroStep::StartMusic) {
    musicEngine->stopAllSounds();
    ambienceEngine->stopAllSounds();
    musicEngine->play2D(resources::IntroMusic, true);
    musicEngine->setSoundVolume(IntroMusicVolume);
    introTime = IntroStarted;
  } else if (cue.step == IntroStep::StartTitle) {
    startTitle();
    return;
  }
  introTime += seconds;
}

void Application::drawIntro(int width, int height) {
  const IntroCue cue = introCueAt(introTime);
  if (cue.step == IntroStep::ShowLine) {
    renderer.textRenderer.renderCentred(renderer.textShader, cue.line, width,
                                        0.5f * static_cast<float>(height), textScaleFor(width),
                                        White);
  }
}

void Application::drawPauseNotice(int width, int height) {
  const float s = textScaleFor(width);
  const auto h = static_cast<float>(height);
  renderer.textRenderer.renderCentred(renderer.textShader, "Paused", width, 0.78f * h, 1.2f * s,
                                      White);
  drawSettingsList(width, height);
}

void Application::drawSettingsList(int width, int height) {
  // Under the notice or the heading, clear of the racing title above and the timer below; the
  // last line keeps as far from the foot of the screen as the timer's own line.
  constexpr ListLayout SettingsLayout{0.7f, 0.62f, 0.054f, 0.55f, 0.06f};
  if (controlsOpen) {
    drawControlsList(width, height);
    return;
  }
  const std::string mute = actionKeyLabel(Action::Mute);
  const std::string hint = settings.muted
                               ? "Sound muted: " + mute + " brings it back"
                               : "Up and down choose, left and right change, " + mute +
                                     " mutes, Escape goes back";
  drawCentredList(renderer.textRenderer, renderer.textShader, SettingsLayout, hint, settingsMenu.lines(settings),
                  width, height);
}

ArrowBand Application::arrowBand(int width, int height) const {
  if (race.racing() || width <= 0 || height <= 0) {
    return ArrowBand{};
  }
  // After a run its result stands in lines across the middle of the screen and the timer is
  // gone: the arrow keeps under the lowest line, down to near the foot of the screen.
  constexpr float UnderTheLines = 0.04f;
  constexpr float NearTheFoot = -0.95f;
  float lowest = static_cast<float>(height);
  for (const HudLine& line : hudLines(race.gameOver, race.won, race.timeLimit, race.timeLeft, width,
                                     height, resultNotes())) {
    lowest = std::min(lowest,
                      line.y - renderer.textRenderer.depthBelowBaseline(line.text, line.scale));
  }
  return ArrowBand{2.0f * lowest / static_cast<float>(height) - 1.0f - UnderTheLines, NearTheFoot};
}

void Application::drawControlsList(int width, int height) {
  // Thirteen lines fit between the hint and the timer at this spacing.
  constexpr ListLayout ControlsLayout{0.7f, 0.64f, 0.045f, 0.45f, 0.06f};
  const std::string hint = controlsMenu.note().empty()
                               ? "Enter sets a key, Escape goes back"
                               : controlsMenu.note();
  const KeyLabel label = [this](int key) { return keyLabel(key); };
  drawCentredList(renderer.textRenderer, renderer.textShader, ControlsLayout, hint,
                  controlsMenu.lines(settings, label), width, height);
}

std::vector<std::string> Application::resultNotes() const {
  std::vector<std::string> notes;
  if (watching) {
    if (!race.racing()) {
      notes.push_back(watchingLine());
    }
    return notes;
  }
  if (race.gameOver) {
    if (const std::optional<std::string> best = records.lossLine()) {
      notes.push_back(*best);
    }
  } else if (race.won) {
    const std::string line = records.winLine(lastRunNews);
    if (!line.empty()) {
      notes.push_back(line);
    }
    // A fast-mode win earns no medal, as it sets no record.
    if (const std::optional<MedalTimes> medals = medalTimes(); medals && !race.fastModeThisRun) {
      notes.push_back(winMedalLine(raceTenths(race.raceSeconds), *medals));
    }
    notes.push_back(courseText(course));
  }
  return notes;
}

void Application::drawGhostGap(const HudLine& timer) {
  const TextRenderer& textRenderer = renderer.textRenderer;
  float x = timer.x + textRenderer.measureText(timer.text + "  ", timer.scale);
  const std::optional<double> gap =
      gapToGhost(*ghostRun(), race.raceSeconds, race.distanceToGoal(race.boatPos));
  if (gap) {
    // Ahead in a light blue, behind in orange: apart in brightness and hue for every eye, and
    // the sign tells them apart as well.
    const glm::vec3 ahead(0.45f, 0.78f, 1.0f);
    const glm::vec3 behind(1.0f, 0.6f, 0.18f);
    const std::string text = gapText(*gap) + " ";
    textRenderer.renderText(renderer.textShader, text, x, timer.y, timer.scale,
                            text[0] == '-' ? ahead : behind);
    x += textRenderer.measureText(text, timer.scale);
  }
  // The ghost's name, in its own glass's colour, says which one sails.
  const GhostKind kind = ghostKind();
  textRenderer.renderText(renderer.textShader, ghostName(kind, sharedGhost.has_value()), x,
                          timer.y, 0.75f * timer.scale,
                          kind == GhostKind::Rival ? RivalGhostGlass : BestGhostGlass);
}

void Application::drawHUD(int width, int height) {
  const TextRenderer& textRenderer = renderer.textRenderer;
  const std::shared_ptr<Program>& textShader = renderer.textShader;
  for (const HudLine& line : hudLines(race.gameOver, race.won, race.timeLimit, race.timeLeft, width,
                                     height, resultNotes())) {
    // The race timer is the line in the corner; the gap to the ghost stands beside it.
    if (line.placement == Placement::Corner && ghostSails()) {
      drawGhostGap(line);
    }
    // A centred line is measured as it is drawn: keeping the width of every result and records
    // line ever shown would grow with the runs of the session.
    float x = line.x;
    if (line.placement == Placement::Centred) {
      x = (static_cast<float>(width) - textRenderer.measureText(line.text, line.scale)) / 2.0f;
    } else if (line.placement == Placement::CentredOnKnownWidth) {
      x = (static_cast<float>(width) - textRenderer.textWidth(line.text)) / 2.0f;
    }
    textRenderer.renderText(textShader, line.text, x, line.y, line.scale, White);
  }
  if (watching && race.racing()) {
    textRenderer.renderCentred(textShader, watchingLine(), width,
                               0.82f * static_cast<float>(height), 0.6f * textScaleFor(width),
                               White);
  }
  if (accelerateLatched()) {
    // In the corner across from the timer, at its height and size.
    constexpr const char* Mark = "Sailing ahead";
    const float scale = 0.6f * textScaleFor(width);
    const float x = static_cast<float>(width) - TimerX - textRenderer.measureText(Mark, scale);
    textRenderer.renderText(textShader, Mark, x, TimerY, scale, White);
  }
}
