#pragma once
// The daily-challenge calendar: the body (42 day cells, the month fill, the won-day bar and the
// three monthly rewards, month paging), the root that finds it, and its titles and arrows.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/object.h"
#include "engine/text.h"
#include "home/calendar/calendar_rules.h"
#include "home/calendar/date_picker_cell.h"
#include "home/calendar/date_picker_collection.h"

// What the calendar tells the screen that owns the daily play button.
class DatePickerHost {
 public:
  virtual ~DatePickerHost() = default;
  virtual void SetMonthCounts(int days, int enabled, int completed) = 0;
  virtual void SetDate_switch_Timer_Daily_Challenge(const eng::DateTime& monthFirst) = 0;
  virtual void ShowAllSelectedDates() = 0;
  virtual void ShowAllSelectedDates_SelectionChanged() = 0;
  virtual void SetIndexReward_Trophy(int indexReward) = 0;
};

enum class SelectionType { Single = 0, Range = 1, Multiple = 2 };

class DatePickerContent : public eng::Component {
 public:
  static constexpr int RowCount = DailyCalendar::kRows, ColumnCount = DailyCalendar::kColumns;

  int firstDayOfWeek = 1;  // Monday
  bool rightToLeft = false, bottomToTop = false;
  // Makes one grid cell under `parent`.
  std::function<DatePickerCell*(eng::Transform* parent)> cellTemplate;
  SelectionType selectionMode = SelectionType::Single;
  bool allowEmptySelection = false;
  int startYear = 1960, endYear = 2030;
  DatePickerHost* host = nullptr;  // the home controller; may be absent
  eng::Ref<eng::Component> hostComponent;  // keeps `host` from dangling
  eng::Ref<eng::GameObject> ButtonPrevMonth, ButtonNextMonth;
  eng::Ref<eng::GameObject> Background_Completed;
  eng::Ref<eng::Image> imageAdsPlay;
  eng::Ref<eng::Image> imageProgressbar_Completed;
  std::array<eng::Ref<eng::RectTransform>, 4> imageCompleted{};
  eng::Ref<eng::Text> dayMax, dayCompleted;
  eng::Ref<eng::RectTransform> position_dayCompleted;
  std::array<eng::Ref<eng::GameObject>, 3> ButtonReward{}, imageLock{}, imageCheck{};

  std::vector<std::function<void()>> OnDisplayChanged, OnSelectionChanged, SettingsChanged;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Display and paging.
  void FillCells(const eng::DateTime& monthFirst);
  void SetMonthAndYear(int year, int month);
  void SetYear(int year);
  void SetMonth(int month);
  void NextMonth();
  void PrevMonth();
  void PrevMonth_Home();
  void NextYear();
  void PrevYear();
  eng::DateTime DisplayDate() const { return mMonthFirst; }
  eng::DateTime DateForReward() const { return mDateForReward; }
  static eng::DateTime MonthFromDate(const eng::DateTime& date) { return DailyCalendar::MonthFirst(date); }
  DatePickerCell* getCell(int day, int week) const;
  DatePickerCell* GetCellObjectByDate(const eng::DateTime& date) const;
  void GenerateCells();
  void Clear();
  void Invalidate() { mInvalidated = true; }
  void SetStartYear(int year);
  void SetEndYear(int year);
  static std::string DateToString(const eng::DateTime& d) { return std::to_string(d.Day()); }
  const DailyCalendar::MonthFill& LastFill() const { return mFill; }

  // Monthly rewards.
  void OpenReward(int n);
  void GrantedReward(int n);
  static std::string RewardKey(int n, const eng::DateTime& month);

  // Selection.
  DatePickerCollection& Selection() { return mSelection; }
  void SelectOne(const eng::DateTime& date);
  void ToogleOne(const eng::DateTime& date);
  void SelectRange(const eng::DateTime& from, const eng::DateTime& to) { mSelection.SelectRange(from, to); }
  void OnCellClick(DatePickerCell* cell, int index);
  void RaiseClick(int childIndex);
  void RefreshSelection();
  void UpdateSelection();

 private:
  void ValidateYear();
  void RaiseSelectionChanged();
  void FillBar(int won, int days);
  void FillRewards(int won, int days);
  void ShowReward(int n, bool button, bool lock, bool tick);

  eng::DateTime mMonthFirst;
  eng::DateTime mDateForReward;
  std::array<eng::Ref<DatePickerCell>, DailyCalendar::kCells> mCells{};
  bool mHasCells = false;
  DatePickerCollection mSelection;
  std::optional<eng::DateTime> mSelectionFirst;
  std::map<eng::DateTime, DatePickerCell*> mDateToCell;
  std::map<eng::DateTime, eng::Color> mMarkerColors;
  DailyCalendar::MonthFill mFill;
  bool mInvalidated = true;
};

// The calendar's root: finds the body below it and carries the reward buttons' handlers.
class DatePickerSettings : public eng::Component {
 public:
  DatePickerContent* Content();
  void GetReward(int n) {
    if (DatePickerContent* c = Content()) c->OpenReward(n);
  }
  // Called by the reward-granted popup once monthly reward n is paid.
  void SetReward(int n) {
    if (DatePickerContent* c = Content()) c->GrantedReward(n);
  }
  void SetReward_1() { SetReward(1); }
  void SetReward_2() { SetReward(2); }
  void SetReward_3() { SetReward(3); }
  bool WantsUpdate() const override { return false; }

 private:
  eng::Ref<DatePickerContent> mContent;
};

// "March, 2026": follows every month fill.
class MonthTextBox : public eng::Component {
 public:
  eng::Ref<eng::Text> text;
  void Start() override;
  void Refresh();
  static std::string MonthTitle(const eng::DateTime& monthFirst);
  bool WantsUpdate() const override { return false; }

 private:
  eng::Ref<DatePickerContent> mContent;
};

// The seven week-day names over the grid, from the body's first day of the week.
class DayTitle : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Text>> titles;
  void Start() override;
  void Refresh();
  // The localised name, cut to 3 characters when longer.
  static std::string ShortDayName(const eng::DateTime& date);
  bool WantsUpdate() const override { return false; }

 private:
  eng::Ref<DatePickerContent> mContent;
};
