#pragma once
// Layout inputs: what an element asks of the layout group that places it.
#include "engine/object.h"

namespace eng {

// Sizes along one axis (0 horizontal, 1 vertical); a negative value means "not set".
struct LayoutSizes {
  float min = -1, preferred = -1, flexible = -1;
};

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual LayoutSizes GetLayoutSizes(int axis) = 0;
  // Higher priority wins; LayoutElement uses 1, widgets and groups 0.
  virtual int layoutPriority() const { return 0; }
};

// Sets layout inputs by hand; values below 0 leave them to the other components.
class LayoutElement : public Component, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int priority = 1;

  bool WantsUpdate() const override { return false; }
  LayoutSizes GetLayoutSizes(int axis) override {
    return axis == 0 ? LayoutSizes{minWidth, preferredWidth, flexibleWidth}
                     : LayoutSizes{minHeight, preferredHeight, flexibleHeight};
  }
  int layoutPriority() const override { return priority; }
};

class LayoutUtility {
 public:
  // Combined inputs of every layout element on the object (highest priority, then largest).
  static float GetMinSize(RectTransform* rt, int axis);
  static float GetPreferredSize(RectTransform* rt, int axis);
  static float GetFlexibleSize(RectTransform* rt, int axis);
  static bool IgnoresLayout(RectTransform* rt);
};

}  // namespace eng
