/*
 * Keeps a date as one count of milliseconds since 0001-01-01 and splits it into year, month and
 * day when a caller reads, prints or shifts it by months. DaysFromCivil and CivilFromDays are the
 * two directions of that conversion. Arithmetic that leaves years 1..9999 goes through ClampMs,
 * which warns and returns the nearest end, while the parsers report bad input by returning false.
 * Time spans count the same unit and share the digit, repeat and quote helpers with the date
 * formatter. The kind is a label beside the count; changing it to UTC or local time shifts the
 * count by the offset from Clock.
 */
#include "engine/date_time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/log.h"
#include "engine/time.h"

namespace eng {
namespace {

constexpr int64_t kMsPerDay = TimeSpan::MillisPerDay;
constexpr int64_t kUnixEpochDays = 719162;  // 0001-01-01 .. 1970-01-01
constexpr int64_t kUnixEpochMs = kUnixEpochDays * kMsPerDay;
constexpr int64_t kTicksPerMs = 10000;
// The low 62 bits of the binary form hold the ticks and the top two hold the kind. The last tick
// of year 9999 is about 3.2e18, below the 2^62 limit of about 4.6e18, so the two parts cannot
// overlap.
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
constexpr uint64_t kKindUtc = 0x4000000000000000ULL;
constexpr uint64_t kKindLocal = 0x8000000000000000ULL;
constexpr int64_t kTicksCeiling = 0x4000000000000000LL;

// Indexed by the DayOfWeek value, so Sunday has to stay first. The names are fixed English text,
// whatever the system language.
constexpr std::array<const char*, 7> kDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kDayAbbr = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",
                                                     "May",     "June",     "July",      "August",
                                                     "September", "October", "November", "December"};
constexpr std::array<const char*, 12> kMonthAbbr = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days since 0001-01-01 of a proleptic Gregorian date (civil-from-days algorithms, shifted epoch).
int64_t DaysFromCivil(int y, int m, int d) {
  // Count January and February as the end of the previous year. The leap day then falls last in
  // the shifted year and does not disturb the month lengths before it.
  y -= m <= 2;
  // An era is 400 years, or 146097 days, after which the calendar repeats. The adjustment for
  // negative years makes the division round down.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day within the year that starts on March 1, which is day 0. The 153 / 5 pattern yields the 31
  // and 30 day month lengths, so January 1 is (153 * 10 + 2) / 5 = 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, era 4 gives 584388 days and doe is 135080. Their sum is 719468, so the result
  // is exactly kUnixEpochDays.
  return era * 146097 + doe - 719468 + kUnixEpochDays;
}

struct Civil {
  int y, m, d;
};

// Exact inverse of DaysFromCivil, with the same March-based years. Day 719162 gives era 4, yoe
// 369, doy 306 and mp 10, which becomes January 1, 1970.
Civil CivilFromDays(int64_t days) {
  int64_t z = days - kUnixEpochDays + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days collected so far before dividing by 365; otherwise late days of an era
  // would land in the following year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the next calendar year, undoing the shift to a March start.
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d};
}

// The text in what names the operation in the warning. Callers that detect an overflow early pass
// -1 or MaxMillis + 1 to get the warning and the matching limit.
int64_t ClampMs(int64_t ms, const char* what) {
  if (ms < 0 || ms > DateTime::MaxMillis) {
    Debug::LogWarning(std::string("[DateTime] ") + what + " is outside years 1..9999; clamped");
    return ms < 0 ? 0 : DateTime::MaxMillis;
  }
  return ms;
}

// Rounds a double count of units to whole milliseconds, halves away from zero.
bool ToMillis(double value, int64_t scale, int64_t& out) {
  const double ms = value * static_cast<double>(scale);
  // The limit lies just under the int64 maximum of about 9.22e18, so the cast below stays defined.
  // On NaN, infinity or a larger value, out is left untouched.
  if (!std::isfinite(ms) || std::fabs(ms) > 9.2e18) return false;
  out = static_cast<int64_t>(ms + (ms >= 0 ? 0.5 : -0.5));
  return true;
}

// Pads with zeros to at least width and never cuts. The sign goes before the padding and is not
// counted: -5 at width 2 gives "-05".
std::string Digits(long long v, int width) {
  std::string s = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return v < 0 ? "-" + s : s;
}

// Length of the run of equal characters at i, which must be inside fmt. The formatters use it to
// tell "d" from "dddd".
int RepeatCount(std::string_view fmt, size_t i) {
  size_t j = i;
  while (j < fmt.size() && fmt[j] == fmt[i]) ++j;
  return static_cast<int>(j - i);
}

// Reads a quoted literal starting at fmt[i] (the quote); returns false if unclosed.
bool QuotedLiteral(std::string_view fmt, size_t& i, std::string& out) {
  const char q = fmt[i];
  size_t j = i + 1;
  while (j < fmt.size() && fmt[j] != q) {
    // A backslash makes the next character literal, so an escaped quote does not end the text.
    if (fmt[j] == '\\' && j + 1 < fmt.size()) ++j;
    out += fmt[j];
    ++j;
  }
  // On failure i stays at the opening quote, but out already holds the partial text. Callers drop
  // that output.
  if (j >= fmt.size()) return false;
  i = j + 1;
  return true;
}

// Expands a one-letter format to a pattern for the loop in DateTime::ToString. Separators and
// letters in quotes are copied as they are, so the Z of 'u' is plain text and implies no
// conversion. An empty result means the letter is unknown.
std::string_view StandardDatePattern(char c) {
  switch (c) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M': return "MMMM dd";
    case 'o':
    case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'y':
    case 'Y': return "yyyy MMMM";
    default: return {};
  }
}

// The sign is taken from the whole offset and both parts are printed from its magnitude: -330 with
// colon and minutes gives "-05:30".
std::string OffsetText(int minutes, bool withColon, bool minutesToo) {
  std::string s = minutes < 0 ? "-" : "+";
  int a = std::abs(minutes);
  s += Digits(a / 60, minutesToo || withColon ? 2 : 1);
  if (minutesToo) s += (withColon ? ":" : "") + Digits(a % 60, 2);
  return s;
}

// A cursor over text being parsed.
struct Reader {
  std::string_view t;
  size_t i = 0;
  bool End() const { return i >= t.size(); }
  bool Eat(char c) {
    if (i < t.size() && t[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // Reads between minDigits and maxDigits digits.
  bool Num(int minDigits, int maxDigits, int& v, int* count = nullptr) {
    // Stops at maxDigits even if more digits follow, which lets unseparated fields such as
    // "20240131" be split by width. Digits already read stay consumed when the result is false.
    int n = 0;
    v = 0;
    while (n < maxDigits && i < t.size() && t[i] >= '0' && t[i] <= '9') {
      v = v * 10 + (t[i] - '0');
      ++i;
      ++n;
    }
    if (count) *count = n;
    return n >= minDigits;
  }
};

// Scales a fraction read as an integer to three digits: "5" gives 500, while "12345" is cut to 123
// without rounding. The digit count is needed because "05" and "5" have the same value.
int FractionToMs(int value, int digits) {
  while (digits > 3) {
    value /= 10;
    --digits;
  }
  while (digits < 3) {
    value *= 10;
    ++digits;
  }
  return value;
}

// The month is checked before DaysInMonth is called, so a bad month fails here without its
// warning.
bool Valid(int y, int mo, int d, int h, int mi, int s, int ms) {
  return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DateTime::DaysInMonth(y, mo) && h >= 0 &&
         h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59 && ms >= 0 && ms <= 999;
}

// 49 becomes 2049 and 50 becomes 1950.
int TwoDigitYear(int yy) { return yy < 50 ? 2000 + yy : 1900 + yy; }

}  // namespace

// This and the other From methods round to whole milliseconds. A value that ToMillis rejects
// leaves ms at 0, so the result is an empty span plus a warning.
TimeSpan TimeSpan::FromDays(double v) {
  int64_t ms = 0;
  if (!ToMillis(v, MillisPerDay, ms)) Debug::LogWarning("[TimeSpan] FromDays value out of range");
  return TimeSpan(ms);
}
TimeSpan TimeSpan::FromHours(double v) {
  int64_t ms = 0;
  if (!ToMillis(v, MillisPerHour, ms)) Debug::LogWarning("[TimeSpan] FromHours value out of range");
  return TimeSpan(ms);
}
TimeSpan TimeSpan::FromMinutes(double v) {
  int64_t ms = 0;
  if (!ToMillis(v, MillisPerMinute, ms)) Debug::LogWarning("[TimeSpan] FromMinutes value out of range");
  return TimeSpan(ms);
}
TimeSpan TimeSpan::FromSeconds(double v) {
  int64_t ms = 0;
  if (!ToMillis(v, MillisPerSecond, ms)) Debug::LogWarning("[TimeSpan] FromSeconds value out of range");
  return TimeSpan(ms);
}
TimeSpan TimeSpan::FromMilliseconds(double v) {
  int64_t ms = 0;
  if (!ToMillis(v, 1, ms)) Debug::LogWarning("[TimeSpan] FromMilliseconds value out of range");
  return TimeSpan(ms);
}

std::string TimeSpan::ToString() const { return ToString("c"); }

std::string TimeSpan::ToString(std::string_view fmt) const {
  const bool neg = ms_ < 0;
  // Magnitude parts; computed on the unsigned value so the smallest span cannot overflow.
  const uint64_t a = neg ? 0ULL - static_cast<uint64_t>(ms_) : static_cast<uint64_t>(ms_);
  const uint64_t days = a / MillisPerDay;
  const int hours = static_cast<int>(a / MillisPerHour % 24);
  const int minutes = static_cast<int>(a / MillisPerMinute % 60);
  const int seconds = static_cast<int>(a / MillisPerSecond % 60);
  const int millis = static_cast<int>(a % MillisPerSecond);
  // Milliseconds widened to seven fraction digits: 45 ms gives "0450000".
  const std::string frac7 = Digits(millis, 3) + "0000";

  // Days and fraction appear only when nonzero. A span of 1 day, 2 h, 3 min, 4 s and 5 ms gives
  // "1.02:03:04.0050000".
  if (fmt.empty() || fmt == "c" || fmt == "t" || fmt == "T") {
    std::string s = neg ? "-" : "";
    if (days) s += std::to_string(days) + ".";
    s += Digits(hours, 2) + ":" + Digits(minutes, 2) + ":" + Digits(seconds, 2);
    if (millis) s += "." + frac7;
    return s;
  }
  // The same span gives "1:2:03:04.005" with 'g' and "1:02:03:04.0050000" with 'G', which always
  // prints days and all seven digits.
  if (fmt == "g" || fmt == "G") {
    std::string s = neg ? "-" : "";
    if (days || fmt == "G") s += std::to_string(days) + ":";
    s += (fmt == "G" ? Digits(hours, 2) : std::to_string(hours)) + ":" + Digits(minutes, 2) + ":" + Digits(seconds, 2);
    if (fmt == "G") {
      s += "." + frac7;
    } else if (millis) {
      std::string f = frac7;
      while (!f.empty() && f.back() == '0') f.pop_back();
      s += "." + f;
    }
    return s;
  }

  // Custom patterns print magnitudes; the sign is not added to the output. Each case must move i
  // forward itself, since the loop header does not.
  std::string out;
  for (size_t i = 0; i < fmt.size();) {
    const char c = fmt[i];
    const int n = RepeatCount(fmt, i);
    switch (c) {
      case 'd': out += Digits(static_cast<long long>(days), n); i += n; break;
      case 'h': out += Digits(hours, n >= 2 ? 2 : 1); i += n; break;
      case 'm': out += Digits(minutes, n >= 2 ? 2 : 1); i += n; break;
      case 's': out += Digits(seconds, n >= 2 ? 2 : 1); i += n; break;
      case 'f':
      case 'F': {
        std::string f = frac7.substr(0, static_cast<size_t>(std::min(n, 7)));
        // 'F' drops trailing zeros, so for 450 ms "FFF" gives "45" where "fff" gives "450".
        if (c == 'F')
          while (!f.empty() && f.back() == '0') f.pop_back();
        out += f;
        i += n;
        break;
      }
      case '\\':
        if (i + 1 < fmt.size()) out += fmt[i + 1];
        i += 2;
        break;
      case '\'':
      case '"':
        if (!QuotedLiteral(fmt, i, out)) {
          Debug::LogWarning("[TimeSpan] Unclosed quote in format \"" + std::string(fmt) + "\"");
          // Discards what was built so far and prints the whole span in the default form.
          return ToString("c");
        }
        break;
      // The percent sign prints nothing; it lets a lone letter be used as a custom field, as in
      // "%d".
      case '%': ++i; break;
      default:
        out += c;
        ++i;
        break;
    }
  }
  return out;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
  // Bad parts do not fail: each is clamped on its own and a warning shows the original values.
  if (!Valid(year, month, day, hour, minute, second, millisecond)) {
    Debug::LogWarning("[DateTime] Invalid date " + Digits(year, 4) + "-" + Digits(month, 2) + "-" + Digits(day, 2) +
                      " " + Digits(hour, 2) + ":" + Digits(minute, 2) + ":" + Digits(second, 2) + "; clamped");
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    // Year and month must be clamped first, because the last valid day depends on both: 2023-02-30
    // becomes 2023-02-28.
    day = std::clamp(day, 1, DaysInMonth(year, month));
    hour = std::clamp(hour, 0, 23);
    minute = std::clamp(minute, 0, 59);
    second = std::clamp(second, 0, 59);
    millisecond = std::clamp(millisecond, 0, 999);
  }
  ms_ = DaysFromCivil(year, month, day) * kMsPerDay + hour * TimeSpan::MillisPerHour +
        minute * TimeSpan::MillisPerMinute + second * TimeSpan::MillisPerSecond + millisecond;
}

DateTime DateTime::FromMillis(int64_t millis, DateTimeKind kind) {
  return DateTime(ClampMs(millis, "Date"), kind, 0);
}

// FromUnixMillis adds no offset, so the clock value must already be in the time of the kind given
// with it.
DateTime DateTime::Now() { return FromUnixMillis(Clock::NowLocalMillis(), DateTimeKind::Local); }
DateTime DateTime::UtcNow() { return FromUnixMillis(Clock::NowUtcMillis(), DateTimeKind::Utc); }
DateTime DateTime::Today() { return Now().Date(); }

DateTime DateTime::FromUnixMillis(int64_t unixMillis, DateTimeKind kind) {
  // Compared before the epoch is added, so an extreme input cannot overflow the sum.
  if (unixMillis > MaxMillis - kUnixEpochMs || unixMillis < -kUnixEpochMs) return FromMillis(unixMillis < 0 ? -1 : MaxMillis + 1, kind);
  return FromMillis(unixMillis + kUnixEpochMs, kind);
}

// Subtracts the epoch and ignores the kind, so a local date yields its local clock reading and not
// the UTC instant.
int64_t DateTime::ToUnixMillis() const { return ms_ - kUnixEpochMs; }

DateTime DateTime::ToUniversalTime() const {
  // A date of unspecified kind is treated as local here, but as UTC in ToLocalTime. The offset is
  // asked from Clock without passing the date.
  if (kind_ == DateTimeKind::Utc) return *this;
  return DateTime(ClampMs(ms_ - Clock::UtcOffsetMinutes() * TimeSpan::MillisPerMinute, "Universal time"),
                  DateTimeKind::Utc, 0);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(ClampMs(ms_ + Clock::UtcOffsetMinutes() * TimeSpan::MillisPerMinute, "Local time"),
                  DateTimeKind::Local, 0);
}

int64_t DateTime::ToBinary() const {
  const int64_t ticks = ms_ * kTicksPerMs;
  switch (kind_) {
    case DateTimeKind::Utc: return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kKindUtc);
    case DateTimeKind::Local: {
      // Local dates are stored as UTC ticks, so a reader under another offset gets the same
      // instant in its own local time.
      int64_t utc = ticks - Clock::UtcOffsetMinutes() * TimeSpan::MillisPerMinute * kTicksPerMs;
      // Near year 1 a positive offset makes the UTC ticks negative. Adding 2^62 keeps them within
      // the low 62 bits: 01:00 on the first day at +120 minutes is -36000000000 ticks before the
      // wrap.
      if (utc < 0) utc += kTicksCeiling;
      return static_cast<int64_t>(static_cast<uint64_t>(utc) | kKindLocal);
    }
    default: return ticks;
  }
}

DateTime DateTime::FromBinary(int64_t data) {
  const uint64_t u = static_cast<uint64_t>(data);
  int64_t ticks = static_cast<int64_t>(u & kTicksMask);
  // Ticks within one day of the ceiling are taken as wrapped values; real dates end far below
  // that. Taking the ceiling off restores -36000000000 in the example of ToBinary, and adding 120
  // minutes gives 01:00 again.
  if (u & kKindLocal) {
    // Universal ticks near the top wrap around to just below zero (a local time near year 1).
    if (ticks > kTicksCeiling - kMsPerDay * kTicksPerMs) ticks -= kTicksCeiling;
    const int64_t ms = ticks / kTicksPerMs + Clock::UtcOffsetMinutes() * TimeSpan::MillisPerMinute;
    return DateTime(ClampMs(ms, "Stored date"), DateTimeKind::Local, 0);
  }
  // Ticks finer than a millisecond are dropped by the division.
  const int64_t ms = ticks / kTicksPerMs;
  return DateTime(ClampMs(ms, "Stored date"), (u & kKindUtc) ? DateTimeKind::Utc : DateTimeKind::Unspecified, 0);
}

int DateTime::Year() const { return CivilFromDays(ms_ / kMsPerDay).y; }
int DateTime::Month() const { return CivilFromDays(ms_ / kMsPerDay).m; }
int DateTime::Day() const { return CivilFromDays(ms_ / kMsPerDay).d; }

eng::DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<eng::DayOfWeek>((ms_ / kMsPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
  const int64_t days = ms_ / kMsPerDay;
  // Distance from January 1 of the same year, counted from 1, so December 31 is 365 or 366.
  return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).y, 1, 1)) + 1;
}

// Removes the time of day and keeps the kind.
DateTime DateTime::Date() const { return DateTime(ms_ - ms_ % kMsPerDay, kind_, 0); }

DateTime DateTime::Add(TimeSpan t) const {
  const int64_t d = t.Millis();
  // Tests the remaining room instead of the sum, which could overflow for a large span.
  if ((d > 0 && ms_ > MaxMillis - d) || (d < 0 && ms_ < -d)) return DateTime(ClampMs(d > 0 ? MaxMillis + 1 : -1, "Date sum"), kind_, 0);
  return DateTime(ms_ + d, kind_, 0);
}

DateTime DateTime::AddDays(double v) const {
  int64_t ms;
  // ms is set only when ToMillis succeeds. Otherwise the sign of v selects the limit to clamp to;
  // the other Add methods taking a double work the same way.
  if (!ToMillis(v, kMsPerDay, ms)) return DateTime(ClampMs(v > 0 ? MaxMillis + 1 : -1, "AddDays result"), kind_, 0);
  return Add(TimeSpan(ms));
}
DateTime DateTime::AddHours(double v) const {
  int64_t ms;
  if (!ToMillis(v, TimeSpan::MillisPerHour, ms)) return DateTime(ClampMs(v > 0 ? MaxMillis + 1 : -1, "AddHours result"), kind_, 0);
  return Add(TimeSpan(ms));
}
DateTime DateTime::AddMinutes(double v) const {
  int64_t ms;
  if (!ToMillis(v, TimeSpan::MillisPerMinute, ms)) return DateTime(ClampMs(v > 0 ? MaxMillis + 1 : -1, "AddMinutes result"), kind_, 0);
  return Add(TimeSpan(ms));
}
DateTime DateTime::AddSeconds(double v) const {
  int64_t ms;
  if (!ToMillis(v, TimeSpan::MillisPerSecond, ms)) return DateTime(ClampMs(v > 0 ? MaxMillis + 1 : -1, "AddSeconds result"), kind_, 0);
  return Add(TimeSpan(ms));
}
DateTime DateTime::AddMilliseconds(double v) const {
  int64_t ms;
  if (!ToMillis(v, 1, ms)) return DateTime(ClampMs(v > 0 ? MaxMillis + 1 : -1, "AddMilliseconds result"), kind_, 0);
  return Add(TimeSpan(ms));
}

DateTime DateTime::AddMonths(int months) const {
  const Civil c = CivilFromDays(ms_ / kMsPerDay);
  // Months are counted from year 0 with January as 0, so year changes come out of the division.
  // For 2024-01-31 plus 1 month, 24289 gives year 2024, remainder 1, hence February.
  const int64_t total = static_cast<int64_t>(c.y) * 12 + (c.m - 1) + months;
  const int64_t y = total / 12;
  // A total below 12 means a year before 1. Checking first also keeps the remainder below from
  // being negative.
  if (total < 12 || y > 9999) return DateTime(ClampMs(total < 12 ? -1 : MaxMillis + 1, "AddMonths result"), kind_, 0);
  const int m = static_cast<int>(total % 12) + 1;
  // Shortens the day to fit the target month, so January 31 plus one month is February 29 in 2024
  // and February 28 in 2023.
  const int d = std::min(c.d, DaysInMonth(static_cast<int>(y), m));
  return DateTime(DaysFromCivil(static_cast<int>(y), m, d) * kMsPerDay + ms_ % kMsPerDay, kind_, 0);
}

DateTime DateTime::AddYears(int years) const {
  // Bounds years so that the multiplication by 12 cannot overflow. Smaller jumps that still leave
  // the range are clamped by AddMonths.
  if (years > 10000 || years < -10000) return DateTime(ClampMs(years > 0 ? MaxMillis + 1 : -1, "AddYears result"), kind_, 0);
  return AddMonths(years * 12);
}

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) {
    Debug::LogWarning("[DateTime] DaysInMonth of month " + std::to_string(month));
    // Zero days means that no day number can be valid for such a month.
    return 0;
  }
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// 2000 is a leap year, 1900 is not.
bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view fmt) const {
  if (fmt.empty()) fmt = "G";
  // A single character is always looked up as a standard format. To print just the day number, use
  // "%d", which is two characters long and skips this step.
  if (fmt.size() == 1) {
    std::string_view p = StandardDatePattern(fmt[0]);
    if (p.empty()) {
      Debug::LogWarning("[DateTime] Unknown standard format \"" + std::string(fmt) + "\"");
      p = StandardDatePattern('G');
    }
    fmt = p;
  }
  const Civil c = CivilFromDays(ms_ / kMsPerDay);
  const int hour = Hour();
  const std::string frac7 = Digits(Millisecond(), 3) + "0000";
  std::string out;
  for (size_t i = 0; i < fmt.size();) {
    const char ch = fmt[i];
    const int n = RepeatCount(fmt, i);
    switch (ch) {
      case 'd':
        // One or two letters print the day of the month, three the short weekday name, four or
        // more the full one.
        out += n == 1 ? std::to_string(c.d) : n == 2 ? Digits(c.d, 2) : n == 3 ? kDayAbbr[static_cast<int>(DayOfWeek())] : kDayNames[static_cast<int>(DayOfWeek())];
        i += n;
        break;
      case 'M':
        out += n == 1 ? std::to_string(c.m) : n == 2 ? Digits(c.m, 2) : n == 3 ? kMonthAbbr[c.m - 1] : kMonthNames[c.m - 1];
        i += n;
        break;
      case 'y':
        // One or two letters print the year within its century, so 2005 gives "5" or "05". Longer
        // runs print the full year, padded to the run's length.
        out += n == 1 ? std::to_string(c.y % 100) : n == 2 ? Digits(c.y % 100, 2) : Digits(c.y, n);
        i += n;
        break;
      case 'h': {
        // Both midnight and noon show as 12 on a 12-hour clock.
        int h12 = hour % 12 == 0 ? 12 : hour % 12;
        out += Digits(h12, n >= 2 ? 2 : 1);
        i += n;
        break;
      }
      case 'H': out += Digits(hour, n >= 2 ? 2 : 1); i += n; break;
      case 'm': out += Digits(Minute(), n >= 2 ? 2 : 1); i += n; break;
      case 's': out += Digits(Second(), n >= 2 ? 2 : 1); i += n; break;
      case 'f':
      case 'F': {
        std::string f = frac7.substr(0, static_cast<size_t>(std::min(n, 7)));
        if (ch == 'F') {
          while (!f.empty() && f.back() == '0') f.pop_back();
          if (f.empty() && !out.empty() && out.back() == '.') out.pop_back();  // no dangling point
        }
        out += f;
        i += n;
        break;
      }
      case 't': out += n == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM"); i += n; break;
      case 'g': out += "A.D."; i += n; break;
      case 'K':
        // An unspecified kind prints nothing for 'K', whereas 'z' prints the clock's offset for
        // any kind.
        if (kind_ == DateTimeKind::Utc) out += "Z";
        else if (kind_ == DateTimeKind::Local) out += OffsetText(Clock::UtcOffsetMinutes(), true, true);
        i += n;
        break;
      case 'z': out += OffsetText(Clock::UtcOffsetMinutes(), n >= 3, n >= 3); i += n; break;
      case '\\':
        if (i + 1 < fmt.size()) out += fmt[i + 1];
        i += 2;
        break;
      case '\'':
      case '"':
        if (!QuotedLiteral(fmt, i, out)) {
          Debug::LogWarning("[DateTime] Unclosed quote in format \"" + std::string(fmt) + "\"");
          return ToString("G");
        }
        break;
      case '%': ++i; break;
      default:
        out += ch;
        ++i;
        break;
    }
  }
  return out;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view fmt, DateTime& out) {
  Reader r{text};
  // -1 marks date fields that the pattern did not supply; they are filled in after the loop. Time
  // fields default to midnight.
  int y = -1, mo = -1, d = -1, h = 0, mi = 0, s = 0, ms = 0;
  int pm = -1;  // -1 no designator, 0 AM, 1 PM
  bool h12 = false;
  // Letters are fields even when alone: the pattern "d" reads a day number here and is not
  // expanded to a standard format.
  for (size_t i = 0; i < fmt.size();) {
    const char ch = fmt[i];
    const int n = RepeatCount(fmt, i);
    const int width = n == 1 ? 2 : n;  // one letter takes one or two digits, more take exactly that many
    const int minW = n == 1 ? 1 : n;
    switch (ch) {
      case 'y': {
        int v;
        if (!r.Num(minW, width, v)) return false;
        y = n <= 2 ? TwoDigitYear(v) : v;
        break;
      }
      case 'M':
        // Runs longer than two are refused, since month and day names are not parsed.
        if (n > 2 || !r.Num(minW, width, mo)) return false;
        break;
      case 'd':
        if (n > 2 || !r.Num(minW, width, d)) return false;
        break;
      case 'H':
        if (n > 2 || !r.Num(minW, width, h)) return false;
        h12 = false;
        break;
      case 'h':
        if (n > 2 || !r.Num(minW, width, h)) return false;
        if (h < 1 || h > 12) return false;
        h12 = true;
        break;
      case 'm':
        if (n > 2 || !r.Num(minW, width, mi)) return false;
        break;
      case 's':
        if (n > 2 || !r.Num(minW, width, s)) return false;
        break;
      case 'f':
      case 'F': {
        if (n > 7) return false;
        int v = 0, count = 0;
        // 'f' needs exactly n digits, while 'F' accepts from none up to n.
        if (!r.Num(ch == 'f' ? n : 0, n, v, &count)) return false;
        ms = count ? FractionToMs(v, count) : 0;
        break;
      }
      case 't': {
        if (r.End()) return false;
        // Setting bit 0x20 turns an ASCII capital into lower case, so either case matches.
        const char a = static_cast<char>(r.t[r.i] | 0x20);
        if (a != 'a' && a != 'p') return false;
        ++r.i;
        if (n >= 2 && !(r.Eat('M') || r.Eat('m'))) return false;
        pm = a == 'p';
        break;
      }
      case '\\':
        if (i + 1 >= fmt.size() || !r.Eat(fmt[i + 1])) return false;
        i += 2;
        // The index was already moved past the whole token, so the shared step at the end of the
        // loop must be skipped.
        continue;
      case '\'':
      case '"': {
        std::string lit;
        size_t j = i;
        if (!QuotedLiteral(fmt, j, lit)) return false;
        for (char c : lit)
          if (!r.Eat(c)) return false;
        i = j;
        continue;
      }
      case '%': ++i; continue;
      default:
        for (int k = 0; k < n; ++k)
          if (!r.Eat(ch)) return false;
        break;
    }
    i += n;
  }
  // Text left over after the pattern is an error.
  if (!r.End()) return false;
  // Done after the loop because the AM/PM mark may come before or after the hour. 12 AM becomes 0
  // and 12 PM becomes 12; without a mark the hour counts as AM.
  if (h12) h = h % 12 + (pm == 1 ? 12 : 0);
  else if (pm == 1 && h < 12) h += 12;
  // A pattern with only a time takes today's date. If part of the date was given, a missing year
  // is the current one and a missing month or day is 1.
  if (y < 0 && mo < 0 && d < 0) {
    const Civil t = CivilFromDays(Today().Millis() / kMsPerDay);
    y = t.y, mo = t.m, d = t.d;
  } else {
    if (y < 0) y = CivilFromDays(Today().Millis() / kMsPerDay).y;
    if (mo < 0) mo = 1;
    if (d < 0) d = 1;
  }
  // Catches combinations such as February 30 before the constructor would clamp them. Until here
  // out is unchanged, so a failed parse keeps the caller's value.
  if (!Valid(y, mo, d, h, mi, s, ms)) return false;
  out = DateTime(y, mo, d, h, mi, s, ms);
  return true;
}

// Accepts year-month-day with dashes or month/day/year with slashes, each with an optional time.
// Blanks around the text are ignored.
bool DateTime::TryParse(std::string_view text, DateTime& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  Reader r{text};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  // Reads a time into the outer variables. Seconds and fraction are optional, but minutes need two
  // digits. AM/PM is allowed only with the slash form.
  auto time = [&](bool allowMeridiem) {
    if (!r.Num(1, 2, h) || !r.Eat(':') || !r.Num(2, 2, mi)) return false;
    if (r.Eat(':')) {
      if (!r.Num(2, 2, s)) return false;
      if (r.Eat('.')) {
        int v = 0, count = 0;
        if (!r.Num(1, 7, v, &count)) return false;
        ms = FractionToMs(v, count);
      }
    }
    if (allowMeridiem) {
      // Remembers the place before the optional space. If no mark follows, the space is given back
      // and the final end check rejects it as trailing text.
      size_t save = r.i;
      r.Eat(' ');
      if (!r.End() && ((r.t[r.i] | 0x20) == 'a' || (r.t[r.i] | 0x20) == 'p')) {
        const bool isPm = (r.t[r.i] | 0x20) == 'p';
        ++r.i;
        // The hour must be 1..12 before conversion, so "13:00 PM" is refused.
        if (!(r.Eat('M') || r.Eat('m')) || h < 1 || h > 12) return false;
        h = h % 12 + (isPm ? 12 : 0);
      } else {
        r.i = save;
      }
    }
    return true;
  };
  DateTimeKind kind = DateTimeKind::Unspecified;
  int first = 0, count = 0;
  if (!r.Num(1, 4, first, &count)) return false;
  // The digit count picks the form: four digits and a dash start a year, one or two digits and a
  // slash start a month.
  if (count == 4 && r.Eat('-')) {
    y = first;
    if (!r.Num(2, 2, mo) || !r.Eat('-') || !r.Num(2, 2, d)) return false;
    if (r.Eat('T') || r.Eat(' ')) {
      if (!time(false)) return false;
    }
    // The Z only labels the result as UTC and shifts nothing; it may also follow a date without a
    // time.
    if (r.Eat('Z')) kind = DateTimeKind::Utc;
  } else if (count <= 2 && r.Eat('/')) {
    mo = first;
    if (!r.Num(1, 2, d) || !r.Eat('/') || !r.Num(4, 4, y)) return false;
    if (r.Eat(' ')) {
      if (!time(true)) return false;
    }
  } else {
    return false;
  }
  if (!r.End() || !Valid(y, mo, d, h, mi, s, ms)) return false;
  out = DateTime(y, mo, d, h, mi, s, ms, kind);
  return true;
}

}  // namespace eng
