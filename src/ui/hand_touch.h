#pragma once
// A tapping hand: the hand presses down, then a ring grows under its finger, over and over.
#include "engine/image.h"

class HandTouch : public eng::Component {
 public:
  eng::Ref<eng::Image> HandImage;
  eng::Ref<eng::Image> PointerImage;
  float time = 0;

  void OnEnable() override;
  void Update() override;
};
