/*
 * Does calendar arithmetic on plain numbers, applying the Gregorian leap rule back to year 1, and
 * pads numbers without using the locale.
 */
#include "core/calendar_date.h"

#include <charconv>

bool CalendarDate::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int CalendarDate::DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool CalendarDate::IsValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

DayOfWeek CalendarDate::GetDayOfWeek() const {
  // days since 1 January of year 1, a Monday
  const long long y = year - 1;
  // For 1 January 2024, y is 2023 and days is 738395 + 505 - 20 + 5 = 738885; adding 1 leaves
  // remainder 1, Monday.
  const long long days = y * 365 + y / 4 - y / 100 + y / 400 + (DayOfYear() - 1);
  return static_cast<DayOfWeek>((days + 1) % 7);
}

int CalendarDate::DayOfYear() const {
  int d = day;
  for (int m = 1; m < month && m <= 12; ++m) d += DaysInMonth(year, m);
  return d;
}

std::string CalendarDate::Pad(int value, int width) {
  char buf[16];
  const bool negative = value < 0;
  // Negating as unsigned avoids overflow for the lowest int. The sign is not counted in the width:
  // Pad(-5, 2) gives "-05".
  const unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude);
  std::string digits(buf, end);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}
