// Medals from the rival's time: where each boundary falls, and the lines that name them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "player/Medals.h"

namespace {

// Boundaries are in tenths of a second and each is inclusive: a time equal to one earns its medal
// and one tenth slower does not, so 560 earns nothing and 559 earns bronze.
TEST(Medals, EachBoundaryIsTheSlowestTimeThatEarnsItsMedal) {
  // A rival of 37.3 s: bronze 55.9 s (1.5 T = 55.95 rounds down), silver 46.6 s, gold 41.0 s,
  // and ahead of the rival under 37.3 s.
  const MedalTimes times(373);
  EXPECT_EQ(times.bronze, 559);
  EXPECT_EQ(times.silver, 466);
  EXPECT_EQ(times.gold, 410);
  EXPECT_EQ(times.aheadOfRival, 372);
  const struct {
    int tenths;
    Medal medal;
    std::string line;
  } wins[] = {
      {900, Medal::None, "No medal. Bronze is 55.9 s, 34.1 s away"},
      {560, Medal::None, "No medal. Bronze is 55.9 s, 0.1 s away"},
      {559, Medal::Bronze, "Bronze medal! Silver is 46.6 s, 9.3 s away"},
      {467, Medal::Bronze, "Bronze medal! Silver is 46.6 s, 0.1 s away"},
      {466, Medal::Silver, "Silver medal! Gold is 41.0 s, 5.6 s away"},
      {411, Medal::Silver, "Silver medal! Gold is 41.0 s, 0.1 s away"},
      {410, Medal::Gold, "Gold medal! The rival was 3.7 s faster"},
      {374, Medal::Gold, "Gold medal! The rival was 0.1 s faster"},
      {373, Medal::Gold, "Gold medal! Level with the rival's 37.3 s"},
      {372, Medal::AheadOfRival, "Ahead of the rival by 0.1 s!"},
      {290, Medal::AheadOfRival, "Ahead of the rival by 8.3 s!"},
  };
  // The distance a line gives is the time less the next boundary, as 900 − 559 = 341 tenths, shown
  // as 34.1 s; past gold it is the time less the rival's, as 410 − 373 = 37, shown as 3.7 s
  // faster.
  for (const auto& win : wins) {
    SCOPED_TRACE(win.tenths);
    EXPECT_EQ(times.medalFor(win.tenths), win.medal);
    EXPECT_EQ(winMedalLine(win.tenths, times), win.line);
  }
}

TEST(Medals, TheTitleNamesTheNextMedalAndTheRivalOnceGoldIsWon) {
  const MedalTimes times(373);
  const struct {
    std::optional<int> best;
    std::string goal;
  } titles[] = {
      {std::nullopt, "bronze 55.9 s"}, {700, "bronze 55.9 s"}, {559, "silver 46.6 s"},
      {466, "gold 41.0 s"},           {410, "rival 37.3 s"},   {300, "rival 37.3 s"},
  };
  // A best time aims at the first boundary it has not reached: none or 700 still aim at bronze,
  // 559 at silver, 466 at gold, and 410 or faster at the rival.
  for (const auto& title : titles) {
    EXPECT_EQ(nextGoalText(title.best, times), title.goal) << title.best.value_or(-1);
  }
}

TEST(Medals, WordsReadBackAsTheMedalTheyName) {
  for (Medal medal :
       {Medal::None, Medal::Bronze, Medal::Silver, Medal::Gold, Medal::AheadOfRival}) {
    EXPECT_EQ(medalFromWord(medalWord(medal)), medal);
  }
  // medalFromWord matches exactly: a capitalised word or an empty one is refused like an unknown
  // medal.
  EXPECT_EQ(medalFromWord("platinum"), std::nullopt);
  EXPECT_EQ(medalFromWord("Gold"), std::nullopt);
  EXPECT_EQ(medalFromWord(""), std::nullopt);
}

}  // namespace
