#pragma once
#include "engine/graphic.h"
#include "engine/layout_element.h"
#include "engine/sprite.h"

namespace eng {

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool fillCenter = true;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;

  void SetNativeSize();
  void Draw(RenderContext& rc, const DrawState& st) override;
  LayoutSizes GetLayoutSizes(int axis) override;

 private:
  void DrawSimple(RenderContext& rc, const DrawState& st, Rect r, Color c);
  void DrawSliced(RenderContext& rc, const DrawState& st, Rect r, Color c);
  void DrawFilled(RenderContext& rc, const DrawState& st, Rect r, Color c);
  Rect DrawRect(const DrawState& st) const;
};

}  // namespace eng
