#pragma once
// Compositing of axis-aligned quads straight into an opaque ARGB frame: the headless path,
// where SDL's generic blitters are too slow for a full frame. Internal to engine/.
#include <cstdint>

#include "engine/math.h"

namespace eng::raster {

struct Target {
  uint32_t* px = nullptr;
  int width = 0, height = 0, stride = 0;  // stride in pixels
};

struct ClipBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
};

// The widest vector loops this CPU runs (chosen once at start; every choice writes the same
// pixels). UseSimd narrows it, for comparing the loops; it never goes beyond BestSimd.
enum class Simd : uint8_t { None, Sse2, Avx2 };
Simd BestSimd();
Simd ActiveSimd();
void UseSimd(Simd s);

// Opaque or translucent colour over [x0,x1) x [y0,y1) (pixel edges rounded).
void Fill(const Target& t, const ClipBox& clip, float x0, float y0, float x1, float y1, Color c);
// Premultiplied source region (sx, sy, sw, sh in texels) onto the destination rectangle, tinted.
void Blit(const Target& t, const ClipBox& clip, const uint32_t* src, int srcW, int srcH, float sx, float sy, float sw,
          float sh, float x0, float y0, float x1, float y1, bool flipX, bool flipY, Color tint);

// Resamples a premultiplied source region into dst (dstW x dstH, transparent where not written),
// over the destination rectangle [x0,x1) x [y0,y1): copies, no blending. Used to compose
// nine-slice images and resized bitmaps once at the size they are shown.
void Resample(uint32_t* dst, int dstW, int dstH, const uint32_t* src, int srcW, int srcH, float sx, float sy, float sw,
              float sh, float x0, float y0, float x1, float y1);

// Scales the opaque frame `src` onto the box (bx, by, bw, bh) of `dst` (the letterbox, in window
// pixels) with bilinear filtering, writing only the pixels of [x0,x1) x [y0,y1): a part is
// exactly what the whole would have written there, so a frame can be shown a rectangle at a time.
void ScaleFrame(const Target& dst, int bx, int by, int bw, int bh, const Target& src, int x0, int y0, int x1, int y1);

}  // namespace eng::raster
