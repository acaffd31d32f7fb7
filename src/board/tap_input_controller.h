#pragma once
// Tap-to-column: a press or a drag over a column object reports its place among its siblings,
// the release reports Down.
#include "board/input_controller.h"
#include "engine/event_system.h"

class TapInputController : public InputController,
                           public eng::IPointerDownHandler,
                           public eng::IDragHandler,
                           public eng::IPointerUpHandler {
 public:
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  bool WantsUpdate() const override { return false; }
};
