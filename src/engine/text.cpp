/*
 * Turns a string and its style fields into a cached raster and draws it as textured quads.
 * Measuring and drawing go through the same Settings and TextCache, so a measured size matches
 * what is drawn. Best fit settles the font size first, then the alignment places the block in the
 * rectangle, with y growing upward. Draw keeps its quads in again_ and the inputs behind them in
 * drawnWith_, so an unchanged text is replayed without a new layout.
 */
#include "engine/text.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace eng {
namespace {
// Anchors are numbered row by row, three to a row: LowerCenter is 7, giving column 1 and row 2.
// Reordering TextAnchor breaks both helpers.
int Col(TextAnchor a) { return int(a) % 3; }
int Row(TextAnchor a) { return int(a) / 3; }  // 0 upper, 1 middle, 2 lower
}  // namespace

// Alpha is forced to 1 here and applied as a tint in Draw, so a fading text keeps the same
// settings from frame to frame. Callers pass a wrapWidth of 0 for text that must not wrap.
TextSettings Text::Settings(int size, float wrapWidth) const {
  TextSettings s;
  s.font = font;
  s.size = std::max(1, size);
  s.style = fontStyle;
  s.wrapWidth = wrapWidth;
  s.lineSpacing = lineSpacing;
  s.align = TextHAlign(Col(alignment));
  s.richText = richText;
  s.baseColor = color.WithAlpha(1);
  return s;
}

// Binary search for the largest size that fits, remembered until an input changes. With limits 10
// and 40 it tries 25; if that fits it tries 33, if that fails 29, and so on. It relies on every
// size below a fitting one fitting too.
int Text::EffectiveFontSize() const {
  if (!resizeTextForBestFit) return fontSize;
  auto* rt = rectTransform();
  if (!rt) return fontSize;
  Rect r = rt->rect();
  bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  // The key holds whole units, so widths 200.2 and 200.9 share a result; spacing keeps three
  // decimals, 1.25 becoming 1250.
  const int width = int(r.width), height = int(r.height), spacing = int(lineSpacing * 1000);
  const FitKey& k = fitKey_;
  if (k.found && k.width == width && k.height == height && k.minSize == resizeTextMinSize && k.maxSize == resizeTextMaxSize &&
      k.style == int(fontStyle) && k.spacing == spacing && k.wrap == wrap && k.rich == richText && k.text == text &&
      k.font == font.name())
    return fitSize_;
  FitKey key{text, font.name(), width, height, resizeTextMinSize, resizeTextMaxSize, int(fontStyle), spacing, wrap, richText, true};
  // The range is never empty: a minimum of 20 with a maximum of 12 searches size 20 alone.
  int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
  auto fits = [&](int size) {
    auto L = TextCache::Layout(text, Settings(size, wrap ? r.width : 0));
    // a smaller size that keeps every word whole reads better than a word split in two
    return L->width <= r.width + 0.5f && L->height <= r.height + 0.5f && !L->brokeWord;
  };
  // When nothing fits, the minimum size is returned and the text overflows.
  int best = lo;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  fitKey_ = std::move(key);
  fitSize_ = best;
  return best;
}

std::shared_ptr<const TextLayout> Text::CurrentLayout() const {
  auto* rt = rectTransform();
  float wrap = (rt && horizontalOverflow == HorizontalWrapMode::Wrap) ? rt->rect().width : 0;
  return TextCache::Layout(text, Settings(EffectiveFontSize(), wrap));
}

// Measured without wrapping, though with best fit the size still comes from the current rectangle.
float Text::preferredWidth() const { return TextCache::Layout(text, Settings(EffectiveFontSize(), 0))->width; }

// Depends on the rectangle's current width when wrapping, so the width has to be settled before
// the height is asked for.
float Text::preferredHeight() const { return CurrentLayout()->height; }

LayoutSizes Text::GetLayoutSizes(int axis) {
  return {0, axis == 0 ? preferredWidth() : preferredHeight(), -1};
}

void Text::AddLayoutKey(LayoutKey& k) {
  // The sizes as measured now (a face loaded later shows there), and what they are measured
  // from, since a wrapped or best-fit text measures differently once its rectangle changes.
  ILayoutElement::AddLayoutKey(k);
  k.Add(text);
  k.Add(font.name());
  k.Add(fontSize);
  k.Add(int(fontStyle));
  k.Add(int(alignment));
  k.Add(int(horizontalOverflow));
  k.Add(int(verticalOverflow));
  k.Add(lineSpacing);
  k.Add(richText);
  k.Add(resizeTextForBestFit);
  k.Add(resizeTextMinSize);
  k.Add(resizeTextMaxSize);
  // Alpha is left out because Settings drops it, so it can't change a measurement.
  k.Add(color.r);
  k.Add(color.g);
  k.Add(color.b);
}

// Returns the block's top left corner. A block 40 high, centred in a rectangle from 0 to 100, gets
// its top at 70. Rounding keeps the origin on whole local units.
Vector2 Text::BlockOrigin(const TextLayout& L, const Rect& r) const {
  float x = r.x;
  int col = Col(alignment);
  if (col == 1) x = r.center().x - L.width / 2;
  else if (col == 2) x = r.xMax() - L.width;
  float top = r.yMax();
  int row = Row(alignment);
  if (row == 1) top = r.center().y + L.height / 2;
  else if (row == 2) top = r.y + L.height;
  return {std::round(x), std::round(top)};
}

Vector2 Text::EndOfTextPosition() const {
  auto* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  auto L = CurrentLayout();
  // With no line to measure, the caret sits 0.6 of the font size in from the upper or lower edge:
  // 24 units for size 40.
  if (L->lines.empty()) {
    int col = Col(alignment);
    float x = col == 0 ? r.x : col == 1 ? r.center().x : r.xMax();
    int row = Row(alignment);
    float y = row == 0 ? r.yMax() - fontSize * 0.6f : row == 1 ? r.center().y : r.y + fontSize * 0.6f;
    return {x, y};
  }
  TextLayout block = *L;
  if (block.height <= 0) block.height = block.lineHeight;
  Vector2 o = BlockOrigin(block, r);
  const auto& line = L->lines.back();
  // Lines narrower than the block are shifted inside it: a last line of 120 in a block of 200
  // moves 40 when centred, 80 when right-aligned.
  float off = Col(alignment) == 1 ? (L->width - line.width) / 2 : Col(alignment) == 2 ? (L->width - line.width) : 0;
  return {o.x + off + line.width, o.y - line.top - L->lineHeight / 2};
}

// Must store each value SameAsDrawn compares. A new field that affects drawing belongs in both, or
// a stale picture is replayed.
void Text::Keep(const DrawState& st, const Rect& r) {
  Inputs& in = drawnWith_;
  in.text = text;  // assigning keeps the buffer: no allocation once it is large enough
  in.font = font;
  in.fontSize = fontSize;
  in.minSize = resizeTextMinSize;
  in.maxSize = resizeTextMaxSize;
  in.style = fontStyle;
  in.alignment = alignment;
  in.h = horizontalOverflow;
  in.v = verticalOverflow;
  in.lineSpacing = lineSpacing;
  in.rich = richText;
  in.bestFit = resizeTextForBestFit;
  in.color = color;
  in.tint = tintColor;
  in.alpha = st.alpha;
  in.rect = r;
  const auto& m = st.toTarget;
  const float v[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
  std::copy(v, v + 6, in.m);
}

bool Text::SameAsDrawn(const DrawState& st, const Rect& r) const {
  const Inputs& d = drawnWith_;
  const auto& m = st.toTarget;
  return d.m[0] == m.a && d.m[1] == m.b && d.m[2] == m.c && d.m[3] == m.d && d.m[4] == m.tx && d.m[5] == m.ty &&
         d.rect == r && d.alpha == st.alpha && d.color == color && d.tint == tintColor && d.fontSize == fontSize &&
         d.minSize == resizeTextMinSize && d.maxSize == resizeTextMaxSize && d.style == fontStyle &&
         d.alignment == alignment && d.h == horizontalOverflow && d.v == verticalOverflow &&
         d.lineSpacing == lineSpacing && d.rich == richText && d.bestFit == resizeTextForBestFit && d.font == font &&
         d.text == text && EffectsAsCollected(again_.effects);
}

void Text::Draw(RenderContext& rc, const DrawState& st) {
  if (text.empty()) return;
  Color c = FinalColor(st);
  if (c.a <= 0.002f) return;
  if (!st.rect && !rectTransform()) return;
  Rect r = DrawnRect(st);
  const bool canAgain = st.rect != nullptr;
  // The cache is touched last, after the cheaper comparisons have all passed. A replay needs the
  // raster still cached, since again_.tex is a plain pointer.
  if (canAgain && again_.valid && again_.epoch == Engine::sceneEpoch() && SameAsDrawn(st, r) && TextCache::Touch(drawn_)) {
    for (const Copy& cp : again_.copies) rc.DrawTexture(again_.tex, again_.src, cp.q, cp.tint, again_.serial);
    rc.DrawTexture(again_.tex, again_.src, again_.q, again_.tint, again_.serial);
    return;
  }
  // Cleared before the early returns below, so a draw that ends without quads leaves nothing to
  // replay.
  again_.valid = false;
  bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  TextSettings s = Settings(EffectiveFontSize(), wrap ? r.width : 0);
  const TextLayout* L = nullptr;
  Texture* tex = TextCache::Raster(text, s, &L, drawn_);
  if (!tex || !L || L->lines.empty()) return;
  // Truncate: only the lines that fit the rect are drawn.
  TextLayout visible;
  visible.width = L->width;
  visible.lineHeight = L->lineHeight;
  visible.height = L->height;
  if (verticalOverflow == VerticalWrapMode::Truncate && L->height > r.height + 0.5f) {
    float step = L->lineHeight * lineSpacing;
    // A line counts once 80% of its height fits. With line height 50 and spacing 1, a rectangle of
    // 90 shows two lines and one of 89 shows one; below 40 nothing is drawn. The lower bound on
    // step avoids dividing by zero.
    int n = r.height >= L->lineHeight * 0.8f ? int(std::floor((r.height - L->lineHeight * 0.8f) / std::max(1.f, step))) + 1 : 0;
    n = std::min<int>(n, int(L->lines.size()));
    if (n <= 0) return;
    visible.height = (n - 1) * step + L->lineHeight;
  }
  // Aligns the lines that remain, not the full block, so truncated text is still centred or
  // bottom-aligned.
  Vector2 o = BlockOrigin(visible, r);
  const float pad = float(L->pad);
  // Truncated text stops at the last whole line (its descenders kept).
  float srcH = std::min<float>(float(tex->height), visible.height < L->height - 0.5f ? visible.height + pad : visible.height + 2 * pad);
  PixelRect src{0, 0, float(tex->width), srcH};
  // Corners run bottom left, top left, top right, bottom right. The raster has a margin of pad
  // around the block, so the quad starts that far left of and above the origin.
  auto quad = [&](Vector2 off, Vector2 q[4]) {
    float x0 = o.x - pad + off.x, x1 = x0 + tex->width;
    float yt = o.y + pad + off.y, yb = yt - srcH;
    q[0] = st.toTarget.Apply({x0, yb});
    q[1] = st.toTarget.Apply({x0, yt});
    q[2] = st.toTarget.Apply({x1, yt});
    q[3] = st.toTarget.Apply({x1, yb});
  };
  // Text with colour runs has its colours in the raster, so the text colour is left out of the
  // tint and just its final alpha is used.
  Color tint = L->hasColourRuns ? Color(tintColor.r, tintColor.g, tintColor.b, c.a) : c;
  auto effects = CollectEffects();
  again_.copies.clear();
  for (auto& e : effects) {
    Color ec = e.color;
    // Effects fade with the text: an effect alpha of 0.8 on text at 0.5 draws at 0.4.
    ec.a *= c.a;
    std::vector<Vector2> offs;
    if (e.outline)
      offs = {{e.distance.x, e.distance.y}, {e.distance.x, -e.distance.y}, {-e.distance.x, e.distance.y}, {-e.distance.x, -e.distance.y}};
    else
      offs = {e.distance};
    for (Vector2 off : offs) {
      Copy cp;
      quad(off, cp.q);
      cp.tint = ec;
      rc.DrawTexture(tex, src, cp.q, ec);
      if (canAgain) again_.copies.push_back(cp);
    }
  }
  Vector2 q[4];
  quad({0, 0}, q);
  rc.DrawTexture(tex, src, q, tint);
  if (canAgain) {
    again_.valid = true;
    again_.epoch = Engine::sceneEpoch();
    again_.tex = tex;
    again_.serial = tex->serial;
    again_.src = src;
    std::copy(q, q + 4, again_.q);
    again_.tint = tint;
    // Moved only after the loop above has finished reading the effects.
    again_.effects = std::move(effects);
    Keep(st, r);
  }
}

}  // namespace eng
