#include "board/launch_services.h"

#include "engine/log.h"
#include "ui/popup_manager.h"

void LaunchServices::ShowPopup(const std::string& id) {
  // a scene without a HUD (the board carousel) still has its own popup registry
  if (Kvo::PopupManager* popups = Kvo::PopupManager::Current()) {
    popups->Show(id);
    return;
  }
  eng::Debug::LogWarning("[PopupController] Popup with id " + id + " does not exist");
}

LaunchServices& LaunchServices::Current() {
  static LaunchServices idle;
  if (LaunchServices* impl = Slot::Installed()) return *impl;
  return idle;
}
