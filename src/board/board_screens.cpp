#include "board/board_screens.h"

#include "board/game_starter.h"
#include "core/play_manager.h"
#include "engine/log.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"
#include "ui/popup_manager.h"

void BoardScreens::ShowPopup(const std::string& id) {
  if (Kvo::PopupManager* popups = Kvo::PopupManager::Current()) {
    popups->Show(id);
    return;
  }
  // no popup registry in this scene: the registry's own answer for an unknown id
  eng::Debug::LogError("[PopupController] Popup with id " + id + " does not exist");
}

void BoardScreens::ShowCoinGem() {
  PlayManager* play = PlayManager::Instance();
  CommonUI* overlay = play ? play->GetCommonUI<CommonUI>() : nullptr;
  if (CoinGem* coins = overlay ? overlay->_CoinGem.get() : nullptr) coins->Show();
}

void BoardScreens::UpdateBoosters() {
  // the HUD holds the scene's launcher; without a HUD the launcher is found in the scene
  if (GameStarter* starter = eng::Object::FindObjectOfType<GameStarter>()) starter->UpdateBoosters();
}

BoardScreens& BoardScreens::Current() {
  static BoardScreens none;
  BoardScreens* installed = Slot::Installed();
  return installed ? *installed : none;
}
