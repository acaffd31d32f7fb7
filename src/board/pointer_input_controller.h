#pragma once
// Swipes and taps on the board: a drag reports Left or Right each time it has moved
// moveThreshold screen pixels sideways since its last report; a release that reported nothing
// is a tap: more than swipeThreshold pixels to a side of its press is Left or Right, else Down.
// The engine cancels the click of a press that moved, so the tap is read on the release over
// this object instead.
#include "board/input_controller.h"
#include "engine/event_system.h"

class PointerInputController : public InputController,
                               public eng::IPointerDownHandler,
                               public eng::IDragHandler,
                               public eng::IPointerUpHandler {
 public:
  float swipeThreshold = 20.f;
  float moveThreshold = 80.f;

  void OnPointerDown(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  bool WantsUpdate() const override { return false; }

 private:
  eng::Vector2 lastMovePosition_;
  bool moved_ = false;
};
