/*
 * Runs the month grid: builds 42 cells, fills them for one month, tracks the picked day and shows
 * progress and rewards. Paging and rebuilds lead to FillCells, which takes its decisions from
 * DailyCalendar and passes the results to cells, host, bar, rewards and display listeners. A tap
 * travels from CellAddon through RaiseClick to the selection, whose event reaches the host at
 * once, while the cells repaint in the next Update. The title classes find the body through
 * DatePickerSettings and redraw on its events.
 */
#include "home/calendar/date_picker_content.h"

#include <algorithm>

#include "core/calendar_date.h"
#include "core/pref_keys.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "platform/localization.h"
#include "ui/popup_manager.h"

namespace {
using P = eng::PlayerPrefs;
namespace DC = DailyCalendar;

CalendarDate Plain(const eng::DateTime& d) { return CalendarDate{d.Year(), d.Month(), d.Day()}; }

bool IsWon(const eng::DateTime& d) {
  const std::string key = PrefKeys::DailyChallenge(Plain(d));
  return P::HasKey(key) && P::GetInt(key, 0) == 2;
}

void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}
}  // namespace

// --- lifecycle ------------------------------------------------------------------------------------

void DatePickerContent::Awake() {
  mMonthFirst = DC::MonthFirst(eng::DateTime::Today());
  mDateForReward = eng::DateTime::Today();
}

void DatePickerContent::Start() {
  eng::Ref<DatePickerContent> self(this);
  // Clearing first keeps a single listener, and it is in place before GenerateCells because the
  // fill selects a day and the host must hear of it.
  mSelection.SelectionModified.clear();
  mSelection.SelectionModified.push_back([self] {
    if (self) self->RaiseSelectionChanged();
  });
  GenerateCells();
  mInvalidated = false;
}

void DatePickerContent::Update() {
  // Runs before UpdateSelection: forbidding an empty selection can add today, and that change is
  // then painted in the same frame.
  if (mSelection.AllowEmpty() != allowEmptySelection) mSelection.SetAllowEmpty(allowEmptySelection);
  UpdateSelection();
  if (mInvalidated) {
    mInvalidated = false;
    GenerateCells();
  }
}

void DatePickerContent::OnDestroy() { mSelection.SelectionModified.clear(); }

// --- cells ----------------------------------------------------------------------------------------

void DatePickerContent::Clear() {
  for (auto& cell : mCells) {
    if (cell) eng::Object::Destroy(cell->gameObject());
    cell = nullptr;
  }
  mHasCells = false;
  // The map points at the cells just destroyed, so it must not outlive them.
  mDateToCell.clear();
}

void DatePickerContent::GenerateCells() {
  Clear();
  if (!cellTemplate) return;
  for (int r = 0; r < RowCount; ++r) {
    for (int c = 0; c < ColumnCount; ++c) {
      DatePickerCell* cell = cellTemplate(transform());
      if (!cell) return;
      eng::GameObject* go = cell->gameObject();
      go->name = "day_" + std::to_string(c) + "_" + std::to_string(r);
      eng::RectTransform* rt = go->rectTransform();
      // Anchors are fractions of the parent. Row 0 normally starts at 1 - 1/6, the top; column 2
      // starts at 2/7, or at 1 - 3/7 = 4/7 when mirrored. With zero offset and size the cell fills
      // its slot exactly.
      const float bottom = bottomToTop ? r / 6.f : 1 - (r + 1) / 6.f;
      const float left = rightToLeft ? 1 - (c + 1) / 7.f : c / 7.f;
      rt->anchorMin = {left, bottom};
      rt->anchorMax = {left + 1 / 7.f, bottom + 1 / 6.f};
      rt->anchoredPosition = {0, 0};
      rt->sizeDelta = {0, 0};
      go->AddComponent<CellAddon>()->SetParent(this, r * ColumnCount + c);
      mCells[static_cast<size_t>(r * ColumnCount + c)] = cell;
    }
  }
  // Must be set first, since FillCells stops early without it.
  mHasCells = true;
  FillCells(mMonthFirst);
}

DatePickerCell* DatePickerContent::getCell(int day, int week) const {
  const int i = day + week * ColumnCount;
  if (i < 0 || i >= DC::kCells) return nullptr;
  return mCells[static_cast<size_t>(i)].get();
}

DatePickerCell* DatePickerContent::GetCellObjectByDate(const eng::DateTime& date) const {
  auto it = mDateToCell.find(date.Date());
  return it == mDateToCell.end() ? nullptr : it->second;
}

// --- the month fill -------------------------------------------------------------------------------

void DatePickerContent::ValidateYear() {
  // The corrected range is stored before the month is clamped to it, and the arrows come last
  // because they depend on the clamped month.
  const DC::YearRange range = DC::ValidYears({startYear, endYear}, eng::DateTime::Now());
  startYear = range.startYear, endYear = range.endYear;
  mMonthFirst = DC::ClampToYears(mMonthFirst, range);
  SetActive(ButtonNextMonth, DC::CanGoNext(mMonthFirst, eng::DateTime::Now()));
  SetActive(ButtonPrevMonth, DC::CanGoPrev(mMonthFirst, range));
}

// Shows a month and brings everything that depends on it up to date. The steps build on one
// another: the year clamp settles the month, the fill dates the cells and counts the wins, and the
// counts feed host, bar and rewards before a day is selected.
void DatePickerContent::FillCells(const eng::DateTime& monthFirst) {
  mMonthFirst = monthFirst.Date();
  RefreshSelection();
  ValidateYear();
  if (!mHasCells) return;
  const eng::DateTime now = eng::DateTime::Now();
  mFill = DC::FillMonth(mMonthFirst, firstDayOfWeek, now, IsWon);
  mMonthFirst = mFill.monthFirst;
  mDateToCell.clear();
  for (int i = 0; i < DC::kCells; ++i) {
    DatePickerCell* cell = mCells[static_cast<size_t>(i)].get();
    if (!cell) continue;
    const DC::DayCell& day = mFill.cells[static_cast<size_t>(i)];
    cell->SetDayValue(day.date);
    cell->SetText(DateToString(day.date));
    mDateToCell[day.date] = cell;
    // Only open days are enabled, so OnCellClick ignores taps on won, future and outside days.
    // Every cell starts unselected; RefreshSelection below restores the mark by the new dates.
    switch (day.state) {
      case DC::DayState::Outside: cell->SetInitialSettings(false, false); break;
      case DC::DayState::Future: cell->SetInitialSettings_AfterToday(false, false); break;
      case DC::DayState::Won: cell->SetInitialSettings_Completed(false, false); break;
      case DC::DayState::Open: cell->SetInitialSettings(true, false); break;
    }
  }
  // A month that has not begun leaves mDateForReward at the earlier month, so the reward keys
  // below still belong to that one.
  if (mFill.firstPlayable) {
    mDateForReward = mMonthFirst;
    if (host && hostComponent) host->SetDate_switch_Timer_Daily_Challenge(mMonthFirst);
  }
  RefreshSelection();
  for (const auto& listener : std::vector(OnDisplayChanged))
    if (listener) listener();
  const bool wired = host && hostComponent;
  if (wired) {
    host->SetMonthCounts(mFill.days, mFill.enabled, mFill.won);
    host->ShowAllSelectedDates();
  }
  if (dayMax) dayMax->text = std::to_string(mFill.days);
  if (dayCompleted) dayCompleted->text = std::to_string(mFill.won);
  FillBar(mFill.won, mFill.days);
  FillRewards(mFill.won, mFill.days);
  const DC::InitialSelection initial = DC::ChooseInitialSelection(mFill, now);
  // Selecting a day that is already the only one raises no event, which is why the host is told
  // again at the end.
  SelectOne(initial.date);
  if (imageAdsPlay) imageAdsPlay->gameObject()->SetActive(initial.adIcon);
  if (wired && hostComponent) host->ShowAllSelectedDates();
}

void DatePickerContent::FillBar(int won, int days) {
  auto x = [this](int i) { return imageCompleted[static_cast<size_t>(i)] ? imageCompleted[static_cast<size_t>(i)]->anchoredPosition.x : 0.f; };
  // The marker goes to the first milestone beforehand and stays there if the bar is missing or Bar
  // gives nothing.
  if (position_dayCompleted) position_dayCompleted->anchoredPosition.x = x(0);
  if (!imageProgressbar_Completed) return;
  const auto bar = DC::Bar(won, days);
  if (!bar) return;
  imageProgressbar_Completed->fillAmount = bar->fill;
  // Milestones need not be evenly spaced, so the marker moves between their real positions:
  // segment 1 with t 0.5 between x 100 and 250 lands at 175.
  if (position_dayCompleted)
    position_dayCompleted->anchoredPosition.x = x(bar->segment) + (x(bar->segment + 1) - x(bar->segment)) * bar->t;
}

std::string DatePickerContent::RewardKey(int n, const eng::DateTime& month) {
  return PrefKeys::MonthReward(n, Plain(month));
}

void DatePickerContent::ShowReward(int n, bool button, bool lock, bool tick) {
  const auto i = static_cast<size_t>(n - 1);
  SetActive(ButtonReward[i], button);
  SetActive(imageLock[i], lock);
  SetActive(imageCheck[i], tick);
}

// Gives each reward one of three displays: a lock until it is reached, a button once it can be
// opened, a tick after the claim. A stored 1 means claimed; 0 means reached but unclaimed.
void DatePickerContent::FillRewards(int won, int days) {
  if (imageCompleted[0]) {
    if (auto* img = imageCompleted[0]->gameObject()->GetComponent<eng::Image>()) img->color = eng::Color::white();
  }
  for (int n = 1; n <= 3; ++n) {
    const bool reached = DC::RewardReached(n, won, days);
    // Entry 0 belongs to the start of the bar, so reward n uses entry n here but n - 1 in the
    // button, lock and tick arrays.
    if (imageCompleted[static_cast<size_t>(n)]) {
      if (auto* img = imageCompleted[static_cast<size_t>(n)]->gameObject()->GetComponent<eng::Image>())
        img->color = reached ? eng::Color::white() : eng::Color::black();
    }
    if (n == 3) SetActive(Background_Completed, reached);
    if (!reached) {
      ShowReward(n, false, true, false);
      continue;
    }
    // mDateForReward, not the displayed month, names the key, so showing, opening and granting
    // agree on one month.
    const std::string key = RewardKey(n, mDateForReward);
    if (!P::HasKey(key)) {
      P::SetInt(key, 0);
      P::Save();
    }
    const bool claimed = P::GetInt(key, 0) == 1;
    ShowReward(n, !claimed, false, claimed);
  }
}

void DatePickerContent::OpenReward(int n) {
  if (n < 1 || n > 3) return;
  // A claimed reward only gets its tick back; no popup opens, so this path does not offer it
  // again.
  if (P::GetInt(RewardKey(n, mDateForReward), 0) == 1) {
    ShowReward(n, false, false, true);
    return;
  }
  if (host && hostComponent) host->SetIndexReward_Trophy(n);
  if (Kvo::PopupManager* popups = Kvo::PopupManager::Current()) {
    // The popup saves the claim; once it closes the row shows what was saved.
    eng::Ref<DatePickerContent> self(this);
    popups->Show("reward_granted", {}, [self](bool, const Kvo::PopupData&) {
      if (self) self->FillRewards(self->mFill.won, self->mFill.days);
    });
    return;
  }
  eng::Debug::LogError("[PopupController] Popup with id reward_granted does not exist");
}

void DatePickerContent::GrantedReward(int n) {
  if (n < 1 || n > 3) return;
  P::SetInt(RewardKey(n, mDateForReward), 1);
  P::Save();
  ShowReward(n, false, false, true);
}

// --- paging ---------------------------------------------------------------------------------------

void DatePickerContent::SetMonthAndYear(int year, int month) { FillCells(eng::DateTime(year, month, 1)); }
void DatePickerContent::SetYear(int year) { SetMonthAndYear(year, mMonthFirst.Month()); }
void DatePickerContent::SetMonth(int month) { SetMonthAndYear(mMonthFirst.Year(), month); }

void DatePickerContent::NextMonth() {
  // The bound is checked here too, so a call that does not come from the arrow cannot pass it.
  if (!DC::CanGoNext(mMonthFirst, eng::DateTime::Now())) return;
  FillCells(mMonthFirst.AddMonths(1));
}

void DatePickerContent::PrevMonth() {
  if (!DC::CanGoPrev(mMonthFirst, DC::ValidYears({startYear, endYear}, eng::DateTime::Now()))) return;
  FillCells(mMonthFirst.AddMonths(-1));
}

// The home's own redraws step back without the arrows' bound.
void DatePickerContent::PrevMonth_Home() { FillCells(mMonthFirst.AddMonths(-1)); }
void DatePickerContent::NextYear() { FillCells(mMonthFirst.AddYears(1)); }
void DatePickerContent::PrevYear() { FillCells(mMonthFirst.AddYears(-1)); }

void DatePickerContent::SetStartYear(int year) {
  startYear = year;
  ValidateYear();
  // The grid is rebuilt in the next Update, so several settings changed in one frame cost one
  // rebuild.
  mInvalidated = true;
  for (const auto& l : std::vector(SettingsChanged)) if (l) l();
}

void DatePickerContent::SetEndYear(int year) {
  endYear = year;
  ValidateYear();
  mInvalidated = true;
  for (const auto& l : std::vector(SettingsChanged)) if (l) l();
}

// --- selection ------------------------------------------------------------------------------------

void DatePickerContent::SelectOne(const eng::DateTime& date) {
  // The event fires inside this call, so its listeners still see the previous mSelectionFirst.
  mSelection.SelectOne(date);
  mSelectionFirst = date.Date();
}

void DatePickerContent::ToogleOne(const eng::DateTime& date) {
  // A second tap clears the day only where an empty selection is allowed; otherwise SelectOne
  // finds it already selected and nothing changes.
  if (mSelection.IsSingleDateSelected(date) && allowEmptySelection) {
    mSelection.Clear();
    mSelectionFirst.reset();
    return;
  }
  SelectOne(date);
}

void DatePickerContent::OnCellClick(DatePickerCell* cell, int index) {
  (void)index;
  if (!cell || !cell->CellEnabled()) return;
  // A phone holds no modifier key, so every kind makes the tapped day the one selected.
  ToogleOne(cell->DayValue());
}

void DatePickerContent::RaiseClick(int childIndex) {
  if (childIndex < 0 || childIndex >= DC::kCells) return;
  OnCellClick(mCells[static_cast<size_t>(childIndex)].get(), childIndex);
}

void DatePickerContent::RaiseSelectionChanged() {
  for (const auto& listener : std::vector(OnSelectionChanged))
    if (listener) listener();
  if (host && hostComponent) host->ShowAllSelectedDates_SelectionChanged();
}

// Brings the marker and selected state of each cell in line with the data. A setter is called only
// on a difference, because it repaints in the standard look and would wipe the completed or
// after-today colours.
void DatePickerContent::RefreshSelection() {
  for (auto& ref : mCells) {
    DatePickerCell* cell = ref.get();
    if (!cell) continue;
    const eng::DateTime d = cell->DayValue().Date();
    const bool inMonth = DC::SameMonth(d, mMonthFirst);
    auto it = mMarkerColors.find(d);
    const eng::Color marker = it == mMarkerColors.end() ? eng::Color::clear() : it->second;
    if (!StandardDatePickerCell::CompareColor(cell->MarkerColor(), marker, 1e-5f)) cell->SetMarkerColor(marker);
    const bool selected = inMonth && mSelection.Contains(d);
    if (cell->CellSelected() != selected) cell->SetCellSelected(selected);
  }
}

void DatePickerContent::UpdateSelection() {
  if (!mSelection.IsChanged()) return;
  mSelection.SetChanged(false);
  RefreshSelection();
}

// --- root and titles ------------------------------------------------------------------------------

DatePickerContent* DatePickerSettings::Content() {
  // Only a successful search is kept, so a failed one is repeated on the next call. Inactive
  // children count as well.
  if (mContent) return mContent.get();
  std::vector<DatePickerContent*> bodies = GetComponentsInChildren<DatePickerContent>(true);
  if (bodies.size() != 1) {
    eng::Debug::LogError("[DatePickerSettings] expected one calendar body, found " + std::to_string(bodies.size()));
    return nullptr;
  }
  mContent = bodies[0];
  return bodies[0];
}

std::string MonthTextBox::MonthTitle(const eng::DateTime& monthFirst) {
  // The key carries the month's formatted name: March 2024 looks up Daily_Month_March_ID and
  // appends a comma and 2024.
  return platform::Localization::GetText("Daily_Month_" + monthFirst.ToString("MMMM") + "_ID") + ", " +
         monthFirst.ToString("yyyy");
}

void MonthTextBox::Start() {
  DatePickerSettings* root = GetComponentInParent<DatePickerSettings>();
  if (!root) {
    eng::Debug::LogError("[MonthTextBox] no calendar root above " + gameObject()->name);
    return;
  }
  mContent = root->Content();
  if (!mContent) return;
  eng::Ref<MonthTextBox> self(this);
  mContent->OnDisplayChanged.push_back([self] {
    if (self) self->Refresh();
  });
  // The body may have been filled before this listener was added, so the title is drawn once now.
  Refresh();
}

void MonthTextBox::Refresh() {
  if (mContent && text) text->text = MonthTitle(mContent->DisplayDate());
}

std::string DayTitle::ShortDayName(const eng::DateTime& date) {
  const std::string name = platform::Localization::GetText("Daily_Week_" + date.ToString("dddd") + "_ID");
  // Three characters, not three bytes: a name may be outside ASCII.
  size_t i = 0;
  // Each pass takes a lead byte and then its UTF-8 continuation bytes (10xxxxxx): Miércoles is cut
  // after 4 bytes as Mié. A shorter name comes back whole.
  for (int chars = 0; i < name.size() && chars < 3; ++chars) {
    ++i;
    while (i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) ++i;
  }
  return name.substr(0, i);
}

void DayTitle::Start() {
  DatePickerSettings* root = GetComponentInParent<DatePickerSettings>();
  if (!root) {
    eng::Debug::LogError("[DayTitle] no calendar root above " + gameObject()->name);
    return;
  }
  mContent = root->Content();
  if (!mContent) return;
  eng::Ref<DayTitle> self(this);
  mContent->SettingsChanged.push_back([self] {
    if (self) self->Refresh();
  });
  // A fill also follows a change of language.
  mContent->OnDisplayChanged.push_back([self] {
    if (self) self->Refresh();
  });
  Refresh();
}

void DayTitle::Refresh() {
  if (!mContent) return;
  // Any date will do, as only the weekdays are used; the result falls on firstDayOfWeek.
  const eng::DateTime start = DailyCalendar::FirstGridDate(eng::DateTime::Today(), mContent->firstDayOfWeek);
  for (size_t i = 0; i < titles.size(); ++i) {
    // Mirrors as GenerateCells does: with seven titles, the first weekday goes to index 6.
    const size_t column = mContent->rightToLeft ? titles.size() - 1 - i : i;
    if (titles[column]) titles[column]->text = ShortDayName(start.AddDays(static_cast<double>(i)));
  }
}
