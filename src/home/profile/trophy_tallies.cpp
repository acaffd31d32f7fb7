/*
 * Rebuilds the trophy records from the stored result of each day. Recompute walks year, month and
 * day, counts the wins, asks FlagsFor which trophies a month earns, and adds the months into years
 * and the years into a total. It writes everything inside one batch, then commits and saves.
 */
#include "home/profile/trophy_tallies.h"

#include <algorithm>

#include "engine/prefs.h"
#include "core/pref_keys.h"
#include "home/lists/collection_grid.h"

namespace TrophyTallies {

// With 12 wins in a 30-day month, the current year gives silver and bronze, while an earlier year
// gives silver alone. Gold needs every day of the month.
MonthFlags FlagsFor(int won, int days, bool currentYear) {
  MonthFlags f;
  if (currentYear) {
    f.gold = won >= days;
    f.silver = won > 9;
    f.bronze = won > 2;
  } else if (won >= days) {
    f.gold = true;
  } else if (won > 9) {
    f.silver = true;
  } else if (won > 2) {
    f.bronze = true;
  }
  return f;
}

std::string YearKey(const char* what, int year) { return std::string(what) + "_Year_" + std::to_string(year); }
std::string TotalKey(const char* what) { return std::string(what) + "_Total"; }

Totals Recompute(const eng::DateTime& today) {
  const int lastYear = std::clamp(today.Year(), kFirstYear, 10000);
  // Before 2022 the device's month still bounds the one counted year.
  const int lastMonth = today.Month();
  // One commit: a kill midway leaves the tallies of the last run, never half of them.
  eng::PrefsBatch batch("trophy tallies");
  Totals total;
  for (int y = kFirstYear; y <= lastYear; ++y) {
    // When the year changes, last year's months fall under the one-flag rule at the next run, so
    // their yearly counts can drop.
    const bool current = y == lastYear;
    const int months = current ? lastMonth : 12;
    Totals year;
    for (int m = 1; m <= months; ++m) {
      // The full month length is used even for the month in progress, so gold can't be reached
      // before its last day is won.
      const int days = eng::DateTime::DaysInMonth(y, m);
      int won = 0;
      for (int d = 1; d <= days; ++d)
        if (eng::PlayerPrefs::GetInt(PrefKeys::DailyChallenge(y, m, d), 0) == 2) ++won;
      const MonthFlags f = FlagsFor(won, days, current);
      // Zeros are written too, which clears a flag that an earlier run had set.
      eng::PlayerPrefs::SetInt(lists::TrophyMonthKey("Gold", y, m), f.gold ? 1 : 0);
      eng::PlayerPrefs::SetInt(lists::TrophyMonthKey("Silver", y, m), f.silver ? 1 : 0);
      eng::PlayerPrefs::SetInt(lists::TrophyMonthKey("Bronze", y, m), f.bronze ? 1 : 0);
      year.gold += f.gold;
      year.silver += f.silver;
      year.bronze += f.bronze;
      year.days += days;
      year.won += won;
    }
    eng::PlayerPrefs::SetInt(YearKey("numberOfTrophies_Gold", y), year.gold);
    eng::PlayerPrefs::SetInt(YearKey("numberOfTrophies_Silver", y), year.silver);
    eng::PlayerPrefs::SetInt(YearKey("numberOfTrophies_Bronze", y), year.bronze);
    eng::PlayerPrefs::SetInt(YearKey("numberOfDays", y), year.days);
    eng::PlayerPrefs::SetInt(YearKey("numberOfDaysCompleted", y), year.won);
    total.gold += year.gold;
    total.silver += year.silver;
    total.bronze += year.bronze;
    total.days += year.days;
    total.won += year.won;
  }
  eng::PlayerPrefs::SetInt(TotalKey("numberOfTrophies_Gold"), total.gold);
  eng::PlayerPrefs::SetInt(TotalKey("numberOfTrophies_Silver"), total.silver);
  eng::PlayerPrefs::SetInt(TotalKey("numberOfTrophies_Bronze"), total.bronze);
  eng::PlayerPrefs::SetInt(TotalKey("numberOfDays"), total.days);
  eng::PlayerPrefs::SetInt(TotalKey("numberOfDaysCompleted"), total.won);
  batch.Commit();
  eng::PlayerPrefs::Save();
  return total;
}

}  // namespace TrophyTallies
