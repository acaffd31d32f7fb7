#pragma once
#include <cstdint>
#include <vector>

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
  // The textured quad a plain or sliced image drew at a settled size.
  struct Kept {
    bool valid = false;
    Sprite::CacheMemo memo;
    Texture* tex = nullptr;
    uint64_t serial = 0;  // of tex
    PixelRect src;
    Vector2 q[4];
    int w = 0, h = 0;  // the pixel size it was settled at
  };
  // That quad, the copies its shadows and outlines drew of it, and what all of it was made from:
  // while all of it is the same (the effects' values included) and the sprite cache still holds
  // the texture, the quads are drawn again as they were (no texture lookup, no effects search).
  struct Copy {
    Vector2 q[4];
    Color tint;
  };
  struct Drawn : Kept {
    uint64_t epoch = 0;  // of the scene: the same shadows and outlines are switched on since
    Sprite sprite;
    Type type{};
    bool fillCenter = false, preserveAspect = false;
    float ppu = 0;
    Color color;
    Rect rect;
    float m[6] = {};
    std::vector<Effect> effects;  // as collected for the draw
    std::vector<Copy> copies;     // the effects' quads, in order, under the image
  };
  bool SameAsDrawn(const DrawState& st, Color c, const Rect& r) const;
  void DrawSimple(RenderContext& rc, const DrawState& st, Rect r, Color c, Kept* keep = nullptr);
  void DrawSliced(RenderContext& rc, const DrawState& st, Rect r, Color c, Kept* keep = nullptr);
  void DrawFilled(RenderContext& rc, const DrawState& st, Rect r, Color c);
  Rect DrawRect(const DrawState& st) const;
  Drawn drawn_;
};

}  // namespace eng
