/*
 * Works out what the daily calendar shows from dates and counts alone; the current time and the
 * test for a won day are passed in, so the same input gives the same answer. FillMonth lays out
 * the grid and counts the days, the playable ones and the won ones. The other functions turn such
 * counts and dates into the bar, rewards, selection, paging and button.
 */
#include "home/calendar/calendar_rules.h"

#include <algorithm>

namespace DailyCalendar {

eng::DateTime MonthFirst(const eng::DateTime& date) { return eng::DateTime(date.Year(), date.Month(), 1); }

bool SameMonth(const eng::DateTime& a, const eng::DateTime& b) { return a.Year() == b.Year() && a.Month() == b.Month(); }

eng::DateTime FirstGridDate(const eng::DateTime& monthFirst, int firstDayOfWeek) {
  const int weekday = static_cast<int>(monthFirst.DayOfWeek());
  // The second modulo keeps the result in 0 to 6: weekday 0 in a week starting on 1 gives -1, then
  // 6 days back.
  const int back = ((weekday - firstDayOfWeek) % 7 + 7) % 7;
  return monthFirst.AddDays(-back);
}

MonthFill FillMonth(const eng::DateTime& monthFirstIn, int firstDayOfWeek, const eng::DateTime& now, const IsWon& isWon) {
  MonthFill fill;
  fill.monthFirst = MonthFirst(monthFirstIn);
  const eng::DateTime first = FirstGridDate(fill.monthFirst, firstDayOfWeek);
  const eng::DateTime last = fill.monthFirst.AddDays(eng::DateTime::DaysInMonth(fill.monthFirst.Year(), fill.monthFirst.Month()) - 1);
  for (int i = 0; i < kCells; ++i) {
    DayCell& cell = fill.cells[static_cast<size_t>(i)];
    cell.date = first.AddDays(i);
    if (cell.date < fill.monthFirst || cell.date > last) {
      cell.state = DayState::Outside;
      continue;
    }
    ++fill.days;
    // Cells are at midnight, so today's is not after now at any hour and counts as playable.
    if (cell.date > now) {
      cell.state = DayState::Future;
      continue;
    }
    if (cell.date.Day() == 1) fill.firstPlayable = true;
    ++fill.enabled;
    if (isWon && isWon(cell.date)) {
      ++fill.won;
      cell.state = DayState::Won;
    } else {
      cell.state = DayState::Open;
      fill.latestOpenDay = std::max(fill.latestOpenDay, cell.date.Day());
    }
  }
  return fill;
}

std::optional<BarPosition> Bar(int won, int days) {
  if (won < 0 || won > days) return std::nullopt;
  if (won <= kReward1Days) return BarPosition{won / 3.f * 0.2f, 0, won / 3.f};
  if (won <= kReward2Days || days <= kReward2Days) {
    const float t = std::min(1.f, (won - 3) / 7.f);
    return BarPosition{t * 0.3f + 0.2f, 1, t};
  }
  // A month of kReward2Days or fewer has returned above, which keeps the divisor positive. 20 won
  // of 30 gives t = 0.5 and a position of 0.75.
  const float t = static_cast<float>(won - 10) / static_cast<float>(days - 10);
  return BarPosition{t * 0.5f + 0.5f, 2, t};
}

bool RewardReached(int n, int won, int days) {
  switch (n) {
    case 1: return won >= kReward1Days;
    case 2: return won >= kReward2Days;
    case 3: return days > 0 && won >= days;
    default: return false;
  }
}

InitialSelection ChooseInitialSelection(const MonthFill& fill, const eng::DateTime& now) {
  const eng::DateTime tomorrow = now.Date().AddDays(1);
  if (fill.won >= fill.days) return {tomorrow, false};
  const eng::DateTime latest(fill.monthFirst.Year(), fill.monthFirst.Month(), fill.latestOpenDay);
  // When all days so far are won, the current month selects tomorrow.
  if (SameMonth(fill.monthFirst, now)) return fill.won < fill.enabled ? InitialSelection{latest, false} : InitialSelection{tomorrow, false};
  return {latest, true};
}

YearRange ValidYears(YearRange range, const eng::DateTime& now) {
  // Keeps the end from falling before the start or the current year.
  range.endYear = std::max({range.endYear, range.startYear, now.Year()});
  return range;
}

eng::DateTime ClampToYears(const eng::DateTime& monthFirst, YearRange range) {
  if (monthFirst.Year() > range.endYear) return eng::DateTime(range.endYear, 12, 1);
  if (monthFirst.Year() < range.startYear) return eng::DateTime(range.startYear, 1, 1);
  return MonthFirst(monthFirst);
}

bool CanGoNext(const eng::DateTime& displayed, const eng::DateTime& now) {
  return displayed.Year() < now.Year() || (displayed.Year() == now.Year() && displayed.Month() < now.Month());
}

bool CanGoPrev(const eng::DateTime& displayed, YearRange range) {
  // Only a step back from January changes the year, so other months need no check.
  if (displayed.Month() != 1) return true;
  return displayed.Year() > range.startYear && displayed.Year() > kFirstYear;
}

ButtonState DecideButton(const eng::DateTime& displayedMonth, int enabled, int won,
                         const std::optional<eng::DateTime>& selected, std::optional<int> dayKey,
                         const eng::DateTime& now) {
  // The enabled >= 1 test below keeps a month without playable days, 0 won of 0, from looking
  // completed.
  ButtonState state;
  // The countdown and the completed look follow the month on screen: its playable days all won.
  if (enabled >= 1 && won >= enabled) {
    state.timerSwitch = true;
    state.look = SameMonth(displayedMonth, now) ? ButtonLook::Countdown : ButtonLook::Completed;
    return state;
  }
  if (!selected) return state;
  const bool today = selected->Date() == now.Date();
  // A stored value of 2 counts as won, and a won day gets the same plain Play look as today.
  const bool wonDay = dayKey && *dayKey == 2;
  state.look = today || wonDay ? ButtonLook::Play : ButtonLook::PlayAfterVideo;
  return state;
}

bool Playable(const eng::DateTime& day, const eng::DateTime& now) { return day.Date() <= now.Date(); }

std::string TimeToMidnight(const eng::DateTime& now) {
  // Counts to the start of the next day: 23:59:30 gives 00:00:30.
  const eng::TimeSpan left = now.Date().AddDays(1) - now;
  return left.ToString("hh\\:mm\\:ss");
}

}  // namespace DailyCalendar
