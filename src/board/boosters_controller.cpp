/*
 * Keeps the per-game booster stocks in UserProgress and tells listeners when they change. Stock
 * entries are keyed by ItemName, so the current game id must be set before a stock is read or
 * written. SetBoosters works on configs, which SetBoostersConfig has to fill first, while
 * StartMissingGameStocks works on the list it is handed. The static lookups go to the BoosterKinds
 * table instead.
 */
#include "board/boosters_controller.h"

#include "board/booster_kinds.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/prefs.h"

BoostersController& BoostersController::Instance() {
  static BoostersController controller;
  return controller;
}

const std::string& BoostersController::currentGameId() const { return UserProgress::Current().CurrentGameId(); }

// The two parts are joined without a separator, and saved stocks are found by the result, so
// renaming an asset file loses sight of its stock.
std::string BoostersController::ItemName(const BoosterPreset& preset) const { return currentGameId() + preset.name; }

int BoostersController::GetBoosterPurchaseCount(const BoosterPreset& preset) const {
  return UserProgress::Current().GetItemsPurchasedCount(ItemName(preset));
}

bool BoostersController::IsBoosterPurchased(const BoosterPreset& preset) const {
  return UserProgress::Current().IsItemPurchased(ItemName(preset));
}

void BoostersController::SetBoosters() {
  UserProgress& progress = UserProgress::Current();
  // every stock of the new game in one commit
  eng::PlayerPrefs::BeginBatch();
  for (const BoosterConfig& config : configs)
    if (config.booster) progress.SetItemsPurchasedCount(ItemName(*config.booster), config.startCount);
  if (!eng::PlayerPrefs::CommitBatch()) eng::Debug::LogWarning("[BoostersController] The start stocks could not be saved");
  // Listeners run after the commit, when every stock has its new value. They must not replace
  // configs, which this loop is still walking.
  for (const BoosterConfig& config : configs)
    if (config.booster) BoosterUpdated.Invoke(config.booster);
}

void BoostersController::StartMissingGameStocks(const std::vector<BoosterConfig>& list) {
  const std::string& game = currentGameId();
  // a game without a saved record starts new, and a new game sets every stock itself
  if (game.empty() || !eng::PlayerPrefs::HasKey(game)) return;
  UserProgress& progress = UserProgress::Current();
  std::vector<PresetPtr> started;
  eng::PlayerPrefs::BeginBatch();
  for (const BoosterConfig& config : list) {
    if (!config.booster || config.startCount <= 0 || HasPlayerStock(config.booster->Type)) continue;
    const std::string item = ItemName(*config.booster);
    // Both tests are needed: a count above 0 is a stock in use, and a count of 0 with a progress
    // record is one that was used up. With a start count of 3, only a count of 0 without a record
    // becomes 3.
    if (progress.GetItemsPurchasedCount(item) > 0 || progress.HasItemPurchaseProgress(item)) continue;
    progress.SetItemsPurchasedCount(item, config.startCount);
    eng::Debug::Log("[BoostersController] " + game + " was saved without its " + config.booster->name +
                    " stock; it starts at " + std::to_string(config.startCount));
    started.push_back(config.booster);
  }
  if (!eng::PlayerPrefs::CommitBatch()) eng::Debug::LogWarning("[BoostersController] The started stocks could not be saved");
  for (const PresetPtr& booster : started) BoosterUpdated.Invoke(booster);
}

void BoostersController::OnBoosterProceeded(bool succeed) {
  // A copy, so that both events name the same booster even if a listener changes CurrentBooster in
  // between. It may be null, and the events are raised all the same.
  const PresetPtr booster = CurrentBooster;
  if (succeed && booster) {
    const std::string item = ItemName(*booster);
    UserProgress::Current().RemoveItemPurchase(item);
    // The 0 is written for the sake of the record it leaves, by which StartMissingGameStocks tells
    // a spent stock from one never started.
    UserProgress::Current().SetItemPurchaseProgress(item, 0);
  }
  BoosterProceeded.Invoke(booster, succeed);
  BoosterUpdated.Invoke(booster);
}

void BoostersController::OnBoosterPurchased(const PresetPtr& preset) {
  if (!preset) return;
  const std::string item = ItemName(*preset);
  UserProgress::Current().AddItemsPurchased(item, preset->CountToBuy);
  // Only BoosterPurchased is raised here, not BoosterUpdated, so a view of the stock has to listen
  // to both.
  BoosterPurchased.Invoke(preset);
}

bool BoostersController::HasPlayerStock(BoosterType type) { return BoosterKinds::Find(type) != nullptr; }

int BoostersController::PlayerStock(BoosterType type) { return BoosterKinds::Stock(UserProgress::Current(), type); }

int BoostersController::UsableStock(const BoosterPreset& preset) {
  if (HasPlayerStock(preset.Type)) return PlayerStock(preset.Type);
  return Instance().GetBoosterPurchaseCount(preset);
}

int BoostersController::StorePage(BoosterType type) {
  const BoosterKind* kind = BoosterKinds::Find(type);
  return kind ? kind->storePage : 0;
}
