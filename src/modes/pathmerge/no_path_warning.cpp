/*
 * Fires the warning's animator trigger when the board refuses a move for want of a path; without
 * an animator nothing happens.
 */
#include "modes/pathmerge/no_path_warning.h"

#include "modes/pathmerge/game_controller.h"

void NoPathWarning::Start() {
  GameController* board = gameController.get();
  if (!board) return;
  eng::Ref<NoPathWarning> self(this);
  token_ = board->NoPath.Subscribe([self] {
    if (NoPathWarning* w = self.get()) w->OnNoPath();
  });
  // The board subscribed to is remembered, so OnDestroy unsubscribes from that one even if
  // gameController changes.
  subscribed_ = board;
}

void NoPathWarning::OnDestroy() {
  if (GameController* board = subscribed_.get()) board->NoPath.Unsubscribe(token_);
  subscribed_.reset();
}

void NoPathWarning::OnNoPath() {
  if (auto* animator = GetComponent<TriggerAnimator>()) animator->SetTrigger(kTrigger);
}
