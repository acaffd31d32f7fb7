/*
 * Checks the high score records kept per day, week, month and year, plus one running total. A date
 * is turned into a key for each period, so a new period starts from nothing simply because its key
 * is new. The update reads the old value under each key through a callback, adds the score and
 * returns the writes in a fixed order; storing them is left to the caller. Week numbers and
 * weekdays come from the calendar date.
 */
#include "board/high_score_records.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Week 1 runs from 1 January up to the first week start, however short that is, and each later
// start adds one. In 2012 it is a single Sunday, so Monday 31 December, day 366, falls in week 54.
TEST(HighScoreRecords, WeekOneHoldsTheFirstOfJanuaryAndWeeksTurnOnMondays) {
  struct Case {
    CalendarDate date;
    int week;
  } cases[] = {
      {{2023, 1, 1}, 1},    // a Sunday
      {{2023, 1, 2}, 2},    // the next Monday
      {{2024, 12, 31}, 53},  // leap year starting on a Monday
      {{2012, 12, 31}, 54},  // leap year starting on a Sunday
      {{2026, 3, 5}, 10},
      {{2026, 1, 4}, 1},    // 2026 starts on a Thursday: Sunday the 4th is still week 1
      {{2026, 1, 5}, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HighScoreRecords::GetWeekNumber(c.date.year, c.date.month, c.date.day, DayOfWeek::Monday), c.week)
        << c.date.Format_yyyyMMdd();
  // With weeks starting on Sunday, Saturday the 7th still belongs to week 1 and the 8th opens week
  // 2.
  EXPECT_EQ(HighScoreRecords::GetWeekNumber(2023, 1, 7, DayOfWeek::Sunday), 1);
  EXPECT_EQ(HighScoreRecords::GetWeekNumber(2023, 1, 8, DayOfWeek::Sunday), 2);
}

TEST(HighScoreRecords, KeysNameTheirPeriod) {
  const CalendarDate d{2026, 3, 5};
  EXPECT_EQ(HighScoreRecords::TodayKey(d), "My_High_Scores_Today_20260305");
  EXPECT_EQ(HighScoreRecords::ThisWeekKey(d), "My_High_Scores_ThisWeek_202610");
  EXPECT_EQ(HighScoreRecords::ThisMonthKey(d), "My_High_Scores_ThisMonth_202603");
  EXPECT_EQ(HighScoreRecords::ThisYearKey(d), "My_High_Scores_ThisYear_2026");
  // The week is appended without padding, so week 1 of 2023 ends in 20231, while months and days
  // are padded to two digits.
  EXPECT_EQ(HighScoreRecords::ThisWeekKey({2023, 1, 1}), "My_High_Scores_ThisWeek_20231");
}

// Which of today/week/month/year keys change from one day to the next.
TEST(HighScoreRecords, PeriodsRollOverAtTheirEdges) {
  struct Case {
    CalendarDate before, after;
    // Each flag says whether that period's key must differ between the two dates.
    bool day, week, month, year;
  } cases[] = {
      {{2026, 3, 4}, {2026, 3, 5}, true, false, false, false},    // Wednesday to Thursday
      {{2026, 3, 8}, {2026, 3, 9}, true, true, false, false},     // Sunday to Monday
      {{2026, 3, 31}, {2026, 4, 1}, true, false, true, false},    // month ends mid-week
      {{2026, 11, 30}, {2026, 12, 1}, true, false, true, false},
      {{2025, 12, 31}, {2026, 1, 1}, true, true, true, true},     // Wednesday to Thursday, new year
      {{2024, 2, 28}, {2024, 2, 29}, true, false, false, false},  // leap day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.Format_yyyyMMdd());
    EXPECT_EQ(HighScoreRecords::TodayKey(c.before) != HighScoreRecords::TodayKey(c.after), c.day);
    EXPECT_EQ(HighScoreRecords::ThisWeekKey(c.before) != HighScoreRecords::ThisWeekKey(c.after), c.week);
    EXPECT_EQ(HighScoreRecords::ThisMonthKey(c.before) != HighScoreRecords::ThisMonthKey(c.after), c.month);
    EXPECT_EQ(HighScoreRecords::ThisYearKey(c.before) != HighScoreRecords::ThisYearKey(c.after), c.year);
  }
  // Both days lie in the same Monday-to-Sunday week, but the key carries the year and the count
  // restarts in January, so week 53 of 2025 becomes week 1 of 2026.
  EXPECT_EQ(HighScoreRecords::ThisWeekKey({2025, 12, 31}), "My_High_Scores_ThisWeek_202553");
  EXPECT_EQ(HighScoreRecords::ThisWeekKey({2026, 1, 1}), "My_High_Scores_ThisWeek_20261");
}

TEST(HighScoreRecords, UpdateAddsToAllFiveRecordsInOrder) {
  // Only three of the five keys are present; the week and month have no record yet.
  std::map<std::string, int> store{{"My_High_Scores_Today_20260305", 4},
                                   {"My_High_Scores_ThisYear_2026", 30},
                                   {"Leaderboard_scoreForYou", 100}};
  // A missing key reads as 0, so the first score of a period is stored as it is: 0 + 3 = 3,
  // against 4 + 3 = 7 for the day.
  auto read = [&](const std::string& key) {
    auto it = store.find(key);
    return it == store.end() ? 0 : it->second;
  };
  const auto writes = HighScoreRecords::UpdateMyHighScores({2026, 3, 5}, 3, read);
  const std::vector<HighScoreRecords::Write> expected{{"My_High_Scores_Today_20260305", 7},
                                                      {"My_High_Scores_ThisWeek_202610", 3},
                                                      {"My_High_Scores_ThisMonth_202603", 3},
                                                      {"My_High_Scores_ThisYear_2026", 33},
                                                      {"Leaderboard_scoreForYou", 103}};
  EXPECT_EQ(writes, expected);
}

TEST(HighScoreRecords, ACorruptHugeRecordDoesNotWrapAround) {
  // Only 647 is left below the largest 32-bit int, so adding 1000 must stop at 2147483647 rather
  // than turn negative.
  auto read = [](const std::string&) { return 2147483000; };
  for (const auto& w : HighScoreRecords::UpdateMyHighScores({2026, 3, 5}, 1000, read)) EXPECT_EQ(w.value, 2147483647);
}

// One run goes through days, weeks, months and years (and a clock set back): each update names
// the keys of its own date.
TEST(HighScoreRecords, UpdatesFollowTheDateThroughARun) {
  // The list repeats a day, crosses each kind of period edge and steps back from 2027 to 2026, so
  // a key remembered from an earlier call would show up as a mismatch.
  const CalendarDate dates[] = {{2026, 3, 4}, {2026, 3, 4},   {2026, 3, 5}, {2026, 3, 9}, {2026, 3, 31},
                                {2026, 4, 1}, {2026, 12, 31}, {2027, 1, 1}, {2026, 3, 4}, {2027, 1, 1}};
  for (const CalendarDate& d : dates) {
    SCOPED_TRACE(d.Format_yyyyMMdd());
    // Without a reader the old values count as 0, so each write equals the 2 just added.
    const auto writes = HighScoreRecords::UpdateMyHighScores(d, 2, nullptr);
    const std::vector<HighScoreRecords::Write> expected{{HighScoreRecords::TodayKey(d), 2},
                                                        {HighScoreRecords::ThisWeekKey(d), 2},
                                                        {HighScoreRecords::ThisMonthKey(d), 2},
                                                        {HighScoreRecords::ThisYearKey(d), 2},
                                                        {"Leaderboard_scoreForYou", 2}};
    EXPECT_EQ(writes, expected);
  }
}

TEST(HighScoreRecords, DatesKnowTheirWeekday) {
  EXPECT_EQ(CalendarDate({2023, 1, 1}).GetDayOfWeek(), DayOfWeek::Sunday);
  EXPECT_EQ(CalendarDate({2026, 3, 5}).GetDayOfWeek(), DayOfWeek::Thursday);
  // 2000 is divisible by 400 and so has a 29 February, unlike 2023 below.
  EXPECT_EQ(CalendarDate({2000, 2, 29}).GetDayOfWeek(), DayOfWeek::Tuesday);
  EXPECT_FALSE(CalendarDate({2023, 2, 29}).IsValid());
  EXPECT_EQ(CalendarDate::Pad(7, 4), "0007");
}

}  // namespace
