#pragma once
// A horizontal progress bar: a fill image that follows a value (clamped to 0 .. 1) and keeps the
// current and maximum numbers it was given; its text shows them as "current/max".
#include "engine/image.h"
#include "engine/object.h"
#include "engine/text.h"
#include "engine/tween.h"

class GaugeBar : public eng::Component {
 public:
  eng::Ref<eng::Image> fill;  // a Filled image, horizontal
  eng::Ref<eng::Text> text;
  float fillDuration = 0.35f;  // the fill glides to a new value

  float Value() const { return value_; }
  int Current() const { return current_; }
  int Max() const { return max_; }

  void SetValue(float value, int current, int max);
  void SetText(int current, int max);
  // "current/max" in plain decimal digits.
  static std::string CounterText(long long current, long long max);

  bool WantsUpdate() const override { return false; }

 private:
  float value_ = 0;
  int current_ = 0;
  int max_ = 0;
  eng::Tween fillTween_;
};
