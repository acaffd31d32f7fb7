#include "engine/render_context.h"

#include "engine/software_raster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {
RenderContext* g_current = nullptr;
Uint8 To8(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
SDL_Color ToSdl(Color c) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}; }
}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

namespace {
uint64_t g_textureSerial = 0;
bool g_recording = false;
// Textures dropped by a cache while a recorded frame may still draw them.
std::vector<std::unique_ptr<Texture>> g_retired;
}  // namespace

void RenderContext::Retire(std::unique_ptr<Texture> tex) {
  if (tex && g_recording) g_retired.push_back(std::move(tex));
}

Texture::Texture() : serial(++g_textureSerial) {}

const Texture::Ink& Texture::InkBox() {
  if (ink_.known) return ink_;
  ink_.known = true;
  int x0 = width, y0 = height, x1 = 0, y1 = 0;
  if (info.rows.size() == size_t(height)) {
    for (int y = 0; y < height; ++y) {
      const raster::RowSpan& r = info.rows[size_t(y)];
      if (r.hi <= r.lo) continue;
      x0 = std::min(x0, int(r.lo)), x1 = std::max(x1, int(r.hi));
      y0 = std::min(y0, y), y1 = y + 1;
    }
  } else {
    x0 = y0 = 0, x1 = width, y1 = height;  // not described: all of it
  }
  if (x1 <= x0 || y1 <= y0) x0 = y0 = x1 = y1 = 0;
  ink_.x0 = int16_t(x0), ink_.y0 = int16_t(y0), ink_.x1 = int16_t(x1), ink_.y1 = int16_t(y1);
  return ink_;
}

Texture::~Texture() {
  // A late raster thread may still be reading the texels of a frame already shown.
  if (!pm.empty()) raster::SettleAll();
  if (handle) SDL_DestroyTexture(handle);
}

RenderContext* RenderContext::Current() { return g_current; }
void RenderContext::SetCurrent(RenderContext* rc) { g_current = rc; }

RenderContext::RenderContext(SDL_Renderer* r, int width, int height, SDL_Surface* software)
    : r_(r), surface_(software), width_(width), height_(height) {}

RenderContext::~RenderContext() {
  for (Bands& b : bands_) raster::Settle(b.parts);
}

namespace {
raster::Target TargetOf(SDL_Surface* s) { return {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4}; }
raster::ClipBox ClipOf(const std::vector<PixelRect>& clips, int w, int h) {
  raster::ClipBox b{0, 0, w, h};
  if (clips.empty()) return b;
  const PixelRect& c = clips.back();
  b.x0 = std::max(b.x0, int(std::floor(c.x)));
  b.y0 = std::max(b.y0, int(std::floor(c.y)));
  b.x1 = std::min(b.x1, int(std::ceil(c.x + c.w)));
  b.y1 = std::min(b.y1, int(std::ceil(c.y + c.h)));
  return b;
}
}  // namespace

SDL_Texture* RenderContext::Handle(Texture* t) {
  if (!t) return nullptr;
  if (t->handle || t->pm.empty()) return t->handle;
  SDL_Texture* h = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
  if (!h) return nullptr;
  const bool one = t->pm.size() == 1;  // a uniform texture's one texel
  std::vector<uint32_t> straight(size_t(t->width) * t->height);
  for (size_t i = 0; i < straight.size(); ++i) {
    uint32_t p = t->pm[one ? 0 : i], a = p >> 24;
    if (a == 0) { straight[i] = 0x00FFFFFFu; continue; }
    if (a == 255) { straight[i] = p; continue; }
    uint32_t r = std::min(255u, (((p >> 16) & 255) * 255 + a / 2) / a);
    uint32_t g = std::min(255u, (((p >> 8) & 255) * 255 + a / 2) / a);
    uint32_t b = std::min(255u, ((p & 255) * 255 + a / 2) / a);
    straight[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
  SDL_UpdateTexture(h, nullptr, straight.data(), t->width * 4);
  SDL_SetTextureBlendMode(h, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(h, SDL_ScaleModeLinear);
  t->handle = h;
  return h;
}

void RenderContext::DoClear(Color c) {
  clips_.clear();
  drawCalls = 0;
  if (surface_) {
    SDL_RenderSetClipRect(r_, nullptr);
    pendingClear_ = true;
    clearColor_ = c.WithAlpha(1);
    return;
  }
  SDL_Color s = ToSdl(c);
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, s.r, s.g, s.b, 255);
  SDL_RenderClear(r_);
  clips_.clear();
  drawCalls = 0;
}

void RenderContext::FlushClear() {
  if (!pendingClear_) return;
  pendingClear_ = false;
  raster::Fill(TargetOf(surface_), ClipOf({}, width_, height_), 0, 0, float(width_), float(height_), clearColor_);
}

bool RenderContext::OffCanvas(const Vector2 c[4]) const {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
  }
  // Pixels are covered from the edges rounded to the nearest: none before 0 or from the far edge on.
  return x1 <= 0 || y1 <= 0 || x0 >= float(width_) || y0 >= float(height_);
}

void RenderContext::DoFillRect(const PixelRect& r, Color c) {
  if (c.a <= 0.002f || r.Empty()) return;
  if (pendingClear_) {
    // An opaque fill of the whole unclipped frame leaves nothing of the clear to see.
    if (c.a >= 1.f && clips_.empty() && r.x <= 0 && r.y <= 0 && r.x + r.w >= width_ && r.y + r.h >= height_)
      pendingClear_ = false;
    else
      FlushClear();
  }
  ++drawCalls;
  if (surface_) {
    raster::Fill(TargetOf(surface_), ClipOf(clips_, width_, height_), r.x, r.y, r.x + r.w, r.y + r.h, c);
    return;
  }
  SDL_Color s = ToSdl(c);
  SDL_SetRenderDrawBlendMode(r_, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r_, s.r, s.g, s.b, s.a);
  SDL_FRect fr{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(r_, &fr);
}

namespace {
// Axis-aligned quad: returns the destination rect and flips.
bool AxisAligned(const Vector2 c[4], SDL_FRect& dst, int& flip) {
  const float eps = 0.01f;
  // bl, tl, tr, br
  bool xEdges = std::fabs(c[0].x - c[1].x) < eps && std::fabs(c[2].x - c[3].x) < eps &&
                std::fabs(c[1].y - c[2].y) < eps && std::fabs(c[0].y - c[3].y) < eps;
  if (!xEdges) return false;
  float x0 = c[0].x, x1 = c[3].x, yb = c[0].y, yt = c[1].y;
  flip = SDL_FLIP_NONE;
  if (x1 < x0) { std::swap(x0, x1); flip |= SDL_FLIP_HORIZONTAL; }
  if (yt > yb) { std::swap(yt, yb); flip |= SDL_FLIP_VERTICAL; }
  dst = {x0, yt, x1 - x0, yb - yt};
  return true;
}
}  // namespace

void RenderContext::DoFillQuad(const Vector2 corners[4], Color c) {
  if (c.a <= 0.002f) return;
  SDL_FRect dst;
  int flip;
  if (AxisAligned(corners, dst, flip)) {
    DoFillRect({dst.x, dst.y, dst.w, dst.h}, c);
    return;
  }
  FlushClear();
  SDL_Color s = ToSdl(c);
  // untextured geometry takes the draw blend mode, which an opaque fill may have left off
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, s, {0, 0}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
  if (surface_) SDL_RenderFlush(r_);  // keep order with the direct compositing
  ++drawCalls;
}

void RenderContext::DoDrawTexture(Texture* tex, const PixelRect& src, const Vector2 corners[4], Color tint) {
  if (!tex || tint.a <= 0.002f || src.Empty()) return;
  FlushClear();
  SDL_Color s = ToSdl(tint);
  SDL_FRect dst;
  int flip;
  if (AxisAligned(corners, dst, flip)) {
    if (dst.w < 0.01f || dst.h < 0.01f) return;
    if (surface_ && !tex->pm.empty()) {
      raster::Blit(TargetOf(surface_), ClipOf(clips_, width_, height_), tex->pm.data(), tex->width, tex->height, src.x, src.y,
                   src.w, src.h, dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL, tint,
                   &tex->info);
      ++drawCalls;
      return;
    }
    if (!tex->handle) return;
    SDL_SetTextureColorMod(tex->handle, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(tex->handle, s.a);
    SDL_Rect sr{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                std::max(1, static_cast<int>(std::lround(src.w))), std::max(1, static_cast<int>(std::lround(src.h)))};
    if (flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(r_, tex->handle, &sr, &dst);
    else
      SDL_RenderCopyExF(r_, tex->handle, &sr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++drawCalls;
    return;
  }
  SDL_Texture* h = Handle(tex);
  if (!h) return;
  SDL_SetTextureColorMod(h, 255, 255, 255);
  SDL_SetTextureAlphaMod(h, 255);
  float u0 = src.x / tex->width, u1 = (src.x + src.w) / tex->width;
  float v0 = src.y / tex->height, v1 = (src.y + src.h) / tex->height;
  // bl, tl, tr, br -> uv: (u0,v1) (u0,v0) (u1,v0) (u1,v1)
  SDL_Vertex v[4] = {{{corners[0].x, corners[0].y}, s, {u0, v1}},
                     {{corners[1].x, corners[1].y}, s, {u0, v0}},
                     {{corners[2].x, corners[2].y}, s, {u1, v0}},
                     {{corners[3].x, corners[3].y}, s, {u1, v1}}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, h, v, 4, idx, 6);
  if (surface_) SDL_RenderFlush(r_);
  ++drawCalls;
}

void RenderContext::DoDrawGeometry(Texture* tex, const DrawVertex* verts, size_t nv, const int* indices, size_t ni) {
  if (nv == 0 || ni == 0) return;
  FlushClear();
  std::vector<SDL_Vertex> v(nv);
  for (size_t i = 0; i < nv; ++i)
    v[i] = {{verts[i].x, verts[i].y}, ToSdl(verts[i].color), {verts[i].u, verts[i].v}};
  SDL_Texture* t = tex ? Handle(tex) : nullptr;
  if (tex && !t) return;
  if (t) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  } else {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(r_, t, v.data(), static_cast<int>(nv), indices, static_cast<int>(ni));
  if (surface_) SDL_RenderFlush(r_);
  ++drawCalls;
}

void RenderContext::DoPushClip(const PixelRect& r) {
  PixelRect c = clips_.empty() ? r : clips_.back().Intersect(r);
  clips_.push_back(c);
  ApplyClip();
}

void RenderContext::DoPopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

// --- recording -------------------------------------------------------------------

bool RenderContext::Recording() { return g_recording; }

void RenderContext::BeginRecording() {
  ++recordingSerial_;
  g_retired.clear();  // the last recording was drawn or dropped
  commands_.clear();
  recordedVerts_.clear();
  recordedIndices_.clear();
  hash_ = 1469598103934665603ull;
  recording_ = true;
  g_recording = true;
}

namespace {
// Eight bytes a step; the shift folds high bits down, so equal changes in two words do not cancel.
void Mix(uint64_t& h, const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (; n >= 8; n -= 8, b += 8) {
    uint64_t w;
    std::memcpy(&w, b, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    h ^= h >> 32;
  }
  for (; n > 0; --n, ++b) {
    h = (h ^ *b) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 32;
  }
}
}  // namespace

void RenderContext::Record(const Command& cmd) {
  commands_.push_back(cmd);
  Command& c = commands_.back();
  if (c.tex && !c.serial) c.serial = c.tex->serial;
  // Texture by serial (an address may be reused by a later texture), the rest by value.
  const uint8_t kind = static_cast<uint8_t>(c.kind);
  Mix(hash_, &kind, 1);
  Mix(hash_, &c.serial, sizeof c.serial);
  Mix(hash_, &c.rect, sizeof c.rect);
  Mix(hash_, c.q, sizeof c.q);
  Mix(hash_, &c.c, sizeof c.c);
  if (c.kind == Command::Kind::Geometry) {
    Mix(hash_, recordedVerts_.data() + c.first, c.count * sizeof(DrawVertex));
    Mix(hash_, recordedIndices_.data() + c.firstIndex, c.indexCount * sizeof(int));
  }
}

uint64_t RenderContext::EndRecording() {
  recording_ = false;
  g_recording = false;
  return hash_;
}

PixelRect RenderContext::Bounds(const Command& c, const std::vector<DrawVertex>& verts) const {
  const PixelRect all{0, 0, float(width_), float(height_)};
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  switch (c.kind) {
    case Command::Kind::Fill:
      x0 = c.rect.x, y0 = c.rect.y, x1 = c.rect.x + c.rect.w, y1 = c.rect.y + c.rect.h;
      break;
    case Command::Kind::Quad:
    case Command::Kind::Texture:
      x0 = x1 = c.q[0].x, y0 = y1 = c.q[0].y;
      for (const Vector2& p : c.q) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      break;
    case Command::Kind::Geometry:
      if (c.count == 0) return {};
      x0 = x1 = verts[c.first].x, y0 = y1 = verts[c.first].y;
      for (uint32_t i = c.first; i < c.first + c.count; ++i)
        x0 = std::min(x0, verts[i].x), x1 = std::max(x1, verts[i].x), y0 = std::min(y0, verts[i].y), y1 = std::max(y1, verts[i].y);
      break;
    default:
      return all;
  }
  // A pixel beyond each edge: partly covered pixels and filtering reach that far.
  return PixelRect{std::floor(x0) - 2, std::floor(y0) - 2, std::ceil(x1) - std::floor(x0) + 4, std::ceil(y1) - std::floor(y0) + 4}
      .Intersect(all);
}

PixelRect RenderContext::InkBounds(const Command& c, const std::vector<DrawVertex>& verts, bool alive) const {
  if (c.kind != Command::Kind::Texture) return Bounds(c, verts);
  if (!c.ink.known) {
    if (!alive || !c.tex || c.tex->pm.empty() || c.tex->width > 32767 || c.tex->height > 32767) return Bounds(c, verts);
    c.ink = c.tex->InkBox();
  }
  SDL_FRect dst;
  int flip = 0;
  if (!AxisAligned(c.q, dst, flip) || c.rect.w <= 0 || c.rect.h <= 0) return Bounds(c, verts);
  // The texels that are not clear, a texel wider for filtering, inside the part drawn.
  const float u0 = std::max(c.rect.x, float(c.ink.x0) - 1), u1 = std::min(c.rect.x + c.rect.w, float(c.ink.x1) + 1);
  const float v0 = std::max(c.rect.y, float(c.ink.y0) - 1), v1 = std::min(c.rect.y + c.rect.h, float(c.ink.y1) + 1);
  if (u1 <= u0 || v1 <= v0) return {};
  const float kx = dst.w / c.rect.w, ky = dst.h / c.rect.h;
  float x0 = dst.x + (u0 - c.rect.x) * kx, x1 = dst.x + (u1 - c.rect.x) * kx;
  float y0 = dst.y + (v0 - c.rect.y) * ky, y1 = dst.y + (v1 - c.rect.y) * ky;
  if (flip & SDL_FLIP_HORIZONTAL) {
    const float a = dst.x + dst.w - (x1 - dst.x), b = dst.x + dst.w - (x0 - dst.x);
    x0 = a, x1 = b;
  }
  if (flip & SDL_FLIP_VERTICAL) {
    const float a = dst.y + dst.h - (y1 - dst.y), b = dst.y + dst.h - (y0 - dst.y);
    y0 = a, y1 = b;
  }
  // As Bounds: a pixel beyond each edge and more.
  const PixelRect all{0, 0, float(width_), float(height_)};
  return PixelRect{std::floor(x0) - 2, std::floor(y0) - 2, std::ceil(x1) - std::floor(x0) + 4, std::ceil(y1) - std::floor(y0) + 4}
      .Intersect(all);
}

PixelRect RenderContext::Damage() const {
  const PixelRect all{0, 0, float(width_), float(height_)};
  damageOf_ = recordingSerial_;
  firstChange_ = 0;
  if (!shownValid_ || shown_.size() != commands_.size()) return all;
  firstChange_ = commands_.size();
  // What changed: the command and both its old and new bounds.
  std::vector<DamagePart>& changed = damageScratch_;
  changed.clear();
  for (size_t i = 0; i < commands_.size(); ++i) {
    const Command& a = commands_[i];
    const Command& b = shown_[i];
    bool same = a.kind == b.kind && a.serial == b.serial &&
                std::memcmp(&a.rect, &b.rect, sizeof a.rect) == 0 && std::memcmp(a.q, b.q, sizeof a.q) == 0 &&
                std::memcmp(&a.c, &b.c, sizeof a.c) == 0;
    if (same && a.kind == Command::Kind::Geometry)
      same = a.count == b.count && a.indexCount == b.indexCount &&
             std::memcmp(recordedVerts_.data() + a.first, shownVerts_.data() + b.first, a.count * sizeof(DrawVertex)) == 0 &&
             std::memcmp(recordedIndices_.data() + a.firstIndex, shownIndices_.data() + b.firstIndex,
                         a.indexCount * sizeof(int)) == 0;
    if (same) continue;
    firstChange_ = std::min(firstChange_, i);
    if (a.kind != b.kind || a.kind == Command::Kind::Clear || a.kind == Command::Kind::PushClip ||
        a.kind == Command::Kind::PopClip)
      return all;
    // The frame recorded draws textures that are alive; the one shown may not.
    for (const PixelRect& r : {InkBounds(a, recordedVerts_, true), InkBounds(b, shownVerts_, false)})
      if (!r.Empty()) changed.push_back({i, r});
  }
  if (surface_ && !changed.empty()) HideCovered(changed);
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const DamagePart& c : changed) {
    if (c.r.Empty()) continue;
    x0 = std::min(x0, c.r.x), y0 = std::min(y0, c.r.y), x1 = std::max(x1, c.r.x + c.r.w), y1 = std::max(y1, c.r.y + c.r.h);
  }
  if (x1 <= x0 || y1 <= y0) return {};
  return PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect(all);
}

namespace {
// Whether the box holds one of the first n changed parts that are still seen (a cheap test before
// the draw is worked out exactly).
template <class Parts>
bool Around(const SDL_FRect& box, const Parts& changed, size_t n) {
  for (size_t j = 0; j < n; ++j) {
    const PixelRect& r = changed[j].r;
    if (!r.Empty() && r.x >= box.x - 1 && r.y >= box.y - 1 && r.x + r.w <= box.x + box.w + 1 && r.y + r.h <= box.y + box.h + 1)
      return true;
  }
  return false;
}
}  // namespace

void RenderContext::HideCovered(std::vector<DamagePart>& changed) const {
  // A later draw that is the same in both frames and leaves a part opaque hides whatever changed
  // under it (a popup's panel over an animated icon): that part is not damage. The clips in
  // force are the same in both frames (a changed clip damages the whole canvas).
  const raster::Target target = TargetOf(surface_);
  std::vector<PixelRect> clips;
  size_t next = 0;  // changed commands are in order
  for (size_t k = 0; k < commands_.size(); ++k) {
    const Command& c = commands_[k];
    while (next < changed.size() && changed[next].i < k) ++next;
    const bool isChanged = next < changed.size() && changed[next].i == k;
    SDL_FRect dst{};
    int flip = 0;
    raster::Op op;
    if (next == 0 && c.kind != Command::Kind::Clear && c.kind != Command::Kind::PushClip && c.kind != Command::Kind::PopClip)
      continue;  // nothing changed under it yet
    switch (c.kind) {
      case Command::Kind::Clear: clips.clear(); continue;
      case Command::Kind::PushClip: clips.push_back(clips.empty() ? c.rect : clips.back().Intersect(c.rect)); continue;
      case Command::Kind::PopClip:
        if (!clips.empty()) clips.pop_back();
        continue;
      case Command::Kind::Geometry: continue;
      case Command::Kind::Fill:
      case Command::Kind::Quad: {
        if (isChanged || c.c.a < 1.f) continue;
        PixelRect r = c.rect;
        if (c.kind == Command::Kind::Quad) {
          if (!AxisAligned(c.q, dst, flip)) continue;
          r = {dst.x, dst.y, dst.w, dst.h};
        }
        if (!Around({r.x, r.y, r.w, r.h}, changed, next)) continue;
        op = raster::PrepareFill(target, ClipOf(clips, width_, height_), r.x, r.y, r.x + r.w, r.y + r.h, c.c);
        break;
      }
      case Command::Kind::Texture:
        if (isChanged || !c.tex || c.c.a < 1.f || !AxisAligned(c.q, dst, flip) || !Around(dst, changed, next)) continue;
        if (c.tex->pm.empty()) continue;
        op = raster::PrepareBlit(target, ClipOf(clips, width_, height_), c.tex->pm.data(), c.tex->width, c.tex->height, c.rect.x,
                                 c.rect.y, c.rect.w, c.rect.h, dst.x, dst.y, dst.x + dst.w, dst.y + dst.h,
                                 flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL, c.c, &c.tex->info);
        break;
    }
    if (op.kind == raster::Op::Kind::None) continue;
    for (size_t j = 0; j < next; ++j) {
      PixelRect& r = changed[j].r;
      if (r.Empty()) continue;
      const int rx0 = int(std::floor(r.x)), ry0 = int(std::floor(r.y));
      const int rx1 = int(std::ceil(r.x + r.w)), ry1 = int(std::ceil(r.y + r.h));
      if (rx0 < op.x0 || rx1 > op.x1 || ry0 < op.y0 || ry1 > op.y1) continue;
      int cx0, cx1;
      if (raster::Covers(op, ry0, ry1, cx0, cx1) && cx0 <= rx0 && cx1 >= rx1) r = {};
    }
  }
}

void RenderContext::ReplayRange(size_t from, size_t to, const PixelRect* within) {
  for (size_t i = from; i < to; ++i) {
    const Command& c = commands_[i];
    // Redrawing a part: a draw that cannot reach it is left out (most of the frame, for a small part).
    if (within && (c.kind == Command::Kind::Fill || c.kind == Command::Kind::Quad || c.kind == Command::Kind::Texture ||
                   c.kind == Command::Kind::Geometry)) {
      const PixelRect b = Bounds(c, recordedVerts_);
      if (b.x >= within->x + within->w || b.x + b.w <= within->x || b.y >= within->y + within->h || b.y + b.h <= within->y)
        continue;
    }
    switch (c.kind) {
      case Command::Kind::Clear:
        if (within) {
          // Only the part being redrawn is cleared, and everything after is clipped to it.
          clips_.clear();
          drawCalls = 0;
          DoPushClip(*within);
          DoFillRect(*within, c.c.WithAlpha(1));
        } else {
          DoClear(c.c);
        }
        break;
      case Command::Kind::Fill: DoFillRect(c.rect, c.c); break;
      case Command::Kind::Quad: DoFillQuad(c.q, c.c); break;
      case Command::Kind::Texture: DoDrawTexture(c.tex, c.rect, c.q, c.c); break;
      case Command::Kind::Geometry:
        DoDrawGeometry(c.tex, recordedVerts_.data() + c.first, c.count, recordedIndices_.data() + c.firstIndex,
                       c.indexCount);
        break;
      case Command::Kind::PushClip: DoPushClip(c.rect); break;
      case Command::Kind::PopClip: DoPopClip(); break;
    }
  }
}

namespace {
// Room the backdrop keeps around the part it was made for, so a thing that bobs or pulses stays
// inside it; and the largest backdrop kept (1 MB).
constexpr int kBackdropMargin = 24;
constexpr int kBackdropMaxPixels = 512 * 512;
}  // namespace

void RenderContext::Replay(const PixelRect* within) {
  Backdrop& bd = backdrop_;
  if (within && within->Empty() && surface_ && damageOf_ == recordingSerial_ && shownValid_) {
    // Nothing to see changed (what changed is hidden): the canvas already shows this frame. The
    // backdrop holds pixels of commands from before the change only while none changed there.
    if (firstChange_ < bd.upTo) bd.valid = false;
    lastFirstChange_ = SIZE_MAX;
    shown_ = commands_;
    shownVerts_ = recordedVerts_;
    shownIndices_ = recordedIndices_;
    g_retired.clear();
    return;
  }
  const bool knowsChange = within && surface_ && damageOf_ == recordingSerial_ && shownValid_;
  const size_t k = knowsChange ? firstChange_ : 0;
  bool done = false;
  if (knowsChange && k > 0 && k < commands_.size() && !within->Empty()) {
    const int x0 = int(std::floor(within->x)), y0 = int(std::floor(within->y));
    const int x1 = int(std::ceil(within->x + within->w)), y1 = int(std::ceil(within->y + within->h));
    auto* px = static_cast<uint32_t*>(surface_->pixels);
    const size_t stride = size_t(surface_->pitch / 4);
    if (bd.valid && k >= bd.upTo && x0 >= bd.x0 && y0 >= bd.y0 && x1 <= bd.x1 && y1 <= bd.y1) {
      // The commands under the first change are those the backdrop was drawn with: the clips
      // they leave are set again, the part is restored, and only the rest is drawn on it.
      for (size_t i = 0; i < bd.upTo; ++i) {
        const Command& c = commands_[i];
        if (c.kind == Command::Kind::Clear) {
          clips_.clear();
          drawCalls = 0;
          DoPushClip(*within);
        } else if (c.kind == Command::Kind::PushClip) {
          DoPushClip(c.rect);
        } else if (c.kind == Command::Kind::PopClip) {
          DoPopClip();
        }
      }
      const int bw = bd.x1 - bd.x0;
      for (int y = y0; y < y1; ++y)
        std::memcpy(px + size_t(y) * stride + size_t(x0), bd.px.data() + size_t(y - bd.y0) * bw + size_t(x0 - bd.x0),
                    size_t(x1 - x0) * 4);
      ReplayRange(bd.upTo, commands_.size(), within);
      done = true;
    } else if (k == lastFirstChange_) {
      // The second frame in a row that changes from the same command on: keep what is under it.
      const int m = kBackdropMargin;
      const int b0 = std::max(0, x0 - m), c0 = std::max(0, y0 - m);
      const int b1 = std::min(width_, x1 + m), c1 = std::min(height_, y1 + m);
      if ((b1 - b0) * (c1 - c0) <= kBackdropMaxPixels) {
        const PixelRect part{float(b0), float(c0), float(b1 - b0), float(c1 - c0)};
        bd = {true, k, b0, c0, b1, c1, std::move(bd.px)};
        ReplayRange(0, k, &part);
        FlushClear();
        bd.px.resize(size_t(b1 - b0) * size_t(c1 - c0));
        for (int y = c0; y < c1; ++y)
          std::memcpy(bd.px.data() + size_t(y - c0) * (b1 - b0), px + size_t(y) * stride + size_t(b0), size_t(b1 - b0) * 4);
        ReplayRange(k, commands_.size(), &part);
        done = true;
      }
    }
  }
  if (!done) {
    // A frame that changes below the backdrop (or is drawn whole) leaves it out of date.
    if (!within || !knowsChange || k < bd.upTo) bd.valid = false;
    ReplayRange(0, commands_.size(), within);
  }
  lastFirstChange_ = knowsChange ? k : SIZE_MAX;
  FlushClear();
  if (within) {
    clips_.clear();
    ApplyClip();
  }
  // What is on the canvas now, for the next frame's Damage.
  shown_ = commands_;
  shownVerts_ = recordedVerts_;
  shownIndices_ = recordedIndices_;
  shownValid_ = true;
  g_retired.clear();
}

namespace {

// Tinted texels kept per texture: the tints a texture is drawn with change seldom (a board's
// cells, a panel's buttons), and a big texture is not doubled for it.
constexpr size_t kTintedMaxTexels = 256 * 256;
constexpr size_t kTintsPerTexture = 4;
// Banded replays so far, in every context (textures are shared between them).
uint64_t g_bandedFrames = 0;

void ReadTinted(Texture& tex, raster::Op& op, uint64_t frame) {
  if (size_t(tex.width) * tex.height > kTintedMaxTexels || tex.pm.size() != size_t(tex.width) * tex.height) return;
  const uint32_t key[4] = {op.tr, op.tg, op.tb, op.ta};
  Texture::Tinted* hit = nullptr;
  for (Texture::Tinted& t : tex.tinted)
    if (std::equal(key, key + 4, t.tint)) hit = &t;
  if (!hit) {
    // Texels another draw of this frame reads stay as they are (and where they are).
    if (tex.tinted.size() < kTintsPerTexture) {
      tex.tinted.reserve(kTintsPerTexture);
      hit = &tex.tinted.emplace_back();
    } else {
      hit = &*std::min_element(tex.tinted.begin(), tex.tinted.end(),
                               [](const Texture::Tinted& a, const Texture::Tinted& b) { return a.used < b.used; });
      if (hit->used == frame) return;
      raster::SettleAll();  // a late thread may still read them for the frame before
    }
    std::copy(key, key + 4, hit->tint);
    raster::TintTexels(op, hit->px);
    hit->info = raster::Describe(hit->px.data(), tex.width, tex.height);
  }
  hit->used = frame;
  raster::ReadTinted(op, hit->px.data(), &hit->info);
}

}  // namespace

void RenderContext::ReplayInBands(int rows) {
  bool bands = surface_ && rows > 0 && rows < height_;
  for (const Command& c : commands_) {
    // What SDL draws (turned quads, geometry, turned textures) is drawn whole: no bands then.
    SDL_FRect dst;
    int flip;
    if (c.kind == Command::Kind::Geometry) bands = false;
    if (c.kind == Command::Kind::Quad && c.c.a > 0.002f && !AxisAligned(c.q, dst, flip)) bands = false;
    if (c.kind == Command::Kind::Texture && c.tex && (c.tex->pm.empty() || !AxisAligned(c.q, dst, flip))) bands = false;
  }
  if (!bands) {
    Replay();
    return;
  }
  const raster::Target target = TargetOf(surface_);
  ++g_bandedFrames;
  // A late raster thread may still read the last frame's draws: this frame has the other ones.
  Bands& b = bands_[bandsTurn_];
  bandsTurn_ ^= 1;
  raster::Settle(b.parts);
  std::vector<raster::Op>& ops_ = b.ops;
  // Each command's draw, worked out once under its clip; draw calls counted as a whole replay
  // counts them (those after the last clear).
  ops_.assign(commands_.size(), raster::Op{});
  clips_.clear();
  int calls = 0;
  for (size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    raster::Op& op = ops_[i];
    SDL_FRect dst{};
    int flip = 0;
    switch (c.kind) {
      case Command::Kind::Clear:
        clips_.clear();
        calls = 0;
        op = raster::PrepareFill(target, ClipOf({}, width_, height_), 0, 0, float(width_), float(height_), c.c.WithAlpha(1));
        break;
      case Command::Kind::Fill:
      case Command::Kind::Quad: {
        if (c.c.a <= 0.002f) break;
        PixelRect r = c.rect;
        if (c.kind == Command::Kind::Quad) {
          AxisAligned(c.q, dst, flip);
          r = {dst.x, dst.y, dst.w, dst.h};
        }
        if (r.Empty()) break;
        ++calls;
        op = raster::PrepareFill(target, ClipOf(clips_, width_, height_), r.x, r.y, r.x + r.w, r.y + r.h, c.c);
        break;
      }
      case Command::Kind::Texture:
        if (!c.tex || c.c.a <= 0.002f || c.rect.Empty()) break;
        AxisAligned(c.q, dst, flip);
        if (dst.w < 0.01f || dst.h < 0.01f) break;
        ++calls;
        op = raster::PrepareBlit(target, ClipOf(clips_, width_, height_), c.tex->pm.data(), c.tex->width, c.tex->height, c.rect.x,
                                 c.rect.y, c.rect.w, c.rect.h, dst.x, dst.y, dst.x + dst.w, dst.y + dst.h,
                                 flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL, c.c, &c.tex->info);
        if (raster::TintsPerTexel(op)) ReadTinted(*c.tex, op, g_bandedFrames);
        break;
      case Command::Kind::PushClip:
        clips_.push_back(clips_.empty() ? c.rect : clips_.back().Intersect(c.rect));
        break;
      case Command::Kind::PopClip:
        if (!clips_.empty()) clips_.pop_back();
        break;
      case Command::Kind::Geometry: break;
    }
  }
  drawCalls = calls;
  b.clears = std::any_of(commands_.begin(), commands_.end(), [](const Command& c) { return c.kind == Command::Kind::Clear; });
  // Occlusion, from the last draw to the first: per group of kCoverRows rows, the columns that
  // later draws leave opaque whatever lies under them (merged, in order); a draw keeps only the
  // spans of its box outside them, as rectangles over as many groups as show the same columns.
  constexpr int kCoverRows = 8;
  b.covered.resize(size_t((height_ + kCoverRows - 1) / kCoverRows));
  for (auto& c : b.covered) c.clear();
  b.spans.clear();
  b.spanFrom.assign(ops_.size(), 0);
  b.spanTo.assign(ops_.size(), 0);
  std::vector<std::pair<int, int>>& vis = b.scratch;
  for (size_t i = ops_.size(); i-- > 0;) {
    const raster::Op& op = ops_[i];
    b.spanFrom[i] = uint32_t(b.spans.size());
    b.spanTo[i] = b.spanFrom[i];
    if (op.kind == raster::Op::Kind::None) continue;
    size_t last = b.spans.size();  // the last group's first span
    int lastEnd = -1;              // and the row it ends at
    for (int g = op.y0 / kCoverRows; g * kCoverRows < op.y1; ++g) {
      const int gy0 = g * kCoverRows, gy1 = std::min(height_, gy0 + kCoverRows);
      const int ry0 = std::max(op.y0, gy0), ry1 = std::min(op.y1, gy1);
      std::vector<std::pair<int, int>>& cov = b.covered[size_t(g)];
      vis.clear();
      int x = op.x0;
      auto it = std::partition_point(cov.begin(), cov.end(), [&](const std::pair<int, int>& c) { return c.second <= x; });
      for (; it != cov.end() && it->first < op.x1; ++it) {
        if (it->first > x) vis.emplace_back(x, it->first);
        x = std::max(x, it->second);
      }
      if (x < op.x1) vis.emplace_back(x, op.x1);
      const size_t n = b.spans.size() - last;
      bool same = lastEnd == ry0 && n == vis.size();
      for (size_t k = 0; same && k < n; ++k) same = b.spans[last + k].x0 == vis[k].first && b.spans[last + k].x1 == vis[k].second;
      if (same) {
        for (size_t k = last; k < b.spans.size(); ++k) b.spans[k].y1 = ry1;
      } else {
        last = b.spans.size();
        for (const auto& v : vis) b.spans.push_back({ry0, ry1, v.first, v.second});
      }
      lastEnd = ry1;
      int cx0, cx1;
      if (!raster::Covers(op, gy0, gy1, cx0, cx1)) continue;
      // Joined with what touches or overlaps it.
      auto lo = std::partition_point(cov.begin(), cov.end(), [&](const std::pair<int, int>& c) { return c.second < cx0; });
      auto hi = lo;
      for (; hi != cov.end() && hi->first <= cx1; ++hi) cx0 = std::min(cx0, hi->first), cx1 = std::max(cx1, hi->second);
      if (lo == hi) {
        cov.insert(lo, {cx0, cx1});
      } else {
        *lo = {cx0, cx1};
        cov.erase(lo + 1, hi);
      }
    }
    b.spanTo[i] = uint32_t(b.spans.size());
  }
  // Band by band, so the part of the frame being drawn stays in the cache; in each band a draw
  // writes the runs of tiles that no later draw covers. Bands write rows of their own only, so a
  // big frame's bands are drawn on the raster threads.
  b.frame = target;
  b.rows = rows;
  long long pixels = 0;
  for (const raster::Op& op : ops_)
    if (op.kind != raster::Op::Kind::None) pixels += (long long)(op.x1 - op.x0) * (op.y1 - op.y0);
  raster::ForEachPart(
      b.parts, (height_ + rows - 1) / rows, pixels,
      [](void* ctx, int band) { DrawBand(*static_cast<const Bands*>(ctx), band); },
      [](void* ctx, int band) { StoreBand(*static_cast<const Bands*>(ctx), band); }, &b);
  clips_.clear();
  ApplyClip();
  shownValid_ = false;
  backdrop_.valid = false;
  g_retired.clear();
}

namespace {
// The band a thread drew last: drawn in a buffer of the thread's own, which stays cached from
// band to band, then stored, so the frame's old pixels are never read in.
thread_local std::vector<uint32_t> t_band;
}  // namespace

void RenderContext::DrawBand(const Bands& b, int band) {
  const raster::Target& frame = b.frame;
  const int b0 = band * b.rows, b1 = std::min(frame.height, b0 + b.rows);
  t_band.resize(size_t(frame.width) * size_t(b1 - b0));
  const raster::Target target{t_band.data(), frame.width, frame.height, frame.width, b0};
  if (!b.clears) {
    // Without a clear, what the frame held shows where nothing is drawn.
    for (int y = b0; y < b1; ++y)
      std::memcpy(t_band.data() + size_t(y - b0) * frame.width, frame.px + size_t(y) * frame.stride, size_t(frame.width) * 4);
  }
  DrawBandInto(b, target, b0, b1);
}

void RenderContext::StoreBand(const Bands& b, int band) {
  const int b0 = band * b.rows, b1 = std::min(b.frame.height, b0 + b.rows);
  raster::StoreBand(b.frame, {t_band.data(), b.frame.width, b1 - b0, b.frame.width, b0});
}

void RenderContext::DrawBandInto(const Bands& b, const raster::Target& target, int b0, int b1) {
  for (size_t i = 0; i < b.ops.size(); ++i) {
    const raster::Op& op = b.ops[i];
    if (op.kind == raster::Op::Kind::None || op.y1 <= b0 || op.y0 >= b1) continue;
    // A draw's spans go down its rows.
    const Bands::Span* s = b.spans.data() + b.spanFrom[i];
    const Bands::Span* end = b.spans.data() + b.spanTo[i];
    s = std::partition_point(s, end, [&](const Bands::Span& p) { return p.y1 <= b0; });
    for (; s != end && s->y0 < b1; ++s) raster::Run(target, op, std::max(s->y0, b0), std::min(s->y1, b1), s->x0, s->x1);
  }
}

void RenderContext::Clear(Color c) {
  if (!recording_) return DoClear(c);
  Command k{Command::Kind::Clear};
  k.c = c;
  Record(k);
}

void RenderContext::FillRect(const PixelRect& r, Color c) {
  if (!recording_) return DoFillRect(r, c);
  if (c.a <= 0.002f || r.Empty()) return;
  Command k{Command::Kind::Fill};
  k.rect = r;
  k.c = c;
  Record(k);
}

void RenderContext::FillQuad(const Vector2 corners[4], Color c) {
  if (!recording_) return DoFillQuad(corners, c);
  if (c.a <= 0.002f) return;
  Command k{Command::Kind::Quad};
  for (int i = 0; i < 4; ++i) k.q[i] = corners[i];
  k.c = c;
  Record(k);
}

void RenderContext::DrawTexture(Texture* tex, const PixelRect& src, const Vector2 corners[4], Color tint, uint64_t serial) {
  if (!recording_) return DoDrawTexture(tex, src, corners, tint);
  if (!tex || tint.a <= 0.002f || src.Empty()) return;
  Command k{Command::Kind::Texture};
  k.tex = tex;
  k.serial = serial;
  k.rect = src;
  for (int i = 0; i < 4; ++i) k.q[i] = corners[i];
  k.c = tint;
  Record(k);
}

void RenderContext::DrawGeometry(Texture* tex, const std::vector<DrawVertex>& verts, const std::vector<int>& indices) {
  if (!recording_) return DoDrawGeometry(tex, verts.data(), verts.size(), indices.data(), indices.size());
  if (verts.empty() || indices.empty()) return;
  Command k{Command::Kind::Geometry};
  k.tex = tex;
  k.first = static_cast<uint32_t>(recordedVerts_.size());
  k.count = static_cast<uint32_t>(verts.size());
  k.firstIndex = static_cast<uint32_t>(recordedIndices_.size());
  k.indexCount = static_cast<uint32_t>(indices.size());
  recordedVerts_.insert(recordedVerts_.end(), verts.begin(), verts.end());
  recordedIndices_.insert(recordedIndices_.end(), indices.begin(), indices.end());
  Record(k);
}

void RenderContext::PushClip(const PixelRect& r) {
  if (!recording_) return DoPushClip(r);
  Command k{Command::Kind::PushClip};
  k.rect = r;
  Record(k);
}

void RenderContext::PopClip() {
  if (!recording_) return DoPopClip();
  Record(Command{Command::Kind::PopClip});
}

void RenderContext::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(r_, nullptr);
    return;
  }
  const PixelRect& c = clips_.back();
  int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
  int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
  // SDL treats an empty clip rect as "no clipping": keep a 1px rect off-screen instead.
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};
  SDL_RenderSetClipRect(r_, &r);
}

Texture* CreateTextureFromPremultiplied(const uint32_t* px, int w, int h) {
  RenderContext* rc = RenderContext::Current();
  if (!rc || w <= 0 || h <= 0 || !px) return nullptr;
  if (rc->software()) {
    auto* tex = new Texture;
    tex->pm.assign(px, px + size_t(w) * h);
    // Colour above alpha is not premultiplied: clamp it, the compositor relies on it.
    for (uint32_t& p : tex->pm) {
      uint32_t a = p >> 24;
      uint32_t r = std::min((p >> 16) & 255, a), g = std::min((p >> 8) & 255, a), b = std::min(p & 255, a);
      p = (a << 24) | (r << 16) | (g << 8) | b;
    }
    tex->width = w;
    tex->height = h;
    tex->info = raster::Describe(tex->pm.data(), w, h);
    if (tex->info.uniform && tex->pm.size() > 1) {
      const uint32_t texel = tex->pm[0];
      tex->pm = {texel};
    }
    tex->bytes = tex->pm.size() * 4 + tex->info.rows.size() * sizeof(raster::RowSpan);
    return tex;
  }
  SDL_Texture* t = SDL_CreateTexture(rc->renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  std::vector<uint32_t> straight(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < straight.size(); ++i) {
    uint32_t p = px[i];
    uint32_t a = p >> 24;
    if (a == 0) { straight[i] = 0x00FFFFFFu; continue; }  // white under zero alpha keeps filtered edges clean
    if (a == 255) { straight[i] = p; continue; }
    uint32_t r = std::min(255u, (((p >> 16) & 255) * 255 + a / 2) / a);
    uint32_t g = std::min(255u, (((p >> 8) & 255) * 255 + a / 2) / a);
    uint32_t b = std::min(255u, ((p & 255) * 255 + a / 2) / a);
    straight[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
  SDL_UpdateTexture(t, nullptr, straight.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  auto* tex = new Texture;
  tex->handle = t;
  tex->width = w;
  tex->height = h;
  tex->bytes = static_cast<size_t>(w) * h * 4;
  return tex;
}

Texture* CreateUniformTexture(uint32_t premultiplied, int w, int h) {
  RenderContext* rc = RenderContext::Current();
  if (!rc || w <= 0 || h <= 0) return nullptr;
  const std::vector<uint32_t> row(size_t(w), premultiplied);
  if (!rc->software()) {
    std::vector<uint32_t> px(size_t(w) * h, premultiplied);
    return CreateTextureFromPremultiplied(px.data(), w, h);
  }
  // Every row is described alike, so one row's description serves them all.
  Texture* tex = CreateTextureFromPremultiplied(row.data(), w, 1);
  if (!tex) return nullptr;
  tex->height = h;
  tex->info.rows.assign(size_t(h), tex->info.rows.front());
  tex->bytes = tex->pm.size() * 4 + tex->info.rows.size() * sizeof(raster::RowSpan);
  return tex;
}

Texture* CreateTextureFromSurface(SDL_Surface* s) {
  RenderContext* rc = RenderContext::Current();
  if (!rc || !s) return nullptr;
  if (rc->software()) {
    SDL_Surface* c = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!c) return nullptr;
    auto* tex = new Texture;
    tex->width = c->w;
    tex->height = c->h;
    tex->pm.resize(size_t(c->w) * c->h);
    SDL_LockSurface(c);
    for (int y = 0; y < c->h; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c->pixels) + size_t(y) * c->pitch);
      for (int x = 0; x < c->w; ++x) {
        uint32_t p = row[x], a = p >> 24;
        uint32_t r = ((p >> 16) & 255) * a / 255, g = ((p >> 8) & 255) * a / 255, b = (p & 255) * a / 255;
        tex->pm[size_t(y) * c->w + x] = (a << 24) | (r << 16) | (g << 8) | b;
      }
    }
    SDL_UnlockSurface(c);
    if (c != s) SDL_FreeSurface(c);
    tex->bytes = tex->pm.size() * 4;
    tex->info = raster::Describe(tex->pm.data(), tex->width, tex->height);
    return tex;
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(rc->renderer(), s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  auto* tex = new Texture;
  tex->handle = t;
  tex->width = s->w;
  tex->height = s->h;
  tex->bytes = static_cast<size_t>(s->w) * s->h * 4;
  return tex;
}

}  // namespace eng
