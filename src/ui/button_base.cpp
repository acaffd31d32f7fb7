/*
 * Turns left-button presses into scale tweens on one target chosen in Awake, killing the running
 * tween first so that press and release don't pull on the scale together.
 */
#include "ui/button_base.h"

#include "engine/tween_shortcuts.h"

void ButtonBase::Awake() {
  eng::Button::Awake();
  transition = Transition::None;  // the scale below is the press feedback
  // With isOtherTarget set, the first child is scaled and the button itself keeps its size;
  // without children it falls back to itself.
  target = isOtherTarget && transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
}

void ButtonBase::OnDisable() {
  eng::Button::OnDisable();
  if (target) eng::Tweens::Kill(target.get());
}

void ButtonBase::OnPointerDown(eng::PointerEventData& e) {
  if (e.button != eng::InputButton::Left || !target) return;
  eng::Tweens::Kill(target.get());
  eng::DOScale(target.get(), 0.95f, 0.1f).SetEase(eng::Ease::OutCubic).SetUpdate(true);
}

void ButtonBase::OnPointerUp(eng::PointerEventData& e) {
  if (e.button != eng::InputButton::Left || !target) return;
  eng::Tweens::Kill(target.get());
  eng::DOScale(target.get(), 1.f, 0.4f).SetEase(eng::Ease::OutElastic).SetUpdate(true);
}
