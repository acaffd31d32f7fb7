// The trophy flags and tallies the home writes from the daily-challenge days when it opens.
#include "home/profile/trophy_tallies.h"
#include "home_fixture.h"
#include "play/game_complete_rules.h"

using MonthTrophies::Trophy;
using TrophyTallies::MonthFlags;

namespace {
// Marks days 1 to count of the month with one state. The default 2 is a won day, while 1 stands
// for a day unlocked without a win.
void WinDays(int y, int m, int count, int state = 2) {
  for (int d = 1; d <= count; ++d) eng::PlayerPrefs::SetInt(MonthTrophies::DayKey(y, m, d), state);
}
// A missing key reads as -1 and so gives false, just like a stored 0. A test that needs to know a
// flag was never written has to ask HasKey.
MonthFlags Stored(int y, int m) {
  return {eng::PlayerPrefs::GetInt(MonthTrophies::TrophyKey(Trophy::Gold, y, m), -1) == 1,
          eng::PlayerPrefs::GetInt(MonthTrophies::TrophyKey(Trophy::Silver, y, m), -1) == 1,
          eng::PlayerPrefs::GetInt(MonthTrophies::TrophyKey(Trophy::Bronze, y, m), -1) == 1};
}
// The -1 default keeps a tally that was never written apart from a real count of 0.
int Int(const std::string& key) { return eng::PlayerPrefs::GetInt(key, -1); }
}  // namespace

// Gold takes every day of the month, silver starts at 10 wins and bronze at 3. With 10 of 31 won,
// the current year sets silver and bronze, an earlier year silver alone.
TEST(TrophyFlags, ThisYearStacksTheFlagsEarlierYearsKeepTheBestOne) {
  struct Case {
    int won, days;
    bool current;
    MonthFlags want;
  } cases[] = {
      {31, 31, true, {true, true, true}},   {31, 31, false, {true, false, false}},
      {10, 31, false, {false, true, false}}, {10, 31, true, {false, true, true}},
      {9, 31, false, {false, false, true}},  {3, 30, true, {false, false, true}},
      {2, 31, false, {false, false, false}}, {2, 31, true, {false, false, false}},
      {28, 28, false, {true, false, false}}, {0, 29, true, {false, false, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrophyTallies::FlagsFor(c.won, c.days, c.current), c.want) << c.won << "/" << c.days << " " << c.current;
}

TEST_F(HomeTest, TheHomeRewritesTrophyTalliesOverEveryYearSince2022) {
  // The clock stands at 16 March 2026.
  WinDays(2022, 1, 31);     // gold
  WinDays(2023, 6, 10);     // silver
  WinDays(2024, 2, 29);     // gold of a leap February
  WinDays(2024, 11, 9);     // bronze
  WinDays(2025, 12, 2);     // nothing
  WinDays(2026, 2, 28);     // this year: all three
  WinDays(2026, 3, 12);     // this year: silver and bronze
  WinDays(2026, 4, 30);     // after today's month: not counted
  eng::PlayerPrefs::SetInt(MonthTrophies::DayKey(2025, 5, 1), 1);  // unlocked by a video, not won
  eng::PlayerPrefs::SetInt(MonthTrophies::TrophyKey(Trophy::Gold, 2023, 6), 1);  // a stale flag
  // The days and the stale flag must be in the store before this, since opening the home is what
  // computes the tallies.
  StartHome();

  EXPECT_EQ(Stored(2022, 1), (MonthFlags{true, false, false}));
  EXPECT_EQ(Stored(2023, 6), (MonthFlags{false, true, false}));
  EXPECT_EQ(Stored(2024, 2), (MonthFlags{true, false, false}));
  EXPECT_EQ(Stored(2024, 11), (MonthFlags{false, false, true}));
  EXPECT_EQ(Stored(2025, 12), (MonthFlags{false, false, false}));
  EXPECT_EQ(Stored(2026, 2), (MonthFlags{true, true, true}));
  EXPECT_EQ(Stored(2026, 3), (MonthFlags{false, true, true}));
  EXPECT_FALSE(eng::PlayerPrefs::HasKey(MonthTrophies::TrophyKey(Trophy::Gold, 2026, 4)));

  EXPECT_EQ(Int("numberOfTrophies_Gold_Year_2024"), 1);
  EXPECT_EQ(Int("numberOfTrophies_Bronze_Year_2024"), 1);
  EXPECT_EQ(Int("numberOfDays_Year_2024"), 366);
  EXPECT_EQ(Int("numberOfDaysCompleted_Year_2024"), 38);
  // March counts with all its 31 days although the clock stands at the 16th.
  EXPECT_EQ(Int("numberOfDays_Year_2026"), 31 + 28 + 31);
  // 28 from February and 12 from March; April's 30 wins stay out.
  EXPECT_EQ(Int("numberOfDaysCompleted_Year_2026"), 40);
  EXPECT_EQ(Int("numberOfDaysCompleted_Year_2025"), 2);
  // January 2022, February 2024 and February 2026. The stale flag of June 2023 would have made it
  // four.
  EXPECT_EQ(Int("numberOfTrophies_Gold_Total"), 3);
  EXPECT_EQ(Int("numberOfTrophies_Silver_Total"), 3);
  EXPECT_EQ(Int("numberOfTrophies_Bronze_Total"), 3);
  EXPECT_EQ(Int("numberOfDays_Total"), 365 + 365 + 366 + 365 + 90);
  EXPECT_EQ(Int("numberOfDaysCompleted_Total"), 31 + 10 + 29 + 9 + 2 + 40);
}

// The year is raised to 2022 but the month stays February, so January and February count, 59 days
// with 28 won. 2022 is treated as the current year, so the full February earns all three trophies.
TEST_F(HomeTest, ADeviceDateBefore2022CountsOneYearUpToItsMonth) {
  WinDays(2022, 2, 28);
  WinDays(2022, 3, 31);
  const TrophyTallies::Totals t = TrophyTallies::Recompute(eng::DateTime(2019, 2, 10));
  EXPECT_EQ(t, (TrophyTallies::Totals{1, 1, 1, 31 + 28, 28}));
  EXPECT_FALSE(eng::PlayerPrefs::HasKey(MonthTrophies::TrophyKey(Trophy::Gold, 2022, 3)));
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("numberOfDays_Year_2019"));
}
