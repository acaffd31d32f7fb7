/*
 * Builds the pause-related popups under one canvas and hands them to the managers that will open
 * them.
 */
#include "play/pause_popups.h"

#include "engine/log.h"
#include "play/game_start_popup.h"
#include "play/popup_game_pause.h"
#include "play/popup_pause.h"
#include "ui/common_ui.h"
#include "ui/game_popup_manager.h"
#include "play/popup_game_continue.h"
#include "ui/popup_manager.h"

void BuildPausePopups(eng::Transform* canvas) {
  GamePopupManager* templates = GamePopupManager::Build(canvas);
  // Both templates are assigned before the manager's object is switched on below.
  templates->popup_gamePause = PopupGamePause::Template();
  templates->popup_gameContinue = PopupGameContinue::Template();
  templates->gameObject()->SetActive(true);

  CommonUI::CoverWhileShown(PopupPause::Build(canvas)->gameObject());

  Kvo::GameStartPopup* start = Kvo::GameStartPopup::Build(canvas);
  if (Kvo::PopupManager* manager = Kvo::PopupManager::Current()) {
    // The id is what ShowPopup callers pass; without this entry the popup exists but cannot be
    // found by id.
    manager->popupInfos.push_back({Kvo::GameStartPopup::kPopupId, eng::Ref<Kvo::Popup>(start)});
    start->Initialize();
  } else {
    eng::Debug::LogWarning("[PlayPopups] No popup manager in the scene; \"game_start\" is not registered");
  }
}
