/*
 * Sends left clicks and direct presses through one active-and-interactable check before invoking
 * onClick.
 */
#include "engine/button.h"

namespace eng {

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  Press();
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace eng
