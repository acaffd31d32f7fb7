#include "play/hud_services.h"

#include "play/ctr_ui.h"
#include "play/hud_overlay.h"
#include "ui/popup_manager.h"

void HudLaunchServices::ShowPopup(const std::string& id) {
  if (Kvo::PopupManager* m = Kvo::PopupManager::Current())
    m->Show(id);
  else
    LaunchServices::ShowPopup(id);
}

bool HudLaunchServices::CloseActivePopup() {
  Kvo::PopupManager* m = Kvo::PopupManager::Current();
  return m && m->CloseActivePopup();
}

void HudLaunchServices::ShowCoinCounter(bool shown) {
  if (shown)
    HudOverlay::ShowCoinBar();
  else
    HudOverlay::HideCoinBar();
}

void HudLaunchServices::ShowBoosterHint(BoosterType type, bool shown) {
  CtrUI* ui = ui_.get();
  if (!ui) return;
  eng::GameObject* hint = nullptr;
  switch (type) {
    case BoosterType::Explosion: hint = ui->popupBooster_1.get(); break;
    case BoosterType::ClearBrick: hint = ui->popupBooster_2.get(); break;
    case BoosterType::ClearNumber: hint = ui->popupBooster_3.get(); break;
    default: break;
  }
  if (hint) hint->SetActive(shown);
}
