// The daily-challenge play button: its four looks (play, play after a video, countdown to
// midnight, month completed), the calendar's returns to the right month, and the day key the
// button plays under.
#include <algorithm>
#include <optional>
#include <vector>

#include "core/calendar_date.h"
#include "core/game_manager.h"
#include "core/pref_keys.h"
#include "core/user_progress.h"
#include "engine/prefs.h"
#include "home/ctr_home.h"
#include "platform/localization.h"

namespace {
using P = eng::PlayerPrefs;
namespace DC = DailyCalendar;

std::string DayKey(const eng::DateTime& d) { return PrefKeys::DailyChallenge(d.Year(), d.Month(), d.Day()); }

std::optional<int> StoredDayKey(const eng::DateTime& d) {
  const std::string key = DayKey(d);
  if (!P::HasKey(key)) return std::nullopt;
  return P::GetInt(key, 0);
}

std::string MonthName(const eng::DateTime& d) {
  return platform::Localization::GetText("Daily_Month_" + d.ToString("MMMM") + "_ID");
}

void Show(const eng::Ref<eng::Image>& image, bool shown) {
  if (image) image->gameObject()->SetActive(shown);
}
}  // namespace

DatePickerContent* CtrHome::CalendarBody() const { return DatePicker ? DatePicker->Content() : nullptr; }

void CtrHome::SetMonthCounts(int days, int enabled, int completed) {
  numberOfDays_Month = days;
  numberOfDaysEnabled_Month = enabled;
  numberOfDaysCompleted_Month = completed;
}

void CtrHome::SetDate_switch_Timer_Daily_Challenge(const eng::DateTime& monthFirst) {
  date_switch_Timer_Daily_Challenge = monthFirst;
}

void CtrHome::CopyDailyText() {
  if (textPlayDailyChallenge && textPlayDailyChallenge_Home) textPlayDailyChallenge_Home->text = textPlayDailyChallenge->text;
}

void CtrHome::SetDailyIcons(bool ads, bool timer, bool check) {
  Show(imageAdsPlayDailyChallenge, ads);
  Show(imageTimerPlayDailyChallenge, timer);
  Show(imageCheckPlayDailyChallenge, check);
}

void CtrHome::RefreshDailyChallengeButton(bool hideIcons) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !textPlayDailyChallenge) return;
  DatePickerContent* body = CalendarBody();
  std::vector<eng::DateTime> selected;
  if (body) {
    for (int i = 0; i < body->Selection().Count(); ++i) selected.push_back(body->Selection().GetItem(i));
  } else {
    selected.push_back(gm->date_DailyChallenge);
  }
  textPlayDailyChallenge->text = DailyChallengeButtonText(selected);
  // The day that decides the video icon is the day that plays.
  if (!selected.empty()) gm->date_DailyChallenge = selected.front();

  const eng::DateTime now = eng::DateTime::Now();
  const eng::DateTime displayed = body ? body->DisplayDate() : DC::MonthFirst(now);
  std::optional<eng::DateTime> first;
  std::optional<int> key;
  if (!selected.empty()) first = selected.front(), key = StoredDayKey(selected.front());
  const DC::ButtonState state = DC::DecideButton(displayed, numberOfDaysEnabled_Month, numberOfDaysCompleted_Month, first, key, now);
  switch_Timer_Daily_Challenge = state.timerSwitch;
  dailyLook_ = state.look;
  if (switch_Timer_Daily_Challenge) Show(imageAdsPlayDailyChallenge, false);
  if (first) {
    if (!switch_Timer_Daily_Challenge) Show(imageAdsPlayDailyChallenge, state.look == DC::ButtonLook::PlayAfterVideo);
    if (first->Date() == now.Date()) {
      Show(imageAdsPlayDailyChallenge, false);
      if (!key) {
        P::SetInt(DayKey(*first), 0);
        P::Save();
      } else if (*key != 2 && gm->switch_Unlock_DailyChallenge) {
        ShowBadge(kPageCalendar);
      }
    }
  }
  CopyDailyText();
  switch_Timer_Daily_Challenge_Completed = false;
  if (hideIcons) {
    Show(imageTimerPlayDailyChallenge, false);
    Show(imageCheckPlayDailyChallenge, false);
  }
  // The countdown or the completed look shows at once rather than a second late.
  if (switch_Timer_Daily_Challenge) StepDailyCountdown(0, true);
}

void CtrHome::ShowAllSelectedDates() { RefreshDailyChallengeButton(true); }
void CtrHome::ShowAllSelectedDates_SelectionChanged() { RefreshDailyChallengeButton(false); }
// The month-won check follows the month on screen, so these refresh alike.
void CtrHome::ShowAllSelectedDates_Completed() { RefreshDailyChallengeButton(false); }
void CtrHome::OnDisplayChanged() { RefreshDailyChallengeButton(false); }

void CtrHome::StepDailyCountdown(float deltaTime, bool now) {
  if (!textPlayDailyChallenge) return;
  const eng::DateTime clock = eng::DateTime::Now();
  DatePickerContent* body = CalendarBody();
  const eng::DateTime displayed = body ? body->DisplayDate() : date_switch_Timer_Daily_Challenge;
  if (DC::SameMonth(displayed, clock)) {
    timer_Daily_Challenge += deltaTime;
    dailyLook_ = DC::ButtonLook::Countdown;
    if (timer_Daily_Challenge >= 1.f || now) {
      timer_Daily_Challenge = 0;
      textPlayDailyChallenge->text =
          platform::Localization::GetText("Button_Time_Remaining_ID") + ": " + DC::TimeToMidnight(clock);
    }
    SetDailyIcons(false, true, false);
    CopyDailyText();
    switch_Timer_Daily_Challenge_Completed = false;
    return;
  }
  if (switch_Timer_Daily_Challenge_Completed) return;
  timer_Daily_Challenge = 0;
  switch_Timer_Daily_Challenge_Completed = true;
  dailyLook_ = DC::ButtonLook::Completed;
  textPlayDailyChallenge->text = platform::Localization::GetText("Button_Completed_ID") + "\n" + MonthName(displayed) + ", " +
                                 displayed.ToString("yyyy");
  SetDailyIcons(false, false, true);
  CopyDailyText();
}

void CtrHome::CheckLocalDateChanged() {
  const eng::DateTime today = eng::DateTime::Today();
  if (today == localDate_) return;
  const eng::DateTime before = localDate_;
  localDate_ = today;
  DatePickerContent* body = CalendarBody();
  if (!body) {
    RefreshDailyChallengeButton(true);
    return;
  }
  // Midnight while open: the month that was current fills again with the new day open (or
  // moves on to the new month); an earlier month on screen only has its button refreshed.
  if (DC::SameMonth(body->DisplayDate(), before) || DC::SameMonth(body->DisplayDate(), today))
    body->SetMonthAndYear(today.Year(), today.Month());
  else
    RefreshDailyChallengeButton(true);
}

void CtrHome::Show_Button_Localization() {
  GameManager* gm = GameManager::Instance();
  UserProgress& progress = UserProgress::Current();
  if (gm && gm->Stage_Level_Max > 0 && progress.Stage_Level() >= gm->Stage_Level_Max) progress.SetStage_Level(gm->Stage_Level_Max);
  const std::string classic =
      platform::Localization::GetText("Button_PLAY_ID") + " Lv." + std::to_string(progress.Stage_Level());
  if (textPlayClassic) textPlayClassic->text = classic;
  if (textPlayClassic_Home) textPlayClassic_Home->text = classic;
  if (DatePickerContent* body = CalendarBody()) {
    body->FillCells(body->DisplayDate());  // the month title and week-day names follow the language
  } else {
    ShowAllSelectedDates();
  }
}

void CtrHome::SetIndexReward_Trophy(int indexReward) {
  if (GameManager* gm = GameManager::Instance()) gm->indexReward_Granted = indexReward;
}

void CtrHome::SelectDateRange() {
  if (DatePickerContent* body = CalendarBody()) {
    const eng::DateTime today = eng::DateTime::Today();
    body->SelectRange(today, today.AddDays(5));
  }
}

void CtrHome::UpdatePreviousMenu() { RunTask(_Defer_UpdatePreviousMenu(0.01f)); }

void CtrHome::Defer_Go_DailyChallenge() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  RunTask(_Defer_Go_DailyChallenge(gm->go_date_DailyChallenge.Year(), gm->go_date_DailyChallenge.Month(), 0.5f));
}

void CtrHome::DailyChallenge_Data_Win_a_day() {
#ifdef MERGEBOARD_DEVELOPER
  ShowAllSelectedDates();
  DatePickerContent* body = CalendarBody();
  GameManager* gm = GameManager::Instance();
  if (body && gm && body->Selection().Count() > 0) {
    const eng::DateTime d = body->Selection().GetItem(0);
    if (DC::Playable(d, eng::DateTime::Now())) {
      gm->date_DailyChallenge = d;
      gm->dayMM_DailyChallenge = d.ToString("MMMM d");
      P::SetInt(DayKey(d), 2);
      P::Save();
      body->FillCells(body->DisplayDate());
    }
  }
  ShowAllSelectedDates();
#endif
}

// --- the calendar's returns to a month --------------------------------------------------------------

eng::Task CtrHome::_Defer_CheckDatePicker_DailyChallenge() {
  co_await eng::Delay(0.2f);
  // Today is picked unless it is won: the month fill already chose the day that can be played,
  // and a won cell that is picked and let go would lose its won look.
  const eng::DateTime today = eng::DateTime::Today();
  if (DatePickerContent* body = CalendarBody(); body && StoredDayKey(today).value_or(0) != 2) body->SelectOne(today);
  RefreshDailyChallengeButton(true);
  RunTask(_Defer_UpdatePreviousMenu(0.01f));
}

eng::Task CtrHome::_Defer_UpdatePreviousMenu(float delayTime) {
  co_await eng::Delay(delayTime);
  GameManager* gm = GameManager::Instance();
  if (!gm) co_return;
  if (DatePickerContent* body = CalendarBody()) {
    const eng::DateTime today = eng::DateTime::Today();
    if (gm->game_mode_old != 1) {
      body->SetMonthAndYear(today.Year(), today.Month());
    } else {
      // Back from a daily game: that day's month, and the day again while it can still be won.
      // The calendar's first fill already moved the button's day; the played one was kept.
      const eng::DateTime d = lastPlayedDaily_.Date();
      body->SetMonthAndYear(d.Year(), d.Month());
      co_await eng::Delay(0.1f);
      body = CalendarBody();
      const std::optional<int> key = StoredDayKey(d);
      if (body && numberOfDaysCompleted_Month < numberOfDaysEnabled_Month && key && *key != 2 &&
          DC::Playable(d, eng::DateTime::Now()))
        body->SelectOne(d);
    }
  }
  CopyDailyText();
  co_await eng::Delay(0.01f);

  UserProgress& progress = UserProgress::Current();
  // The level grid publishes the last stage level; until it has, there is nothing to cap at.
  if (gm->Stage_Level_Max > 0 && progress.Stage_Level() >= gm->Stage_Level_Max) progress.SetStage_Level(gm->Stage_Level_Max);
  const std::string classic =
      platform::Localization::GetText("Button_PLAY_ID") + " Lv." + std::to_string(progress.Stage_Level());
  if (textPlayClassic) textPlayClassic->text = classic;
  if (textPlayClassic_Home) textPlayClassic_Home->text = classic;

  co_await eng::Delay(1.9f);
  if (gm->myRank_Best_Levels >= 1) co_await eng::Delay(2.f);
  if (Button_Play_Classic_Home) Button_Play_Classic_Home->SetActive(true);
  if (level_Test) {
    level_test = gm->Stage_Level_Max > 0 ? std::min(progress.Stage_Level(), gm->Stage_Level_Max) : progress.Stage_Level();
    level_Test->text = std::to_string(level_test);
  }
}

eng::Task CtrHome::_Defer_Go_DailyChallenge_For_Collection() {
  co_await eng::Delay(0.01f);
  GameManager* gm = GameManager::Instance();
  DatePickerContent* body = CalendarBody();
  if (!gm || !body) co_return;
  const eng::DateTime go = gm->go_date_DailyChallenge;
  // The month already on screen keeps the day the player picked in it.
  if (!DC::SameMonth(go, body->DisplayDate())) body->SetMonthAndYear(go.Year(), go.Month());
  gm->go_date_DailyChallenge = date_switch_Timer_Daily_Challenge;
}

eng::Task CtrHome::_Defer_Go_DailyChallenge(int goYear, int goMonth, float delayTime) {
  if (DatePickerContent* body = CalendarBody()) body->SetMonthAndYear(goYear, goMonth);
  co_await eng::Delay(delayTime);
  SetBottomPanelIndex(kPageCalendar);
}
