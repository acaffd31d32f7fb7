#include "engine/world_text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui_system.h"

namespace eng {

void WorldText::Awake() { detail::EnsureUISystem(); }

void WorldText::Draw(RenderContext& rc, const Transform::Affine& toTarget, float pixelsPerUnit) {
  if (text.empty() || color.a <= 0.002f) return;
  // Rasterise at the size it appears on screen, so world text stays crisp.
  float scale = std::sqrt(std::fabs(toTarget.a * toTarget.d - toTarget.b * toTarget.c));
  (void)pixelsPerUnit;
  int px = std::clamp(int(std::lround(characterSize * scale)), 4, 400);
  TextSettings s;
  s.font = font;
  s.size = px;
  s.style = fontStyle;
  s.align = TextHAlign(int(anchor) % 3);
  s.richText = richText;
  s.baseColor = color.WithAlpha(1);
  std::shared_ptr<const TextLayout> L;
  Texture* tex = TextCache::Raster(text, s, &L);
  if (!tex || !L) return;
  float k = 1.f / std::max(1e-6f, scale);  // target px -> local units
  float w = tex->width * k, h = tex->height * k;
  int col = int(anchor) % 3, row = int(anchor) / 3;
  // The block (without its raster margin) is what the anchor places.
  float pad = L->pad * k, bw = w - 2 * pad, bh = h - 2 * pad;
  float x0 = (col == 0 ? 0 : col == 1 ? -bw / 2 : -bw) - pad;
  float yt = (row == 0 ? 0 : row == 1 ? bh / 2 : bh) + pad;
  Vector2 q[4] = {toTarget.Apply({x0, yt - h}), toTarget.Apply({x0, yt}), toTarget.Apply({x0 + w, yt}),
                  toTarget.Apply({x0 + w, yt - h})};
  Color tint = L->hasColourRuns ? Color(1, 1, 1, color.a) : color;
  rc.DrawTexture(tex, {0, 0, float(tex->width), float(tex->height)}, q, tint);
}

}  // namespace eng
