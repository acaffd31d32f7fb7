/*
 * Forwards the play screen's requests to whichever shared object exists at that moment. Each call
 * looks its target up afresh and the class stores none, so no pointer kept here can outlive a
 * scene change.
 */
#include "play/hud_overlay.h"

#include "core/play_manager.h"

#include "ui/coin_gem.h"
#include "ui/common_ui.h"
#include "ui/game_popup_manager.h"
#include "ui/popup_manager.h"

namespace {
// The bar hangs off the play manager's common UI, and a null at either step gives null.
CoinGem* CoinBar() {
  PlayManager* pm = PlayManager::Instance();
  CommonUI* ui = pm ? pm->GetCommonUI<CommonUI>() : nullptr;
  return ui ? ui->_CoinGem.get() : nullptr;
}
}  // namespace

bool HudOverlay::HasOverlay() {
  PlayManager* pm = PlayManager::Instance();
  return pm && pm->commonUI;
}
void HudOverlay::ShowCoinBar() {
  if (CoinGem* bar = CoinBar()) bar->Show();
}
void HudOverlay::HideCoinBar() {
  if (CoinGem* bar = CoinBar()) bar->Hide();
}
void HudOverlay::HideCoinBarDelay() {
  if (CoinGem* bar = CoinBar()) bar->HideDelay();
}
bool HudOverlay::CoinBarShown() {
  CoinGem* bar = CoinBar();
  return bar && bar->isActiveAndEnabled();
}
void HudOverlay::ShowPopup(const std::string& id) {
  if (Kvo::PopupManager* m = Kvo::PopupManager::Current()) m->Show(id);
}
void HudOverlay::ShowTemplatePopup(const std::string& field) {
  if (GamePopupManager* m = GamePopupManager::Instance())
    if (GamePopupTemplate* t = m->Field(field)) t->Show(false, nullptr);
}
// If the template hands back no popup, nothing is hidden.
void HudOverlay::HideTemplatePopup(const std::string& field) {
  if (GamePopupManager* m = GamePopupManager::Instance())
    if (GamePopupTemplate* t = m->Field(field))
      if (GamePopup* popup = t->GetObject()) popup->Hide();
}
