// The medal boundaries from the rival's time, and the lines that name them.
#include "player/Medals.h"

#include "player/SessionRecords.h"

namespace {

// Each medal's allowance over the rival's time, in hundredths of it.
constexpr int BronzeHundredths = 150;
// With a rival of 373 tenths these give bronze 559, silver 466 and gold 410 tenths, since
// boundary() drops the fractions of 559.5, 466.25 and 410.3.
constexpr int SilverHundredths = 125;
constexpr int GoldHundredths = 110;

// The boundary in whole tenths, rounded down: the displayed time then always earns the medal.
int boundary(int rivalTenths, int hundredths) { return rivalTenths * hundredths / 100; }

// Only an ASCII lowercase first letter is raised; an empty word, or one already capitalised, comes
// back unchanged.
std::string capitalised(std::string word) {
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') {
    word[0] = static_cast<char>(word[0] - 'a' + 'A');
  }
  return word;
}

}  // namespace

MedalTimes::MedalTimes(int rivalTenths)
    : bronze(boundary(rivalTenths, BronzeHundredths)),
      silver(boundary(rivalTenths, SilverHundredths)),
      gold(boundary(rivalTenths, GoldHundredths)),
      // Ahead of the rival means faster than it, not level with it.
      aheadOfRival(rivalTenths - 1),
      rival(rivalTenths) {}

// None falls through to AheadOfRival's boundary (the rival's time less one tenth), so passing None
// gives that value rather than failing.
int MedalTimes::slowestFor(Medal medal) const {
  switch (medal) {
    case Medal::Bronze:
      return bronze;
    case Medal::Silver:
      return silver;
    case Medal::Gold:
      return gold;
    case Medal::AheadOfRival:
    case Medal::None:
      break;
  }
  return aheadOfRival;
}

// Climbs from Bronze and stops at the first medal whose boundary the time misses, which works
// because the boundaries never grow from one medal to the next. With rival 373, a win in 420
// passes bronze 559 and silver 466 but misses gold 410, so it earns Silver.
Medal MedalTimes::medalFor(int tenths) const {
  Medal earned = Medal::None;
  for (std::optional<Medal> next = nextMedal(earned); next && tenths <= slowestFor(*next);
       next = nextMedal(*next)) {
    earned = *next;
  }
  return earned;
}

std::optional<Medal> nextMedal(Medal medal) {
  switch (medal) {
    case Medal::None:
      return Medal::Bronze;
    case Medal::Bronze:
      return Medal::Silver;
    case Medal::Silver:
      return Medal::Gold;
    case Medal::Gold:
      return Medal::AheadOfRival;
    case Medal::AheadOfRival:
      break;
  }
  return std::nullopt;
}

std::string medalWord(Medal medal) {
  switch (medal) {
    case Medal::Bronze:
      return "bronze";
    case Medal::Silver:
      return "silver";
    case Medal::Gold:
      return "gold";
    case Medal::AheadOfRival:
      return "rival";
    case Medal::None:
      break;
  }
  return "-";
}

std::optional<Medal> medalFromWord(const std::string& word) {
  for (Medal medal :
       {Medal::None, Medal::Bronze, Medal::Silver, Medal::Gold, Medal::AheadOfRival}) {
    if (medalWord(medal) == word) {
      return medal;
    }
  }
  return std::nullopt;
}

std::string nextGoalText(std::optional<int> bestTenths, const MedalTimes& times) {
  const Medal won = bestTenths ? times.medalFor(*bestTenths) : Medal::None;
  // The enum order puts AheadOfRival above Gold, so both lead to the rival's time, the last goal
  // there is.
  if (won >= Medal::Gold) {
    return "rival " + tenthsText(times.rivalTenths());
  }
  const Medal next = *nextMedal(won);
  return medalWord(next) + " " + tenthsText(times.slowestFor(next));
}

std::string winMedalLine(int tenths, const MedalTimes& times) {
  const Medal won = times.medalFor(tenths);
  switch (won) {
    case Medal::AheadOfRival:
      // Only times at least one tenth under the rival reach here, so the margin is never zero: 370
      // against 373 gives 3 tenths.
      return "Ahead of the rival by " + tenthsText(times.rivalTenths() - tenths) + "!";
    case Medal::Gold:
      return tenths == times.rivalTenths()
                 ? "Gold medal! Level with the rival's " + tenthsText(tenths)
                 : "Gold medal! The rival was " + tenthsText(tenths - times.rivalTenths()) +
                       " faster";
    case Medal::None:
    case Medal::Bronze:
    case Medal::Silver:
      break;
  }
  const Medal next = *nextMedal(won);
  const int needed = times.slowestFor(next);
  const std::string goal =
      capitalised(medalWord(next)) + " is " + tenthsText(needed) + ", " +
      tenthsText(tenths - needed) + " away";
  return won == Medal::None ? "No medal. " + goal
                            : capitalised(medalWord(won)) + " medal! " + goal;
}
