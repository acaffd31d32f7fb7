/*
 * Turns preset records into checked GamePreset objects and picks one from a list. A record is read
 * into a plain asset struct through its Visit, then LoadPreset copies it over, replacing unusable
 * values and logging a warning for each. An empty id or an unreadable record gives null, and the
 * lists keep that null in place so that an index still matches the position in the ids. The
 * lookups therefore have to step over null entries.
 */
#include "board/game_preset.h"

#include <algorithm>
#include <map>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace {

struct BoosterConfigAsset {
  std::string booster;  // asset name in data/Boosters/
  int startCount = 0;

  template <class V>
  void Visit(V& v) {
    v("booster", booster);
    v("startCount", startCount);
  }
};

struct BoardSize {
  int x = 5;
  int y = 5;

  template <class V>
  void Visit(V& v) {
    v("x", x);
    v("y", y);
  }
};

struct GamePresetAsset {
  ::Price price;
  std::string gameTemplate;
  BoardSize bricksCount;
  float coinProbability = 0.f;
  ::LastChance lastChance;
  bool canBuyBoosters = true;
  std::vector<BoosterConfigAsset> boosters;

  template <class V>
  void Visit(V& v) {
    v("price", price);
    // The key is "template", a reserved word in C++, hence the different member name.
    v("template", gameTemplate);
    v("bricksCount", bricksCount);
    v("coinProbability", coinProbability);
    v("lastChance", lastChance);
    v("canBuyBoosters", canBuyBoosters);
    v("boosters", boosters);
  }
};

struct GamePresetsListAsset {
  std::vector<std::string> presets;

  template <class V>
  void Visit(V& v) {
    v("presets", presets);
  }
};

using BoosterCache = std::map<std::string, std::shared_ptr<BoosterPreset>>;

void Warn(const std::string& id, const std::string& what) { eng::Debug::LogWarning("[GamePreset] " + id + ": " + what); }

// The booster cache belongs to the caller, so the presets of one list share a single BoosterPreset
// per name.
std::shared_ptr<GamePreset> LoadPreset(const std::string& gameId, BoosterCache& boosters) {
  GamePresetAsset asset;
  if (gameId.empty() || !eng::Resources::LoadRecord(GamePreset::kFolder + gameId, asset)) {
    eng::Debug::LogWarning("[GamePreset] No readable game preset \"" + gameId + "\"");
    return nullptr;
  }
  auto preset = std::make_shared<GamePreset>();
  preset->name = gameId;
  preset->price = asset.price;
  if (preset->price.type != PriceType::Coins && preset->price.type != PriceType::Ads) {
    Warn(gameId, "unknown price type; the price counts in coins");
    preset->price.type = PriceType::Coins;
  }
  preset->gameTemplate = asset.gameTemplate;
  if (preset->gameTemplate.empty()) Warn(gameId, "no board template");

  // A size out of range becomes 5, not the nearest bound.
  auto size = [&](int v, const char* axis) {
    if (v >= GamePreset::kMinBoardSize && v <= GamePreset::kMaxBoardSize) return v;
    Warn(gameId, std::string("board ") + axis + " of " + std::to_string(v) + " cells; 5 are used");
    return 5;
  };
  preset->bricksCount = {size(asset.bricksCount.x, "width"), size(asset.bricksCount.y, "height")};
  const float coins = asset.coinProbability;
  // Clamps to 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. NaN fails both comparisons and becomes 0,
  // and since it differs from everything it is also reported below.
  preset->coinProbability = coins >= 0.f && coins <= 1.f ? coins : (coins > 1.f ? 1.f : 0.f);
  if (preset->coinProbability != coins)
    Warn(gameId, "coin probability outside 0 to 1; " + eng::Format::Fixed(preset->coinProbability, 0) + " is used");

  // lc refers to the preset's own copy, so the corrections below land in the preset and leave the
  // asset as read.
  LastChance& lc = preset->lastChance = asset.lastChance;
  const int kind = static_cast<int>(lc.LastChanceType);
  // The range check relies on Numbers and Explosion being the lowest and highest kinds; a kind
  // added after Explosion is replaced by Numbers until this bound moves.
  if (kind < static_cast<int>(LastChanceType::Numbers) || kind > static_cast<int>(LastChanceType::Explosion)) {
    Warn(gameId, "unknown last chance kind " + std::to_string(kind) + "; Numbers is used");
    lc.LastChanceType = LastChanceType::Numbers;
  }
  if (lc.MaxNumber < 1) {
    Warn(gameId, "last chance MaxNumber below 1; 4 is used");
    lc.MaxNumber = 4;
  }
  // the line kinds clear lines centred on the board, so they must fit on it
  const int maxLines = std::min(preset->bricksCount.x, preset->bricksCount.y);
  // The limit comes from the corrected board size, so this has to follow the size checks. On a 5
  // by 5 board a LinesCount of 9 becomes 5 and 0 becomes 1.
  if (lc.LinesCount < 1 || lc.LinesCount > maxLines) {
    const int fixed = std::clamp(lc.LinesCount, 1, maxLines);
    Warn(gameId, "last chance LinesCount " + std::to_string(lc.LinesCount) + " does not fit the board; " +
                     std::to_string(fixed) + " is used");
    lc.LinesCount = fixed;
  }

  preset->canBuyBoosters = asset.canBuyBoosters;
  for (const BoosterConfigAsset& config : asset.boosters) {
    // A failed load is cached as null too, so a missing booster is loaded once per cache, yet each
    // preset that names it still gets its own warning.
    auto it = boosters.find(config.booster);
    if (it == boosters.end()) it = boosters.emplace(config.booster, BoosterPreset::Load(config.booster)).first;
    if (!it->second) {
      Warn(gameId, "booster \"" + config.booster + "\" left out");
      continue;
    }
    int startCount = config.startCount;
    if (startCount < 0) {
      Warn(gameId, "negative start count of \"" + config.booster + "\"; 0 is used");
      startCount = 0;
    } else if (startCount > GamePreset::kMaxStartCount) {
      Warn(gameId, "start count " + std::to_string(startCount) + " of \"" + config.booster + "\" is above " +
                       std::to_string(GamePreset::kMaxStartCount) + "; " + std::to_string(GamePreset::kMaxStartCount) +
                       " is used");
      startCount = GamePreset::kMaxStartCount;
    }
    // Boosters keep the order of the record; one left out moves the later ones up, so positions
    // here may differ from those in the record.
    preset->boosters.list.push_back({it->second, startCount});
  }
  return preset;
}

}  // namespace

std::shared_ptr<GamePreset> GamePreset::Load(const std::string& gameId) {
  BoosterCache boosters;
  return LoadPreset(gameId, boosters);
}

GamePresetsList GamePresetsList::Load(const std::string& path) {
  GamePresetsList list;
  GamePresetsListAsset asset;
  // An unreadable list gives an empty one, which IndexForPlayType answers with -1.
  if (!eng::Resources::LoadRecord(path, asset)) {
    eng::Debug::LogWarning("[GamePreset] No readable list of game presets at \"" + path + "\"");
    return list;
  }
  BoosterCache boosters;
  // A preset that failed to load is pushed as null on purpose: dropping it would shift the play
  // types after it.
  for (const std::string& id : asset.presets) list.presets.push_back(LoadPreset(id, boosters));
  return list;
}

GamePresetsList GamePresetsList::FromIds(const std::vector<std::string>& ids) {
  GamePresetsList list;
  BoosterCache boosters;
  for (const std::string& id : ids) list.presets.push_back(LoadPreset(id, boosters));
  return list;
}

// Null means either an index out of range or a preset that did not load.
const GamePreset* GamePresetsList::At(int index) const {
  return index >= 0 && index < Count() ? presets[static_cast<size_t>(index)].get() : nullptr;
}

// A negative play type counts as 0. If preset 2 failed to load, play type 2 falls back to index 0
// with a warning; if the first is missing as well, the result is -1, which the caller must check
// before using it as an index.
int GamePresetsList::IndexForPlayType(int gameMode) const {
  const int index = gameMode < 0 ? 0 : gameMode;
  if (At(index)) return index;
  if (index != 0)
    eng::Debug::LogWarning("[GameStarter] No game preset for play type " + std::to_string(gameMode) +
                           "; the first preset is used");
  if (At(0)) return 0;
  eng::Debug::LogError("[GameStarter] No game preset to start");
  return -1;
}

int GamePresetsList::IndexOf(const std::string& gameId) const {
  for (int i = 0; i < Count(); ++i)
    if (presets[static_cast<size_t>(i)] && presets[static_cast<size_t>(i)]->name == gameId) return i;
  return -1;
}

// Steps forward and wraps at the end: with 4 presets, 3 leads to 0. A count of 0 also gives 0, so
// the result is not proof that a preset exists there.
int GamePresetsList::Next(int index, int count) {
  if (count <= 0) return 0;
  return index + 1 >= count ? 0 : index + 1;
}

// The mirror of Next: with 4 presets, 0 leads to 3.
int GamePresetsList::Previous(int index, int count) {
  if (count <= 0) return 0;
  return index - 1 < 0 ? count - 1 : index - 1;
}
