#pragma once
// A local calendar date as plain values, with the few invariant formats the saved keys use
// ("yyyyMMdd", "yyyyMM", "yyyy": digits only, never the C++ locale).
#include <string>

enum class DayOfWeek { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };

struct CalendarDate {
  int year = 1;
  int month = 1;  // 1 .. 12
  int day = 1;    // 1 .. days in the month

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);
  bool IsValid() const;
  DayOfWeek GetDayOfWeek() const;
  int DayOfYear() const;  // 1 for 1 January

  // Zero-padded decimal digits.
  static std::string Pad(int value, int width);
  std::string Format_yyyyMMdd() const { return Pad(year, 4) + Pad(month, 2) + Pad(day, 2); }
  std::string Format_yyyyMM() const { return Pad(year, 4) + Pad(month, 2); }
  std::string Format_yyyy() const { return Pad(year, 4); }

  bool operator==(const CalendarDate&) const = default;
};
