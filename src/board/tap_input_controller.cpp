#include "board/tap_input_controller.h"

namespace {
// The column under the pointer: the place among its siblings of the child of `columns` it is
// over; -1 off the columns (a drag that left them reports nothing).
int ColumnUnder(const eng::PointerEventData& e, const eng::Transform* columns) {
  eng::GameObject* over = e.pointerCurrentRaycast.gameObject;
  for (eng::Transform* t = over ? over->transform() : nullptr; t; t = t->parent())
    if (t->parent() == columns) return t->GetSiblingIndex();
  return -1;
}
}  // namespace

void TapInputController::OnPointerDown(eng::PointerEventData& e) {
  if (const int column = ColumnUnder(e, transform()); column >= 0) OnMove(column);
}

void TapInputController::OnDrag(eng::PointerEventData& e) {
  if (const int column = ColumnUnder(e, transform()); column >= 0) OnMove(column);
}

void TapInputController::OnPointerUp(eng::PointerEventData&) { OnDown(); }
