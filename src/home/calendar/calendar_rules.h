#pragma once
// The daily-challenge month as plain rules: which of the 42 grid days can be played, the won
// counts, the progress bar, the three monthly rewards, the day picked when a month opens, the
// paging bounds and the play button's look. No engine objects, so the tests need no scene.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/date_time.h"

namespace DailyCalendar {

inline constexpr int kRows = 6, kColumns = 7, kCells = kRows * kColumns;
// The arrows never page before this month.
inline constexpr int kFirstYear = 2022;
// Won days that reach rewards 1 and 2; reward 3 needs the whole month.
inline constexpr int kReward1Days = 3, kReward2Days = 10;

enum class DayState { Outside, Future, Won, Open };

struct DayCell {
  eng::DateTime date;
  DayState state = DayState::Outside;
};

struct MonthFill {
  eng::DateTime monthFirst;
  std::array<DayCell, kCells> cells{};
  int days = 0;     // days of the month
  int enabled = 0;  // days of the month up to today
  int won = 0;
  int latestOpenDay = 1;
  // The 1st is not in the future: the month names the reward month and the button's month.
  bool firstPlayable = false;
};

// Day key holds 2: won.
using IsWon = std::function<bool(const eng::DateTime& day)>;

eng::DateTime MonthFirst(const eng::DateTime& date);
bool SameMonth(const eng::DateTime& a, const eng::DateTime& b);
// The grid's first date: the last `firstDayOfWeek` (0 Sunday .. 6 Saturday) on or before the 1st.
eng::DateTime FirstGridDate(const eng::DateTime& monthFirst, int firstDayOfWeek);
MonthFill FillMonth(const eng::DateTime& monthFirst, int firstDayOfWeek, const eng::DateTime& now, const IsWon& isWon);

// The bar's fill (0..1) and the marker between milestone `segment` and `segment + 1` at `t`.
struct BarPosition {
  float fill = 0;
  int segment = 0;  // 0 .. 2
  float t = 0;      // 0 .. 1
};
// None when there are more won days than days (the bar keeps what it showed).
std::optional<BarPosition> Bar(int won, int days);

// Reward n (1 to 3) is reached by the month's won days.
bool RewardReached(int n, int won, int days);

struct InitialSelection {
  eng::DateTime date;
  bool adIcon = false;
};
InitialSelection ChooseInitialSelection(const MonthFill& fill, const eng::DateTime& now);

// The year range of the display; the last year is never before the current one.
struct YearRange {
  int startYear = 1960;
  int endYear = 2030;
};
YearRange ValidYears(YearRange range, const eng::DateTime& now);
eng::DateTime ClampToYears(const eng::DateTime& monthFirst, YearRange range);
bool CanGoNext(const eng::DateTime& displayed, const eng::DateTime& now);
bool CanGoPrev(const eng::DateTime& displayed, YearRange range);

// The daily play button.
enum class ButtonLook { Play, PlayAfterVideo, Countdown, Completed };
struct ButtonState {
  ButtonLook look = ButtonLook::Play;
  bool timerSwitch = false;  // every playable day of the displayed month is won
};
// `selected` is the day the button plays (none: nothing selected); `dayKey` its stored value
// (none when absent).
ButtonState DecideButton(const eng::DateTime& displayedMonth, int enabled, int won,
                         const std::optional<eng::DateTime>& selected, std::optional<int> dayKey,
                         const eng::DateTime& now);
// A day can be unlocked or started: in the past or today, never later.
bool Playable(const eng::DateTime& day, const eng::DateTime& now);

// "hh:mm:ss" from now to the next midnight.
std::string TimeToMidnight(const eng::DateTime& now);

}  // namespace DailyCalendar
