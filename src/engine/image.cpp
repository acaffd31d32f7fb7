/*
 * Draws a sprite or flat colour into a UI rectangle as one quad, as nine cells that keep the
 * borders unstretched, or as a partly filled shape. Draw works out colour and rectangle, draws the
 * effect copies first and the image on top, and hands each to the routine for its type. When the
 * size has settled, the resulting quads are remembered in drawn_ along with everything they
 * depended on. Later frames with identical inputs replay those quads instead of looking up
 * textures and effects again. Filled images take no part in this and are worked out on each draw.
 */
#include "engine/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/engine.h"

namespace eng {
namespace {

// Corner order is bottom-left, top-left, top-right, bottom-right in local space. PixelSize and the
// textured quads depend on it.
void Corners(const Transform::Affine& m, const Rect& r, Vector2 out[4]) {
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.yMax()});
  out[2] = m.Apply({r.xMax(), r.yMax()});
  out[3] = m.Apply({r.xMax(), r.y});
}

// Measures the transformed edges, so a rotated rectangle still gives its true width (corners 0 to
// 3) and height (0 to 1). The minimum of 1 keeps a tiny image from asking for an empty texture.
void PixelSize(const Vector2 c[4], int& w, int& h) {
  w = std::max(1, int(std::lround(Vector2::Distance(c[0], c[3]))));
  h = std::max(1, int(std::lround(Vector2::Distance(c[0], c[1]))));
}

}  // namespace

// Shrinks one side to keep the sprite's shape and shares out the freed space by pivot. A 200x100
// sprite in a 100x100 rectangle has ratio 2 against 1, so the height becomes 50 and, with pivot y
// 0.5, y moves up by 25. Sliced images keep the full rectangle.
Rect Image::DrawRect(const DrawState& st) const {
  Rect r = DrawnRect(st);
  if (!preserveAspect || !sprite || type == Type::Sliced) return r;
  auto* rt = rectTransform();
  if (!rt) return r;
  Vector2 s = sprite.size();
  if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteRatio = s.x / s.y, rectRatio = r.width / r.height;
  Vector2 pivot = rt->pivot;
  if (spriteRatio > rectRatio) {
    float old = r.height;
    r.height = r.width / spriteRatio;
    r.y += (old - r.height) * pivot.y;
  } else {
    float old = r.width;
    r.width = r.height * spriteRatio;
    r.x += (old - r.width) * pivot.x;
  }
  return r;
}

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!rt || !sprite) return;
  Vector2 s = sprite.size() / std::max(0.01f, pixelsPerUnitMultiplier);
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = s;
}

// A sliced image prefers only the room its borders take, since its middle can stretch: borders of
// 12 left and 12 right prefer 24 wide at multiplier 1. Without a sprite the preferred size is 0.
LayoutSizes Image::GetLayoutSizes(int axis) {
  float pref = 0;
  if (sprite) {
    Vector2 s = sprite.size() / std::max(0.01f, pixelsPerUnitMultiplier);
    if (type == Type::Sliced) {
      SpriteBorder b = sprite.border();
      s = Vector2{b.left + b.right, b.bottom + b.top} / std::max(0.01f, pixelsPerUnitMultiplier);
    }
    pref = axis == 0 ? s.x : s.y;
  }
  return {0, pref, -1};
}

// Floats are compared exactly, so even a tiny move or fade leads to a new draw. The fill settings
// are left out because filled images are never kept.
bool Image::SameAsDrawn(const DrawState& st, Color c, const Rect& r) const {
  const Drawn& d = drawn_;
  const auto& m = st.toTarget;
  return d.epoch == Engine::sceneEpoch() && d.sprite == sprite && d.type == type && d.fillCenter == fillCenter &&
         d.preserveAspect == preserveAspect && d.ppu == pixelsPerUnitMultiplier && d.color == c && d.rect.x == r.x &&
         d.rect.y == r.y && d.rect.width == r.width && d.rect.height == r.height && d.m[0] == m.a && d.m[1] == m.b &&
         d.m[2] == m.c && d.m[3] == m.d && d.m[4] == m.tx && d.m[5] == m.ty;
}

void Image::Draw(RenderContext& rc, const DrawState& st) {
  Color c = FinalColor(st);
  if (c.a <= 0.002f) return;
  Rect r = DrawRect(st);
  if (r.width <= 0 || r.height <= 0) return;
  // The order of these tests matters. The epoch check inside SameAsDrawn must pass before
  // EffectsAsCollected follows the stored effect pointers, which may no longer be alive after the
  // scene has changed.
  if (drawn_.valid && st.rect && SameAsDrawn(st, c, r) && EffectsAsCollected(drawn_.effects) && Sprite::Touch(drawn_.memo)) {
    // Replaying skips the routines that normally call this. Without it the last recorded frame
    // would fall behind, and the first frame of a resize would pass as settled.
    SizeSettled(drawn_.w, drawn_.h);  // still settled at that size
    for (const Copy& cp : drawn_.copies) rc.DrawTexture(drawn_.tex, drawn_.src, cp.q, cp.tint, drawn_.serial);
    rc.DrawTexture(drawn_.tex, drawn_.src, drawn_.q, c, drawn_.serial);
    return;
  }
  // Cleared before drawing, so that a path which keeps nothing cannot leave the old quads marked
  // as usable.
  drawn_.valid = false;
  const bool canKeep = st.rect && type != Type::Filled;
  bool copiesKept = canKeep;
  drawn_.copies.clear();
  // Shadow / outline copies first: the same texture moved, so only their quads are kept.
  auto effects = CollectEffects();
  // `copy` receives each effect quad in turn; `first` holds the first one, whose texture and
  // source part the others must share, as drawn_ has room for only one texture.
  Kept copy, first;
  for (auto& e : effects) {
    Color ec = e.color;
    // Effects fade with the image: an effect alpha of 0.5 under an image alpha of 0.5 draws at
    // 0.25.
    ec.a *= c.a;
    std::vector<Vector2> offs;
    // An outline is four copies, one towards each diagonal; a plain shadow is a single copy.
    if (e.outline)
      offs = {{e.distance.x, e.distance.y}, {e.distance.x, -e.distance.y}, {-e.distance.x, e.distance.y}, {-e.distance.x, -e.distance.y}};
    else
      offs = {e.distance};
    for (Vector2 o : offs) {
      Rect rr{r.x + o.x, r.y + o.y, r.width, r.height};
      copy.valid = false;
      Kept* k = copiesKept ? &copy : nullptr;
      if (type == Type::Sliced) DrawSliced(rc, st, rr, ec, k);
      else if (type == Type::Filled) DrawFilled(rc, st, rr, ec);
      else DrawSimple(rc, st, rr, ec, k);
      if (!copiesKept) continue;
      if (!copy.valid || (!drawn_.copies.empty() && (copy.tex != first.tex || std::memcmp(&copy.src, &first.src, sizeof copy.src) != 0))) {
        // From here the remaining copies are still drawn but no longer recorded. One missing copy
        // would make a replay incomplete, so the whole record is dropped further down.
        copiesKept = false;
        continue;
      }
      if (drawn_.copies.empty()) first = copy;
      Copy& cp = drawn_.copies.emplace_back();
      std::copy(copy.q, copy.q + 4, cp.q);
      cp.tint = ec;
    }
  }
  // The image itself fills the base part of drawn_, after the copies, because it is drawn on top
  // of them.
  Kept* keep = canKeep ? &drawn_ : nullptr;
  if (type == Type::Sliced) DrawSliced(rc, st, r, c, keep);
  else if (type == Type::Filled) DrawFilled(rc, st, r, c);
  else DrawSimple(rc, st, r, c, keep);
  // The copies are kept only as the same texture part as the image itself.
  if (drawn_.valid && !effects.empty() &&
      (!copiesKept || first.tex != drawn_.tex || std::memcmp(&first.src, &drawn_.src, sizeof first.src) != 0 ||
       first.w != drawn_.w || first.h != drawn_.h))
    drawn_.valid = false;
  // Stores the inputs that SameAsDrawn compares. A new field that changes how a plain or sliced
  // image looks must be added both here and there, or a stale quad would be replayed.
  if (drawn_.valid) {
    Drawn& d = drawn_;
    const auto& m = st.toTarget;
    d.epoch = Engine::sceneEpoch();
    d.sprite = sprite;
    d.type = type;
    d.fillCenter = fillCenter;
    d.preserveAspect = preserveAspect;
    d.ppu = pixelsPerUnitMultiplier;
    d.color = c;
    d.rect = r;
    const float v[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    std::copy(v, v + 6, d.m);
    d.effects = std::move(effects);
  }
}

namespace {
// Only settled, textured quads are stored. The serial is saved with the pointer and is passed
// along when the quad is replayed.
void Keep(Texture* tex, const PixelRect& src, const Vector2 q[4], int w, int h, bool settled, auto* keep) {
  if (!keep || !tex || !settled) return;
  keep->valid = true;
  keep->tex = tex;
  keep->serial = tex->serial;
  keep->src = src;
  std::copy(q, q + 4, keep->q);
  keep->w = w;
  keep->h = h;
}
}  // namespace

// Asks the sprite for a texture matching the pixel size on screen. Without a sprite or texture it
// fills the quad with the colour, and that result is not kept.
void Image::DrawSimple(RenderContext& rc, const DrawState& st, Rect r, Color c, Kept* keep) {
  Vector2 q[4];
  Corners(st.toTarget, r, q);
  if (!sprite) {
    rc.FillQuad(q, c);
    return;
  }
  int w, h;
  PixelSize(q, w, h);
  const bool settled = SizeSettled(w, h);
  // Emptied before the lookup so no memo from an earlier draw stays attached to the new texture.
  if (keep) keep->memo = {};
  Texture* tex = sprite.TextureFor(w, h, settled, keep ? &keep->memo : nullptr);
  if (!tex) {
    rc.FillQuad(q, c);
    return;
  }
  const PixelRect src{0, 0, float(tex->width), float(tex->height)};
  rc.DrawTexture(tex, src, q, c);
  Keep(tex, src, q, w, h, settled, keep);
}

// Sprites without borders fall back to a simple draw. Otherwise a settled size uses one ready-made
// texture, while a changing size is drawn as up to nine cells from the native texture, which
// avoids composing a panel for every size in between.
void Image::DrawSliced(RenderContext& rc, const DrawState& st, Rect r, Color c, Kept* keep) {
  SpriteBorder b = sprite ? sprite.border() : SpriteBorder{};
  if (!sprite || b.IsZero()) {
    DrawSimple(rc, st, r, c, keep);
    return;
  }
  float m = std::max(0.01f, pixelsPerUnitMultiplier);
  float L = b.left / m, R = b.right / m, B = b.bottom / m, T = b.top / m;
  // Borders larger than the rect shrink proportionally.
  if (L + R > r.width && L + R > 0) { float k = r.width / (L + R); L *= k; R *= k; }
  // With borders of 30 and 10 in a height of 20, k is 0.5 and they become 15 and 5, leaving no
  // middle row.
  if (B + T > r.height && B + T > 0) { float k = r.height / (B + T); B *= k; T *= k; }
  {
    // Settled: the whole panel composed once at its pixel size, drawn as one quad.
    Vector2 q[4];
    Corners(st.toTarget, r, q);
    int w, h;
    PixelSize(q, w, h);
    // Pixels per local unit: a rectangle 100 wide drawn 250 px wide gives 2.5, so a border of 10
    // is composed 25 px wide. Draw has already turned away empty rectangles, so there is no
    // division by zero.
    float sx = w / r.width, sy = h / r.height;
    if (keep) keep->memo = {};
    if (SizeSettled(w, h))
      if (Texture* whole = sprite.SlicedTextureFor(w, h, {L * sx, B * sy, R * sx, T * sy}, fillCenter, keep ? &keep->memo : nullptr)) {
        const PixelRect src{0, 0, float(whole->width), float(whole->height)};
        rc.DrawTexture(whole, src, q, c);
        Keep(whole, src, q, w, h, true, keep);
        return;
      }
  }
  Texture* tex = sprite.NativeTexture();
  if (!tex) {
    Vector2 q[4];
    Corners(st.toTarget, r, q);
    rc.FillQuad(q, c);
    return;
  }
  Vector2 ns = sprite.size();
  // Texture pixels per sprite unit. The source spans use the sprite's own borders, not the
  // shrunken L, R, B and T, so a squeezed border still shows its whole artwork.
  float sx = tex->width / std::max(1.f, ns.x), sy = tex->height / std::max(1.f, ns.y);
  float tw = float(tex->width), th = float(tex->height);
  float xs[4] = {r.x, r.x + L, r.xMax() - R, r.xMax()};
  float ys[4] = {r.y, r.y + B, r.yMax() - T, r.yMax()};
  float us[4] = {0, b.left * sx, tw - b.right * sx, tw};
  // texture rows run top-down: local row j (bottom to top) maps to these texture spans
  float vs0[3] = {th - b.bottom * sy, b.top * sy, 0};
  // For a texture 100 high with borders of 10 below and 20 above at scale 1, the rows are 90 to
  // 100, 20 to 90 and 0 to 20, from the bottom cell up.
  float vs1[3] = {th, th - b.bottom * sy, b.top * sy};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // Zero borders, or ones that shrank to fill the rectangle, leave cells with no area.
      if (cell.width <= 0.001f || cell.height <= 0.001f) continue;
      PixelRect src{us[i], vs0[j], us[i + 1] - us[i], vs1[j] - vs0[j]};
      if (src.w <= 0 || src.h <= 0) continue;
      Vector2 q[4];
      Corners(st.toTarget, cell, q);
      rc.DrawTexture(tex, src, q, c);
    }
}

// Straight fills cut the same fraction from the rectangle and the texture, so the picture is
// uncovered rather than squeezed. Radial fills build a triangle fan instead.
void Image::DrawFilled(RenderContext& rc, const DrawState& st, Rect r, Color c) {
  float f = Mathf::Clamp01(fillAmount);
  if (f <= 0) return;
  Vector2 full[4];
  Corners(st.toTarget, r, full);
  int w, h;
  PixelSize(full, w, h);
  Texture* tex = sprite ? sprite.TextureFor(w, h, SizeSettled(w, h)) : nullptr;
  float tw = tex ? float(tex->width) : 1.f, th = tex ? float(tex->height) : 1.f;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect part = r;
    PixelRect src{0, 0, tw, th};
    if (fillMethod == FillMethod::Horizontal) {
      part.width = r.width * f;
      src.w = tw * f;
      // Filling from the right at 0.25 in a width of 200 starts 150 in, and the source starts at
      // three quarters of the texture.
      if (fillOrigin == 1) {
        part.x = r.xMax() - part.width;
        src.x = tw - src.w;
      }
    } else {
      part.height = r.height * f;
      src.h = th * f;
      if (fillOrigin == 1) part.y = r.yMax() - part.height;  // from the top: texture rows from 0
      else src.y = th - src.h;
    }
    Vector2 q[4];
    Corners(st.toTarget, part, q);
    if (tex) rc.DrawTexture(tex, src, q, c);
    else rc.FillQuad(q, c);
    return;
  }
  // A full circle is just the whole rectangle, so no fan is needed.
  if (f >= 1) {
    if (tex) rc.DrawTexture(tex, {0, 0, tw, th}, full, c);
    else rc.FillQuad(full, c);
    return;
  }
  // Radial: a fan from the centre through the rect edge, with the corners it passes.
  const float startDeg[4] = {-90, 0, 90, 180};
  float a0 = startDeg[std::clamp(fillOrigin, 0, 3)] * Mathf::Deg2Rad;
  // Angles grow counter-clockwise with y up, so a clockwise fill has a negative sweep. A quarter
  // clockwise from the top goes from 90 to 0 degrees, ending at the right.
  float sweep = f * 2 * Mathf::PI * (fillClockwise ? -1.f : 1.f);
  Vector2 ctr = r.center();
  float hw = r.width / 2, hh = r.height / 2;
  auto edge = [&](float a) {
    float ca = std::cos(a), sa = std::sin(a);
    // Distance to whichever side the ray meets first. The huge value takes a side out of the
    // choice when the ray runs parallel to it.
    float t = std::min(std::fabs(ca) > 1e-6f ? hw / std::fabs(ca) : 1e9f, std::fabs(sa) > 1e-6f ? hh / std::fabs(sa) : 1e9f);
    return Vector2{ctr.x + ca * t, ctr.y + sa * t};
  };
  std::vector<float> angles{a0};
  float cornerA[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
  std::vector<float> inner;
  for (float ca : cornerA) {
    // angle measured from a0 along the sweep direction, in [0, 2pi)
    float d = (ca - a0) * (sweep < 0 ? -1.f : 1.f);
    // fmod keeps the sign, so negative results need a full turn added. For half a clockwise fill
    // from the bottom of a square, the bottom-left corner gives 45 degrees and the top-left gives
    // -225, which becomes 135; both lie within the sweep of 180.
    d = std::fmod(d, 2 * Mathf::PI);
    if (d < 0) d += 2 * Mathf::PI;
    if (d > 1e-5f && d < std::fabs(sweep)) inner.push_back(d);
  }
  // The fan needs its edge points in sweep order, or triangles would overlap.
  std::sort(inner.begin(), inner.end());
  for (float d : inner) angles.push_back(a0 + d * (sweep < 0 ? -1.f : 1.f));
  angles.push_back(a0 + sweep);
  std::vector<DrawVertex> verts;
  std::vector<int> idx;
  auto vert = [&](Vector2 p) {
    Vector2 t = st.toTarget.Apply(p);
    DrawVertex v;
    v.x = t.x;
    v.y = t.y;
    v.u = (p.x - r.x) / r.width;
    // Flipped because local y runs up while texture rows run down.
    v.v = 1 - (p.y - r.y) / r.height;
    v.color = c;
    verts.push_back(v);
  };
  vert(ctr);
  for (float a : angles) vert(edge(a));
  // Each triangle joins the centre, vertex 0, to two neighbouring edge points.
  for (size_t i = 1; i + 1 < verts.size(); ++i) {
    idx.push_back(0);
    idx.push_back(int(i));
    idx.push_back(int(i + 1));
  }
  rc.DrawGeometry(tex, verts, idx);
}

}  // namespace eng
