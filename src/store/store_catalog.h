#pragma once
// What the store sells and how its sales are named: the three boosters with their packs, the
// colour themes with their names and prices, the free coins for a video, and the analytics item
// ids, which depend on the scene and the play type. Prices and packs are designer data
// ("Boosters/<asset>" and "Store/ThemeShop"); everything here is plain rules.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/booster_type.h"
#include "core/play_manager.h"

namespace StoreCatalog {

// Booster 1 to 3 as every screen numbers them.
struct Booster {
  int number;
  const char* currency;  // the analytics currency
  BoosterType type;
  int category;          // GameManager::indexShopCategory of its page
  const char* asset;     // its file in data/Boosters
  const char* icon;
};
const std::array<Booster, 3>& Boosters();

struct Pack {
  int count = 0;
  int price = 0;
};
// The packs of booster 1 to 3, smallest first; none (with a log line) when its asset is
// missing, so nothing is sold at a wrong price.
std::vector<Pack> Packs(int booster);

struct Theme {
  std::string name;
  int price = 0;
};
// The themes for sale, by index (at most 42); none when "Store/ThemeShop" cannot be read.
const std::vector<Theme>& Themes();
// Re-reads the data (tests change it).
void Reload();

// The free-coins video.
int FreeCoins();
const std::string& FreeCoinsPlacement();

// A purchase needs at least its price; a negative price is never sold.
constexpr bool CanAfford(int coins, int price) { return price >= 0 && coins >= price; }
// a + b without passing the int range.
int SaturatingAdd(int a, int b);

// "0007" for (7, 4).
std::string Digits(int value, int width);

// Where a sale happens, for its item ids.
struct Place {
  SceneType scene = SceneType::None;
  int gameMode = 0;
  int journeyLevelForYou = 0;  // the preference "LevelMap_levelForYou"
  int dailyChallengeDay = 1;   // day of month of GameManager::date_DailyChallenge
  int stageLevel = 0;          // UserProgress stage level
};

// "SecondBooster0005".
std::string BoostersEarnedItemId(const std::string& currency, int count);
// "FirstBooster005Classic0012" ...; nothing where no spend event is sent.
std::optional<std::string> BoosterCoinsSpentItemId(const std::string& currency, int packCount, const Place& place);
// "FreeCoinsHome" ...; nothing where no event is sent.
std::optional<std::string> FreeCoinsItemId(SceneType scene, int gameMode);
// "ThemeSkin007".
std::string ThemeCoinsSpentItemId(int index);

enum class ThemeRow { ForSale, Owned, Selected };
constexpr ThemeRow RowState(bool owned, int index, int selectedTheme) {
  if (!owned) return ThemeRow::ForSale;
  return index == selectedTheme ? ThemeRow::Selected : ThemeRow::Owned;
}

}  // namespace StoreCatalog
