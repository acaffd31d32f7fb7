#pragma once
#include <cstdint>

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
  // The one textured quad a plain or sliced image drew at a settled size, and what it was made
  // from: while all of it is the same and the sprite cache still holds the texture, the quad is
  // drawn again as it was (no texture lookup, no effects search). Images with a shadow or outline
  // are always worked out.
  struct Drawn {
    bool valid = false;
    uint64_t epoch = 0;  // of the scene: no shadow or outline was added or switched on since
    Sprite sprite;
    Type type{};
    bool fillCenter = false, preserveAspect = false;
    float ppu = 0;
    Color color;
    Rect rect;
    float m[6] = {};
    int w = 0, h = 0;  // the pixel size it was settled at
    Sprite::CacheMemo memo;
    Texture* tex = nullptr;
    PixelRect src;
    Vector2 q[4];
  };
  bool SameAsDrawn(const DrawState& st, Color c, const Rect& r) const;
  void DrawSimple(RenderContext& rc, const DrawState& st, Rect r, Color c, Drawn* keep = nullptr);
  void DrawSliced(RenderContext& rc, const DrawState& st, Rect r, Color c, Drawn* keep = nullptr);
  void DrawFilled(RenderContext& rc, const DrawState& st, Rect r, Color c);
  Rect DrawRect(const DrawState& st) const;
  Drawn drawn_;
};

}  // namespace eng
