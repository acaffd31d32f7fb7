/*
 * Checks that records survive the trip to JSON text and back, and what happens when the text does
 * not fit the record. A record lists its fields once, in a templated Visit that hands each name
 * and reference to a visitor, and that single list serves both writing and reading. Written text
 * is compared with what nlohmann's ordered_json produces from it, so the expected form comes from
 * an independent writer. The fixture captures the log around each test, because reading reports
 * wrong fields and malformed text there.
 */
#include "engine/json_record.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/log.h"
#include <nlohmann/json.hpp>

using eng::Debug;
using eng::Json;

namespace {

// Enum fields are written as their number: the key order test expects Classic as 0.
enum class Theme { Classic = 0, Night = 3 };

struct Cell {
  int x = 0, y = 0;
  template <class V>
  void Visit(V& v) {
    v("x", x);
    v("y", y);
  }
  bool operator==(const Cell&) const = default;
};

struct Undo {
  std::vector<int> board;
  int score = 0;
  template <class V>
  void Visit(V& v) {
    v("board", board);
    v("score", score);
  }
  bool operator==(const Undo&) const = default;
};

// Holds one field for each kind of value the tests cover. Several defaults are deliberately
// distinct from zero or empty, such as score 7 and bricks {1, 2}, so a field that kept its default
// can be told from one that was cleared. A new field also needs a line in Visit and a place in the
// exact text of the key order test.
struct Save {
  int score = 7;
  bool sound = true;
  int64_t best = 0;
  float volume = 0.5f;
  double ratio = 0.25;
  std::string name = "Ann";
  Theme theme = Theme::Classic;
  std::vector<int> bricks = {1, 2};
  std::vector<std::vector<int>> grid;
  std::vector<Cell> cells;
  // The elements of vector<bool> are proxies, not bool objects, so a visitor cannot bind a bool&
  // to them as it can with the other lists.
  std::vector<bool> flags;
  std::map<std::string, int> counts;
  Cell cursor{1, 1};
  std::vector<Undo> undo;
  unsigned short small = 0;

  // The order of these calls is the order of the keys in the text. Visit is not const because
  // reading assigns through the same references.
  template <class V>
  void Visit(V& v) {
    v("score", score);
    v("sound", sound);
    v("best", best);
    v("volume", volume);
    v("ratio", ratio);
    v("name", name);
    v("theme", theme);
    v("bricks", bricks);
    v("grid", grid);
    v("cells", cells);
    v("flags", flags);
    v("counts", counts);
    v("cursor", cursor);
    v("undo", undo);
    v("small", small);
  }
  bool operator==(const Save&) const = default;
};

class JsonTest : public ::testing::Test {
 protected:
  void SetUp() override { Debug::BeginCapture(); }
  void TearDown() override { Debug::EndCapture(); }
};

TEST_F(JsonTest, KeysAreWrittenInVisitOrder) {
  Save s;
  EXPECT_EQ(Json::ToString(s),
            R"({"score":7,"sound":true,"best":0,"volume":0.5,"ratio":0.25,"name":"Ann","theme":0,"bricks":[1,2],)"
            R"("grid":[],"cells":[],"flags":[],"counts":{},"cursor":{"x":1,"y":1},"undo":[],"small":0})");
  const std::string pretty = Json::ToString(Cell{3, 4}, true);
  EXPECT_EQ(pretty, "{\n  \"x\": 3,\n  \"y\": 4\n}");
}

// Gives each field a value other than its default, so a field lost in writing or reading makes the
// round trip compare unequal. The empty bricks matter too: reading [] must replace the default {1,
// 2}.
Save Filled() {
  Save s;
  s.score = -12;
  s.sound = false;
  // Needs all 63 value bits; a detour through double, which is exact only up to 2^53, would change
  // it.
  s.best = INT64_MAX;
  s.volume = 0.1f;
  s.ratio = 1.0 / 3.0;
  // Covers characters that JSON must escape, a control character, and UTF-8 sequences of two and
  // four bytes.
  s.name = "quote \" backslash \\ newline \n tab \t bell \x07 \xC3\xBC \xF0\x9F\x98\x80";
  s.theme = Theme::Night;
  s.bricks = {};
  s.grid = {{1, 2, 3}, {}, {4}};
  s.cells = {{0, 1}, {2, 3}};
  s.flags = {true, false, true};
  // std::map sorts its keys, so "a" is written before "b" whatever the order here.
  s.counts = {{"b", 2}, {"a", 1}};
  s.cursor = {4, 4};
  s.undo = {{{1, 0, 2}, 10}, {{}, 0}};
  s.small = 65535;
  return s;
}

// Our writer skips the library's tree for speed; its text must be what the library would write.
TEST_F(JsonTest, TextIsWhatTheJsonLibraryWouldWrite) {
  const Save s = Filled();
  const std::string compact = Json::ToString(s);
  const std::string pretty = Json::ToString(s, true);
  // ordered_json keeps keys in the order it read them. The plain json type would sort them, and
  // the dump would no longer match the Visit order.
  const auto parsed = nlohmann::ordered_json::parse(compact);
  EXPECT_EQ(parsed.dump(), compact);
  EXPECT_EQ(parsed.dump(2), pretty);
  EXPECT_EQ(nlohmann::ordered_json::parse(pretty), parsed);
}

// Lists of records are written from kept text while their elements stay as they were; any edit
// between two writes must show in the second. The pretty writer keeps nothing: it is the oracle.
TEST_F(JsonTest, AListOfRecordsWrittenAgainShowsEveryEdit) {
  struct Edit {
    const char* name;
    void (*apply)(Save&);
  };
  const Edit edits[] = {
      {"one number inside an element", [](Save& s) { s.undo[1].board[2] = 9; }},
      {"an element's score", [](Save& s) { s.undo[2].score += 1; }},
      {"the last element popped", [](Save& s) { s.undo.pop_back(); }},
      {"an element pushed", [](Save& s) { s.undo.push_back({{7, 7}, 70}); }},
      {"the first element dropped", [](Save& s) { s.undo.erase(s.undo.begin()); }},
      {"the list emptied", [](Save& s) { s.undo.clear(); }},
      {"an element changed, written and changed back",
       [](Save& s) {
         // The write in between sees a score of 25. After the change back to 20, the next write
         // must not repeat the text made for 25.
         s.undo[1].score += 5;
         Json::ToString(s);
         s.undo[1].score -= 5;
       }},
      {"the first element dropped, written and put back",
       [](Save& s) {
         // Dropping the first element moves the others down one place, and putting it back moves
         // them up again, with a write at each arrangement.
         const Undo first = s.undo.front();
         s.undo.erase(s.undo.begin());
         Json::ToString(s);
         s.undo.insert(s.undo.begin(), first);
       }},
      {"a cell moved", [](Save& s) { s.cells[0].x = 5; }},
      {"another record's list", [](Save& s) { s = Filled(); }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    Save s = Filled();
    // Four elements of three numbers each, so the edits that index undo[1].board[2] and undo[2]
    // have something to change.
    s.undo = {{{1, 2, 3}, 10}, {{4, 5, 6}, 20}, {{7, 8, 9}, 30}, {{1, 1, 1}, 40}};
    s.cells = {{0, 1}, {2, 3}};
    Json::ToString(s);
    // The second write runs with nothing changed since the first, so the edit below meets text
    // that has already been kept and had a chance to be reused.
    Json::ToString(s);
    e.apply(s);
    const std::string compact = Json::ToString(s);
    // Parsing the pretty text and dumping it without an indent gives the compact form to expect.
    EXPECT_EQ(compact, nlohmann::ordered_json::parse(Json::ToString(s, true)).dump());
    Save back;
    // Reading back also ties the text to the record itself, not just to the other writer.
    ASSERT_TRUE(Json::FromString(compact, back));
    EXPECT_EQ(back, s);
  }
  // the same edits one after another on one record: each write starts from what the last one kept
  Save s = Filled();
  s.undo = {{{1, 2, 3}, 10}, {{4, 5, 6}, 20}, {{7, 8, 9}, 30}, {{1, 1, 1}, 40}, {{2, 2}, 50}};
  Json::ToString(s);
  for (int round = 0; round < 2; ++round)
    for (const Edit& e : edits) {
      SCOPED_TRACE(std::string(e.name) + ", in turn");
      e.apply(s);
      if (s.undo.size() < 3) s.undo.insert(s.undo.begin(), {{{3, 1}, 5}, {{round}, 6}, {{1, 2, 3}, 10}});
      EXPECT_EQ(Json::ToString(s), nlohmann::ordered_json::parse(Json::ToString(s, true)).dump());
    }
}

TEST_F(JsonTest, EverythingRoundTrips) {
  const Save s = Filled();
  Save back;
  back.bricks = {9, 9, 9};  // replaced, not appended to
  ASSERT_TRUE(Json::FromString(Json::ToString(s), back));
  EXPECT_EQ(back, s);
  ASSERT_TRUE(Json::FromString(Json::ToString(s, true), back));
  EXPECT_EQ(back, s);
  EXPECT_TRUE(Debug::Captured().empty());
}

struct F {
  float f = 0;
  double d = 0;
  template <class V>
  void Visit(V& v) {
    v("f", f);
    v("d", d);
  }
};

TEST_F(JsonTest, FloatsReadBackExactlyAndStayShort) {
  // The range ends include the smallest subnormals, where few digits of precision remain. 16777217
  // is 2^24 + 1, which a float cannot hold, so the literal is already rounded to 16777216.
  const float floats[] = {0.1f, 1.0f / 3.0f, FLT_MIN, FLT_TRUE_MIN, FLT_MAX, -2.5e-7f, 16777217.0f, 123456.789f};
  const double doubles[] = {0.1, 1.0 / 3.0, DBL_MIN, DBL_MAX, -4.9e-324, 1e21};
  for (size_t i = 0; i < std::size(floats); ++i) {
    // There are eight floats and six doubles, so the last two floats are paired with the first two
    // doubles again.
    F in{floats[i], doubles[i % std::size(doubles)]}, out;
    const std::string text = Json::ToString(in);
    ASSERT_TRUE(Json::FromString(text, out)) << text;
    EXPECT_EQ(out.f, in.f) << text;
    EXPECT_EQ(out.d, in.d) << text;
  }
  // The float must be written with its own precision: 0.1f widened to double would print as
  // 0.10000000149011612.
  EXPECT_EQ(Json::ToString(F{0.1f, 0.1}), R"({"f":0.1,"d":0.1})");
  EXPECT_EQ(Json::ToString(F{2.0f, 3.0}), R"({"f":2.0,"d":3.0})");  // numbers with a point stay floats
}

TEST_F(JsonTest, MissingFieldsKeepDefaultsAndUnknownOnesAreIgnored) {
  Save s;
  s.score = 99;  // reading starts from the record's defaults, not from what `s` held
  ASSERT_TRUE(Json::FromString(R"({"name":"Bo","extra":{"deep":[1,2,{"x":1}]},"cursor":{"y":9,"z":1}})", s));
  Save expect;
  expect.name = "Bo";
  expect.cursor = {0, 9};  // a nested record starts from its own defaults too
  // Replaces the 0 set just above: the missing x keeps the 1 that Save gives its cursor, so the
  // expected cursor is {1, 9}.
  expect.cursor.x = Save{}.cursor.x;
  EXPECT_EQ(s, expect);
  EXPECT_TRUE(Debug::Captured().empty());
}

TEST_F(JsonTest, WrongTypesKeepTheirDefaultsAndAreLogged) {
  // Wrong covers range as well as kind: 3000000000 is above the int maximum of 2147483647, 1e300
  // is above FLT_MAX, and -1 does not fit an unsigned type. A fraction such as 1.5 is refused for
  // an int instead of being cut to 1.
  struct Case {
    const char* text;
    const char* field;
  } cases[] = {
      {R"({"score":"12"})", "score"},
      {R"({"score":1.5})", "score"},
      {R"({"score":3000000000})", "score"},
      {R"({"sound":1})", "sound"},
      {R"({"name":5})", "name"},
      {R"({"volume":"loud"})", "volume"},
      {R"({"volume":1e300})", "volume"},
      {R"({"bricks":{"a":1}})", "bricks"},
      {R"({"cursor":[1,1]})", "cursor"},
      {R"({"counts":[1]})", "counts"},
      {R"({"small":-1})", "small"},
      {R"({"theme":null})", "theme"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Debug::BeginCapture();
    Save s;
    // The text is valid JSON, so reading still succeeds; the log is the sole sign of the bad
    // field.
    ASSERT_TRUE(Json::FromString(c.text, s));
    EXPECT_EQ(s, Save{});
    EXPECT_TRUE(Debug::CapturedContains(std::string("field '") + c.field + "' has the wrong type"));
    EXPECT_TRUE(Debug::CapturedContains("[Json] "));
  }

  // A wrong element keeps an element default and the rest still reads; the log names the element.
  Debug::BeginCapture();
  Save s;
  ASSERT_TRUE(Json::FromString(R"({"score":3.0,"grid":[[1,"x",3]],"cells":[{"x":"no","y":2}],"counts":{"a":true,"b":2}})", s));
  EXPECT_EQ(s.score, 3);  // an integral number written with a point is still an int
  // The bad element becomes 0 and keeps its place, so 3 stays at index 2.
  EXPECT_EQ(s.grid, (std::vector<std::vector<int>>{{1, 0, 3}}));
  EXPECT_EQ(s.cells, (std::vector<Cell>{{0, 2}}));
  // The key "a" stays in the map with 0, since true is not accepted as a number.
  EXPECT_EQ(s.counts, (std::map<std::string, int>{{"a", 0}, {"b", 2}}));
  EXPECT_TRUE(Debug::CapturedContains("field 'grid[0][1]'"));
  EXPECT_TRUE(Debug::CapturedContains("field 'cells[0].x'"));
  EXPECT_TRUE(Debug::CapturedContains("field 'counts.a'"));
}

TEST_F(JsonTest, MalformedTextResetsTheRecordLogsAndFails) {
  // Valid JSON fails too when its top level is not an object, as with [1,2], 42 and null. In the
  // last text \xC3 announces a two-byte character, but \x28 cannot continue one.
  const char* texts[] = {"", "{", "{\"score\":}", "[1,2]", "42", "null", "{\"score\":1} trailing", "\xFF\xFE",
                         "{\"name\":\"\xC3\x28\"}"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    Debug::BeginCapture();
    Save s;
    s.score = 100;
    s.bricks = {5};
    EXPECT_FALSE(Json::FromString(t, s));
    // The old score of 100 and bricks {5} must be gone as well: a failed read leaves defaults, not
    // the previous contents.
    EXPECT_EQ(s, Save{});
    const auto lines = Debug::EndCapture();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[0].second.rfind("[Json] ", 0), 0u) << lines[0].second;
    EXPECT_NE(lines[0].second.find("Save"), std::string::npos) << lines[0].second;  // names the record type
  }
}

TEST_F(JsonTest, InvalidUtf8InAStringIsWrittenWithoutThrowing) {
  Save s;
  s.name = "bad \xC3\x28 byte";
  const std::string text = Json::ToString(s);
  Save back;
  // The reader rejects malformed UTF-8, so a successful read shows the writer did not copy the bad
  // byte through unchanged. What takes its place is left open; the check below just looks for the
  // text before it.
  EXPECT_TRUE(Json::FromString(text, back));
  EXPECT_NE(back.name.find("bad "), std::string::npos);
}

}  // namespace
