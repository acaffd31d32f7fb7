#pragma once
// The booster in use and the per-game booster stock. Each unit of a game's stock is one entry
// of the item name (game id + booster asset name) in the progress record's owned items: a new
// game resets the entries to the preset's start counts, an applied booster takes one.
#include <memory>
#include <string>
#include <vector>

#include "board/booster_type.h"
#include "core/event.h"

struct BoosterPreset {
  std::string name;  // the asset name
  BoosterType Type = BoosterType::Undo;
  int CountToBuy = 1;
};

struct BoosterConfig {
  std::shared_ptr<BoosterPreset> booster;
  int startCount = 0;
};

class BoostersController {
 public:
  using PresetPtr = std::shared_ptr<BoosterPreset>;

  static BoostersController& Instance();
  BoostersController(const BoostersController&) = delete;
  BoostersController& operator=(const BoostersController&) = delete;

  PresetPtr CurrentBooster;
  std::vector<BoosterConfig> configs;

  Event<const PresetPtr&, bool> BoosterProceeded;
  Event<const PresetPtr&> BoosterUpdated;

  void SetBoostersConfig(std::vector<BoosterConfig> list) { configs = std::move(list); }
  // Every configured booster's game stock back to its start count.
  void SetBoosters();
  // A booster was applied (succeed) or refused: an applied one takes one unit of the game stock.
  void OnBoosterProceeded(bool succeed);
  int GetBoosterPurchaseCount(const BoosterPreset& preset) const;
  // The current game id followed by the asset name.
  std::string ItemName(const BoosterPreset& preset) const;

 private:
  BoostersController() = default;
};
