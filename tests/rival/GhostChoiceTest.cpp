// G's turn through the ghosts: the player's best, the rival, none, passing over those not there;
// and V's through the runs to watch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GhostChoice.h"

namespace {

TEST(GhostChoice, GCyclesTheGhostsThereAreInTheirOrder) {
  const struct {
    const char* name;
    bool best;
    bool rival;
    // The ghost shown at first, then after each press of G.
    std::vector<GhostKind> shown;
  } cases[] = {
      {"both", true, true,
       {GhostKind::Best, GhostKind::Rival, GhostKind::None, GhostKind::Best}},
      {"only the rival, before a best", false, true,
       {GhostKind::Rival, GhostKind::None, GhostKind::Rival}},
      {"only a best", true, false, {GhostKind::Best, GhostKind::None, GhostKind::Best}},
      {"none yet", false, false, {GhostKind::None, GhostKind::None}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GhostChoice choice;
    for (size_t press = 0; press < c.shown.size(); ++press) {
      EXPECT_EQ(choice.shown(c.best, c.rival), c.shown[press]) << "after " << press << " presses";
      choice.cycle(c.best, c.rival);
    }
  }
}

TEST(GhostChoice, AGhostThatJoinsLaterSailsWhenTheOneChosenIsNotThere) {
  GhostChoice choice;
  // Before the rival is worked out there is no ghost; once it joins it sails.
  EXPECT_EQ(choice.shown(false, false), GhostKind::None);
  EXPECT_EQ(choice.shown(false, true), GhostKind::Rival);
  // The rival chosen, then the course changes and its rival is not there yet: the best sails.
  choice.cycle(true, true);
  EXPECT_EQ(choice.shown(true, true), GhostKind::Rival);
  EXPECT_EQ(choice.shown(true, false), GhostKind::Best);
  // Hidden stays hidden whatever joins.
  choice.cycle(true, true);
  EXPECT_EQ(choice.shown(true, true), GhostKind::None);
  EXPECT_EQ(choice.shown(false, true), GhostKind::None);
}

TEST(GhostChoice, VPlaysTheBestFirstAndTurnsToTheOtherRunThereIs) {
  const struct {
    bool best;
    bool rival;
    GhostKind first;
    GhostKind afterFirst;  // V again, while the first is watched
    std::string hint;
  } cases[] = {
      {true, true, GhostKind::Best, GhostKind::Rival,
       " \u00b7 V: watch your best run or the rival's"},
      {true, false, GhostKind::Best, GhostKind::None, " \u00b7 V: watch your best run"},
      {false, true, GhostKind::Rival, GhostKind::None, " \u00b7 V: watch the rival's run"},
      {false, false, GhostKind::None, GhostKind::None, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hint);
    EXPECT_EQ(firstRunToWatch(c.best, c.rival), c.first);
    EXPECT_EQ(otherRunToWatch(c.first, c.best, c.rival), c.afterFirst);
    EXPECT_EQ(watchHint(c.best, c.rival), c.hint);
  }
  EXPECT_EQ(otherRunToWatch(GhostKind::Rival, true, true), GhostKind::Best);
  EXPECT_EQ(watchingText(GhostKind::Best, true),
            "Your best run \u00b7 V: the rival's \u00b7 Escape: back to the title");
  EXPECT_EQ(watchingText(GhostKind::Rival, false),
            "The rival's run \u00b7 Escape: back to the title");
}

}  // namespace
