#pragma once
// The booster in use and the per-game booster stock. Each unit of a game's stock is one entry
// of the item name (game id + booster asset name) in the progress record's owned items: a new
// game resets the entries to the preset's start counts, an applied booster takes one. The
// player's own stocks (UserProgress Booster_1..3) are what the buttons show and what a use
// spends; PlayerStock and StorePage say which of them belongs to a kind.
#include <memory>
#include <string>
#include <vector>

#include "board/booster_preset.h"
#include "board/booster_type.h"
#include "core/event.h"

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
  Event<const PresetPtr&> BoosterPurchased;
  Event<const PresetPtr&> BoosterUpdated;

  void SetBoostersConfig(std::vector<BoosterConfig> list) { configs = std::move(list); }
  // Every configured booster's game stock back to its start count.
  void SetBoosters();
  // A game saved before its preset gave it a kind without a player's stock (the undo) holds
  // none of it until its next new game: such a stock starts at its start count when the game
  // is shown again. A stock the game used up stays empty: every applied use leaves the item a
  // payment record (OnBoosterProceeded), a stock never started has none.
  void StartMissingGameStocks(const std::vector<BoosterConfig>& list);
  // A booster was applied (succeed) or refused: an applied one takes one unit of the game stock.
  void OnBoosterProceeded(bool succeed);
  // Bought through the booster panel: CountToBuy more units of the game stock.
  void OnBoosterPurchased(const PresetPtr& preset);
  bool IsBoosterPurchased(const BoosterPreset& preset) const;
  int GetBoosterPurchaseCount(const BoosterPreset& preset) const;
  // The game being played; it follows UserProgress.CurrentGameId.
  const std::string& currentGameId() const;
  // The current game id followed by the asset name.
  std::string ItemName(const BoosterPreset& preset) const;

  // Whether the kind has a stock of the player's own (the table in booster_kinds.h).
  static bool HasPlayerStock(BoosterType type);
  // The player's stock of the kind; 0 for the kinds without one.
  static int PlayerStock(BoosterType type);
  // What a use of the booster draws on: the player's stock of its kind, or, for the kinds
  // without one (undo), the game's own stock of it, which each new game resets to the preset's
  // start count and the booster panel adds to.
  static int UsableStock(const BoosterPreset& preset);
  // The store page (GameManager.indexShopCategory) that sells the kind; 0 when none does.
  static int StorePage(BoosterType type);

 private:
  BoostersController() = default;
};
