#pragma once
// A button that shrinks a little while pressed and springs back when let go (real time).
#include "engine/button.h"

class ButtonBase : public eng::Button {
 public:
  bool isOtherTarget = false;
  eng::Ref<eng::Transform> target;

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
};
