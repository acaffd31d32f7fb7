/*
 * Checks the parsers for command-line options, clock text and input scripts, and two small helpers
 * that repair UTF-8 and add without overflow. The parsers return false on bad input and write
 * their result to an output argument; those for options and scripts also fill in an error text.
 * None of these tests needs a running engine.
 */
#include <gtest/gtest.h>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/saturating.h"

#include <climits>

using namespace eng;

TEST(AppOptions, ParsesEveryOption) {
  AppOptions o;
  std::string err;
  ASSERT_TRUE(ParseAppOptions({"--headless", "--data-dir", "/tmp/x", "--seed", "42", "--clock", "2026-03-16T10:00:00",
                               "--run-for", "5", "--input", "in.txt", "--screenshot", "1.5:a.png", "--screenshot",
                               "2:b.png", "--prefs-import", "p.json", "--report", "r.json", "--set", "ads.available=false"},
                              o, err))
      << err;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(*o.runFor, 5.0);
  // A repeated option adds an entry in the order given and does not replace the earlier one.
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0].first, 1.5);
  EXPECT_EQ(o.screenshots[1].second, "b.png");
  ASSERT_EQ(o.sets.size(), 1u);
  EXPECT_EQ(o.sets[0].first, "ads.available");
  EXPECT_EQ(o.sets[0].second, "false");
}

TEST(AppOptions, BadOptionsGiveOneLineMessages) {
  // The rows cover an unknown option, a missing value, a wrong sign, trailing letters, a date that
  // doesn't exist, and pairs lacking one half: "1:" has no file name and "=x" has no key.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},           {"--seed"},          {"--seed", "-3"},          {"--seed", "12x"},
      {"--run-for", "abc"},  {"--run-for", "-1"}, {"--clock", "2026-02-30T10:00:00"},
      {"--clock", "tomorrow"}, {"--screenshot", "a.png"}, {"--screenshot", "1:"}, {"--set", "=x"},
      {"--set", "novalue"},
  };
  for (auto& args : bad) {
    // Fresh for each row, so a message left by one row can't satisfy the check of the next.
    AppOptions o;
    std::string err;
    EXPECT_FALSE(ParseAppOptions(args, o, err)) << args[0];
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }
}

TEST(AppOptions, ClockTextIsLocalWallTime) {
  int64_t ms = 0;
  ASSERT_TRUE(ParseClockText("2026-03-16T10:00:00", ms));
  // The wall time is counted as if it were UTC, with no zone offset: 20528 days and 10 hours after
  // the start of 1970, in milliseconds.
  EXPECT_EQ(ms, 1773655200000LL);
  ASSERT_TRUE(ParseClockText("2024-02-29T00:00:00", ms));
  EXPECT_FALSE(ParseClockText("2023-02-29T00:00:00", ms));
}

TEST(InputScript, ParsesEachActionAndRejectsBadLines) {
  std::vector<ScriptEvent> ev;
  std::string err;
  ASSERT_TRUE(ParseInputScript("# a comment\n0.5 tap 540 960\n\n2.0 drag 540 1500 300 800\n3 key escape\n4.0 click "
                               "Canvas/Play Button\n",
                               ev, err))
      << err;
  // The comment and the blank line give no event, so four remain.
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].kind, ScriptEvent::Kind::Tap);
  EXPECT_EQ(ev[1].x2, 300);
  EXPECT_EQ(ev[2].text, "escape");
  // A click target runs to the end of the line, spaces included.
  EXPECT_EQ(ev[3].text, "Canvas/Play Button");
  for (std::string badLine : {"x tap 1 2", "1 tap 1", "1 jump", "1 drag 1 2 3", "1 tap 1 2 3", "-1 tap 1 2"}) {
    std::vector<ScriptEvent> e2;
    EXPECT_FALSE(ParseInputScript(badLine, e2, err)) << badLine;
    // Line numbers in messages count from 1, and each bad script has a single line.
    EXPECT_NE(err.find("line 1"), std::string::npos);
  }
}

namespace {

// Log lines and reports quote stored texts; whatever reads them gets valid UTF-8.
TEST(Log, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"plain", "Coins 1,234", "Coins 1,234"},
      {"valid two to four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2"},
      {"stray bytes", "a\xFF" "b\xFE", "a" + r + "b" + r},
      {"cut short at the end", "ab\xE2\x82", "ab" + r + r},
      {"lone continuation", "\x80x", r + "x"},
      {"overlong slash", "\xC0\xAF", r + r},
      {"surrogate", "\xED\xA0\x80", r + r + r},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"nul kept", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  // Each byte that can't be part of a valid character is replaced on its own, so the two bytes of
  // a cut-off character give two replacements and the three of a surrogate give three.
  for (const auto& c : cases) EXPECT_EQ(eng::ReplaceInvalidUtf8(c.in), c.out) << c.name;

  eng::Debug::BeginCapture();
  eng::Debug::LogWarning("name \xFF");
  const auto lines = eng::Debug::EndCapture();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].second, "name " + r);
}

}  // namespace

namespace {

TEST(SatAdd, StopsAtTheEndsOfInt) {
  // The second operand is wider than int because it may itself be out of range: 4294967296
  // narrowed to 32 bits would be 0, and the sum would wrongly come out as 0 instead of INT_MAX.
  struct Case {
    int a;
    long long b;
    int sum;
  } cases[] = {{1, 2, 3}, {INT_MAX, 1, INT_MAX}, {INT_MAX - 5, 50, INT_MAX}, {INT_MIN, -1, INT_MIN},
               {0, 4294967296LL, INT_MAX}, {-3, 3, 0}};
  for (const auto& c : cases) EXPECT_EQ(eng::SatAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
