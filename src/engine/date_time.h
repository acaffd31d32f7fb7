#pragma once
// Calendar dates and spans as value types, invariant culture and English names, so date keys
// ("yyyyMMdd") and shown dates never depend on the machine's locale.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
enum class DateTimeKind { Unspecified = 0, Utc, Local };

class TimeSpan {
 public:
  static constexpr int64_t MillisPerSecond = 1000;
  static constexpr int64_t MillisPerMinute = 60 * MillisPerSecond;
  static constexpr int64_t MillisPerHour = 60 * MillisPerMinute;
  static constexpr int64_t MillisPerDay = 24 * MillisPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t millis) : ms_(millis) {}
  constexpr TimeSpan(int hours, int minutes, int seconds)
      : ms_(hours * MillisPerHour + minutes * MillisPerMinute + seconds * MillisPerSecond) {}
  constexpr TimeSpan(int days, int hours, int minutes, int seconds, int millis = 0)
      : ms_(days * MillisPerDay + hours * MillisPerHour + minutes * MillisPerMinute +
            seconds * MillisPerSecond + millis) {}

  static constexpr TimeSpan Zero() { return TimeSpan(); }
  // Fractions are rounded to the nearest millisecond.
  static TimeSpan FromDays(double v);
  static TimeSpan FromHours(double v);
  static TimeSpan FromMinutes(double v);
  static TimeSpan FromSeconds(double v);
  static TimeSpan FromMilliseconds(double v);

  constexpr int64_t Millis() const { return ms_; }
  double TotalDays() const { return static_cast<double>(ms_) / MillisPerDay; }
  double TotalHours() const { return static_cast<double>(ms_) / MillisPerHour; }
  double TotalMinutes() const { return static_cast<double>(ms_) / MillisPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ms_) / MillisPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ms_); }

  // Components truncate toward zero and carry the span's sign.
  constexpr int Days() const { return static_cast<int>(ms_ / MillisPerDay); }
  constexpr int Hours() const { return static_cast<int>(ms_ / MillisPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ms_ / MillisPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ms_ / MillisPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ms_ % MillisPerSecond); }

  constexpr TimeSpan operator-() const { return TimeSpan(-ms_); }
  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ms_ + o.ms_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ms_ - o.ms_); }
  TimeSpan& operator+=(TimeSpan o) { ms_ += o.ms_; return *this; }
  TimeSpan& operator-=(TimeSpan o) { ms_ -= o.ms_; return *this; }
  constexpr TimeSpan Duration() const { return TimeSpan(ms_ < 0 ? -ms_ : ms_); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

  // "c": [-][d.]hh:mm:ss[.fffffff]
  std::string ToString() const;
  // "c" / "g" / "G", or a custom pattern: d, dd.., h, hh, m, mm, s, ss, f.. / F.., '\' escapes and
  // quoted literals ("hh\:mm\:ss" gives "03:05:09"). The sign is not printed by custom patterns.
  std::string ToString(std::string_view fmt) const;

 private:
  int64_t ms_ = 0;
};

class DateTime {
 public:
  static constexpr int64_t MaxMillis = 315537897599999LL;  // 9999-12-31 23:59:59.999

  constexpr DateTime() = default;  // 0001-01-01 00:00:00, unspecified
  // Out-of-range parts are logged and clamped into range.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return FromMillis(MaxMillis); }
  // Milliseconds since 0001-01-01, clamped into range.
  static DateTime FromMillis(int64_t millis, DateTimeKind kind = DateTimeKind::Unspecified);

  // The device clock (eng::Clock), so a fake clock moves every date the game sees.
  static DateTime Now();
  static DateTime UtcNow();
  static DateTime Today();

  static DateTime FromUnixMillis(int64_t unixMillis, DateTimeKind kind = DateTimeKind::Utc);
  int64_t ToUnixMillis() const;
  constexpr int64_t Millis() const { return ms_; }
  constexpr DateTimeKind Kind() const { return kind_; }

  // Conversion with the device's current UTC offset. Unspecified counts as local for
  // ToUniversalTime and as universal for ToLocalTime.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  // The 64-bit binary form the game keeps as text: 100 ns ticks, the kind in the top two bits,
  // local times stored as universal ticks with the top bit set.
  int64_t ToBinary() const;
  static DateTime FromBinary(int64_t data);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ms_ / TimeSpan::MillisPerHour % 24); }
  int Minute() const { return static_cast<int>(ms_ / TimeSpan::MillisPerMinute % 60); }
  int Second() const { return static_cast<int>(ms_ / TimeSpan::MillisPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ms_ % TimeSpan::MillisPerSecond); }
  eng::DayOfWeek DayOfWeek() const;
  int DayOfYear() const;
  DateTime Date() const;
  TimeSpan TimeOfDay() const { return TimeSpan(ms_ % TimeSpan::MillisPerDay); }

  // Results outside year 1..9999 are logged and clamped.
  DateTime AddDays(double v) const;
  DateTime AddHours(double v) const;
  DateTime AddMinutes(double v) const;
  DateTime AddSeconds(double v) const;
  DateTime AddMilliseconds(double v) const;
  // The day is clamped to the end of the target month (31 Jan + 1 month = 28/29 Feb).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;
  DateTime Add(TimeSpan t) const;

  TimeSpan operator-(const DateTime& o) const { return TimeSpan(ms_ - o.ms_); }
  DateTime operator+(TimeSpan t) const { return Add(t); }
  DateTime operator-(TimeSpan t) const { return Add(-t); }
  DateTime& operator+=(TimeSpan t) { return *this = Add(t); }
  DateTime& operator-=(TimeSpan t) { return *this = Add(-t); }
  // Like the runtime the game was written for: comparisons look at the instant only, not the kind.
  bool operator==(const DateTime& o) const { return ms_ == o.ms_; }
  std::strong_ordering operator<=>(const DateTime& o) const { return ms_ <=> o.ms_; }

  static int DaysInMonth(int year, int month);
  static bool IsLeapYear(int year);

  // The invariant general form "MM/dd/yyyy HH:mm:ss".
  std::string ToString() const;
  // Custom patterns (yyyy yy MM M MMM MMMM dd d ddd dddd HH H hh h mm m ss s f.. F.. tt t,
  // 'quoted' and \escaped literals) or one-letter standard forms (d D t T g G s u o M Y f F);
  // "%d" is the day alone.
  std::string ToString(std::string_view fmt) const;

  // Numeric patterns only: yyyy yy MM M dd d HH H hh h mm m ss s fff, with literals.
  // The whole text must match. The result is unspecified-kind.
  static bool TryParseExact(std::string_view text, std::string_view fmt, DateTime& out);
  // "MM/dd/yyyy HH:mm:ss" (one-digit parts allowed, time optional) and ISO 8601
  // "yyyy-MM-dd[THH:mm[:ss[.fff]]][Z]"; Z gives a universal time.
  static bool TryParse(std::string_view text, DateTime& out);

 private:
  constexpr DateTime(int64_t ms, DateTimeKind kind, int) : ms_(ms), kind_(kind) {}
  int64_t ms_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace eng
