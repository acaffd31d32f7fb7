/*
 * Builds the play scene's popups on one canvas and hands each to whoever opens it: the continue
 * offer goes into the popup manager's list, while the restart and level-complete panels bypass
 * that list and are reached through object references stored on the HUD.
 */
#include "play/play_popups.h"

#include "engine/log.h"
#include "play/ctr_ui.h"
#include "play/game_continue_popup.h"
#include "play/pause_popups.h"
#include "play/popup_game_complete.h"
#include "play/popup_game_restart.h"
#include "ui/common_ui.h"
#include "ui/popup_manager.h"

void BuildPlayPopups(eng::Transform* canvas) {
  Kvo::GameContinuePopup* popup = Kvo::GameContinuePopup::Build(canvas);
  // The play scene activates its manager before calling this, so the entry joins a live list and
  // the popup is initialized here; with no manager it stays built but uninitialized.
  if (Kvo::PopupManager* manager = Kvo::PopupManager::Current()) {
    manager->popupInfos.push_back({Kvo::GameContinuePopup::kPopupId, eng::Ref<Kvo::Popup>(popup)});
    popup->Initialize();
  } else {
    eng::Debug::LogWarning("[PlayPopups] No popup manager in the scene; \"game_continue\" is not registered");
  }
  PopupGameRestart* restart = PopupGameRestart::Build(canvas);
  PopupGameComplete* complete = PopupGameComplete::Build(canvas);
  // the overlay's buttons dim and block under these, as under any popup
  CommonUI::CoverWhileShown(restart->gameObject());
  CommonUI::CoverWhileShown(complete->gameObject());
  // Both panels exist by now either way; a missing HUD only leaves them without these references.
  if (CtrUI* ui = CtrUI::instance()) {
    ui->Popup_Game_Restart = restart->gameObject();
    ui->Popup_Game_Complete = complete->gameObject();
  } else {
    eng::Debug::LogWarning("[PlayPopups] No HUD in the scene; the restart and level-complete panels are not reachable");
  }
  BuildPausePopups(canvas);
}
