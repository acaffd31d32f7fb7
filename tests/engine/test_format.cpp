/*
 * Pins the exact text that Format produces for numbers, ordinals and C#-style placeholders, mostly
 * through tables of input and wanted output. Halves round to even on the exact binary value, bad
 * placeholders are logged and do not throw, and the global C++ locale has no influence. The locale
 * test replaces process-wide state and restores it before comparing.
 */
#include "engine/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <cmath>
#include <string>

#include "engine/log.h"

using eng::Debug;
using eng::Format;

namespace {

// The sign is not counted as a digit, so -999 gets no comma. LLONG_MIN has no positive counterpart
// in long long, so an implementation that simply negates the value would overflow.
TEST(FormatTest, N0GroupsThousands) {
  struct {
    long long v;
    const char* want;
  } cases[] = {{0, "0"},           {999, "999"},          {1000, "1,000"},
               {1234567, "1,234,567"}, {-1234, "-1,234"}, {-999, "-999"},
               {100000, "100,000"},  {LLONG_MAX, "9,223,372,036,854,775,807"},
               {LLONG_MIN, "-9,223,372,036,854,775,808"}};
  for (const auto& c : cases) EXPECT_EQ(Format::N0(c.v), c.want) << c.v;
}

// Width counts digits without the sign: -5 at width 2 is "-05", three characters. It is a minimum,
// so 12345 at width 2 stays whole.
TEST(FormatTest, PadFillsWithZerosAndNeverCuts) {
  struct {
    int v, width;
    const char* want;
  } cases[] = {{5, 2, "05"}, {-5, 2, "-05"}, {12, 4, "0012"}, {12345, 2, "12345"},
               {0, 3, "000"}, {7, 0, "7"},   {INT_MIN, 2, "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(Format::Pad(c.v, c.width), c.want) << c.v << " " << c.width;
}

// 0.125 and 0.375 are exact in binary and so are true halves, going to the even digits 0.12 and
// 0.38. A negative value that rounds to zero loses its sign, and 1e21 is beyond long long, so the
// digits cannot come from an integer cast.
TEST(FormatTest, FixedRoundsHalvesToEvenOnTheExactValue) {
  struct {
    double v;
    int decimals;
    const char* want;
  } cases[] = {
      {2.5, 0, "2"},        {3.5, 0, "4"},       {-2.5, 0, "-2"},      {0.125, 2, "0.12"},
      {0.375, 2, "0.38"},   {2.675, 2, "2.67"},  // 2.675 is 2.67499999... in binary
      {1.0, 3, "1.000"},    {-0.001, 2, "0.00"}, {1234567.891, 1, "1234567.9"},
      {1e21, 0, "1000000000000000000000"},       {0.5, 0, "0"},        {1.5, 0, "2"},
      {NAN, 2, "NaN"},      {-INFINITY, 1, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format::Fixed(c.v, c.decimals), c.want) << c.v << " " << c.decimals;
}

// The last two digits decide first: 111 ends in 11 and takes "th", while 101 takes "st". Zero and
// negative numbers get no suffix.
TEST(FormatTest, OrdinalSuffixes) {
  struct {
    int v;
    const char* want;
  } cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"}, {12, "12th"},
               {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"},   {101, "101st"},
               {111, "111th"}, {112, "112th"}, {1000, "1000th"}, {0, "0"}, {-3, "-3"}};
  for (const auto& c : cases) EXPECT_EQ(Format::Ordinal(c.v), c.want) << c.v;
}

// Results are stored as strings because the arguments differ in type from row to row. In custom
// formats a 0 forces a digit and a # drops out when not needed, so 2.0 under "#0.##" is "2". Hex
// of -1 shows its 32-bit pattern, and an alignment of 5 pads on the left while -4 pads on the
// right.
TEST(FormatTest, CsharpPlaceholders) {
  struct {
    std::string got;
    const char* want;
  } cases[] = {
      {Format::Csharp("{0}", 5), "5"},
      {Format::Csharp("{0} of {1}", 3, 7), "3 of 7"},
      {Format::Csharp("{1}{0}{1}", "a", "b"), "bab"},
      {Format::Csharp("{0:n0}", 1234567), "1,234,567"},
      {Format::Csharp("{0:N0}", -1234), "-1,234"},
      {Format::Csharp("{0:n0}", 1234.5), "1,234"},  // half to even
      {Format::Csharp("{0:N2}", 1234.567), "1,234.57"},
      {Format::Csharp("character_{0:0000}", 7), "character_0007"},
      {Format::Csharp("_score_{0:00000000}", 123456789LL), "_score_123456789"},
      {Format::Csharp("click_{0:00}", 1), "click_01"},
      {Format::Csharp("{0:00}", -5), "-05"},
      {Format::Csharp("{0:D2}:{1:D2}:{2:D2}", 3, 5, 9), "03:05:09"},
      {Format::Csharp("{0:X2}{1:X2}{2:x2}", 255, 8, 171), "FF08ab"},
      {Format::Csharp("{0:X}", -1), "FFFFFFFF"},
      {Format::Csharp("{0:F1}", 2.25), "2.2"},
      {Format::Csharp("{0:#0.##}", 1.5), "1.5"},
      {Format::Csharp("{0:#0.##}", 2.0), "2"},
      {Format::Csharp("{0:#0.##}", 0.333), "0.33"},
      {Format::Csharp("{0:0.00}", 1.0), "1.00"},
      {Format::Csharp("{0:#,0}", 1234567), "1,234,567"},
      {Format::Csharp("{0:0'%'}", 45), "45%"},
      {Format::Csharp("{0}", 0.1), "0.1"},
      {Format::Csharp("{0}", 1.0), "1"},
      {Format::Csharp("{0}", 1e15), "1E+15"},
      {Format::Csharp("{0}", 0.00001), "1E-05"},
      {Format::Csharp("{0}", 123456.25f), "123456.25"},
      {Format::Csharp("{0}", true), "True"},
      {Format::Csharp("{0}", std::string("Ann")), "Ann"},
      {Format::Csharp("{0:00}", "text"), "text"},  // text ignores number formats
      {Format::Csharp("{0,5}|{1,-4}|", 42, "ab"), "   42|ab  |"},
      {Format::Csharp("{{0}} is {0}", 1), "{0} is 1"},
      {Format::Csharp("Music {0}", "On"), "Music On"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Only one argument, 9, is passed, so index 1 is out of range. An unknown format letter is the
// exception to keeping the text: "{0:Q3}" logs, yet still yields the plain value.
TEST(FormatTest, BadPlaceholdersAreLoggedAndKeptAsWritten) {
  struct {
    const char* fmt;
    const char* want;
  } cases[] = {{"{1}", "{1}"}, {"a {x} b", "a {x} b"}, {"open {0", "open {0"}, {"close }", "close }"},
               {"{0:Q3}", "9"}, {"{-1}", "{-1}"}};
  for (const auto& c : cases) {
    // A capture per case keeps one case's message from satisfying the next.
    Debug::BeginCapture();
    EXPECT_EQ(Format::Csharp(c.fmt, 9), c.want) << c.fmt;
    EXPECT_TRUE(Debug::CapturedContains("[Format] ")) << c.fmt;
    Debug::EndCapture();
  }
}

// A locale with a decimal comma and dot groups, as a player's machine may have.
struct GermanPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character's numeric value is the group size, so this is the byte 3 and not the digit '3'.
  std::string do_grouping() const override { return "\3"; }
};

TEST(FormatTest, TheCppLocaleChangesNothing) {
  // The new locale takes ownership of the facet and deletes it, so there is no matching delete.
  // The call returns the previous global locale, kept for restoring.
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new GermanPunct));
  const std::string text = Format::Csharp("{0:n0} {1:F2} {2} {3:#0.##}", 1234567, 1.5, 0.25, 2.5);
  const std::string fixed = Format::Fixed(1.25, 1);
  // Restored before the expectations, so they and later tests run under the old locale.
  std::locale::global(before);
  EXPECT_EQ(text, "1,234,567 1.50 0.25 2.5");
  EXPECT_EQ(fixed, "1.2");
}

}  // namespace
