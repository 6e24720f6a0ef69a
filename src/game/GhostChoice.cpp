// The ghost shown, and G's turn through the ghosts there are.
#include "game/GhostChoice.h"

namespace {

// None always counts as there, so the loop in cycle ends within two steps of after.
bool there(GhostKind kind, bool bestThere, bool rivalThere) {
  return kind == GhostKind::None || (kind == GhostKind::Best ? bestThere : rivalThere);
}

// The turn G takes: Best to Rival, Rival to None, None back to Best.
GhostKind after(GhostKind kind) {
  switch (kind) {
    case GhostKind::Best:
      return GhostKind::Rival;
    case GhostKind::Rival:
      return GhostKind::None;
    case GhostKind::None:
      break;
  }
  return GhostKind::Best;
}

}  // namespace

// A chosen None is always there and stays shown; a chosen Best with only the rival there shows
// Rival.
GhostKind GhostChoice::shown(bool bestThere, bool rivalThere) const {
  if (there(chosen, bestThere, rivalThere)) {
    return chosen;
  }
  const GhostKind other = chosen == GhostKind::Best ? GhostKind::Rival : GhostKind::Best;
  return there(other, bestThere, rivalThere) ? other : GhostKind::None;
}

// The turn starts from the ghost shown, not the one chosen: with Best chosen but only the rival
// there, Rival is shown, so G moves on to None.
void GhostChoice::cycle(bool bestThere, bool rivalThere) {
  GhostKind next = after(shown(bestThere, rivalThere));
  while (!there(next, bestThere, rivalThere)) {
    next = after(next);
  }
  chosen = next;
}

std::string ghostName(GhostKind kind, bool shared) {
  switch (kind) {
    case GhostKind::Best:
      return shared ? "shared" : "your best";
    case GhostKind::Rival:
      return "rival";
    case GhostKind::None:
      break;
  }
  return "";
}

GhostKind firstRunToWatch(bool bestThere, bool rivalThere) {
  return bestThere ? GhostKind::Best : rivalThere ? GhostKind::Rival : GhostKind::None;
}

// A watched None, or a watched run whose other run is not there, gives None.
GhostKind otherRunToWatch(GhostKind watched, bool bestThere, bool rivalThere) {
  if (watched == GhostKind::Best && rivalThere) {
    return GhostKind::Rival;
  }
  if (watched == GhostKind::Rival && bestThere) {
    return GhostKind::Best;
  }
  return GhostKind::None;
}

std::string watchHint(bool bestThere, bool rivalThere) {
  const std::string lead = " \u00b7 V: watch ";
  if (bestThere) {
    return lead + (rivalThere ? "your best run or the rival's" : "your best run");
  }
  return rivalThere ? lead + "the rival's run" : "";
}

// Any kind but Best, None included, reads as the rival's run.
std::string watchingText(GhostKind watched, bool otherThere) {
  const bool best = watched == GhostKind::Best;
  std::string text = best ? "Your best run" : "The rival's run";
  if (otherThere) {
    text += best ? " \u00b7 V: the rival's" : " \u00b7 V: your best";
  }
  return text + " \u00b7 Escape: back to the title";
}
