#include "board/launch_services.h"

#include "engine/log.h"

void LaunchServices::ShowPopup(const std::string& id) {
  eng::Debug::LogWarning("[PopupController] Popup with id " + id + " does not exist");
}

LaunchServices& LaunchServices::Current() {
  static LaunchServices idle;
  if (LaunchServices* impl = Slot::Installed()) return *impl;
  return idle;
}
