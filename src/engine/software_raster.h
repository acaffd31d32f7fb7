#pragma once
// Compositing of axis-aligned quads straight into an opaque ARGB frame: the headless path,
// where SDL's generic blitters are too slow for a full frame. Internal to engine/.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace eng::raster {

struct Target {
  uint32_t* px = nullptr;
  int width = 0, height = 0, stride = 0;  // stride in pixels
  int top = 0;                            // the row px holds first (a band drawn apart from its frame)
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

// What a texture's rows hold, found once when it is made: where each row has texels that are not
// clear, its longest run of opaque texels, and whether every texel is one and the same.
struct RowSpan {
  int32_t lo = 0, hi = 0;    // [lo, hi): the texels that are not clear
  int32_t olo = 0, ohi = 0;  // [olo, ohi): the longest opaque run
  int32_t ulo = 0, uhi = 0;  // [ulo, uhi): the longest run of one texel that is not clear
  uint32_t value = 0;        // that texel
};
struct SourceInfo {
  std::vector<RowSpan> rows;
  bool uniform = false;
};
SourceInfo Describe(const uint32_t* px, int w, int h);

// A draw worked out once (what it reads, the box it may write), then run over parts of its box:
// any part writes exactly what the whole draw writes there.
struct Op {
  enum class Kind : uint8_t { None, Fill, Copy, Scaled } kind = Kind::None;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the box it may write (half-open, inside clip and target)
  uint32_t colour = 0;                 // fill, or the one tinted texel of a uniform source
  const uint32_t* src = nullptr;
  int srcW = 0, srcH = 0;
  const SourceInfo* info = nullptr;
  int ox = 0, oy = 0;  // copy: texel (x + ox, y + oy) lands on pixel (x, y)
  uint32_t tr = 256, tg = 256, tb = 256, ta = 256;
  bool identity = true, flipX = false, flipY = false;
  float sx = 0, sy = 0, sw = 0, sh = 0, kx = 0, ky = 0;  // scaled
  int dx0 = 0, dy0 = 0;
};
Op PrepareFill(const Target& t, const ClipBox& clip, float x0, float y0, float x1, float y1, Color c);
Op PrepareBlit(const Target& t, const ClipBox& clip, const uint32_t* src, int srcW, int srcH, float sx, float sy, float sw,
               float sh, float x0, float y0, float x1, float y1, bool flipX, bool flipY, Color tint,
               const SourceInfo* info = nullptr);
// Rows [y0,y1), columns [x0,x1) of the op (clamped to its box).
void Run(const Target& t, const Op& op, int y0, int y1, int x0, int x1);
// A tinted 1:1 copy writes exactly what an untinted copy of its texels tinted beforehand writes
// (the tint applies per texel, before the blend; filtering would round differently), and the
// untinted rows cost half as much. TintsPerTexel: the op is such a copy. TintTexels: its whole
// source tinted. ReadTinted: the op then reads those texels (`info` describes them), untinted.
bool TintsPerTexel(const Op& op);
void TintTexels(const Op& op, std::vector<uint32_t>& out);
void ReadTinted(Op& op, const uint32_t* px, const SourceInfo* info);
// The columns that the op leaves opaque, whatever lay under them, in every row of [y0,y1)
// (false: none).
bool Covers(const Op& op, int y0, int y1, int& x0, int& x1);

// Opaque or translucent colour over [x0,x1) x [y0,y1) (pixel edges rounded).
void Fill(const Target& t, const ClipBox& clip, float x0, float y0, float x1, float y1, Color c);
// Premultiplied source region (sx, sy, sw, sh in texels) onto the destination rectangle, tinted.
void Blit(const Target& t, const ClipBox& clip, const uint32_t* src, int srcW, int srcH, float sx, float sy, float sw,
          float sh, float x0, float y0, float x1, float y1, bool flipX, bool flipY, Color tint,
          const SourceInfo* info = nullptr);

// Resamples a premultiplied source region into dst (dstW x dstH, transparent where not written),
// over the destination rectangle [x0,x1) x [y0,y1): copies, no blending. Used to compose
// nine-slice images and resized bitmaps once at the size they are shown.
void Resample(uint32_t* dst, int dstW, int dstH, const uint32_t* src, int srcW, int srcH, float sx, float sy, float sw,
              float sh, float x0, float y0, float x1, float y1);

// Scales the opaque frame `src` onto the box (bx, by, bw, bh) of `dst` (the letterbox, in window
// pixels) with bilinear filtering, writing only the pixels of [x0,x1) x [y0,y1): a part is
// exactly what the whole would have written there, so a frame can be shown a rectangle at a time.
void ScaleFrame(const Target& dst, int bx, int by, int bw, int bh, const Target& src, int x0, int y0, int x1, int y1);

// Rows [band.top, band.top + band.height) of `frame` become the band's, written past the cache
// where they line up (the band was drawn in a buffer of its own, which stays cached).
void StoreBand(const Target& frame, const Target& band);

// Raster threads for big frames: `threads` in all, the caller included (1: everything on the
// caller; 0: the default, up to four). Parts run on them only when the work is at least
// `minPixels`, so small redraws never wake a thread.
void SetThreads(int threads, long long minPixels = 1 << 20);
int Threads();

// A job of parts for the raster threads; kept by its owner from frame to frame.
struct Parts {
  Parts() = default;
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;
  // (The pool's own.)
  std::unique_ptr<std::atomic<uint8_t>[]> state_;  // 0 not stored, 1 being stored, 2 stored
  int capacity_ = 0, count_ = 0;
  std::atomic<int> next_{0}, stored_{0};
  std::atomic<bool> waiting_{false};
  int drawers_ = 0;  // worker threads inside the job
  void (*draw_)(void*, int) = nullptr;
  void (*store_)(void*, int) = nullptr;
  void* ctx_ = nullptr;
};
// For every i in [0, count): draw(ctx, i) makes part i in what the calling thread owns, and
// store(ctx, i), right after on the same thread, puts it where it shows; store runs exactly once
// per part. Spread over the threads when `pixels` reaches the minimum, else here in order.
// Returns when every part is stored. A part held by a late thread is drawn again here, so a part
// may be drawn twice, and a late thread may still be drawing (never storing) after the return:
// what draw reads stays valid until Settle(job) (or SettleAll) returns.
void ForEachPart(Parts& job, int count, long long pixels, void (*draw)(void*, int), void (*store)(void*, int), void* ctx);
void Settle(Parts& job);
void SettleAll();
// How many times the threads were woken (a small frame leaves it unchanged), and how many parts
// were drawn again because their thread was late.
unsigned long long PoolWakes();
unsigned long long PartsRedrawn();

}  // namespace eng::raster
