#include "modes/merge/merge_screens.h"

#include "engine/log.h"

void MergeScreens::ShowPopup(const std::string& id) {
  // no popup registry in this scene: the registry's own answer for an unknown id
  eng::Debug::LogError("[PopupController] Popup with id " + id + " does not exist");
}

MergeScreens& MergeScreens::Current() {
  static MergeScreens none;
  MergeScreens* installed = Slot::Installed();
  return installed ? *installed : none;
}
