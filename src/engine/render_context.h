#pragma once
// Drawing back end shared by the engine's renderers. Internal to engine/: game code never
// includes it. All coordinates are target pixels (1080 x 1920, origin top-left, y down).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  PixelRect Intersect(const PixelRect& o) const;
};

// A texture: an SDL texture of straight-alpha pixels, and in the headless software context
// the premultiplied pixels themselves (the SDL texture is then made only if geometry needs it).
struct Texture {
  SDL_Texture* handle = nullptr;
  std::vector<uint32_t> pm;
  int width = 0, height = 0;
  size_t bytes = 0;
  ~Texture();
};

struct DrawVertex {
  float x = 0, y = 0;  // target pixels
  float u = 0, v = 0;  // 0..1 over the texture
  Color color;
};

class RenderContext {
 public:
  // The context of the open display, or null (no display: nothing is drawn).
  static RenderContext* Current();
  static void SetCurrent(RenderContext* rc);

  // With `software` (the headless frame), axis-aligned quads are composited straight into it.
  RenderContext(SDL_Renderer* r, int width, int height, SDL_Surface* software = nullptr);
  bool software() const { return surface_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Renderer* renderer() const { return r_; }

  void Clear(Color c);
  void FillRect(const PixelRect& r, Color c);
  // Quad corners in order bl, tl, tr, br (as RectTransform::GetWorldCorners) mapped to target px.
  void FillQuad(const Vector2 corners[4], Color c);
  // Draws a part of a texture (src in texture pixels) onto a quad; axis-aligned quads take the fast path.
  void DrawTexture(Texture* tex, const PixelRect& src, const Vector2 corners[4], Color tint);
  void DrawGeometry(Texture* tex, const std::vector<DrawVertex>& verts, const std::vector<int>& indices);

  // Clip rectangles nest: each push intersects with the current one.
  void PushClip(const PixelRect& r);
  void PopClip();
  bool HasClip() const { return !clips_.empty(); }
  const PixelRect& CurrentClip() const { return clips_.back(); }

  // Frame statistics (draw calls) for benchmarks and tests.
  int drawCalls = 0;

 private:
  void ApplyClip();
  SDL_Texture* Handle(Texture* t);
  SDL_Renderer* r_;
  SDL_Surface* surface_ = nullptr;
  int width_, height_;
  std::vector<PixelRect> clips_;
};

// Uploads premultiplied ARGB32 pixels (rows top first) as a texture; null without a display.
Texture* CreateTextureFromPremultiplied(const uint32_t* pixels, int w, int h);
// Uploads a straight-alpha ARGB8888 surface.
Texture* CreateTextureFromSurface(SDL_Surface* s);

}  // namespace eng
