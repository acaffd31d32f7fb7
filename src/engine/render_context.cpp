#include "engine/render_context.h"

#include "engine/software_raster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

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

Texture::~Texture() {
  if (handle) SDL_DestroyTexture(handle);
}

RenderContext* RenderContext::Current() { return g_current; }
void RenderContext::SetCurrent(RenderContext* rc) { g_current = rc; }

RenderContext::RenderContext(SDL_Renderer* r, int width, int height, SDL_Surface* software)
    : r_(r), surface_(software), width_(width), height_(height) {}

namespace {
raster::Target TargetOf(SDL_Surface* s) { return {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4}; }
raster::ClipBox ClipOf(const std::vector<PixelRect>& clips, int w, int h) {
  if (clips.empty()) return {0, 0, w, h};
  const PixelRect& c = clips.back();
  return {int(std::floor(c.x)), int(std::floor(c.y)), int(std::ceil(c.x + c.w)), int(std::ceil(c.y + c.h))};
}
}  // namespace

SDL_Texture* RenderContext::Handle(Texture* t) {
  if (!t) return nullptr;
  if (t->handle || t->pm.empty()) return t->handle;
  SDL_Texture* h = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
  if (!h) return nullptr;
  std::vector<uint32_t> straight(t->pm.size());
  for (size_t i = 0; i < straight.size(); ++i) {
    uint32_t p = t->pm[i], a = p >> 24;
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

void RenderContext::Clear(Color c) {
  clips_.clear();
  drawCalls = 0;
  if (surface_) {
    SDL_RenderSetClipRect(r_, nullptr);
    raster::Fill(TargetOf(surface_), {0, 0, width_, height_}, 0, 0, float(width_), float(height_), c.WithAlpha(1));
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

void RenderContext::FillRect(const PixelRect& r, Color c) {
  if (c.a <= 0.002f || r.Empty()) return;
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

void RenderContext::FillQuad(const Vector2 corners[4], Color c) {
  if (c.a <= 0.002f) return;
  SDL_FRect dst;
  int flip;
  if (AxisAligned(corners, dst, flip)) {
    FillRect({dst.x, dst.y, dst.w, dst.h}, c);
    return;
  }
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

void RenderContext::DrawTexture(Texture* tex, const PixelRect& src, const Vector2 corners[4], Color tint) {
  if (!tex || tint.a <= 0.002f || src.Empty()) return;
  SDL_Color s = ToSdl(tint);
  SDL_FRect dst;
  int flip;
  if (AxisAligned(corners, dst, flip)) {
    if (dst.w < 0.01f || dst.h < 0.01f) return;
    if (surface_ && !tex->pm.empty()) {
      raster::Blit(TargetOf(surface_), ClipOf(clips_, width_, height_), tex->pm.data(), tex->width, tex->height, src.x, src.y,
                   src.w, src.h, dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL, tint);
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

void RenderContext::DrawGeometry(Texture* tex, const std::vector<DrawVertex>& verts, const std::vector<int>& indices) {
  if (verts.empty() || indices.empty()) return;
  std::vector<SDL_Vertex> v(verts.size());
  for (size_t i = 0; i < verts.size(); ++i)
    v[i] = {{verts[i].x, verts[i].y}, ToSdl(verts[i].color), {verts[i].u, verts[i].v}};
  SDL_Texture* t = tex ? Handle(tex) : nullptr;
  if (tex && !t) return;
  if (t) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  } else {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(r_, t, v.data(), static_cast<int>(v.size()), indices.data(), static_cast<int>(indices.size()));
  if (surface_) SDL_RenderFlush(r_);
  ++drawCalls;
}

void RenderContext::PushClip(const PixelRect& r) {
  PixelRect c = clips_.empty() ? r : clips_.back().Intersect(r);
  clips_.push_back(c);
  ApplyClip();
}

void RenderContext::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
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
    tex->bytes = tex->pm.size() * 4;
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
