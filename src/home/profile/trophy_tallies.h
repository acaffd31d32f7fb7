#pragma once
// The monthly trophy flags and the yearly and total tallies, recomputed in full from the
// daily-challenge day keys (2 = won) every time the home opens. The trophy list and the
// records page read what this writes.
#include <string>

#include "engine/date_time.h"

namespace TrophyTallies {

constexpr int kFirstYear = 2022;

struct Totals {
  int gold = 0;
  int silver = 0;
  int bronze = 0;
  int days = 0;
  int won = 0;
  bool operator==(const Totals&) const = default;
};

struct MonthFlags {
  bool gold = false;
  bool silver = false;
  bool bronze = false;
  bool operator==(const MonthFlags&) const = default;
};

// This year's months may hold every flag their wins reach; earlier years' months hold one.
MonthFlags FlagsFor(int won, int days, bool currentYear);

// Counts 2022 through today's year (a device date before 2022 counts as 2022, up to its month),
// writes every month flag, the yearly tallies and the totals, and saves the store.
Totals Recompute(const eng::DateTime& today);

std::string YearKey(const char* what, int year);  // "numberOfTrophies_Gold_Year_2024", "numberOfDays_Year_2024"
std::string TotalKey(const char* what);           // "numberOfTrophies_Gold_Total", "numberOfDays_Total"

}  // namespace TrophyTallies
