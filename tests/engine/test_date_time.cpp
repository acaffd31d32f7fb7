/*
 * Checks dates, time spans and the clock against fixed expected values: calendar arithmetic,
 * formatting, parsing and the 64-bit binary form. Many comparisons go through one
 * millisecond-precise text, so a fault in formatting shows up in tests of arithmetic as well. Date
 * arithmetic and construction that leave the valid range are expected to clamp and log, and those
 * checks run inside a log capture. The test that reads the current time replaces the system clock
 * with a fixed one through a guard object, which restores it on leaving the scope.
 */
#include "engine/date_time.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/time.h"

using eng::Clock;
using eng::DateTime;
using eng::DateTimeKind;
using eng::DayOfWeek;
using eng::Debug;
using eng::TimeSpan;

namespace {

// The default text stops at whole seconds; this one also shows milliseconds, so a smaller
// difference is not missed.
std::string Iso(const DateTime& d) { return d.ToString("yyyy-MM-dd HH:mm:ss.fff"); }

// Keeps the fake clock of a test from leaking into the next one.
class FakeClock {
 public:
  // Takes the local wall time and how many minutes it is ahead of UTC: 10:00 with 60 makes UTC
  // 09:00.
  FakeClock(const DateTime& local, int offsetMinutes) {
    Clock::SetFake(local.ToUnixMillis(), offsetMinutes);
  }
  // The destructor also runs when a failed ASSERT returns from the test early.
  ~FakeClock() { Clock::UseSystem(); }
};

TEST(DateTimeTest, LeapYearsAndMonthLengths) {
  // Century years are leap only when divisible by 400, hence 1600 and 2000 but not 1900 and 2100.
  struct {
    int y;
    bool leap;
  } years[] = {{1600, true}, {1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}, {1, false}, {4, true}};
  for (auto& c : years) EXPECT_EQ(DateTime::IsLeapYear(c.y), c.leap) << c.y;
  struct {
    int y, m, days;
  } months[] = {{2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2026, 1, 31},
                {2026, 4, 30}, {2026, 12, 31}, {2026, 9, 30}};
  for (auto& c : months) EXPECT_EQ(DateTime::DaysInMonth(c.y, c.m), c.days) << c.y << "-" << c.m;
}

TEST(DateTimeTest, DayOfWeekAndDayOfYearOfKnownDates) {
  struct {
    int y, m, d;
    DayOfWeek dow;
    int doy;
  } cases[] = {
      {1, 1, 1, DayOfWeek::Monday, 1},         {1970, 1, 1, DayOfWeek::Thursday, 1},
      {2000, 1, 1, DayOfWeek::Saturday, 1},    {2023, 1, 1, DayOfWeek::Sunday, 1},
      {2024, 2, 29, DayOfWeek::Thursday, 60},  {2024, 12, 31, DayOfWeek::Tuesday, 366},
      {2026, 3, 1, DayOfWeek::Sunday, 60},     {2026, 3, 16, DayOfWeek::Monday, 75},
      {9999, 12, 31, DayOfWeek::Friday, 365},
  };
  for (auto& c : cases) {
    // The last second of the day, so any rounding up into the next day would change the weekday
    // and the day number.
    const DateTime d(c.y, c.m, c.d, 23, 59, 59);
    EXPECT_EQ(d.DayOfWeek(), c.dow) << Iso(d);
    // Days count from 1 and include the leap day: 16 March 2026 is 31 + 28 + 16 = 75, and 31
    // December 2024 is 366.
    EXPECT_EQ(d.DayOfYear(), c.doy) << Iso(d);
    EXPECT_EQ(d.Year(), c.y);
    EXPECT_EQ(d.Month(), c.m);
    EXPECT_EQ(d.Day(), c.d);
  }
}

TEST(DateTimeTest, AddMonthsAndYearsClampToTheMonthEnd) {
  struct {
    DateTime from;
    int months;
    DateTime want;
  } cases[] = {
      {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},   {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
      {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},  {DateTime(2026, 1, 10), -1, DateTime(2025, 12, 10)},
      {DateTime(2025, 12, 15), 1, DateTime(2026, 1, 15)},  {DateTime(2026, 5, 31), -13, DateTime(2025, 4, 30)},
      {DateTime(2026, 8, 31, 7, 30), 1, DateTime(2026, 9, 30, 7, 30)},  // time of day kept
      {DateTime(2026, 3, 16), 0, DateTime(2026, 3, 16)},
  };
  // The month moves first, then the day is cut to that month's length: 13 months before 31 May
  // 2026 is April 2025, which has 30 days, so the 31st becomes the 30th.
  for (auto& c : cases) EXPECT_EQ(Iso(c.from.AddMonths(c.months)), Iso(c.want)) << Iso(c.from) << " + " << c.months;
  // 29 February survives a step of four years but not of one.
  EXPECT_EQ(Iso(DateTime(2024, 2, 29).AddYears(1)), Iso(DateTime(2025, 2, 28)));
  EXPECT_EQ(Iso(DateTime(2024, 2, 29).AddYears(4)), Iso(DateTime(2028, 2, 29)));
  EXPECT_EQ(Iso(DateTime(2026, 3, 16).AddYears(-1)), Iso(DateTime(2025, 3, 16)));
}

TEST(DateTimeTest, AddingTimeAndDifferences) {
  const DateTime d(2026, 12, 31, 23, 30, 0);
  EXPECT_EQ(Iso(d.AddMinutes(45)), "2027-01-01 00:15:00.000");
  EXPECT_EQ(Iso(d.AddDays(-365)), "2025-12-31 23:30:00.000");
  // Fractions are honoured: half a day is 12 hours, which carries 23:30 past midnight into the new
  // year.
  EXPECT_EQ(Iso(d.AddDays(0.5)), "2027-01-01 11:30:00.000");
  // A day and 15 minutes back.
  EXPECT_EQ(Iso(d.AddHours(-24.25)), "2026-12-30 23:15:00.000");
  EXPECT_EQ(Iso(d.AddSeconds(1.5)), "2026-12-31 23:30:01.500");
  EXPECT_EQ(Iso(d.AddMilliseconds(2.5)), "2026-12-31 23:30:00.003");  // halves away from zero
  // Three arguments are hours, minutes and seconds, so this adds one hour.
  EXPECT_EQ(Iso(d + TimeSpan(1, 0, 0)), "2027-01-01 00:30:00.000");
  EXPECT_EQ(Iso(d - TimeSpan::FromDays(1)), "2026-12-30 23:30:00.000");
  // Midnight of the 17th less noon of the 16th.
  EXPECT_EQ((DateTime(2026, 3, 17) - DateTime(2026, 3, 16, 12)).TotalHours(), 12.0);
  EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 1)).Days(), 29);
  EXPECT_EQ(Iso(d.Date()), "2026-12-31 00:00:00.000");
  EXPECT_TRUE(DateTime(2026, 3, 16) < DateTime(2026, 3, 16, 0, 0, 0, 1));
  EXPECT_TRUE(DateTime(2026, 3, 16) == DateTime(2026, 3, 16));
  EXPECT_TRUE(DateTime(2027, 1, 1) > d);

  EXPECT_EQ(Iso(DateTime::MaxValue()), "9999-12-31 23:59:59.999");
  Debug::BeginCapture();
  // Results beyond either end of the range stop at that end and don't wrap around.
  EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MinValue().AddMonths(-1), DateTime::MinValue());
  // A year past 9999 gives the very last moment and not 1 December 9999.
  EXPECT_EQ(DateTime(9999, 12, 1).AddYears(1), DateTime::MaxValue());
  EXPECT_TRUE(Debug::CapturedContains("[DateTime] "));
  Debug::EndCapture();
}

TEST(DateTimeTest, InvalidPartsAreLoggedAndClamped) {
  Debug::BeginCapture();
  EXPECT_EQ(Iso(DateTime(2026, 2, 30)), "2026-02-28 00:00:00.000");
  // Each part is clamped by itself: month 13 to 12, hour 25 to 23, minute 61 to 59 and second -1
  // to 0.
  EXPECT_EQ(Iso(DateTime(2026, 13, 1, 25, 61, -1)), "2026-12-01 23:59:00.000");
  EXPECT_EQ(Iso(DateTime(0, 1, 1)), "0001-01-01 00:00:00.000");
  EXPECT_TRUE(Debug::CapturedContains("[DateTime] Invalid date 2026-02-30"));
  Debug::EndCapture();
}

TEST(DateTimeTest, ToStringFormats) {
  // Month, day, minute and second have one digit each, so padded and unpadded patterns give
  // different texts; hour 14 does the same for the 12-hour and 24-hour forms.
  const DateTime d(2026, 3, 5, 14, 7, 9, 45);
  // A single letter on its own names a whole standard format: "d" is the short date 03/05/2026.
  // The same letter as a plain field needs a percent sign, so "%d" gives 5. Quotes and a backslash
  // make letters literal.
  struct {
    const char* fmt;
    const char* want;
  } cases[] = {
      {"yyyyMMdd", "20260305"},
      {"yyyyMM", "202603"},
      {"yyyy", "2026"},
      {"yy", "26"},
      {"MMMM d", "March 5"},
      {"MMMM, yyyy", "March, 2026"},
      {"ddd, MMM d", "Thu, Mar 5"},
      {"dddd", "Thursday"},
      {"dd/MM/yyyy", "05/03/2026"},
      {"HH:mm:ss", "14:07:09"},
      {"H:m:s", "14:7:9"},
      {"hh:mm tt", "02:07 PM"},
      {"h t", "2 P"},
      {"fff", "045"},
      {"ss.FFF", "09.045"},
      {"'Day' d", "Day 5"},
      {"\"at\" HH\\h", "at 14h"},
      {"%d", "5"},
      {"%M", "3"},
      {"d", "03/05/2026"},
      {"D", "Thursday, 05 March 2026"},
      {"s", "2026-03-05T14:07:09"},
      {"t", "14:07"},
      {"T", "14:07:09"},
      {"M", "March 05"},
      {"Y", "2026 March"},
      {"", "03/05/2026 14:07:09"},
  };
  for (auto& c : cases) EXPECT_EQ(d.ToString(c.fmt), c.want) << c.fmt;
  EXPECT_EQ(d.ToString(), "03/05/2026 14:07:09");
  // A default-constructed date is the first moment of year 1.
  EXPECT_EQ(DateTime().ToString(), "01/01/0001 00:00:00");
  // On the 12-hour clock the hours 0 and 12 are both written as 12, and only AM or PM tells them
  // apart.
  EXPECT_EQ(DateTime(2026, 1, 1, 0, 5).ToString("hh:mm tt"), "12:05 AM");
  EXPECT_EQ(DateTime(2026, 1, 1, 12, 5).ToString("h:mm tt"), "12:05 PM");
  EXPECT_EQ(DateTime(5, 1, 1).ToString("yyyy"), "0005");
  EXPECT_EQ(DateTime(2026, 1, 1, 0, 0, 7).ToString("ss.FFF"), "07");  // no dangling point
  // The round-trip format has seven fraction digits and ends in Z for a UTC date.
  EXPECT_EQ(DateTime(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc).ToString("o"), "2026-01-01T00:00:00.0000000Z");
  const char* months[] = {"January", "February", "March", "April", "May", "June", "July", "August",
                          "September", "October", "November", "December"};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(DateTime(2026, m, 1).ToString("MMMM"), months[m - 1]);
}

TEST(DateTimeTest, ParseRoundTripsAndRejectsBadText) {
  // Whole seconds only, because the default text carries no milliseconds and the round trip would
  // lose them.
  const DateTime d(2026, 3, 5, 14, 7, 9);
  DateTime out;
  ASSERT_TRUE(DateTime::TryParse(d.ToString(), out));
  EXPECT_EQ(out, d);
  ASSERT_TRUE(DateTime::TryParse(DateTime().ToString(), out));  // the zero date's text
  EXPECT_EQ(out, DateTime());

  // Slashed dates are read month first, so 3/5/2026 is 5 March. Fraction digits beyond
  // milliseconds are cut off, so .1234567 becomes .123, and a trailing Z sets the kind to UTC.
  struct {
    const char* text;
    const char* want;
    DateTimeKind kind;
  } good[] = {
      {"2026-03-16T10:00:00", "2026-03-16 10:00:00.000", DateTimeKind::Unspecified},
      {"2026-03-16T10:00:00.123Z", "2026-03-16 10:00:00.123", DateTimeKind::Utc},
      {"2026-03-16T10:00:00.1234567", "2026-03-16 10:00:00.123", DateTimeKind::Unspecified},
      {"2026-03-16", "2026-03-16 00:00:00.000", DateTimeKind::Unspecified},
      {"2026-03-16 10:30", "2026-03-16 10:30:00.000", DateTimeKind::Unspecified},
      {"3/5/2026 2:07:09 PM", "2026-03-05 14:07:09.000", DateTimeKind::Unspecified},
      {"03/05/2026", "2026-03-05 00:00:00.000", DateTimeKind::Unspecified},
      {"  12/31/2024 23:59:59 ", "2024-12-31 23:59:59.000", DateTimeKind::Unspecified},
  };
  for (auto& c : good) {
    ASSERT_TRUE(DateTime::TryParse(c.text, out)) << c.text;
    EXPECT_EQ(Iso(out), c.want) << c.text;
    EXPECT_EQ(out.Kind(), c.kind) << c.text;
  }
  // Rejected here are impossible dates and hours, an explicit zone offset, unpadded ISO parts, a
  // two-digit year, an hour without minutes and a five-digit year. 13/01/2026 fails because the
  // month comes first.
  const char* bad[] = {"", "garbage", "2026-02-30", "2026-13-01", "13/01/2026", "2026-03-16T25:00:00",
                       "2026-03-16T10:00:00+01:00", "2026-3-16", "03/05/26", "2026-03-16T10", "10000-01-01"};
  for (const char* t : bad) EXPECT_FALSE(DateTime::TryParse(t, out)) << t;
}

TEST(DateTimeTest, ParseExactNumericPatterns) {
  // The text must match the pattern in full: for yyyyMMdd, seven or nine digits both fail.
  // Two-digit years up to 49 fall in the 2000s and from 50 in the 1900s.
  struct {
    const char* text;
    const char* fmt;
    const char* want;  // nullptr: must fail
  } cases[] = {
      {"20260305", "yyyyMMdd", "2026-03-05 00:00:00.000"},
      {"20240229", "yyyyMMdd", "2024-02-29 00:00:00.000"},
      {"20230229", "yyyyMMdd", nullptr},
      {"2026030", "yyyyMMdd", nullptr},
      {"202603051", "yyyyMMdd", nullptr},
      {"05.03.2026 14:07", "dd.MM.yyyy HH:mm", "2026-03-05 14:07:00.000"},
      {"2026-3-5 4:05:06", "yyyy-M-d H:mm:ss", "2026-03-05 04:05:06.000"},
      {"2026-03-05T14:07:09.045", "yyyy-MM-dd'T'HH:mm:ss.fff", "2026-03-05 14:07:09.045"},
      {"49-01-01", "yy-MM-dd", "2049-01-01 00:00:00.000"},
      {"50-01-01", "yy-MM-dd", "1950-01-01 00:00:00.000"},
      {"03/05/2026 02:07:09 PM", "MM/dd/yyyy hh:mm:ss tt", "2026-03-05 14:07:09.000"},
      {"2026/03/05", "yyyy-MM-dd", nullptr},
      {"2026-03-05 24:00", "yyyy-MM-dd HH:mm", nullptr},
  };
  for (auto& c : cases) {
    DateTime out;
    const bool ok = DateTime::TryParseExact(c.text, c.fmt, out);
    EXPECT_EQ(ok, c.want != nullptr) << c.text << " as " << c.fmt;
    // Rows that must fail have no expected text, so the date is compared only where there is one.
    if (ok && c.want) {
      EXPECT_EQ(Iso(out), c.want) << c.text;
    }
  }
  // Every date key round-trips through its pattern.
  for (DateTime d(2023, 12, 25); d < DateTime(2024, 3, 5); d = d.AddDays(1)) {
    DateTime back;
    // These 71 days cross a year end and 29 February 2024, where an off-by-one in the calendar
    // would show.
    ASSERT_TRUE(DateTime::TryParseExact(d.ToString("yyyyMMdd"), "yyyyMMdd", back));
    EXPECT_EQ(back, d);
  }
}

TEST(DateTimeTest, ClockUnixMillisAndBinaryForm) {
  EXPECT_EQ(Iso(DateTime::FromUnixMillis(0)), "1970-01-01 00:00:00.000");
  EXPECT_EQ(DateTime(2026, 3, 16, 10, 0, 0).ToUnixMillis(), 1773655200000LL);
  // Times before 1970 are negative: -1 is the last millisecond of 1969.
  EXPECT_EQ(DateTime::FromUnixMillis(-1).ToUnixMillis(), -1);

  // Local time runs one hour ahead of UTC from here to the end of the test; the conversions and
  // the binary form of local dates below depend on it.
  FakeClock clock(DateTime(2026, 3, 16, 10, 0, 0), 60);
  EXPECT_EQ(Iso(DateTime::Now()), "2026-03-16 10:00:00.000");
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  EXPECT_EQ(Iso(DateTime::UtcNow()), "2026-03-16 09:00:00.000");
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(Iso(DateTime::Today()), "2026-03-16 00:00:00.000");
  EXPECT_EQ(DateTime::Now().ToUniversalTime(), DateTime::UtcNow());
  EXPECT_EQ(DateTime::UtcNow().ToLocalTime(), DateTime::Now());

  const DateTime utc(2026, 3, 16, 9, 0, 0, 0, DateTimeKind::Utc);
  const DateTime local(2026, 3, 16, 10, 0, 0, 0, DateTimeKind::Local);
  const DateTime plain(2026, 3, 16, 9, 0, 0);
  // Ticks are 100 ns units counted from the start of year 1, and an unspecified kind adds no mark
  // to them.
  EXPECT_EQ(plain.ToBinary(), 639092484000000000LL);
  // The same ticks plus 2^62, the bit that marks UTC.
  EXPECT_EQ(utc.ToBinary(), 5250778502427387904LL);
  EXPECT_EQ(local.ToBinary(), -8584279552854775808LL);  // universal ticks with the top bit set
  for (const DateTime& d : {utc, local, plain, DateTime(), DateTime::MaxValue()}) {
    // The list includes both ends of the range. A local date is stored in universal time, so
    // reading it back needs the same offset as writing it, which the fake clock keeps fixed.
    const DateTime back = DateTime::FromBinary(d.ToBinary());
    EXPECT_EQ(back, d) << Iso(d);
    EXPECT_EQ(back.Kind(), d.Kind()) << Iso(d);
  }
  // A local time within the offset of year 1 wraps below zero and comes back.
  const DateTime early(1, 1, 1, 0, 30, 0, 0, DateTimeKind::Local);
  // 00:30 less the one-hour offset is 30 minutes before the first tick.
  EXPECT_LT(early.ToBinary(), 0);
  EXPECT_EQ(DateTime::FromBinary(early.ToBinary()), early);
}

TEST(TimeSpanTest, ConversionsComponentsAndText) {
  EXPECT_EQ(TimeSpan::FromHours(1.5).TotalMinutes(), 90.0);
  EXPECT_EQ(TimeSpan::FromDays(0.5).TotalHours(), 12.0);
  EXPECT_EQ(TimeSpan::FromMinutes(2).TotalSeconds(), 120.0);
  EXPECT_EQ(TimeSpan::FromSeconds(1.5).TotalMilliseconds(), 1500.0);
  // Rounds to whole milliseconds with halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
  EXPECT_EQ(TimeSpan::FromMilliseconds(2.5).Millis(), 3);
  EXPECT_EQ(TimeSpan::FromMilliseconds(-2.5).Millis(), -3);
  EXPECT_EQ(TimeSpan::FromDays(2).TotalDays(), 2.0);

  // Five arguments run from days down to milliseconds.
  const TimeSpan t(1, 2, 3, 4, 5);
  EXPECT_EQ(t.Days(), 1);
  EXPECT_EQ(t.Hours(), 2);
  EXPECT_EQ(t.Minutes(), 3);
  EXPECT_EQ(t.Seconds(), 4);
  EXPECT_EQ(t.Milliseconds(), 5);
  // Negating turns the sign of each component, so they stay consistent with the total.
  const TimeSpan n = -t;
  EXPECT_EQ(n.Days(), -1);
  EXPECT_EQ(n.Hours(), -2);
  EXPECT_EQ(n.Seconds(), -4);
  EXPECT_EQ(n.Duration(), t);
  EXPECT_TRUE(n < TimeSpan::Zero());
  EXPECT_EQ(t - t, TimeSpan::Zero());

  // Days and the seven-digit fraction appear only when they are not zero, and a minus sign leads
  // the whole text. Four arguments begin with days and three with hours, so (1, 2, 3, 4) is
  // 1.02:03:04.
  struct {
    TimeSpan t;
    const char* want;
  } cases[] = {
      {TimeSpan(), "00:00:00"},
      {TimeSpan(3, 5, 9), "03:05:09"},
      {TimeSpan(1, 2, 3, 4), "1.02:03:04"},
      {TimeSpan::FromMilliseconds(1500), "00:00:01.5000000"},
      {-TimeSpan::FromSeconds(1), "-00:00:01"},
      {TimeSpan(400, 0, 0, 0), "400.00:00:00"},
  };
  for (auto& c : cases) EXPECT_EQ(c.t.ToString(), c.want);
  // A pattern without a day field drops the day: 1 day and 3 hours gives 03, not 27.
  EXPECT_EQ(TimeSpan(1, 3, 5, 9).ToString("hh\\:mm\\:ss"), "03:05:09");
  // Separators and letters in a span pattern have to be escaped or quoted; here the h and m inside
  // quotes are plain text.
  EXPECT_EQ(TimeSpan(3, 5, 9).ToString("h'h 'm'm'"), "3h 5m");
  EXPECT_EQ(TimeSpan(2, 3, 5, 9).ToString("d\\.hh"), "2.03");
  // 1250 ms is 1 whole second and 250 ms, of which two fraction digits show 25.
  EXPECT_EQ(TimeSpan::FromMilliseconds(1250).ToString("ss\\.ff"), "01.25");
}

}  // namespace
