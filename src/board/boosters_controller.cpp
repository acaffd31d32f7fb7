#include "board/boosters_controller.h"

#include "core/user_progress.h"

BoostersController& BoostersController::Instance() {
  static BoostersController controller;
  return controller;
}

std::string BoostersController::ItemName(const BoosterPreset& preset) const {
  return UserProgress::Current().CurrentGameId() + preset.name;
}

int BoostersController::GetBoosterPurchaseCount(const BoosterPreset& preset) const {
  return UserProgress::Current().GetItemsPurchasedCount(ItemName(preset));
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
