#pragma once
#include <memory>
#include <string>

#include "engine/font.h"
#include "engine/graphic.h"
#include "engine/layout_element.h"

namespace eng {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// Plain text by default: markup is read only when richText is set, never from player input.
class Text : public Graphic, public ILayoutElement {
 public:
  std::string text;
  Font font = Font::Default();
  int fontSize = 40;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  bool richText = false;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  Text() { raycastTarget = false; }
  void Draw(RenderContext& rc, const DrawState& st) override;
  LayoutSizes GetLayoutSizes(int axis) override;
  void AddLayoutKey(LayoutKey& k) override;

  float preferredWidth() const;
  float preferredHeight() const;
  // Size actually used this frame (differs from fontSize with best fit).
  int EffectiveFontSize() const;
  // Local position just after the last character (the caret of an input field).
  Vector2 EndOfTextPosition() const;
  // The layout as drawn (lines, block size).
  std::shared_ptr<const TextLayout> CurrentLayout() const;

 private:
  TextSettings Settings(int size, float wrapWidth) const;
  Vector2 BlockOrigin(const TextLayout& L, const Rect& r) const;
  // What the best fit was found for: it is searched again only when one of these changes.
  struct FitKey {
    std::string text, font;
    int width = -1, height = -1, minSize = 0, maxSize = 0, style = 0, spacing = 0;
    bool wrap = false, rich = false, found = false;
    bool operator==(const FitKey&) const = default;
  };
  mutable FitKey fitKey_;
  mutable int fitSize_ = 0;
  TextCache::Memo drawn_;
  // Everything the last Draw was made from, and the draws it made: while all of it is the same
  // (the values of its shadows and outlines included) and the raster is still cached, the draws
  // are made again as they were, without the layout, the best fit or the effects search.
  struct Inputs {
    std::string text;
    Font font;
    int fontSize = 0, minSize = 0, maxSize = 0;
    FontStyle style{};
    TextAnchor alignment{};
    HorizontalWrapMode h{};
    VerticalWrapMode v{};
    float lineSpacing = 0;
    bool rich = false, bestFit = false;
    Color color, tint;
    float alpha = 0;
    Rect rect;
    float m[6] = {};
  };
  void Keep(const DrawState& st, const Rect& r);
  // Compared where they are, without a copy: the fields first, the string last.
  bool SameAsDrawn(const DrawState& st, const Rect& r) const;
  struct Copy {
    Vector2 q[4];
    Color tint;
  };
  struct Again {
    bool valid = false;
    uint64_t epoch = 0;  // of the scene: the same shadows and outlines are switched on since
    Texture* tex = nullptr;
    uint64_t serial = 0;  // of tex
    PixelRect src;
    Vector2 q[4];
    Color tint;
    std::vector<Effect> effects;  // as collected for the draw
    std::vector<Copy> copies;     // the effects' draws, in order, under the text
  } again_;
  Inputs drawnWith_;
};

}  // namespace eng
