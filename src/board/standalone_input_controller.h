#pragma once
// The arrow keys: every key pressed down this frame, in the order left, right, down.
#include "board/input_controller.h"

class StandaloneInputController : public InputController {
 public:
  void Update() override;
};
