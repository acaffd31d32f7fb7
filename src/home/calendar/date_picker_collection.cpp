/*
 * Changes a set of picked days and tells listeners about it. The mutators work on the set first
 * and then call Changed, which marks the indexed copy stale and runs the listeners. While an empty
 * set is not allowed, today fills one that would become empty.
 */
#include "home/calendar/date_picker_collection.h"

eng::DateTime DatePickerCollection::GetItem(int index) {
  // A set has no access by index, so the sorted copy is rebuilt on the first read after a change.
  if (mInvalid) {
    mItems.assign(mData.begin(), mData.end());
    mInvalid = false;
  }
  return mItems.at(static_cast<size_t>(index));
}

void DatePickerCollection::Changed() {
  mChanged = true;
  // Set before the listeners run, so one that calls GetItem gets the new dates.
  mInvalid = true;
  // A listener may add another; walk a copy.
  const auto listeners = SelectionModified;
  for (const auto& listener : listeners)
    if (listener) listener();
}

void DatePickerCollection::Add(const eng::DateTime& date) {
  if (mData.insert(date.Date()).second) Changed();
}

bool DatePickerCollection::Remove(const eng::DateTime& date) {
  if (mData.erase(date.Date()) == 0) return false;
  // Refilled before Changed, so no listener sees the forbidden empty set.
  if (mData.empty() && !mAllowEmpty) mData.insert(Today());
  Changed();
  return true;
}

void DatePickerCollection::SelectOne(const eng::DateTime& date) {
  if (IsSingleDateSelected(date)) return;
  mData.clear();
  mData.insert(date.Date());
  Changed();
}

std::set<eng::DateTime> DatePickerCollection::DaysBetween(const eng::DateTime& a, const eng::DateTime& b) {
  eng::DateTime from = a.Date(), to = b.Date();
  if (to < from) std::swap(from, to);
  std::set<eng::DateTime> days;
  for (eng::DateTime d = from; d <= to; d = d.AddDays(1)) days.insert(d);
  return days;
}

void DatePickerCollection::SelectRange(const eng::DateTime& from, const eng::DateTime& to) {
  std::set<eng::DateTime> days = DaysBetween(from, to);
  if (days == mData) return;
  mData = std::move(days);
  Changed();
}

void DatePickerCollection::AddItems(const std::set<eng::DateTime>& range) {
  bool added = false;
  for (const eng::DateTime& d : range) added |= mData.insert(d.Date()).second;
  if (added) Changed();
}

void DatePickerCollection::Clear() {
  if (mData.empty()) return;
  // With today alone already selected, clearing would only put it back, so nothing is raised.
  if (!mAllowEmpty && IsSingleDateSelected(Today())) return;
  mData.clear();
  if (!mAllowEmpty) mData.insert(Today());
  Changed();
}

void DatePickerCollection::SetAllowEmpty(bool allow) {
  mAllowEmpty = allow;
  if (!allow && mData.empty()) {
    mData.insert(Today());
    Changed();
  }
}
