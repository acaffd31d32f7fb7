/*
 * Answers what the store sells and how a sale is named in analytics. Themes and the free-coins
 * offer are loaded on first use into one static table, which Reload fills again; the boosters are
 * fixed in code, and their packs come from each booster's asset on request. Item ids are joined
 * from a name, a zero-padded number and, where it matters, the place of the sale. An empty
 * optional tells the caller that no event belongs to that place.
 */
#include "store/store_catalog.h"

#include <limits>

#include "board/booster_preset.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace StoreCatalog {

namespace {

// The warning in Load spells this number out as 42, so change both together.
constexpr size_t kMaxThemes = 42;

struct ThemeRecord {
  std::string name;
  // -1 marks a price that was not given, which differs from 0, a valid price.
  int price = -1;
  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("price", price);
  }
};

struct FreeCoinsRecord {
  int coins = 50;
  std::string placement = "RV_shop_coins_free";
  template <class V>
  void Visit(V& v) {
    v("coins", coins);
    v("placement", placement);
  }
};

struct ShopRecord {
  std::vector<ThemeRecord> themes;
  FreeCoinsRecord freeCoins;
  template <class V>
  void Visit(V& v) {
    v("themes", themes);
    v("freeCoins", freeCoins);
  }
};

struct Loaded {
  std::vector<Theme> themes;
  FreeCoinsRecord freeCoins;
};

// When the file cannot be read, the theme list is empty but the free coins keep their defaults, 50
// coins and the standard placement.
Loaded Load() {
  Loaded out;
  ShopRecord record;
  if (!eng::Resources::LoadRecord("Store/ThemeShop", record)) {
    eng::Debug::LogError("[Store] \"Store/ThemeShop\" could not be read; no theme is for sale");
    return out;
  }
  if (record.themes.size() > kMaxThemes) {
    eng::Debug::LogWarning("[Store] \"Store/ThemeShop\" lists " + std::to_string(record.themes.size()) +
                           " themes; only the first 42 are sold");
    record.themes.resize(kMaxThemes);
  }
  for (size_t i = 0; i < record.themes.size(); ++i) {
    const ThemeRecord& t = record.themes[i];
    // With prices 0, 100, none and 300, only the first two themes are listed. Skipping the gap
    // instead would give the fourth theme index 2, and themes are identified by index.
    if (t.price < 0) {
      // Without its price a theme is not sold at all, and none after it moves up a place.
      eng::Debug::LogWarning("[Store] Theme " + std::to_string(i) + " has no price; the list ends before it");
      break;
    }
    out.themes.push_back({t.name.empty() ? "Theme " + std::to_string(i + 1) : t.name, t.price});
  }
  if (record.freeCoins.coins < 0) {
    eng::Debug::LogWarning("[Store] The free coins are negative; 50 are given");
    record.freeCoins.coins = 50;
  }
  if (record.freeCoins.placement.empty()) record.freeCoins.placement = "RV_shop_coins_free";
  out.freeCoins = record.freeCoins;
  return out;
}

Loaded& Data() {
  static Loaded data = Load();
  return data;
}

}  // namespace

// The order is part of the contract: Packs looks up booster n at position n - 1.
const std::array<Booster, 3>& Boosters() {
  static const std::array<Booster, 3> boosters = {{
      {1, "FirstBooster", BoosterType::Explosion, 21, "Booster_Explosion", "bomb"},
      {2, "SecondBooster", BoosterType::ClearBrick, 22, "Booster_ClearBrick", "hammer"},
      {3, "ThirdBooster", BoosterType::ClearNumber, 23, "Booster_ClearNumber", "magic_wand"},
  }};
  return boosters;
}

// Asks BoosterPreset at each call and keeps nothing here, so Reload plays no part in the packs. A
// number outside 1 to 3 gives an empty list without a log line.
std::vector<Pack> Packs(int booster) {
  if (booster < 1 || booster > 3) return {};
  const Booster& b = Boosters()[static_cast<size_t>(booster - 1)];
  std::shared_ptr<BoosterPreset> preset = BoosterPreset::Load(b.asset);
  if (!preset) {
    eng::Debug::LogError(std::string("[Store] No packs of ") + b.currency + ": its asset is missing");
    return {};
  }
  std::vector<Pack> packs;
  // Drops packs without boosters or with a negative price; a price of 0 stays. Nothing is sorted
  // here, so the asset has to list the smallest pack first.
  for (const BoosterPack& p : preset->packs)
    if (p.count > 0 && p.price >= 0) packs.push_back({p.count, p.price});
  return packs;
}

const std::vector<Theme>& Themes() { return Data().themes; }

void Reload() { Data() = Load(); }

int FreeCoins() { return Data().freeCoins.coins; }
const std::string& FreeCoinsPlacement() { return Data().freeCoins.placement; }

// Limits the sum at both ends and keeps negative results, unlike the function of the same name in
// rewards: (5, -8) gives -3 here and 0 there.
int SaturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

std::string Digits(int value, int width) {
  // Negated in 64 bits, because the smallest int has no positive counterpart. The width counts
  // digits without the sign, and longer numbers are not cut: (-7, 4) gives "-0007" and (12345, 4)
  // gives "12345".
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// Earned ids pad the count to four digits and spent ids to three, so 5 reads 0005 here and 005
// there.
std::string BoostersEarnedItemId(const std::string& currency, int count) { return currency + Digits(count, 4); }

// The game mode counts only in the play scene: "FirstBooster" with a pack of 3 gives
// "FirstBooster003Home" in the home, whatever the mode.
std::optional<std::string> BoosterCoinsSpentItemId(const std::string& currency, int packCount, const Place& place) {
  const std::string base = currency + Digits(packCount, 3);
  switch (place.scene) {
    case SceneType::Home: return base + "Home";
    case SceneType::Result: return base + "Result";
    case SceneType::Play:
      switch (place.gameMode) {
        case 0: return base + "Classic" + Digits(place.stageLevel, 4);
        case 1: return base + "DailyChallenge" + Digits(place.dailyChallengeDay, 4);
        // The id carries one more than the stored level: 11 becomes "DailyJourney0012".
        case 2: return base + "DailyJourney" + Digits(place.journeyLevelForYou + 1, 4);
        default: return std::nullopt;
      }
    default: return std::nullopt;
  }
}

// Mode 2 is named "Journey" here but "DailyJourney" in the spend ids, so the two sets of names
// cannot share one table.
std::optional<std::string> FreeCoinsItemId(SceneType scene, int gameMode) {
  switch (scene) {
    case SceneType::Home: return "FreeCoinsHome";
    case SceneType::Result: return "FreeCoinsResult";
    case SceneType::Play:
      switch (gameMode) {
        case 0: return "FreeCoinsClassic";
        case 1: return "FreeCoinsDailyChallenge";
        case 2: return "FreeCoinsJourney";
        default: return std::nullopt;
      }
    default: return std::nullopt;
  }
}

// Uses the index as it is: the first theme is "ThemeSkin000".
std::string ThemeCoinsSpentItemId(int index) { return "ThemeSkin" + Digits(index, 3); }

}  // namespace StoreCatalog
