/*
 * Turns a date into the storage keys of its day, week, month and year, and works out the new star
 * totals for them and the leaderboard. Nothing is stored here: old values come in through a
 * callback and the new ones go back as a list.
 */
#include "board/high_score_records.h"

#include <climits>

#include "engine/log.h"

// The offset o counts the days of the first week that fall before 1 January. If that day is a
// Wednesday and weeks start on Monday, o is 2: 5 January gives (4 + 2) / 7 + 1 = 1, and Monday the
// 6th gives (5 + 2) / 7 + 1 = 2.
int HighScoreRecords::GetWeekNumber(int year, int month, int day, DayOfWeek firstDayOfWeek) {
  const CalendarDate date{year, month, day};
  if (!date.IsValid()) {
    eng::Debug::LogWarning("[HighScoreRecords] Invalid date " + CalendarDate::Pad(year, 4) + "-" +
                           CalendarDate::Pad(month, 2) + "-" + CalendarDate::Pad(day, 2));
    return 1;
  }
  const int d = date.DayOfYear() - 1;
  const int jan1 = static_cast<int>(CalendarDate{year, 1, 1}.GetDayOfWeek());
  const int o = (jan1 - static_cast<int>(firstDayOfWeek) + 7) % 7;
  return (d + o) / 7 + 1;
}

std::string HighScoreRecords::TodayKey(const CalendarDate& date) {
  return "My_High_Scores_Today_" + date.Format_yyyyMMdd();
}

std::string HighScoreRecords::ThisWeekKey(const CalendarDate& date) {
  const int week = GetWeekNumber(date.year, date.month, date.day, DayOfWeek::Monday);
  return "My_High_Scores_ThisWeek_" + date.Format_yyyy() + CalendarDate::Pad(week, 1);
}

std::string HighScoreRecords::ThisMonthKey(const CalendarDate& date) {
  return "My_High_Scores_ThisMonth_" + date.Format_yyyyMM();
}

std::string HighScoreRecords::ThisYearKey(const CalendarDate& date) {
  return "My_High_Scores_ThisYear_" + date.Format_yyyy();
}

namespace {
// a corrupt stored value near the limit must not wrap around
int SaturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}
}  // namespace

std::vector<HighScoreRecords::Write> HighScoreRecords::UpdateMyHighScores(
    const CalendarDate& today, int addStars, const std::function<int(const std::string&)>& read) {
  // Every star payment names the same five keys until the date turns; formatting them is a
  // good part of a paying move's own work.
  struct Keys {
    CalendarDate date{0, 0, 0};
    std::string names[5];
  };
  thread_local Keys keys;
  // The empty-name test forces the first build even if the date passed in equals the 0-0-0
  // placeholder.
  if (!(keys.date == today) || keys.names[0].empty()) {
    keys = {today, {TodayKey(today), ThisWeekKey(today), ThisMonthKey(today), ThisYearKey(today), kLeaderboardKey}};
  }
  std::vector<Write> writes;
  writes.reserve(5);
  for (const std::string& key : keys.names) {
    // Without a reader each stored value counts as 0, so the writes hold just addStars.
    const int stored = read ? read(key) : 0;
    writes.push_back({key, SaturatingAdd(stored, addStars)});
  }
  return writes;
}
