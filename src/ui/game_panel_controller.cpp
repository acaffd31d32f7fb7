/*
 * Caches one panel and changes it only on request: callers show or hide the booster group and call
 * CheckTextBoosters whenever a stock has changed, since nothing here refreshes the counts by
 * itself. Unset references are skipped.
 */
#include "ui/game_panel_controller.h"

#include <string>

#include "core/user_progress.h"

namespace {
eng::Ref<GamePanelController> shared;
}  // namespace

GamePanelController* GamePanelController::instance() {
  // Searches again once the cached panel is destroyed, because the Ref then tests as null.
  if (!shared) shared = eng::Object::FindObjectOfType<GamePanelController>();
  return shared.get();
}

void GamePanelController::ShowButtonBoosters() {
  if (Boosters) Boosters->SetActive(true);
}

void GamePanelController::HideButtonBoosters() {
  if (Boosters) Boosters->SetActive(false);
}

void GamePanelController::CheckTextBoosters() {
  const UserProgress& progress = UserProgress::Current();
  // Plain digits: the counts sit in small badges with no room for separators.
  if (TxtNumberOfBooster_1) TxtNumberOfBooster_1->text = std::to_string(progress.Booster_1());
  if (TxtNumberOfBooster_2) TxtNumberOfBooster_2->text = std::to_string(progress.Booster_2());
  if (TxtNumberOfBooster_3) TxtNumberOfBooster_3->text = std::to_string(progress.Booster_3());
}
