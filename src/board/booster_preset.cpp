/*
 * Turns a designer's booster file into a BoosterPreset the game can use. Load reads the raw record
 * into BoosterAsset, then checks it field by field while copying. A missing file or unknown type
 * gives up the whole booster, whereas a bad icon, price, count or pack is replaced or dropped with
 * a warning and the rest is kept.
 */
#include "board/booster_preset.h"

#include <utility>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/sprite_art.h"

namespace {

// The file as designers write it.
struct BoosterAsset {
  // The type stays text here so that Load can name an unknown one in its warning; ParseType turns
  // it into the enum.
  std::string type;
  std::string icon;
  std::string description;
  ::Price price;
  int countToBuy = 1;
  std::vector<BoosterPack> packs;

  template <class V>
  void Visit(V& v) {
    v("type", type);
    v("icon", icon);
    v("description", description);
    v("price", price);
    v("countToBuy", countToBuy);
    v("packs", packs);
  }
};

const std::pair<const char*, BoosterType> kTypeNames[] = {
    {"Undo", BoosterType::Undo},
    {"ClearBrick", BoosterType::ClearBrick},
    {"ClearNumber", BoosterType::ClearNumber},
    {"Explosion", BoosterType::Explosion},
    {"RemoveFigure", BoosterType::RemoveFigure},
    {"ClearHorizontalLine", BoosterType::ClearHorizontalLine},
    {"ClearVerticalLine", BoosterType::ClearVerticalLine},
};

void Warn(const std::string& asset, const std::string& what) {
  eng::Debug::LogWarning("[BoosterPreset] " + asset + ": " + what);
}

}  // namespace

// The match is exact, including case, so "undo" is not Undo. On false, out keeps its earlier
// value.
bool BoosterPreset::ParseType(const std::string& text, BoosterType& out) {
  for (const auto& [name, type] : kTypeNames)
    if (text == name) {
      out = type;
      return true;
    }
  return false;
}

std::shared_ptr<BoosterPreset> BoosterPreset::Load(const std::string& assetName) {
  if (assetName.empty()) {
    eng::Debug::LogWarning("[BoosterPreset] A booster config names no booster asset");
    return nullptr;
  }
  BoosterAsset asset;
  if (!eng::Resources::LoadRecord(kFolder + assetName, asset)) {
    Warn(assetName, "no readable booster asset; the booster is left out");
    return nullptr;
  }
  auto preset = std::make_shared<BoosterPreset>();
  preset->name = assetName;
  if (!ParseType(asset.type, preset->Type)) {
    Warn(assetName, "unknown booster type \"" + asset.type + "\"; the booster is left out");
    return nullptr;
  }
  // The sprite is requested only once the art is known to exist; otherwise Icon stays
  // default-constructed and the booster still loads.
  if (!asset.icon.empty() && eng::SpriteArt::Has(asset.icon))
    preset->Icon = eng::Sprite::Get(asset.icon);
  else
    Warn(assetName, "unknown icon \"" + asset.icon + "\"; the button shows none");
  preset->Description = asset.description;

  preset->Price = asset.price;
  // Only the type is replaced and the value stays, so an unknown type with value 50 becomes 50
  // coins.
  if (preset->Price.type != PriceType::Coins && preset->Price.type != PriceType::Ads) {
    Warn(assetName, "unknown price type; the price counts in coins");
    preset->Price.type = PriceType::Coins;
  }
  if (preset->Price.value < 0) {
    Warn(assetName, "negative price; it is free");
    preset->Price.value = 0;
  }
  preset->CountToBuy = asset.countToBuy;
  // The count is pulled into 1 to kMaxCount: 0 becomes 1 and 150 becomes 99.
  if (preset->CountToBuy < 1) {
    Warn(assetName, "countToBuy below 1; one is sold");
    preset->CountToBuy = 1;
  } else if (preset->CountToBuy > BoosterPreset::kMaxCount) {
    Warn(assetName, "countToBuy above " + std::to_string(BoosterPreset::kMaxCount) + "; " +
                        std::to_string(BoosterPreset::kMaxCount) + " are sold");
    preset->CountToBuy = BoosterPreset::kMaxCount;
  }
  // Packs are dropped rather than clamped, since changing the count would alter what the stated
  // price buys: 99 for 0 coins is kept, 100 for any price is not. The order of the file is kept
  // and nothing is sorted, so the file itself has to list the smallest pack first.
  for (const BoosterPack& pack : asset.packs) {
    if (pack.count < 1 || pack.count > BoosterPreset::kMaxCount || pack.price < 0) {
      Warn(assetName, "a pack of " + std::to_string(pack.count) + " for " + std::to_string(pack.price) +
                          " coins is left out");
      continue;
    }
    preset->packs.push_back(pack);
  }
  return preset;
}
