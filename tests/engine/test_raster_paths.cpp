// The vector loops of the software raster (the widest the CPU has is chosen at start) must leave
// exactly the pixels of the one-pixel-at-a-time loop: screenshots are compared byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/software_raster.h"

using namespace eng;
using namespace eng::raster;

namespace {

constexpr int kW = 61, kH = 23, kStride = 67;  // odd sizes, stride wider than the frame

struct SimdScope {
  Simd saved = ActiveSimd();
  ~SimdScope() { UseSimd(saved); }
};

std::vector<uint32_t> Background(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint32_t> px(size_t(kStride) * kH);
  for (uint32_t& p : px) p = 0xFF000000u | (rng() & 0xFFFFFFu);
  return px;
}

// Premultiplied texels: alpha by `kind` (0 clear, 1 opaque, 2 mixed runs of clear, opaque and between).
std::vector<uint32_t> Texels(int w, int h, int kind, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint32_t> px(size_t(w) * h);
  for (size_t i = 0; i < px.size(); ++i) {
    uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 0;
    if (kind == 2) {
      const size_t run = (i / 5) % 4;  // runs that straddle every vector width
      a = run == 0 ? 0 : run == 1 ? 255 : rng() % 256;
    }
    const uint32_t r = a ? rng() % (a + 1) : 0, g = a ? rng() % (a + 1) : 0, b = a ? rng() % (a + 1) : 0;
    px[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
  return px;
}

std::vector<Simd> Paths() {
  std::vector<Simd> out;
  for (Simd s : {Simd::Sse2, Simd::Avx2})
    if (s <= BestSimd()) out.push_back(s);
  return out;
}

// Draws with each path and with the plain loop; every pixel must match.
void ExpectSameOnEveryPath(const std::string& what, const std::function<void(const Target&)>& draw) {
  SimdScope keep;
  auto run = [&](Simd s) {
    UseSimd(s);
    std::vector<uint32_t> px = Background(7);
    draw({px.data(), kW, kH, kStride});
    return px;
  };
  const std::vector<uint32_t> plain = run(Simd::None);
  EXPECT_NE(plain, Background(7)) << what << ": the case draws nothing";
  for (Simd s : Paths()) {
    const std::vector<uint32_t> fast = run(s);
    ASSERT_EQ(fast.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
      ASSERT_EQ(fast[i], plain[i]) << what << " path " << int(s) << " differs at x " << i % kStride << " y " << i / kStride;
  }
}

}  // namespace

TEST(RasterPaths, TheWidestPathCanBeNarrowedAndRestored) {
  SimdScope keep;
  UseSimd(Simd::None);
  EXPECT_EQ(ActiveSimd(), Simd::None);
  UseSimd(Simd::Avx2);
  EXPECT_EQ(ActiveSimd(), BestSimd());  // never beyond what the CPU runs
}

TEST(RasterPaths, BlitsMatchThePlainLoopForEveryWidthAlignmentAlphaTintAndClip) {
  const Color tints[] = {Color(1, 1, 1, 1), Color(0.9f, 0.5f, 0.2f, 1), Color(1, 1, 1, 0.5f), Color(0.3f, 0.8f, 1, 0.7f),
                         Color(1, 1, 1, 0.01f)};
  const ClipBox clips[] = {{0, 0, kW, kH}, {5, 3, 40, 20}, {-10, -10, 9, 100}};
  for (int w : {1, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 33, 58})
    for (int kind : {0, 1, 2}) {
      const int h = 9;
      const std::vector<uint32_t> tex = Texels(w, h, kind, uint32_t(w * 3 + kind));
      for (int x : {-3, 0, 1, 2, 3, 6})
        for (size_t t = 0; t < std::size(tints); ++t)
          for (size_t c = 0; c < std::size(clips); ++c) {
            const std::string what = "w " + std::to_string(w) + " alpha kind " + std::to_string(kind) + " x " +
                                     std::to_string(x) + " tint " + std::to_string(t) + " clip " + std::to_string(c);
            // A texel offset into the image, and a 1:1 draw that also hangs off the bottom.
            const float sx = w > 2 ? 1 : 0;
            ExpectSameOnEveryPath(what, [&](const Target& f) {
              Blit(f, clips[c], tex.data(), w, h, sx, 0, float(w) - sx, float(h), float(x), 2, float(x) + float(w) - sx, 2.f + h,
                   false, false, tints[t]);
              Blit(f, clips[c], tex.data(), w, h, 0, 0, float(w), float(h), float(x) + 0.3f, kH - 4.4f, float(x + w) + 0.3f,
                   kH - 4.4f + h, false, false, tints[t]);
              Fill(f, clips[c], 0, 12, 20, 14, Color(0.5f, 0.5f, 0.5f, 1));  // something drawn in every case
            });
          }
    }
}

TEST(RasterPaths, FillsMatchThePlainLoop) {
  const Color colours[] = {Color(0.2f, 0.4f, 0.6f, 1), Color(0.2f, 0.4f, 0.6f, 0.5f), Color(1, 0, 0, 0.01f)};
  for (const Color& c : colours)
    for (float x0 : {-2.f, 0.f, 1.f, 3.4f, 7.6f})
      for (float w : {1.f, 3.f, 8.f, 9.f, 17.f, 80.f})
        ExpectSameOnEveryPath("fill at " + std::to_string(x0) + " width " + std::to_string(w), [&](const Target& f) {
          Fill(f, {0, 0, kW, kH}, x0, 1, x0 + w, 20, c);
          Fill(f, {4, 4, 30, 10}, x0, 0, x0 + w + 20, kH, c);
        });
}
