#pragma once
#include "engine/selectable.h"
#include "engine/ui_event.h"

namespace eng {

// Clicks only when released over the button, and not after a drag.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  // Clicks as if tapped (scripted input "click NAME", tests).
  void Press();
};

}  // namespace eng
