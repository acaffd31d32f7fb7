/*
 * Plays the warning clip when the board raises its no-path event. Start subscribes and OnDestroy
 * takes the subscription back.
 */
#include "board/no_path_warning.h"

#include "board/trigger_animator.h"
#include "engine/log.h"

void NoPathWarning::Start() {
  auto* source = dynamic_cast<NoPathSource*>(gameController.get());
  if (!source) {
    eng::Debug::LogWarning("[NoPathWarning] No board that reports a missing path");
    return;
  }
  eng::Ref<NoPathWarning> self(this);
  token_ = source->NoPathEvent().Subscribe([self] {
    if (self) self->OnNoPath();
  });
  // Remembered apart from gameController, so the token goes back to the source that issued it even
  // if that field changes.
  subscribedTo_ = gameController;
}

void NoPathWarning::OnDestroy() {
  if (auto* source = dynamic_cast<NoPathSource*>(subscribedTo_.get())) source->NoPathEvent().Unsubscribe(token_);
}

void NoPathWarning::OnNoPath() {
  if (auto* animator = GetComponent<TriggerAnimator>()) animator->SetTrigger("Play");
}
