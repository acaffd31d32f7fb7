/*
 * Draws a world sprite as a textured quad, or as nine quads when it is sliced and has a border.
 * Local bounds go through the given transform to target pixels, and the resulting edge lengths
 * choose the texture size. Without a sprite or a texture, the quad is filled with the plain
 * colour.
 */
#include "engine/sprite_renderer.h"

#include <cmath>

#include "engine/time.h"
#include "engine/ui_system.h"

namespace eng {

void SpriteRenderer::Awake() { detail::EnsureUISystem(); }

Rect SpriteRenderer::LocalBounds() const {
  // A 128 px sprite at 100 pixels per unit is 1.28 units wide and spans -0.64 to 0.64.
  Vector2 s = drawMode == DrawMode::Sliced ? size : (sprite ? sprite.size() / sprite.pixelsPerUnit() : Vector2{1, 1});
  return {-s.x / 2, -s.y / 2, s.x, s.y};
}

void SpriteRenderer::Draw(RenderContext& rc, const Transform::Affine& toTarget) {
  if (color.a <= 0.002f) return;
  Rect r = LocalBounds();
  float x0 = flipX ? r.xMax() : r.x, x1 = flipX ? r.x : r.xMax();
  float y0 = flipY ? r.yMax() : r.y, y1 = flipY ? r.y : r.yMax();
  Vector2 q[4] = {toTarget.Apply({x0, y0}), toTarget.Apply({x0, y1}), toTarget.Apply({x1, y1}), toTarget.Apply({x1, y0})};
  if (!sprite) {
    rc.FillQuad(q, color);
    return;
  }
  // Edge lengths are measured after the transform, so a rotation does not change the requested
  // size.
  int w = std::max(1, int(std::lround(Vector2::Distance(q[0], q[3]))));
  int h = std::max(1, int(std::lround(Vector2::Distance(q[0], q[1]))));
  // The first draw counts as settled, later ones only when the size repeats: 100 then 104 is
  // unsettled, 104 again is settled.
  bool settled = lastW_ < 0 || (lastW_ == w && lastH_ == h);
  lastW_ = w;
  lastH_ = h;
  SpriteBorder b = sprite.border();
  if (drawMode == DrawMode::Sliced && !b.IsZero()) {
    Texture* tex = sprite.NativeTexture();
    if (!tex) {
      rc.FillQuad(q, color);
      return;
    }
    // Nine-slice in world units: borders are sprite pixels over pixels per unit.
    float ppu = sprite.pixelsPerUnit();
    float L = b.left / ppu, R = b.right / ppu, B = b.bottom / ppu, T = b.top / ppu;
    // Borders too wide for the rect shrink in proportion: 0.3 and 0.1 in a width of 0.2 become
    // 0.15 and 0.05, and the empty middle column is skipped below.
    if (L + R > r.width && L + R > 0) { float k = r.width / (L + R); L *= k; R *= k; }
    if (B + T > r.height && B + T > 0) { float k = r.height / (B + T); B *= k; T *= k; }
    Vector2 ns = sprite.size();
    float sx = tex->width / std::max(1.f, ns.x), sy = tex->height / std::max(1.f, ns.y);
    float tw = float(tex->width), th = float(tex->height);
    float xs[4] = {r.x, r.x + L, r.xMax() - R, r.xMax()};
    float ys[4] = {r.y, r.y + B, r.yMax() - T, r.yMax()};
    float us[4] = {0, b.left * sx, tw - b.right * sx, tw};
    // Texture rows run downwards while local y runs up. With a height of 128 and borders of 16,
    // the bottom row samples 112..128, the middle 16..112 and the top 0..16.
    float vs0[3] = {th - b.bottom * sy, b.top * sy, 0};
    float vs1[3] = {th, th - b.bottom * sy, b.top * sy};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        Rect c{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        if (c.width <= 1e-5f || c.height <= 1e-5f) continue;
        Vector2 cq[4] = {toTarget.Apply({c.x, c.y}), toTarget.Apply({c.x, c.yMax()}), toTarget.Apply({c.xMax(), c.yMax()}),
                         toTarget.Apply({c.xMax(), c.y})};
        rc.DrawTexture(tex, {us[i], vs0[j], us[i + 1] - us[i], vs1[j] - vs0[j]}, cq, color);
      }
    return;
  }
  Texture* tex = sprite.TextureFor(w, h, settled);
  if (!tex) {
    rc.FillQuad(q, color);
    return;
  }
  rc.DrawTexture(tex, {0, 0, float(tex->width), float(tex->height)}, q, color);
}

}  // namespace eng
