#pragma once
// A horizontal progress bar: a rounded fill that glides to its fraction, and a
// "current/maximum" caption. The bar keeps the numbers it was last given.
#include "engine/image.h"
#include "engine/object.h"
#include "engine/text.h"
#include "engine/tween.h"

class ProgressBar : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> fill;  // stretched over the bar; its right anchor is the fraction
  eng::Ref<eng::Text> text;
  float glideTime = 0.35f;

  int current = 0;
  int maximum = 0;
  float value = 0.f;

  // The fraction is clamped to 0 .. 1.
  void SetValue(float fraction, int currentValue, int maximumValue);
  void SetText(int currentValue, int maximumValue);
  bool WantsUpdate() const override { return false; }

 private:
  eng::Tween glide_;
};
