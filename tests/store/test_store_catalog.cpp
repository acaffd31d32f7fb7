// What the store sells and how its sales are named: packs and prices from the designers' data,
// the theme list, and the analytics item ids by scene and play type.
#include <gtest/gtest.h>

#include <limits>

#include "board/themes_collection.h"
#include "store/store_catalog.h"

namespace {

using namespace StoreCatalog;

// Checks the store's rules by direct calls, with no engine or scene started. Tables of cases go
// through the pack, booster and theme lists, the builders of analytics item ids, the state of a
// theme row and the coin arithmetic. The tests share no state, so their order does not matter. The
// theme test also loads the board's own collection, so a price changed in one place and not in the
// other fails here.
TEST(StoreCatalog, EachBoosterSellsPacksOfOneFiveAndTenAtItsPrices) {
  const struct {
    int booster, count, price;
  } cases[] = {{1, 1, 100}, {1, 5, 450}, {1, 10, 800}, {2, 1, 50}, {2, 5, 225},
               {2, 10, 400}, {3, 1, 50}, {3, 5, 225}, {3, 10, 400}};
  // The sizes are asserted first, because the loop below indexes the lists without a check.
  for (int b = 1; b <= 3; ++b) ASSERT_EQ(Packs(b).size(), 3u) << "booster " << b;
  int i = 0;
  for (const auto& c : cases) {
    // The running count modulo 3 picks the pack, which relies on the table listing three packs per
    // booster in order. The fifth case has i = 4, so slot 1: the five-pack of booster 2 at 225.
    const Pack p = Packs(c.booster)[static_cast<size_t>(i++ % 3)];
    EXPECT_EQ(p.count, c.count) << "booster " << c.booster;
    EXPECT_EQ(p.price, c.price) << "booster " << c.booster << " pack of " << c.count;
  }
  // Numbers outside 1 to 3 give an empty list rather than a neighbour's packs.
  EXPECT_TRUE(Packs(0).empty());
  EXPECT_TRUE(Packs(4).empty());
}

TEST(StoreCatalog, BoostersAreNumberedAsEveryScreenNumbersThem) {
  const struct {
    int number;
    const char* currency;
    BoosterType type;
    int category;
  } cases[] = {{1, "FirstBooster", BoosterType::Explosion, 21},
               {2, "SecondBooster", BoosterType::ClearBrick, 22},
               {3, "ThirdBooster", BoosterType::ClearNumber, 23}};
  for (const auto& c : cases) {
    // Numbers start at 1 and slots at 0, so booster 3 sits in slot 2. Its category is 20 plus its
    // number, the value that asks the store popup for the boosters tab.
    const Booster& b = Boosters()[static_cast<size_t>(c.number - 1)];
    EXPECT_EQ(b.number, c.number);
    // The currency is a C string, so its text is compared and not its address.
    EXPECT_STREQ(b.currency, c.currency);
    EXPECT_EQ(b.type, c.type);
    EXPECT_EQ(b.category, c.category);
  }
}

TEST(StoreCatalog, FortyTwoThemesWithTheirNamesAndTheBoardsPrices) {
  const std::vector<Theme>& themes = Themes();
  ASSERT_EQ(themes.size(), 42u);
  // Indexes 4 and 5 stand on either side of the step from free to paid.
  const struct {
    size_t index;
    const char* name;
    int price;
  } cases[] = {{0, "Square 1", 0},     {4, "Circle 1", 0},           {5, "Circle 2", 50},
               {6, "Fruit Candy", 100}, {13, "Animal 2", 1000},      {40, "Spiral Pattern 1", 15000},
               {41, "Spiral Pattern 2", 15000}};
  for (const auto& c : cases) {
    EXPECT_EQ(themes[c.index].name, c.name);
    EXPECT_EQ(themes[c.index].price, c.price) << c.name;
  }
  // The board's theme collection asks the same prices.
  std::optional<ThemesCollection> board = ThemesCollection::Load("Merged_Classic");
  ASSERT_TRUE(board);
  // Compared position by position, so the two lists must keep the same order as well as the same
  // prices.
  for (size_t i = 0; i < themes.size(); ++i) EXPECT_EQ(themes[i].price, board->themes[i]->price.value) << "theme " << i;
  EXPECT_EQ(FreeCoins(), 50);
  EXPECT_EQ(FreeCoinsPlacement(), "RV_shop_coins_free");
}

TEST(StoreCatalog, SpendItemIdsFollowTheSceneAndThePlayType) {
  const struct {
    SceneType scene;
    int gameMode;
    const char* currency;
    int count;
    const char* expected;  // null: no event
  } cases[] = {
      {SceneType::Home, 2, "FirstBooster", 1, "FirstBooster001Home"},
      {SceneType::Play, 2, "ThirdBooster", 10, "ThirdBooster010DailyJourney0007"},
      {SceneType::Play, 1, "SecondBooster", 5, "SecondBooster005DailyChallenge0021"},
      {SceneType::Play, 0, "FirstBooster", 5, "FirstBooster005Classic0012"},
      {SceneType::Play, 3, "FirstBooster", 1, nullptr},
      {SceneType::Result, 0, "ThirdBooster", 1, "ThirdBooster001Result"},
      {SceneType::None, 0, "ThirdBooster", 1, nullptr},
  };
  for (const auto& c : cases) {
    // The three numbers belong to journey, daily challenge and classic in that order, and the play
    // type picks one. Journey's is raised by one, so 6 reads 0007, while 21 and 12 are printed as
    // they are.
    Place place{c.scene, c.gameMode, 6, 21, 12};
    const std::optional<std::string> id = BoosterCoinsSpentItemId(c.currency, c.count, place);
    if (c.expected) {
      // The fallback text turns a missing id into a readable mismatch instead of a read from an
      // empty optional.
      EXPECT_EQ(id.value_or("(none)"), c.expected);
    } else {
      EXPECT_FALSE(id) << *id;
    }
  }
  // Earned ids pad the count to four digits and spent ids to three, so five of booster 2 read 0005
  // here and 005 above.
  EXPECT_EQ(BoostersEarnedItemId("SecondBooster", 5), "SecondBooster0005");
  EXPECT_EQ(BoostersEarnedItemId("ThemeSkin", 1), "ThemeSkin0001");
  EXPECT_EQ(ThemeCoinsSpentItemId(7), "ThemeSkin007");
  EXPECT_EQ(ThemeCoinsSpentItemId(41), "ThemeSkin041");
}

TEST(StoreCatalog, FreeCoinsItemIdsFollowTheSceneAndThePlayType) {
  const struct {
    SceneType scene;
    int gameMode;
    const char* expected;
  } cases[] = {{SceneType::Home, 1, "FreeCoinsHome"},
               {SceneType::Play, 0, "FreeCoinsClassic"},
               {SceneType::Play, 1, "FreeCoinsDailyChallenge"},
               {SceneType::Play, 2, "FreeCoinsJourney"},
               {SceneType::Play, 3, nullptr},
               {SceneType::Result, 2, "FreeCoinsResult"},
               {SceneType::None, 0, nullptr}};
  for (const auto& c : cases) {
    const std::optional<std::string> id = FreeCoinsItemId(c.scene, c.gameMode);
    // Presence is compared first, so an id where none is expected fails too; the text is read only
    // when both exist.
    EXPECT_EQ(id.has_value(), c.expected != nullptr);
    if (c.expected && id) EXPECT_EQ(*id, c.expected);
  }
}

TEST(StoreCatalog, ARowShowsItsPriceUntilOwnedThenSelectOrTheSelectedMark) {
  // Ownership is decided before selection: theme 5 stays for sale when it is the selected index
  // but not owned.
  const struct {
    bool owned;
    int index, selected;
    ThemeRow expected;
  } cases[] = {{false, 0, 0, ThemeRow::ForSale}, {false, 5, 5, ThemeRow::ForSale}, {true, 5, 0, ThemeRow::Owned},
               {true, 5, 5, ThemeRow::Selected}, {true, 0, 0, ThemeRow::Selected}};
  for (const auto& c : cases) EXPECT_EQ(RowState(c.owned, c.index, c.selected), c.expected) << c.index;
}

TEST(StoreCatalog, CoinsNeverGoBelowNothingNorPastTheTop) {
  EXPECT_TRUE(CanAfford(50, 50));
  EXPECT_FALSE(CanAfford(49, 50));
  EXPECT_FALSE(CanAfford(-10, 0)) << "a balance below nothing buys nothing, not even a free theme";
  // A plain comparison would let 100 pay -1, and paying a negative price would add coins.
  EXPECT_FALSE(CanAfford(100, -1));
  constexpr int top = std::numeric_limits<int>::max();
  // The true sum is 40 past the largest int, and signed overflow is undefined in C++, so the
  // result has to stop at the top.
  EXPECT_EQ(SaturatingAdd(top - 10, 50), top);
  EXPECT_EQ(SaturatingAdd(7, 5), 12);
}

}  // namespace
