#pragma once
// Would fit a rectangle to the screen's safe area with room for the top and bottom bars.
#include "engine/math.h"
#include "engine/object.h"

class SafeArea : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> safeArea;
  eng::Vector2 saAnchorMin;
  eng::Vector2 saAnchorMax;

  void UpdateSafeArea();
  bool WantsUpdate() const override { return false; }
};
