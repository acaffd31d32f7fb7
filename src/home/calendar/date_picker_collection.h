#pragma once
// The picked dates of the daily calendar, kept as date parts (midnight). Every effective change
// raises one SelectionModified; a change that leaves the set as it was raises nothing.
#include <functional>
#include <set>
#include <vector>

#include "engine/date_time.h"

class DatePickerCollection {
 public:
  int Count() const { return static_cast<int>(mData.size()); }
  // The index-th date in ascending order; the caller keeps the index below Count().
  eng::DateTime GetItem(int index);
  bool Contains(const eng::DateTime& date) const { return mData.count(date.Date()) != 0; }
  bool IsSingleDateSelected(const eng::DateTime& date) const { return mData.size() == 1 && Contains(date); }

  void Add(const eng::DateTime& date);
  bool Remove(const eng::DateTime& date);
  void SelectOne(const eng::DateTime& date);
  void SelectRange(const eng::DateTime& from, const eng::DateTime& to);
  void AddItems(const std::set<eng::DateTime>& range);
  void Clear();
  void Invalidate() { Changed(); }

  bool AllowEmpty() const { return mAllowEmpty; }
  void SetAllowEmpty(bool allow);
  bool IsChanged() const { return mChanged; }
  void SetChanged(bool changed) { mChanged = changed; }

  // Listeners of every effective change.
  std::vector<std::function<void()>> SelectionModified;

  // Every day between two dates, both ends included, in either order.
  static std::set<eng::DateTime> DaysBetween(const eng::DateTime& a, const eng::DateTime& b);

 private:
  void Changed();
  static eng::DateTime Today() { return eng::DateTime::Today(); }

  bool mInvalid = true;
  std::set<eng::DateTime> mData;
  bool mChanged = false;
  bool mAllowEmpty = false;
  std::vector<eng::DateTime> mItems;
};
