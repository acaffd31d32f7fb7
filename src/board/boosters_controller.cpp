#include "board/boosters_controller.h"

#include "board/booster_kinds.h"
#include "core/user_progress.h"

BoostersController& BoostersController::Instance() {
  static BoostersController controller;
  return controller;
}

const std::string& BoostersController::currentGameId() const { return UserProgress::Current().CurrentGameId(); }

std::string BoostersController::ItemName(const BoosterPreset& preset) const { return currentGameId() + preset.name; }

int BoostersController::GetBoosterPurchaseCount(const BoosterPreset& preset) const {
  return UserProgress::Current().GetItemsPurchasedCount(ItemName(preset));
}

bool BoostersController::IsBoosterPurchased(const BoosterPreset& preset) const {
  return UserProgress::Current().IsItemPurchased(ItemName(preset));
}

void BoostersController::SetBoosters() {
  UserProgress& progress = UserProgress::Current();
  for (const BoosterConfig& config : configs) {
    if (!config.booster) continue;
    const std::string item = ItemName(*config.booster);
    progress.RemoveAllItemPurchase(item);
    for (int i = 0; i < config.startCount; ++i) progress.OnItemPurchased(item);
    BoosterUpdated.Invoke(config.booster);
  }
}

void BoostersController::OnBoosterProceeded(bool succeed) {
  const PresetPtr booster = CurrentBooster;
  if (succeed && booster) {
    const std::string item = ItemName(*booster);
    UserProgress::Current().RemoveItemPurchase(item);
    UserProgress::Current().SetItemPurchaseProgress(item, 0);
  }
  BoosterProceeded.Invoke(booster, succeed);
  BoosterUpdated.Invoke(booster);
}

void BoostersController::OnBoosterPurchased(const PresetPtr& preset) {
  if (!preset) return;
  const std::string item = ItemName(*preset);
  for (int i = 0; i < preset->CountToBuy; ++i) UserProgress::Current().OnItemPurchased(item);
  BoosterPurchased.Invoke(preset);
}

bool BoostersController::HasPlayerStock(BoosterType type) { return BoosterKinds::Find(type) != nullptr; }

int BoostersController::PlayerStock(BoosterType type) { return BoosterKinds::Stock(UserProgress::Current(), type); }

int BoostersController::StorePage(BoosterType type) {
  const BoosterKind* kind = BoosterKinds::Find(type);
  return kind ? kind->storePage : 0;
}
