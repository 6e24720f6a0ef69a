#pragma once

// Medals: goals on every course from its first try, set by the rival's time T (the game's own
// run of the course). Bronze is a win within 1.5 T, silver within 1.25 T, gold within 1.1 T,
// and a win in less than T is ahead of the rival. Times are whole tenths of a second, as the
// race clock shows them; a boundary is the slowest time that earns its medal, so a run that
// shows the boundary's time on the win screen has earned it.

#include <optional>
#include <string>

// From the least to the most; a better medal compares greater.
enum class Medal { None, Bronze, Silver, Gold, AheadOfRival };

// The slowest time, in tenths, that earns each medal on a course whose rival sailed rivalTenths.
struct MedalTimes {
  int bronze = 0;
  int silver = 0;
  int gold = 0;
  int aheadOfRival = 0;

  explicit MedalTimes(int rivalTenths);
  // The slowest time that earns the medal; medal is not None.
  int slowestFor(Medal medal) const;
  // The medal a win in these tenths earns.
  Medal medalFor(int tenths) const;

  int rivalTenths() const { return rival; }

 private:
  int rival = 0;
};

// The next better medal; none after AheadOfRival.
std::optional<Medal> nextMedal(Medal medal);

// The word the records file and --records use: "-", "bronze", "silver", "gold", "rival".
std::string medalWord(Medal medal);
std::optional<Medal> medalFromWord(const std::string& word);

// The title's goal after the course's number and best: the next medal the player has not yet
// won with its time ("gold 41.0 s"), or the rival's time once gold is won ("rival 37.3 s").
std::string nextGoalText(std::optional<int> bestTenths, const MedalTimes& times);

// The win screen's line for a win in tenths: the medal won and how far the next one is
// ("Silver medal! Gold is 41.0 s, 0.6 s away").
std::string winMedalLine(int tenths, const MedalTimes& times);
