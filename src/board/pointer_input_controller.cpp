/*
 * Turns a press, its drags and its release into Left, Right or Down, with moved_ keeping a press
 * that has reported from also counting as a tap.
 */
#include "board/pointer_input_controller.h"

void PointerInputController::OnPointerDown(eng::PointerEventData& e) {
  moved_ = false;
  lastMovePosition_ = e.pressPosition;
}

void PointerInputController::OnDrag(eng::PointerEventData& e) {
  const float dx = e.position.x - lastMovePosition_.x;
  if (dx >= moveThreshold)
    OnRight();
  else if (dx <= -moveThreshold)
    OnLeft();
  else
    return;
  moved_ = true;
  // The base moves only on a report, so small drags add up: at a threshold of 80, 50 then 40 more
  // reports once at 90.
  lastMovePosition_ = e.position;
}

void PointerInputController::OnPointerUp(eng::PointerEventData& e) {
  if (moved_) return;
  // a tap counts only when it ends over this controller, as a click would
  eng::GameObject* over = e.pointerCurrentRaycast.gameObject;
  if (!over || !over->transform()->IsChildOf(transform())) return;
  const float dx = e.position.x - e.pressPosition.x;
  if (dx > swipeThreshold)
    OnRight();
  else if (dx < -swipeThreshold)
    OnLeft();
  else
    OnDown();
}
