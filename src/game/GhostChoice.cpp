// The ghost shown, and G's turn through the ghosts there are.
#include "game/GhostChoice.h"

namespace {

bool there(GhostKind kind, bool bestThere, bool rivalThere) {
  return kind == GhostKind::None || (kind == GhostKind::Best ? bestThere : rivalThere);
}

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

GhostKind GhostChoice::shown(bool bestThere, bool rivalThere) const {
  if (there(chosen, bestThere, rivalThere)) {
    return chosen;
  }
  const GhostKind other = chosen == GhostKind::Best ? GhostKind::Rival : GhostKind::Best;
  return there(other, bestThere, rivalThere) ? other : GhostKind::None;
}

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
