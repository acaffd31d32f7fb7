#pragma once
// A booster asset: what the booster does, how its button looks and what it costs. Designers keep
// one file per booster in data/Boosters/; the file name is the asset name, which is also part of
// the per-game item name of its stock (game id + asset name).
#include <memory>
#include <string>
#include <vector>

#include "board/booster_type.h"
#include "board/price.h"
#include "engine/sprite.h"

// One pack of the store: this many boosters for this many coins.
struct BoosterPack {
  int count = 1;
  int price = 0;

  template <class V>
  void Visit(V& v) {
    v("count", count);
    v("price", price);
  }
};

struct BoosterPreset {
  static inline const std::string kFolder = "Boosters/";

  std::string name;  // the asset name
  BoosterType Type = BoosterType::Undo;
  // Boosters one purchase or one pack gives, at most.
  static constexpr int kMaxCount = 99;
  int CountToBuy = 1;
  eng::Sprite Icon;
  std::string Description;  // localisation key
  ::Price Price;
  std::vector<BoosterPack> packs;  // what the store sells, smallest first

  // The asset "Boosters/<assetName>"; null with a "[BoosterPreset] ..." line when it is missing
  // or names no booster kind. Bad prices and packs are dropped with a line of their own.
  static std::shared_ptr<BoosterPreset> Load(const std::string& assetName);

  // "Undo", "ClearBrick", ... as the assets name the kinds; false for any other text.
  static bool ParseType(const std::string& text, BoosterType& out);
};
