/*
 * Ties the current board to the popup framework's two events from Awake until OnDestroy. Each
 * handler looks the board up when its event fires, so a board made later is still found and a
 * missing one is skipped.
 */
#include "play/popup_board_link.h"

#include "board/base_game_controller.h"
#include "core/game_manager.h"
#include "core/play_type.h"
#include "ui/popup_manager.h"

void PopupBoardLink::Awake() {
  covered_ = Kvo::PopupBoardEvents::Covered.Subscribe([](bool covered) {
    if (BaseGameController* board = BaseGameController::Current()) board->SetPopupCovered(covered);
  });
  hidden_ = Kvo::PopupBoardEvents::Hidden.Subscribe([] {
    BaseGameController* board = BaseGameController::Current();
    GameManager* gm = GameManager::Instance();
    if (board && gm && gm->game_mode == static_cast<int>(PlayType::Classic) && board->IsLevelComplete())
      board->OnLevelCompletePopupHidden();
  });
}

void PopupBoardLink::OnDestroy() {
  Kvo::PopupBoardEvents::Covered.Unsubscribe(covered_);
  Kvo::PopupBoardEvents::Hidden.Unsubscribe(hidden_);
}
