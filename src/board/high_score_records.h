#pragma once
// Stars won per calendar period: today, this week, this month, this year, and a running
// total for the home leaderboard. Every payment adds to all five.
#include <functional>
#include <string>
#include <vector>

#include "core/calendar_date.h"

class HighScoreRecords {
 public:
  static constexpr const char* kLeaderboardKey = "Leaderboard_scoreForYou";

  // Week of the year whose first week holds 1 January, weeks starting on firstDayOfWeek.
  static int GetWeekNumber(int year, int month, int day, DayOfWeek firstDayOfWeek);

  static std::string TodayKey(const CalendarDate& date);     // "My_High_Scores_Today_" + yyyyMMdd
  static std::string ThisWeekKey(const CalendarDate& date);  // "My_High_Scores_ThisWeek_" + yyyy + week
  static std::string ThisMonthKey(const CalendarDate& date); // "My_High_Scores_ThisMonth_" + yyyyMM
  static std::string ThisYearKey(const CalendarDate& date);  // "My_High_Scores_ThisYear_" + yyyy

  struct Write {
    std::string key;
    int value = 0;
    bool operator==(const Write&) const = default;
  };
  // UpdateMyHighScores: the five writes, in order today, week, month, year, leaderboard, each
  // the stored value (`read`, 0 when absent) plus addStars. The caller writes them in order
  // and then asks the store to write to disk.
  static std::vector<Write> UpdateMyHighScores(const CalendarDate& today, int addStars,
                                               const std::function<int(const std::string&)>& read);
};
