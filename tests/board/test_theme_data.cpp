// The designers' theme collections as they ship: complete, priced as the store sells them, and
// readable on the light and the dark screen.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "board/game_ids.h"
#include "board/themes_collection.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace {

// Undoes the gamma curve of one sRGB channel, since brightness can only be weighted and added in
// linear light.
double Linear(float c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(eng::Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
// The brighter colour goes on top, so the order of the arguments does not matter. The result runs
// from 1 for equal brightness to 21 for black on white.
double Contrast(eng::Color a, eng::Color b) {
  const double x = Luminance(a) + 0.05, y = Luminance(b) + 0.05;
  return x > y ? x / y : y / x;
}

// The expected price by position: themes 0 to 4 are free, 5 costs 50, and from 6 on two neighbours
// share a price. Themes 6 and 7 give entry 0, which is 100; theme 41 gives (41 - 6) / 2 = 17, the
// last entry, 15000. A larger index would run off the table.
int StorePrice(int index) {
  if (index <= 4) return 0;
  if (index == 5) return 50;
  const int pairs[] = {100,  200,  500,  1000,  2000,  3000,  4000,  5000,  6000,
                       7000, 8000, 9000, 10000, 11000, 12000, 13000, 14000, 15000};
  return pairs[(index - 6) / 2];
}

const eng::Color kWhite{1, 1, 1, 1};
// The order matters, because the screen test picks by index: 1 for the daily challenge, 2 for the
// journey and 0 for the rest.
const eng::Color kDarkBackgrounds[] = {{0.21f, 0.21f, 0.21f, 1}, {0.01f, 0.14f, 0.21f, 1}, {0.15f, 0.15f, 0.15f, 1}};

}  // namespace

class ThemeData : public ::testing::TestWithParam<std::string_view> {
 protected:
  void SetUp() override { eng::Resources::SetRoot(""); }
};

TEST_P(ThemeData, FortyTwoCompleteThemesReadWithoutAComplaint) {
  eng::Debug::BeginCapture();
  auto collection = ThemesCollection::Load(GetParam());
  const auto lines = eng::Debug::EndCapture();
  EXPECT_TRUE(lines.empty()) << lines.front().second;
  ASSERT_TRUE(collection);
  ASSERT_EQ(collection->themes.size(), 42u);
  std::set<std::string> names;
  for (size_t i = 0; i < collection->themes.size(); ++i) {
    const ThemePreset& t = *collection->themes[i];
    SCOPED_TRACE(t.name);
    // Name and position are tied together, so moving a theme within the collection fails here even
    // if its contents are right.
    EXPECT_EQ(t.name, "Theme-" + std::to_string(i));
    names.insert(t.name);
    EXPECT_EQ(t.price.type, PriceType::Coins);
    EXPECT_EQ(t.price.value, StorePrice(static_cast<int>(i)));
    EXPECT_EQ(t.label.labelType, LabelType::Text);
    // Numbers 1..12: up to the highest star number and the stars made above it.
    EXPECT_EQ(t.labelColors.size(), 12u);
    EXPECT_EQ(t.spriteColors.size(), 12u);
    EXPECT_EQ(t.buttonColors.size(), 6u);
    for (const auto& list : {t.labelColors, t.spriteColors, t.buttonColors})
      for (eng::Color c : list) EXPECT_EQ(c.a, 1.f);
  }
  EXPECT_EQ(names.size(), 42u);
}

TEST_P(ThemeData, EveryDigitReadsOnItsBrickAndNoTwoNeighboursLookAlike) {
  auto collection = ThemesCollection::Load(GetParam());
  ASSERT_TRUE(collection);
  for (const auto& theme : collection->themes) {
    const ThemePreset& t = *theme;
    SCOPED_TRACE(t.name);
    for (size_t n = 0; n < t.spriteColors.size(); ++n) {
      // Label n is printed on brick n, so the two lists are walked with one index; the
      // completeness test holds both to 12 entries.
      EXPECT_GE(Contrast(t.labelColors[n], t.spriteColors[n]), 3.0) << "number " << n + 1;
      if (n + 1 < t.spriteColors.size()) {
        const eng::Color a = t.spriteColors[n], b = t.spriteColors[n + 1];
        // Adds up the differences in red, green and blue. Two bricks that differ by 0.04 in each
        // channel reach only 0.12 and count as too alike.
        const float d = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
        EXPECT_GT(d, 0.15f) << "numbers " << n + 1 << " and " << n + 2;
      }
    }
  }
}

TEST_P(ThemeData, TextReadsOnTheLightAndTheDarkScreenAndEmptyCellsShowOnTheDarkOne) {
  auto collection = ThemesCollection::Load(GetParam());
  ASSERT_TRUE(collection);
  const bool daily = GetParam() == GameIds::Merged_DailyChallenge;
  const bool journey = GetParam() == GameIds::Merged_Journey;
  const eng::Color dark = kDarkBackgrounds[daily ? 1 : journey ? 2 : 0];
  for (const auto& theme : collection->themes) {
    const ThemePreset& t = *theme;
    SCOPED_TRACE(t.name);
    EXPECT_GE(Contrast(t.text, kWhite), 3.0);
    // Text is tested on all three dark backgrounds, whichever game the collection belongs to, with
    // a slightly lower limit than on white.
    for (eng::Color bg : kDarkBackgrounds) EXPECT_GE(Contrast(t.text, bg), 2.8);
    EXPECT_GE(Contrast(t.text, t.fieldColor), 3.0) << "the thumbnail's price";
    // Empty cells are held from both sides: clearly brighter than this game's own background, yet
    // with a contrast below 1.8 so they don't compete with the bricks.
    const double lift = Luminance(t.emptyColor) - Luminance(dark);
    EXPECT_GT(lift, 0.01) << "empty cells stand out from the dark background";
    EXPECT_LT(Contrast(t.emptyColor, dark), 1.8) << "and stay quiet";
  }
}

// Runs each theme test once per merged game and uses the game's id as the suffix, so a failure
// names the collection.
INSTANTIATE_TEST_SUITE_P(EveryGame, ThemeData, ::testing::ValuesIn(GameIds::kMerged),
                         [](const auto& info) { return std::string(info.param); });

// The built-in theme is a second copy of the first classic one, so a change to the colours of
// either must be made in both.
TEST(ThemeDataBuiltIn, TheBuiltInThemeIsTheDefaultTheme) {
  eng::Resources::SetRoot("");
  auto classic = ThemesCollection::Load(GameIds::Merged_Classic);
  ASSERT_TRUE(classic);
  const ThemePreset& zero = *classic->themes[0];
  const ThemePreset& builtIn = *ThemesCollection::BuiltInTheme();
  EXPECT_EQ(builtIn.name, zero.name);
  EXPECT_EQ(builtIn.labelColors, zero.labelColors);
  EXPECT_EQ(builtIn.spriteColors, zero.spriteColors);
  EXPECT_EQ(builtIn.buttonColors, zero.buttonColors);
  EXPECT_EQ(builtIn.emptyColor, zero.emptyColor);
  EXPECT_EQ(builtIn.fieldColor, zero.fieldColor);
  EXPECT_EQ(builtIn.text, zero.text);
  EXPECT_EQ(builtIn.backgroundColor, zero.backgroundColor);
}
