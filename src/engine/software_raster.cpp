#pragma GCC optimize("O3")
#include "engine/software_raster.h"

#include <vector>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace eng::raster {
namespace {

inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

inline int Edge(float v) { return static_cast<int>(std::lround(v)); }

bool Box(const Target& t, const ClipBox& clip, float x0, float y0, float x1, float y1, int& bx0, int& by0, int& bx1, int& by1) {
  bx0 = std::max({Edge(x0), clip.x0, 0});
  by0 = std::max({Edge(y0), clip.y0, 0});
  bx1 = std::min({Edge(x1), clip.x1, t.width});
  by1 = std::min({Edge(y1), clip.y1, t.height});
  return bx0 < bx1 && by0 < by1;
}

// Premultiplied source over an opaque destination; red and blue share one multiply.
// Valid premultiplied input (colour <= alpha) never carries between channels.
inline uint32_t Over(uint32_t s, uint32_t d) {
  uint32_t a = s >> 24;
  uint32_t inv = 256 - a;
  uint32_t rb = (((d & 0x00FF00FFu) * inv) >> 8) & 0x00FF00FFu;
  uint32_t g = (((d & 0x0000FF00u) * inv) >> 8) & 0x0000FF00u;
  return (s + (rb | g)) | 0xFF000000u;
}

// One pixel as the vector loops compute it.
template <bool kTint>
inline void Pixel(uint32_t& d, uint32_t p, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
  if constexpr (kTint) {
    p = ((((p >> 24) * ta) >> 8) << 24) | (((((p >> 16) & 255) * tr) >> 8) << 16) | (((((p >> 8) & 255) * tg) >> 8) << 8) |
        (((p & 255) * tb) >> 8);
  }
  uint32_t a = p >> 24;
  if (a == 255) d = p;
  else if (a != 0) d = Over(p, d);
}

template <bool kTint>
inline void RowPlain(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
  for (int i = 0; i < n; ++i) Pixel<kTint>(d[i], s[i], tr, tg, tb, ta);
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes (SSE2 is part of x86-64); returns how many were done.
template <bool kTint>
inline int Row4(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
  int i = 0;
  const __m128i zero = _mm_setzero_si128();
  const __m128i k256 = _mm_set1_epi16(256);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  // lanes per pixel: b, g, r, a
  const __m128i tint = _mm_set_epi16(short(ta), short(tr), short(tg), short(tb), short(ta), short(tr), short(tg), short(tb));
  for (; i + 4 <= n; i += 4) {
    __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // Four transparent texels leave the frame as it is; four opaque ones under an opaque tint
    // replace it (the blend below would give the same): most of a tile is one or the other.
    const __m128i alpha = _mm_and_si128(sp, opaque);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
    const bool covers = ta == 256 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xFFFF;
    __m128i slo = _mm_unpacklo_epi8(sp, zero), shi = _mm_unpackhi_epi8(sp, zero);
    if constexpr (kTint) {
      slo = _mm_srli_epi16(_mm_mullo_epi16(slo, tint), 8);
      shi = _mm_srli_epi16(_mm_mullo_epi16(shi, tint), 8);
    }
    if (covers) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(slo, shi), opaque));
      continue;
    }
    __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i dlo = _mm_unpacklo_epi8(dp, zero), dhi = _mm_unpackhi_epi8(dp, zero);
    dlo = _mm_srli_epi16(_mm_mullo_epi16(dlo, _mm_sub_epi16(k256, alo)), 8);
    dhi = _mm_srli_epi16(_mm_mullo_epi16(dhi, _mm_sub_epi16(k256, ahi)), 8);
    __m128i out = _mm_packus_epi16(_mm_add_epi16(slo, dlo), _mm_add_epi16(shi, dhi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(out, opaque));
  }
  return i;
}

template <bool kTint>
inline void RowSse2(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
  int i = Row4<kTint>(d, s, n, tr, tg, tb, ta);
  for (; i < n; ++i) Pixel<kTint>(d[i], s[i], tr, tg, tb, ta);
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MB_RASTER_AVX2 1
// The same arithmetic eight pixels at a time (the 256-bit unpack, pack and shuffle work within
// 128-bit halves, so every pixel keeps its place); the last few pixels of a row through masked
// loads and stores, which leave the pixels beyond the row untouched.
struct Avx2Consts {
  __m256i zero, k256, opaque, tint, lanes;
};

template <bool kTint>
inline __attribute__((always_inline, target("avx2"))) void RowAvx2(uint32_t* __restrict d, const uint32_t* __restrict s, int n,
                                                                   bool fullAlpha, const Avx2Consts& k) {
  // Tinted: the last eight texels and what they gave, since a tile's inside repeats one texel.
  __m256i last = k.zero, lastOut = k.zero, slo = k.zero, shi = k.zero;
  bool covers = false;
  for (int i = 0; i < n; i += 8) {
    const bool part = n - i < 8;
    const __m256i mask = part ? _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), k.lanes) : k.zero;
    const __m256i sp = part ? _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), mask)
                            : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    if (_mm256_testz_si256(sp, k.opaque)) continue;
    if (!kTint || uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi32(sp, last))) != 0xFFFFFFFFu) {
      // (A part never covers: the lanes beyond the row read as clear.)
      const __m256i alpha = _mm256_and_si256(sp, k.opaque);
      covers = fullAlpha && uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, k.opaque))) == 0xFFFFFFFFu;
      slo = _mm256_unpacklo_epi8(sp, k.zero), shi = _mm256_unpackhi_epi8(sp, k.zero);
      if constexpr (kTint) {
        slo = _mm256_srli_epi16(_mm256_mullo_epi16(slo, k.tint), 8);
        shi = _mm256_srli_epi16(_mm256_mullo_epi16(shi, k.tint), 8);
        last = sp;
        lastOut = _mm256_or_si256(_mm256_packus_epi16(slo, shi), k.opaque);
      }
    }
    if (covers) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                          kTint ? lastOut : _mm256_or_si256(_mm256_packus_epi16(slo, shi), k.opaque));
      continue;
    }
    const __m256i dp = part ? _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), mask)
                            : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m256i dlo = _mm256_unpacklo_epi8(dp, k.zero), dhi = _mm256_unpackhi_epi8(dp, k.zero);
    dlo = _mm256_srli_epi16(_mm256_mullo_epi16(dlo, _mm256_sub_epi16(k.k256, alo)), 8);
    dhi = _mm256_srli_epi16(_mm256_mullo_epi16(dhi, _mm256_sub_epi16(k.k256, ahi)), 8);
    const __m256i out = _mm256_or_si256(_mm256_packus_epi16(_mm256_add_epi16(slo, dlo), _mm256_add_epi16(shi, dhi)), k.opaque);
    if (part) _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), mask, out);
    else _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
  }
}

inline __attribute__((always_inline, target("avx2"))) void FillAvx2(uint32_t* d, int n, uint32_t v) {
  int i = 0;
  const __m256i p = _mm256_set1_epi32(int(v));
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), p);
  for (; i < n; ++i) d[i] = v;
}

// One translucent premultiplied colour over the row: Over() eight pixels at a time.
inline __attribute__((always_inline, target("avx2"))) void BlendAvx2(uint32_t* d, int n, uint32_t v) {
  int i = 0;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i s16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(v)), zero);
  const __m256i inv = _mm256_set1_epi16(short(256 - (v >> 24)));
  for (; i + 8 <= n; i += 8) {
    __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    __m256i dlo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dp, zero), inv), 8);
    __m256i dhi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dp, zero), inv), 8);
    __m256i out = _mm256_packus_epi16(_mm256_add_epi16(s16, dlo), _mm256_add_epi16(s16, dhi));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(out, opaque));
  }
  for (; i < n; ++i) d[i] = Over(v, d[i]);
}
#endif

#if defined(__SSE2__)
inline void BlendSse2(uint32_t* d, int n, uint32_t v) {
  int i = 0;
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(v)), zero);
  const __m128i inv = _mm_set1_epi16(short(256 - (v >> 24)));
  for (; i + 4 <= n; i += 4) {
    __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i dlo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), inv), 8);
    __m128i dhi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), inv), 8);
    __m128i out = _mm_packus_epi16(_mm_add_epi16(s16, dlo), _mm_add_epi16(s16, dhi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(out, opaque));
  }
  for (; i < n; ++i) d[i] = Over(v, d[i]);
}
#endif

Simd Best() {
#if defined(MB_RASTER_AVX2)
  if (__builtin_cpu_supports("avx2")) return Simd::Avx2;
#endif
#if defined(__SSE2__)
  return Simd::Sse2;
#else
  return Simd::None;
#endif
}

Simd g_simd = Best();

// A block of a 1:1 copy: rows y of the frame (d, from its first) take texels s[x + ox] of their
// source row, over [x0, x1) narrowed to the texels of the row that are not clear (spans).
struct Rows {
  uint32_t* d;
  const uint32_t* s;
  int dStride, sStride, rows, x0, x1, ox;
  const RowSpan* spans;
  uint32_t tr, tg, tb, ta;
};

inline bool Narrow(const Rows& r, int y, int& a, int& b) {
  a = r.x0, b = r.x1;
  if (!r.spans) return true;
  a = std::max(a, r.spans[y].lo - r.ox);
  b = std::min(b, r.spans[y].hi - r.ox);
  return a < b;
}

// A row's run of one texel, as the colour it writes (from the row's [a, b)); short runs are not
// worth splitting the row for.
template <bool kTint>
inline bool SolidPart(const Rows& r, int y, int a, int b, int& u0, int& u1, uint32_t& v) {
  if (!r.spans) return false;
  const RowSpan& sp = r.spans[y];
  u0 = std::max(a, sp.ulo - r.ox);
  u1 = std::min(b, sp.uhi - r.ox);
  if (u1 - u0 < 16) return false;
  v = sp.value;
  if constexpr (kTint)
    v = ((((v >> 24) * r.ta) >> 8) << 24) | (((((v >> 16) & 255) * r.tr) >> 8) << 16) |
        (((((v >> 8) & 255) * r.tg) >> 8) << 8) | (((v & 255) * r.tb) >> 8);
  return true;
}

// Each row of a block: the texels around its run of one texel through `row`, the run itself
// through `solid` (one colour, as a fill or a blend of it).
#define MB_RASTER_EACH_ROW(row, solid)                                                        \
  int a, b, u0, u1;                                                                           \
  uint32_t v;                                                                                 \
  for (int y = 0; y < r.rows; ++y) {                                                          \
    if (!Narrow(r, y, a, b)) continue;                                                        \
    uint32_t* d = r.d + size_t(y) * r.dStride;                                                \
    const uint32_t* s = r.s + size_t(y) * r.sStride + r.ox;                                   \
    if (!SolidPart<kTint>(r, y, a, b, u0, u1, v)) {                                           \
      row(d + a, s + a, b - a);                                                               \
      continue;                                                                               \
    }                                                                                         \
    if (u0 > a) row(d + a, s + a, u0 - a);                                                    \
    solid(d + u0, u1 - u0, v);                                                                \
    if (b > u1) row(d + u1, s + u1, b - u1);                                                  \
  }

inline void SolidPlain(uint32_t* d, int n, uint32_t v) {
  const uint32_t a = v >> 24;
  if (a == 255) std::fill(d, d + n, v);
  else if (a != 0)
    for (int i = 0; i < n; ++i) d[i] = Over(v, d[i]);
}

template <bool kTint>
void RowsPlain(const Rows& r) {
#define MB_ROW(d, s, n) RowPlain<kTint>(d, s, n, r.tr, r.tg, r.tb, r.ta)
  MB_RASTER_EACH_ROW(MB_ROW, SolidPlain)
#undef MB_ROW
}

#if defined(__SSE2__)
inline void SolidSse2(uint32_t* d, int n, uint32_t v) {
  const uint32_t a = v >> 24;
  if (a == 255) std::fill(d, d + n, v);
  else if (a != 0) BlendSse2(d, n, v);
}

template <bool kTint>
void RowsSse2(const Rows& r) {
#define MB_ROW(d, s, n) RowSse2<kTint>(d, s, n, r.tr, r.tg, r.tb, r.ta)
  MB_RASTER_EACH_ROW(MB_ROW, SolidSse2)
#undef MB_ROW
}
#endif

#if defined(MB_RASTER_AVX2)
inline __attribute__((always_inline, target("avx2"))) void SolidAvx2(uint32_t* d, int n, uint32_t v) {
  const uint32_t a = v >> 24;
  if (a == 255) FillAvx2(d, n, v);
  else if (a != 0) BlendAvx2(d, n, v);
}

template <bool kTint>
__attribute__((target("avx2"))) void RowsAvx2(const Rows& r) {
  const short tr = short(r.tr), tg = short(r.tg), tb = short(r.tb), ta = short(r.ta);
  // lanes per pixel: b, g, r, a
  const Avx2Consts k{_mm256_setzero_si256(), _mm256_set1_epi16(256), _mm256_set1_epi32(int(0xFF000000u)),
                     _mm256_set_epi16(ta, tr, tg, tb, ta, tr, tg, tb, ta, tr, tg, tb, ta, tr, tg, tb),
                     _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)};
  const bool fullAlpha = r.ta == 256;
#define MB_ROW(d, s, n) RowAvx2<kTint>(d, s, n, fullAlpha, k)
  MB_RASTER_EACH_ROW(MB_ROW, SolidAvx2)
#undef MB_ROW
}

// (A fill of alpha 0 still blends: Over makes the pixels opaque.)
__attribute__((target("avx2"))) void SolidRowsAvx2(uint32_t* d, int stride, int rows, int n, uint32_t v) {
  const bool opaque = (v >> 24) == 255;
  for (int y = 0; y < rows; ++y, d += stride) {
    if (opaque) FillAvx2(d, n, v);
    else BlendAvx2(d, n, v);
  }
}
#endif
#undef MB_RASTER_EACH_ROW

template <bool kTint>
void CopyRows(const Rows& r) {
  switch (g_simd) {
#if defined(MB_RASTER_AVX2)
    case Simd::Avx2: return RowsAvx2<kTint>(r);
#endif
#if defined(__SSE2__)
    case Simd::Sse2: return RowsSse2<kTint>(r);
#endif
    default: return RowsPlain<kTint>(r);
  }
}

struct Tint {
  uint32_t r, g, b, a;  // 0..256 (premultiplied colour)
  bool identity;
  explicit Tint(Color c) {
    float al = std::clamp(c.a, 0.f, 1.f);
    r = uint32_t(std::clamp(c.r, 0.f, 1.f) * al * 256 + 0.5f);
    g = uint32_t(std::clamp(c.g, 0.f, 1.f) * al * 256 + 0.5f);
    b = uint32_t(std::clamp(c.b, 0.f, 1.f) * al * 256 + 0.5f);
    a = uint32_t(al * 256 + 0.5f);
    identity = r == 256 && g == 256 && b == 256 && a == 256;
  }
  inline uint32_t Apply(uint32_t s) const {
    return ((((s >> 24) * a) >> 8) << 24) | (((((s >> 16) & 255) * r) >> 8) << 16) | (((((s >> 8) & 255) * g) >> 8) << 8) |
           (((s & 255) * b) >> 8);
  }
};

inline uint32_t Bilinear(const uint32_t* src, int w, int h, float u, float v) {
  u = std::clamp(u, 0.f, float(w - 1));
  v = std::clamp(v, 0.f, float(h - 1));
  int x0 = int(u), y0 = int(v);
  int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  uint32_t fx = uint32_t((u - x0) * 256), fy = uint32_t((v - y0) * 256);
  uint32_t p00 = src[size_t(y0) * w + x0], p10 = src[size_t(y0) * w + x1];
  uint32_t p01 = src[size_t(y1) * w + x0], p11 = src[size_t(y1) * w + x1];
  uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    uint32_t a = (p00 >> sh) & 255, b = (p10 >> sh) & 255, c = (p01 >> sh) & 255, d = (p11 >> sh) & 255;
    uint32_t top = a * (256 - fx) + b * fx, bot = c * (256 - fx) + d * fx;
    uint32_t v8 = (top * (256 - fy) + bot * fy) >> 16;
    out |= std::min(v8, 255u) << sh;
  }
  return out;
}

}  // namespace

Simd BestSimd() { return Best(); }
Simd ActiveSimd() { return g_simd; }
void UseSimd(Simd s) { g_simd = std::min(s, Best()); }

SourceInfo Describe(const uint32_t* px, int w, int h) {
  SourceInfo info;
  if (!px || w <= 0 || h <= 0) return info;
  info.uniform = true;
  const uint32_t first = px[0];
  info.rows.resize(size_t(h));
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = px + size_t(y) * w;
    RowSpan& r = info.rows[size_t(y)];
    int lo = w, hi = 0, run = 0, same = 0;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x], a = p >> 24;
      if (p != first) info.uniform = false;
      if (a != 0) {
        lo = std::min(lo, x);
        hi = x + 1;
      }
      if (a == 255) {
        if (++run > r.ohi - r.olo) r.olo = x + 1 - run, r.ohi = x + 1;
      } else {
        run = 0;
      }
      same = a != 0 && x > 0 && p == row[x - 1] ? same + 1 : a != 0;
      if (same > r.uhi - r.ulo) r.ulo = x + 1 - same, r.uhi = x + 1, r.value = p;
    }
    if (lo < hi) r.lo = lo, r.hi = hi;
  }
  return info;
}

namespace {

// One premultiplied colour over rows of n pixels: replaces them when opaque, else blends over
// them. A clear texel leaves them alone (`texel`); a clear fill still makes them opaque, as Over does.
void SolidRows(uint32_t* d, int stride, int rows, int n, uint32_t v, bool texel) {
  const uint32_t a = v >> 24;
  if (a == 0 && texel) return;
#if defined(MB_RASTER_AVX2)
  if (g_simd == Simd::Avx2) return SolidRowsAvx2(d, stride, rows, n, v);
#endif
  for (int y = 0; y < rows; ++y, d += stride) {
    if (a == 255) {
      std::fill(d, d + n, v);
      continue;
    }
#if defined(__SSE2__)
    if (g_simd == Simd::Sse2) {
      BlendSse2(d, n, v);
      continue;
    }
#endif
    for (int i = 0; i < n; ++i) d[i] = Over(v, d[i]);
  }
}

}  // namespace

Op PrepareFill(const Target& t, const ClipBox& clip, float x0, float y0, float x1, float y1, Color c) {
  Op op;
  if (!Box(t, clip, x0, y0, x1, y1, op.x0, op.y0, op.x1, op.y1)) return op;
  Tint k(c);
  op.kind = Op::Kind::Fill;
  op.colour = (std::min(k.a, 255u) << 24) | (std::min(k.r, 255u) << 16) | (std::min(k.g, 255u) << 8) | std::min(k.b, 255u);
  return op;
}

Op PrepareBlit(const Target& t, const ClipBox& clip, const uint32_t* src, int srcW, int srcH, float sx, float sy, float sw,
               float sh, float x0, float y0, float x1, float y1, bool flipX, bool flipY, Color tint, const SourceInfo* info) {
  Op op;
  if (!src || srcW <= 0 || srcH <= 0 || sw <= 0 || sh <= 0) return op;
  int bx0, by0, bx1, by1;
  if (!Box(t, clip, x0, y0, x1, y1, bx0, by0, bx1, by1)) return op;
  Tint k(tint);
  if (k.a == 0) return op;
  int dx0 = Edge(x0), dy0 = Edge(y0), dw = Edge(x1) - dx0, dh = Edge(y1) - dy0;
  if (dw <= 0 || dh <= 0) return op;
  if (info && (info->rows.size() != size_t(srcH))) info = nullptr;
  op.src = src;
  op.srcW = srcW;
  op.srcH = srcH;
  op.info = info;
  op.identity = k.identity;
  // Within a pixel of the texel size is drawn 1:1 (rounding of fractional rect edges).
  bool oneToOne = !flipX && !flipY && std::fabs((x1 - x0) - sw) < 1.0f && std::fabs((y1 - y0) - sh) < 1.0f &&
                  std::fabs(sx - std::round(sx)) < 0.01f && std::fabs(sy - std::round(sy)) < 0.01f &&
                  std::fabs(sw - std::round(sw)) < 0.01f && std::fabs(sh - std::round(sh)) < 0.01f;
  if (oneToOne) {
    dw = Edge(sw);
    dh = Edge(sh);
    bx1 = std::min(bx1, dx0 + dw);
    by1 = std::min(by1, dy0 + dh);
    int ox = Edge(sx) - dx0, oy = Edge(sy) - dy0;
    // Keep to the texels that exist.
    bx0 = std::max(bx0, -ox);
    bx1 = std::min(bx1, srcW - ox);
    by0 = std::max(by0, -oy);
    by1 = std::min(by1, srcH - oy);
    if (bx0 >= bx1 || by0 >= by1) return op;
    op.kind = Op::Kind::Copy;
    op.ox = ox;
    op.oy = oy;
    op.tr = std::min(k.r, 256u), op.tg = std::min(k.g, 256u), op.tb = std::min(k.b, 256u), op.ta = std::min(k.a, 256u);
  } else {
    // Scaled: bilinear on premultiplied texels (pixel centres map to texel centres).
    op.kind = Op::Kind::Scaled;
    op.tr = k.r, op.tg = k.g, op.tb = k.b, op.ta = k.a;
    op.sx = sx, op.sy = sy, op.sw = sw, op.sh = sh;
    op.kx = sw / dw, op.ky = sh / dh;
    op.dx0 = dx0, op.dy0 = dy0;
    op.flipX = flipX, op.flipY = flipY;
  }
  op.x0 = bx0, op.y0 = by0, op.x1 = bx1, op.y1 = by1;
  // Filtering one value gives that value: a uniform source is one tinted colour.
  if (info && info->uniform) {
    const uint32_t p = src[0];
    op.colour = op.identity ? p
                            : ((((p >> 24) * op.ta) >> 8) << 24) | (((((p >> 16) & 255) * op.tr) >> 8) << 16) |
                                  (((((p >> 8) & 255) * op.tg) >> 8) << 8) | (((p & 255) * op.tb) >> 8);
  }
  return op;
}

void Run(const Target& t, const Op& op, int y0, int y1, int x0, int x1) {
  y0 = std::max(y0, op.y0), y1 = std::min(y1, op.y1);
  x0 = std::max(x0, op.x0), x1 = std::min(x1, op.x1);
  if (op.kind == Op::Kind::None || y0 >= y1 || x0 >= x1) return;
  const bool fill = op.kind == Op::Kind::Fill;
  if (fill || (op.info && op.info->uniform)) {
    SolidRows(t.px + size_t(y0 - t.top) * t.stride + x0, t.stride, y1 - y0, x1 - x0, op.colour, !fill);
    return;
  }
  if (op.kind == Op::Kind::Copy) {
    const Rows r{t.px + size_t(y0 - t.top) * t.stride, op.src + size_t(y0 + op.oy) * op.srcW, t.stride, op.srcW, y1 - y0, x0, x1, op.ox,
                 op.info ? op.info->rows.data() + (y0 + op.oy) : nullptr, op.tr, op.tg, op.tb, op.ta};
    if (op.identity) CopyRows<false>(r);
    else CopyRows<true>(r);
    return;
  }
  Tint k(Color::white());
  k.r = op.tr, k.g = op.tg, k.b = op.tb, k.a = op.ta;
  for (int y = y0; y < y1; ++y) {
    float fy = (y + 0.5f - op.dy0) * op.ky;
    if (op.flipY) fy = op.sh - fy;
    float v = op.sy + fy - 0.5f;
    uint32_t* row = t.px + size_t(y - t.top) * t.stride;
    for (int x = x0; x < x1; ++x) {
      float fx = (x + 0.5f - op.dx0) * op.kx;
      if (op.flipX) fx = op.sw - fx;
      float u = op.sx + fx - 0.5f;
      uint32_t s = Bilinear(op.src, op.srcW, op.srcH, std::clamp(u, op.sx, op.sx + op.sw - 1), std::clamp(v, op.sy, op.sy + op.sh - 1));
      if (!op.identity) s = k.Apply(s);
      if ((s >> 24) == 255) row[x] = s;
      else if (s >> 24) row[x] = Over(s, row[x]);
    }
  }
}

bool TintsPerTexel(const Op& op) { return op.kind == Op::Kind::Copy && !op.identity && !(op.info && op.info->uniform); }

void TintTexels(const Op& op, std::vector<uint32_t>& out) {
  const size_t n = size_t(op.srcW) * op.srcH;
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t p = op.src[i];
    out[i] = ((((p >> 24) * op.ta) >> 8) << 24) | (((((p >> 16) & 255) * op.tr) >> 8) << 16) |
             (((((p >> 8) & 255) * op.tg) >> 8) << 8) | (((p & 255) * op.tb) >> 8);
  }
}

void ReadTinted(Op& op, const uint32_t* px, const SourceInfo* info) {
  op.src = px;
  op.info = info && info->rows.size() == size_t(op.srcH) ? info : nullptr;
  op.identity = true;
  op.tr = op.tg = op.tb = op.ta = 256;
}

bool Covers(const Op& op, int y0, int y1, int& x0, int& x1) {
  if (op.kind == Op::Kind::None || y0 < op.y0 || y1 > op.y1 || y0 >= y1) return false;
  x0 = op.x0, x1 = op.x1;
  if (op.kind == Op::Kind::Fill || (op.info && op.info->uniform)) return (op.colour >> 24) == 255;
  // A texel shows opaque only under a tint of full alpha; filtering is not followed here.
  if (op.kind != Op::Kind::Copy || op.ta != 256 || !op.info) return false;
  for (int y = y0; y < y1 && x0 < x1; ++y) {
    const RowSpan& r = op.info->rows[size_t(y + op.oy)];
    x0 = std::max(x0, r.olo - op.ox);
    x1 = std::min(x1, r.ohi - op.ox);
  }
  return x0 < x1;
}

void Fill(const Target& t, const ClipBox& clip, float x0, float y0, float x1, float y1, Color c) {
  const Op op = PrepareFill(t, clip, x0, y0, x1, y1, c);
  Run(t, op, op.y0, op.y1, op.x0, op.x1);
}

void Blit(const Target& t, const ClipBox& clip, const uint32_t* src, int srcW, int srcH, float sx, float sy, float sw,
          float sh, float x0, float y0, float x1, float y1, bool flipX, bool flipY, Color tint, const SourceInfo* info) {
  const Op op = PrepareBlit(t, clip, src, srcW, srcH, sx, sy, sw, sh, x0, y0, x1, y1, flipX, flipY, tint, info);
  Run(t, op, op.y0, op.y1, op.x0, op.x1);
}

void Resample(uint32_t* dst, int dstW, int dstH, const uint32_t* src, int srcW, int srcH, float sx, float sy, float sw,
              float sh, float x0, float y0, float x1, float y1) {
  if (!src || !dst || sw <= 0 || sh <= 0) return;
  int bx0 = std::max(Edge(x0), 0), by0 = std::max(Edge(y0), 0);
  int bx1 = std::min(Edge(x1), dstW), by1 = std::min(Edge(y1), dstH);
  int dw = Edge(x1) - Edge(x0), dh = Edge(y1) - Edge(y0);
  if (bx0 >= bx1 || by0 >= by1 || dw <= 0 || dh <= 0) return;
  float kx = sw / dw, ky = sh / dh;
  bool same = dw == Edge(sw) && dh == Edge(sh);
  for (int y = by0; y < by1; ++y) {
    float v = sy + (y + 0.5f - Edge(y0)) * ky - 0.5f;
    uint32_t* row = dst + size_t(y) * dstW;
    for (int x = bx0; x < bx1; ++x) {
      if (same) {
        int ix = std::clamp(Edge(sx) + x - Edge(x0), 0, srcW - 1), iy = std::clamp(Edge(sy) + y - Edge(y0), 0, srcH - 1);
        row[x] = src[size_t(iy) * srcW + ix];
        continue;
      }
      float u = sx + (x + 0.5f - Edge(x0)) * kx - 0.5f;
      row[x] = Bilinear(src, srcW, srcH, std::clamp(u, sx, sx + sw - 1), std::clamp(v, sy, sy + sh - 1));
    }
  }
}

void ScaleFrame(const Target& dst, int bx, int by, int bw, int bh, const Target& src, int x0, int y0, int x1, int y1) {
  if (!dst.px || !src.px || bw <= 0 || bh <= 0 || src.width <= 0 || src.height <= 0) return;
  x0 = std::max({x0, bx, 0});
  y0 = std::max({y0, by, 0});
  x1 = std::min({x1, bx + bw, dst.width});
  y1 = std::min({y1, by + bh, dst.height});
  if (x0 >= x1 || y0 >= y1) return;
  if (src.width == 2 * bw && src.height == 2 * bh) {
    // Half size (the default window): every weight is a half, so each pixel is the mean of a
    // 2 x 2 block, rounded down as the filter below rounds it; two channels per add.
    for (int y = y0; y < y1; ++y) {
      const uint32_t* a = src.px + size_t(2 * (y - by)) * src.stride + 2 * size_t(x0 - bx);
      const uint32_t* b = a + src.stride;
      uint32_t* out = dst.px + size_t(y) * dst.stride;
      for (int x = x0; x < x1; ++x, a += 2, b += 2) {
        const uint32_t rb = (a[0] & 0xFF00FFu) + (a[1] & 0xFF00FFu) + (b[0] & 0xFF00FFu) + (b[1] & 0xFF00FFu);
        const uint32_t g = (a[0] & 0xFF00u) + (a[1] & 0xFF00u) + (b[0] & 0xFF00u) + (b[1] & 0xFF00u);
        out[x] = 0xFF000000u | ((rb >> 2) & 0xFF00FFu) | ((g >> 2) & 0xFF00u);
      }
    }
    return;
  }
  const float kx = float(src.width) / bw, ky = float(src.height) / bh;
  // Columns: source index and weight, from the box's own mapping (never the part's).
  std::vector<int> cx(size_t(x1 - x0));
  std::vector<uint32_t> fx(size_t(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    const float u = std::clamp((x - bx + 0.5f) * kx - 0.5f, 0.f, float(src.width - 1));
    cx[size_t(x - x0)] = int(u);
    fx[size_t(x - x0)] = uint32_t((u - int(u)) * 256);
  }
  for (int y = y0; y < y1; ++y) {
    const float v = std::clamp((y - by + 0.5f) * ky - 0.5f, 0.f, float(src.height - 1));
    const int r0 = int(v), r1 = std::min(r0 + 1, src.height - 1);
    const uint32_t fy = uint32_t((v - r0) * 256);
    const uint32_t* a = src.px + size_t(r0) * src.stride;
    const uint32_t* b = src.px + size_t(r1) * src.stride;
    uint32_t* out = dst.px + size_t(y) * dst.stride;
    for (int x = x0; x < x1; ++x) {
      const int i0 = cx[size_t(x - x0)], i1 = std::min(i0 + 1, src.width - 1);
      const uint32_t w = fx[size_t(x - x0)];
      const uint32_t p00 = a[i0], p10 = a[i1], p01 = b[i0], p11 = b[i1];
      uint32_t px = 0xFF000000u;
      for (int sh = 0; sh < 24; sh += 8) {
        const uint32_t top = ((p00 >> sh) & 255) * (256 - w) + ((p10 >> sh) & 255) * w;
        const uint32_t bot = ((p01 >> sh) & 255) * (256 - w) + ((p11 >> sh) & 255) * w;
        px |= (((top * (256 - fy) + bot * fy) >> 16) & 255) << sh;
      }
      out[x] = px;
    }
  }
}

void StoreBand(const Target& frame, const Target& band) {
  const int w = std::min(frame.width, band.width);
  for (int y = 0; y < band.height; ++y) {
    uint32_t* d = frame.px + size_t(band.top + y) * frame.stride;
    const uint32_t* s = band.px + size_t(y) * band.stride;
    int i = 0;
#if defined(__SSE2__)
    // Streaming stores need 16-byte aligned destinations: the few pixels before are copied as usual.
    for (; i < w && (reinterpret_cast<uintptr_t>(d + i) & 15); ++i) d[i] = s[i];
    for (; i + 4 <= w; i += 4)
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
#endif
    for (; i < w; ++i) d[i] = s[i];
  }
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

namespace {

void Take(Parts& j);

// Workers sleep on a condition variable between frames. The caller takes parts too, and a part
// still held by a thread once the rest is done is drawn again by the caller: a worker preempted
// in the middle of a part never holds up the frame. The first to finish a part stores it, a later
// draw of it is dropped.
struct Pool {
  std::mutex m;
  std::condition_variable wake, done;
  uint64_t gen = 0;
  bool open = false;
  Parts* job = nullptr;
  int workers = 0;
  int drawers = 0;  // threads inside any job
  std::vector<std::thread> threads;

  void Work(int index) {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lk(m);
    for (;;) {
      wake.wait(lk, [&] { return gen != seen; });
      seen = gen;
      if (!open || index >= workers) continue;
      Parts* j = job;
      ++j->drawers_;
      ++drawers;
      lk.unlock();
      Take(*j);
      lk.lock();
      --j->drawers_;
      --drawers;
      done.notify_all();
    }
  }
};

Pool* g_pool = nullptr;

// Draws part i on this thread and stores it unless another thread stored it first.
bool DrawAndStore(Parts& j, int i) {
  j.draw_(j.ctx_, i);
  uint8_t free = 0;
  if (!j.state_[size_t(i)].compare_exchange_strong(free, 1, std::memory_order_acq_rel)) return false;
  j.store_(j.ctx_, i);
  j.state_[size_t(i)].store(2, std::memory_order_release);
  if (j.stored_.fetch_add(1, std::memory_order_acq_rel) + 1 == j.count_ || j.waiting_.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lk(g_pool->m);
    g_pool->done.notify_all();
  }
  return true;
}

void Take(Parts& j) {
  for (int i; (i = j.next_.fetch_add(1, std::memory_order_relaxed)) < j.count_;) DrawAndStore(j, i);
}

// 0 until set: the default, four threads or as many as the machine has.
int g_threads = 0;
long long g_minPixels = 1 << 20;
std::atomic<unsigned long long> g_wakes{0};
std::atomic<unsigned long long> g_redrawn{0};
// Never destroyed: its workers block until the process ends. A forked child has none of them,
// so it makes its own.
pid_t g_poolPid = 0;

Pool* PoolOf(int workers) {
  if (!g_pool || g_poolPid != getpid()) {
    g_pool = new Pool;
    g_poolPid = getpid();
  }
  Pool* p = g_pool;
  while (int(p->threads.size()) < workers) {
    const int index = int(p->threads.size());
    p->threads.emplace_back([p, index] { p->Work(index); });
  }
  return p;
}

}  // namespace

void SetThreads(int threads, long long minPixels) {
  g_threads = std::max(1, threads);
  g_minPixels = std::max(0LL, minPixels);
}

int Threads() { return g_threads > 0 ? g_threads : int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

unsigned long long PoolWakes() { return g_wakes.load(); }
unsigned long long PartsRedrawn() { return g_redrawn.load(); }

void ForEachPart(Parts& j, int count, long long pixels, void (*draw)(void*, int), void (*store)(void*, int), void* ctx) {
  if (count <= 0) return;
  Settle(j);
  const int threads = Threads();
  if (threads <= 1 || count == 1 || pixels < g_minPixels) {
    for (int i = 0; i < count; ++i) {
      draw(ctx, i);
      store(ctx, i);
    }
    return;
  }
  const int workers = std::min(threads, count) - 1;
  Pool* pool = PoolOf(workers);
  g_wakes.fetch_add(1);
  if (j.capacity_ < count) {
    j.state_.reset(new std::atomic<uint8_t>[size_t(count)]);
    j.capacity_ = count;
  }
  for (int i = 0; i < count; ++i) j.state_[size_t(i)].store(0, std::memory_order_relaxed);
  j.count_ = count, j.draw_ = draw, j.store_ = store, j.ctx_ = ctx;
  j.next_.store(0, std::memory_order_relaxed);
  j.stored_.store(0, std::memory_order_relaxed);
  j.waiting_.store(false, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> lk(pool->m);
    pool->job = &j;
    pool->workers = workers;
    pool->open = true;
    ++pool->gen;
  }
  pool->wake.notify_all();
  for (int i; (i = j.next_.fetch_add(1, std::memory_order_relaxed)) < count;) DrawAndStore(j, i);
  {
    std::lock_guard<std::mutex> lk(pool->m);
    pool->open = false;
  }
  // What is left is held by other threads. Waiting for them would put this thread to sleep, and
  // on a busy machine a sleeping thread gets its core back late: their parts are drawn again
  // here instead, and whichever draw is done first is stored.
  while (j.stored_.load(std::memory_order_acquire) < count) {
    int late = -1;
    for (int i = 0; i < count && late < 0; ++i)
      if (j.state_[size_t(i)].load(std::memory_order_acquire) == 0) late = i;
    if (late >= 0) {
      if (DrawAndStore(j, late)) g_redrawn.fetch_add(1);
      continue;
    }
    // Only stores are under way, and a store is short.
    std::unique_lock<std::mutex> lk(pool->m);
    j.waiting_.store(true, std::memory_order_release);
    pool->done.wait(lk, [&] { return j.stored_.load(std::memory_order_acquire) == count; });
    j.waiting_.store(false, std::memory_order_relaxed);
  }
}

void Settle(Parts& j) {
  if (!g_pool || g_poolPid != getpid()) return;
  std::unique_lock<std::mutex> lk(g_pool->m);
  g_pool->done.wait(lk, [&] { return j.drawers_ == 0; });
}

void SettleAll() {
  if (!g_pool || g_poolPid != getpid()) return;
  std::unique_lock<std::mutex> lk(g_pool->m);
  g_pool->done.wait(lk, [&] { return g_pool->drawers == 0; });
}

}  // namespace eng::raster
