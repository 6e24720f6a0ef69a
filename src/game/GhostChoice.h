#pragma once

// Which ghost sails beside a race: the player's best (or a ghost another player shared), the
// rival, or none. G cycles through them in that order, passing over a ghost that is not there;
// until the player has a best the rival sails, once it is worked out. And whose run V plays on
// the title: the player's best first when its steps are kept, and V again plays the other's.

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

// V on the title: the run it plays first (the player's best, else the rival's; None for no run to
// watch), and while one is watched the other one it turns to (None when it is not there).
GhostKind firstRunToWatch(bool bestThere, bool rivalThere);
GhostKind otherRunToWatch(GhostKind watched, bool bestThere, bool rivalThere);
// The title's hint after its settings hint: " · V: watch your best run or the rival's", or "".
std::string watchHint(bool bestThere, bool rivalThere);
// Over the run watched: whose it is, V's turn to the other run, and the way back.
std::string watchingText(GhostKind watched, bool otherThere);
