#pragma once

// Which ghost sails beside a race: the player's best (or a ghost another player shared), the
// rival, or none. G cycles through them in that order, passing over a ghost that is not there;
// until the player has a best the rival sails, once it is worked out.

#include <string>

enum class GhostKind { Best, Rival, None };

class GhostChoice {
 public:
  // The ghost that sails: the one chosen when it is there, else the other one that is.
  GhostKind shown(bool bestThere, bool rivalThere) const;
  // G: the next ghost after the one shown that is there, or none.
  void cycle(bool bestThere, bool rivalThere);

 private:
  GhostKind chosen = GhostKind::Best;
};

// The ghost's name beside the gap to it: "your best", "rival", or "shared" for a ghost another
// player sent.
std::string ghostName(GhostKind kind, bool shared);
