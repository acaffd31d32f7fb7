/*
 * Checks the general helpers of Utility and Kvo::Utilities: number, timer and colour text,
 * shuffling, hashing, CSV and JSON text, list operations, file search and object trees. Pure
 * helpers are run on plain values, often from a table of inputs and expected results, while those
 * that need settings, resources or game objects run on a CoreTest fixture. Random source, clock,
 * log capture and resource root are shared by the whole process, so a test sets them just before
 * use; the clock and the root are put back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "core/utilities.h"
#include "core/utility.h"
#include "core_fixture.h"
#include "engine/date_time.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "engine/time.h"

namespace {

// Colours hold channels from 0 to 1, so each byte is divided by 255: 128 is about 0.502. A failure
// is reported at these lines, so the caller adds a trace with its input.
void ExpectColor(eng::Color c, int r, int g, int b, int a) {
  EXPECT_FLOAT_EQ(c.r, r / 255.f);
  EXPECT_FLOAT_EQ(c.g, g / 255.f);
  EXPECT_FLOAT_EQ(c.b, b / 255.f);
  EXPECT_FLOAT_EQ(c.a, a / 255.f);
}

// Target for reading JSON back: Visit ties each key to a member, and the map accepts an object
// with any keys. The key names must match those in the JSON test.
struct Any {
  std::map<std::string, int> numbers;
  std::string text;
  template <class V>
  void Visit(V& v) {
    v("numbers", numbers);
    v("text", text);
  }
};

}  // namespace

TEST(Utility, ThousandsSeparatorsAreInvariant) {
  struct Case {
    int value;
    const char* text;
  };
  // INT_MIN is included because its positive counterpart does not fit an int, so negating first
  // would overflow.
  for (const Case& c : std::vector<Case>{{0, "0"},
                                         {999, "999"},
                                         {1000, "1,000"},
                                         {1234567, "1,234,567"},
                                         {1000000, "1,000,000"},
                                         {-1234, "-1,234"},
                                         {INT_MIN, "-2,147,483,648"}})
    EXPECT_EQ(Utility::ChangeThousandsSeparator(c.value), c.text);
}

TEST(Utility, HexColoursOfSixAndEightDigits) {
  struct Case {
    const char* hex;
    int r, g, b, a;
  };
  // A leading "#" or "0x" is optional and either letter case is read. The fourth pair is alpha,
  // hex 80 = 128, and without it alpha is 255. The trailing space also makes seven characters
  // after the "#", so the same rule applies.
  const std::vector<Case> cases = {
      {"#FF000080", 255, 0, 0, 128}, {"0x00ff00", 0, 255, 0, 255},   {"3b3253", 59, 50, 83, 255},
      {"dbd5e4", 219, 213, 228, 255}, {"00D3FF", 0, 211, 255, 255},  {"0x16958eff", 22, 149, 142, 255},
      {"3b32530", 59, 50, 83, 255},  // seven digits: alpha is read only with exactly eight
      {"#3b3253 ", 59, 50, 83, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    ExpectColor(Utility::HexToColor(c.hex), c.r, c.g, c.b, c.a);
  }
}

TEST(Utility, TextThatIsNotAColourIsLoggedAndGivesWhite) {
  // Empty, too short, not hexadecimal, and a prefix without digits. White alone could be a real
  // colour, so the log line is checked too.
  for (const char* bad : {"", "12345", "#zz0000", "0x"}) {
    eng::Debug::BeginCapture();
    EXPECT_EQ(Utility::HexToColor(bad), eng::Color::white()) << bad;
    EXPECT_TRUE(eng::Debug::CapturedContains("[Utility]")) << bad;
    eng::Debug::EndCapture();
  }
}

TEST(Utility, ColourToHexRoundsHalvesToEvenAndClamps) {
  EXPECT_EQ(Utility::ColorToHex({1, 0, 0, 0.5f}), "FF000080");  // 127.5 -> 128
  // Red 2 is clamped to FF and green -1 to 00; blue is 0.2 * 255 = 51, hex 33.
  EXPECT_EQ(Utility::ColorToHex({2, -1, 0.2f, 1}), "FF0033FF");
  // The output has no prefix, is in upper case and includes alpha, so six digits come back as
  // eight.
  EXPECT_EQ(Utility::ColorToHex(Utility::HexToColor("16958e")), "16958EFF");
}

TEST(Utility, ShuffleEmptiesTheInputAndKeepsEveryElement) {
  std::vector<int> one{7};
  EXPECT_EQ(Utility::ShuffleList(one), std::vector<int>{7});
  EXPECT_TRUE(one.empty());

  std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int> out = Utility::ShuffleList(many);
  EXPECT_TRUE(many.empty());
  // The order is random, so both sides are compared sorted: no element may be lost or doubled.
  std::sort(out.begin(), out.end());
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

  // The game's one random source decides, so a seeded run repeats.
  std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
  eng::Random::Seed(42);
  auto ra = Utility::ShuffleList(a);
  // Seeding again restarts the sequence. The second run uses the copy b because the first shuffle
  // emptied a.
  eng::Random::Seed(42);
  EXPECT_EQ(Utility::ShuffleList(b), ra);
}

TEST_F(CoreTest, InternetFollowsTheDevicesReachability) {
  EXPECT_TRUE(Utility::CheckInternet());
  // The override takes effect at the next call, so the test needs no real network change.
  eng::Settings::Override("web.reachable", "false");
  EXPECT_FALSE(Utility::CheckInternet());
}

TEST(Utilities, GreatestCommonDivisorDownToTwo) {
  struct Case {
    int a, b, gcd;
  };
  // The result is 1 when no common divisor of 2 or more is found; a zero or negative argument
  // gives 1 as well, as in the pairs 0, 5 and -4, 8.
  for (const Case& c : std::vector<Case>{{12, 18, 6}, {18, 12, 6}, {7, 7, 7}, {1, 9, 1}, {0, 5, 1}, {-4, 8, 1}, {9, 28, 1}})
    EXPECT_EQ(Kvo::Utilities::GCD(c.a, c.b), c.gcd) << c.a << "," << c.b;
}

TEST(Utilities, TimerText) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Fractions of a second are cut off, not rounded: 125.7 is 2 minutes and 5 seconds. Minutes do
  // not roll over into hours, so 6000 seconds give a three-digit 100.
  for (const Case& c : std::vector<Case>{{0, "00:00"}, {59.9f, "00:59"}, {60, "01:00"}, {125.7f, "02:05"}, {6000, "100:00"}})
    EXPECT_EQ(Kvo::Utilities::FormatTimer(c.seconds), c.text) << c.seconds;
}

TEST(Utilities, SmallValueHelpers) {
  using U = Kvo::Utilities;
  EXPECT_EQ(U::CharToLower(U'A'), U'a');
  EXPECT_EQ(U::CharToLower(U'Z'), U'z');
  // This character comes directly after Z and guards the upper end of the range.
  EXPECT_EQ(U::CharToLower(U'['), U'[');
  EXPECT_EQ(U::CharToLower(U'\u00C4'), U'\u00C4');  // capital A with umlaut stays
  EXPECT_EQ(U::CharToLower('Q'), 'q');
  // Both curves are cubic: 0.5 cubed is 0.125, and easing out mirrors it as 1 - 0.125 = 0.875.
  EXPECT_FLOAT_EQ(U::EaseIn(0.5f), 0.125f);
  EXPECT_FLOAT_EQ(U::EaseOut(0.5f), 0.875f);
  EXPECT_FLOAT_EQ(U::EaseOut(1.f), 1.f);
  // The angle is in degrees and turns counter-clockwise, taking the x axis to the y axis. The
  // cosine of 90 degrees is not exactly 0 in floating point, hence the tolerance.
  const eng::Vector2 r = U::Rotate({1, 0}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.y, 1, 1e-6);
  int a = 1, b = 2;
  U::SwapValue(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

TEST(Utilities, SystemTimeIsTheDevicesUniversalMilliseconds) {
  // on a fixed clock, so two reads agree however busy the machine is; the local offset is left out
  const int64_t local = eng::DateTime(2026, 3, 16, 10, 0, 0).Millis() - eng::DateTime(1970, 1, 1).Millis();
  // The second argument is the local offset in minutes; 60 * 60000 = 3,600,000 ms are taken off
  // the local time below.
  eng::Clock::SetFake(local, 60);
  EXPECT_DOUBLE_EQ(Kvo::Utilities::SystemTimeInMilliseconds(), static_cast<double>(local - 60 * 60000));
  eng::Clock::Advance(1234);
  EXPECT_DOUBLE_EQ(Kvo::Utilities::SystemTimeInMilliseconds(), static_cast<double>(local - 60 * 60000 + 1234));
  // There is no fixture here to restore the clock, and later tests would otherwise run on the
  // fixed time.
  eng::Clock::UseSystem();
}

TEST(Utilities, XorTextComesBackWithTheSameKey) {
  // The last character takes two UTF-16 units, so a surrogate pair has to survive as well.
  const std::u16string text = u"Merge \u00E9 \U0001F600";
  const std::u16string coded = Kvo::Utilities::EncryptDecrypt(text, 0x12345);
  EXPECT_NE(coded, text);
  EXPECT_EQ(coded[0], static_cast<char16_t>(u'M' ^ 0x2345));  // low 16 bits of the key
  // Applying the same XOR twice cancels it, so one function serves both directions.
  EXPECT_EQ(Kvo::Utilities::EncryptDecrypt(coded, 0x12345), text);
}

TEST(Utilities, Md5OfTheAsciiBytes) {
  struct Case {
    const char* text;
    const char* hash;
  };
  // Each UTF-16 unit outside ASCII is hashed as a question mark, so different texts can share a
  // hash.
  const std::vector<Case> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"caf\u00e9", "333027b148fc48b3494f9b895f9c857a"},  // as "caf?"
      {"\U0001F600", "ea03fcb8c47822bce772cf6c07d0ebbb"},  // two units: "??"
  };
  for (const Case& c : cases) EXPECT_EQ(Kvo::Utilities::CalculateMD5Hash(c.text), c.hash) << c.text;
  // These lengths sit at the edges of MD5's 64-byte block. 55 bytes plus the marker byte and the
  // 8-byte length fill one block exactly; 56 need a second; 64 fill the first and leave the
  // padding to the next.
  EXPECT_EQ(Kvo::Utilities::CalculateMD5Hash(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
  EXPECT_EQ(Kvo::Utilities::CalculateMD5Hash(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
  EXPECT_EQ(Kvo::Utilities::CalculateMD5Hash(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
}

TEST(Utilities, CsvSplitsAtLineFeedsAndDelimiters) {
  using Lines = std::vector<std::vector<std::string>>;
  // Empty text is one line with one empty field, not an empty list; for the same reason a final
  // line feed below adds such a line.
  EXPECT_EQ(Kvo::Utilities::ParseCSVFile("", ','), (Lines{{""}}));
  EXPECT_EQ(Kvo::Utilities::ParseCSVFile("a,b\nc", ','), (Lines{{"a", "b"}, {"c"}}));
  EXPECT_EQ(Kvo::Utilities::ParseCSVFile("a,,b \n", ','), (Lines{{"a", "", "b "}, {""}}));
  // Quotes have no special meaning: the delimiter between them still splits, and they stay in the
  // fields.
  EXPECT_EQ(Kvo::Utilities::ParseCSVFile("x;\"y;z\"", ';'), (Lines{{"x", "\"y", "z\""}}));
}

TEST(Utilities, JsonTextIsEscapedAndParsesBack) {
  using J = Kvo::JsonData;
  const J data = J::Dict({{"numbers", J::Dict({{"a", 1}, {"b", -2}})}, {"text", "say \"hi\"\\ \n"}});
  const std::string json = Kvo::Utilities::ConvertToJsonString(data);
  EXPECT_EQ(json, R"({"numbers":{"a":1,"b":-2},"text":"say \"hi\"\\ \n"})");
  Any back;
  ASSERT_TRUE(eng::Json::FromString(json, back));
  EXPECT_EQ(back.numbers.at("b"), -2);
  EXPECT_EQ(back.text, "say \"hi\"\\ \n");

  EXPECT_EQ(Kvo::Utilities::ConvertToJsonString(J::Dict({})), "{}");
  // A single character becomes a string of length one, and a null pointer becomes null.
  EXPECT_EQ(Kvo::Utilities::ConvertToJsonString(J::List({true, 'c', 2.5, nullptr})), R"([true,"c",2.5,null])");
  // Escaped once more it sits inside a JSON string.
  const std::string inner = Kvo::Utilities::ConvertToJsonString(J::Dict({{"k", "v\"w"}}), true);
  // The quote is escaped twice: v"w becomes v\"w in the JSON text, then v\\\"w once that text is
  // escaped as a whole.
  EXPECT_EQ(inner, R"({\"k\":\"v\\\"w\"})");
  Any holder;
  // Parsing the outer object removes one layer of escapes and leaves the inner JSON text.
  ASSERT_TRUE(eng::Json::FromString(R"({"text":")" + inner + R"("})", holder));
  EXPECT_EQ(holder.text, R"({"k":"v\"w"})");
}

TEST(Utilities, ListHelpers) {
  using U = Kvo::Utilities;
  std::vector<int> l1{1, 2, 2, 3}, l2{2, 3, 1, 2};
  // Order is ignored but duplicates count. Both lists are used up by a successful comparison, so a
  // caller that still needs them must pass copies.
  EXPECT_TRUE(U::CompareLists(l1, l2));
  EXPECT_TRUE(l1.empty());
  EXPECT_TRUE(l2.empty());
  // Equal in length, and each element of the second occurs in the first, yet not equally often.
  std::vector<int> m1{1, 2}, m2{1, 1};
  EXPECT_FALSE(U::CompareLists(m1, m2));
  std::vector<int> n1{1}, n2{1, 1};
  EXPECT_FALSE(U::CompareLists(n1, n2));

  std::vector<int> f{1, 2, 3, 4, 5, 6};
  // The predicate picks what is removed, not what is kept: the even numbers go.
  U::Filter(f, [](const int& v) { return v % 2 == 0; });
  EXPECT_EQ(f, (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(U::Map(f, [](const int& v) { return std::to_string(v * 10); }),
            (std::vector<std::string>{"10", "30", "50"}));

  eng::Debug::BeginCapture();
  U::PrintList(std::vector<int>{1, 2, 3});
  U::PrintList(std::vector<std::string>{"a", "b"});
  EXPECT_TRUE(eng::Debug::CapturedContains("1, 2, 3"));
  EXPECT_TRUE(eng::Debug::CapturedContains("a, b"));
  eng::Debug::EndCapture();
}

// Points the resource root at a temporary folder with a small tree. The folder is a member, so it
// exists before SetUp and outlives TearDown.
class UtilitiesFiles : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    oldRoot = eng::Resources::Root();
    eng::Resources::SetRoot(res.Path());
    res.Write("Levels/Level_1.json", "{}");
    // Level_2 exists here and under Themes, so the result of a search shows which folder was
    // visited first.
    res.Write("Levels/Deep/Level_2.json", "{}");
    res.Write("Levels/Deep/notes.txt", "");
    res.Write("Themes/Level_2.json", "{}");
    res.Write("top.json", "{}");
  }
  void TearDown() override {
    // The root is shared by the process, so it must not keep pointing at a folder that is about to
    // go.
    eng::Resources::SetRoot(oldRoot);
    CoreTest::TearDown();
  }
  TempDir res{"mb-res"};
  std::filesystem::path oldRoot;
};

TEST_F(UtilitiesFiles, FindFileSearchesDepthFirstByNameWithoutExtension) {
  // Levels is followed down into Deep before Themes is looked at, so the deeper file wins.
  auto found = Kvo::Utilities::FindFile("Level_2", res.Path());
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, res.Path() / "Levels/Deep/Level_2.json");
  EXPECT_EQ(Kvo::Utilities::FindFile("top", res.Path()), res.Path() / "top.json");
  EXPECT_FALSE(Kvo::Utilities::FindFile("Level_3", res.Path()).has_value());
  // Names are compared without their extension, so a name that includes it finds nothing.
  EXPECT_FALSE(Kvo::Utilities::FindFile("Level_1.json", res.Path()).has_value());
}

TEST_F(UtilitiesFiles, SearchesStayInsideTheGamesFolders) {
  TempDir outside("mb-outside");
  outside.Write("secret.txt", "x");
  struct Case {
    std::string name;
    std::filesystem::path dir;
  };
  // Refused are a folder outside the root, the same folder reached through "..", names that
  // contain a path, and an empty name. The files behind the named entries exist, so the empty
  // answer comes from the refusal, which is also logged.
  const std::vector<Case> refused = {
      {"secret", outside.Path()},
      {"secret", res.Path() / ".." / outside.Path().filename()},
      {"../secret", res.Path()},
      {"Levels/Level_1", res.Path()},
      {"", res.Path()},
  };
  for (const Case& c : refused) {
    eng::Debug::BeginCapture();
    EXPECT_FALSE(Kvo::Utilities::FindFile(c.name, c.dir).has_value()) << c.name << " in " << c.dir;
    EXPECT_TRUE(eng::Debug::CapturedContains("[Utilities]"));
    eng::Debug::EndCapture();
  }
  eng::Debug::BeginCapture();
  EXPECT_TRUE(Kvo::Utilities::GetFilesRecursively(outside.Path(), "*").empty());
  eng::Debug::EndCapture();
}

TEST_F(UtilitiesFiles, FilesRecursivelyBreadthFirstWithAPattern) {
  const auto files = Kvo::Utilities::GetFilesRecursively(res.Path(), "*.json");
  // Level by level: the root's own file, then those in Levels and Themes, and the file in Deep
  // last.
  const std::vector<std::filesystem::path> expected = {
      res.Path() / "top.json", res.Path() / "Levels/Level_1.json", res.Path() / "Themes/Level_2.json",
      res.Path() / "Levels/Deep/Level_2.json"};
  EXPECT_EQ(files, expected);
  EXPECT_EQ(Kvo::Utilities::GetFilesRecursively(res.Path() / "Levels", "notes.t?t"),
            std::vector<std::filesystem::path>{res.Path() / "Levels/Deep/notes.txt"});
  // A missing folder gives an empty list instead of an exception.
  EXPECT_TRUE(Kvo::Utilities::GetFilesRecursively(res.Path() / "Missing", "*").empty());
}

TEST_F(CoreTest, LayersAndChildren) {
  eng::GameObject* root = eng::GameObject::Create("root");
  eng::GameObject* a = eng::GameObject::Create("a", root->transform());
  eng::GameObject* a1 = eng::GameObject::Create("a1", a->transform());
  eng::GameObject* b = eng::GameObject::Create("b", root->transform());
  Kvo::Utilities::SetLayer(root, 5, false);
  EXPECT_EQ(root->layer, 5);
  EXPECT_EQ(a->layer, 0);
  // The recursive form reaches grandchildren too, as a1 shows; the call above changed the root
  // alone.
  Kvo::Utilities::SetLayer(root, 7, true);
  for (eng::GameObject* g : {root, a, a1, b}) EXPECT_EQ(g->layer, 7) << g->name;

  Kvo::Utilities::DestroyAllChildren(root->transform());
  // The checks come after an engine step; a1 then shows that grandchildren go together with their
  // parents.
  engine.Step(1 / 60.f);
  EXPECT_EQ(root->transform()->childCount(), 0);
  EXPECT_EQ(eng::GameObject::Find("a1"), nullptr);
}
