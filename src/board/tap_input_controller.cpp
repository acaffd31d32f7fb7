#include "board/tap_input_controller.h"

void TapInputController::OnPointerDown(eng::PointerEventData& e) {
  if (eng::GameObject* over = e.pointerCurrentRaycast.gameObject) OnMove(over->transform()->GetSiblingIndex());
}

void TapInputController::OnDrag(eng::PointerEventData& e) {
  if (eng::GameObject* over = e.pointerCurrentRaycast.gameObject) OnMove(over->transform()->GetSiblingIndex());
}

void TapInputController::OnPointerUp(eng::PointerEventData&) { OnDown(); }
