#pragma once
// Preference keys built from values, each built here only, so that the writer and every
// reader agree on one spelling.
#include <string>

#include "core/calendar_date.h"

namespace PrefKeys {

inline constexpr const char* kCompleteTheTutorial = "complete_the_tutorial";
inline constexpr const char* kCompleteFirstPlay = "complete_first_play";
// The board whose presets the home screen's play buttons start.
inline constexpr const char* kChosenBoard = "chosen_board";

// The daily challenge of a day: 1 started, 2 won.
inline std::string DailyChallenge(const CalendarDate& date) { return "DailyChallenge_" + date.Format_yyyyMMdd(); }
inline std::string DailyChallenge(int year, int month, int day) { return DailyChallenge(CalendarDate{year, month, day}); }
// Monthly calendar reward n (1 to 3) of a month: 0 earned, 1 claimed.
inline std::string MonthReward(int n, const CalendarDate& month) {
  return "reward_" + CalendarDate::Pad(n, 1) + "_Month_" + month.Format_yyyyMM();
}
// How often a Classic stage was cleared.
inline std::string ClearStageLevel(int stageLevel) { return "ClearStageLevel_" + CalendarDate::Pad(stageLevel, 1); }
// How often `stars` stars were won at once.
inline std::string GetStarsMultiple(int stars) { return "getstars_multiple_" + CalendarDate::Pad(stars, 1); }

}  // namespace PrefKeys
