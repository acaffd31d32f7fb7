#pragma once
// Each time its object is shown, it grows in from a little smaller with a soft overshoot and
// fades in: cards arriving on the home screen, a button coming back.
#include "engine/object.h"

class PopIn : public eng::Component {
 public:
  float delay = 0;
  float duration = 0.45f;
  float fromScale = 0.86f;

  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
};
