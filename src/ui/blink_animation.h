#pragma once
// Blinks an image: its alpha dips and comes back once a second (times the speed), endlessly or a
// given number of times.
#include "engine/image.h"

class BlinkAnimation : public eng::Component {
 public:
  eng::Ref<eng::Image> BlinkImage;
  int maxCountBlink = 0;  // 0: endless
  float speedBlink = 1;
  float time = 0;
  int countBlink = 0;

  void OnEnable() override { ResetBlink(); }
  void Update() override;
  void ResetBlink();
  void CountBlink();
};
