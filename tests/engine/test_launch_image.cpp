// The launch image: what the window shows before the first scene is drawn must be exactly what
// that scene's backdrop becomes once the whole canvas is scaled into the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/launch_image.h"
#include "engine/software_raster.h"

using namespace eng;

namespace {

constexpr int kW = 1080, kH = 1920;

// An opaque strip of one colour per row; `odd` puts one different pixel in a row.
Bitmap Strip(int w, int h, bool odd = false, uint32_t alpha = 255) {
  Bitmap b;
  b.width = w;
  b.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = alpha << 24 | (uint32_t(250 - y * 7) & 255) << 16 | (uint32_t(40 + y * 13) & 255) << 8 | (uint32_t(y * y) & 255);
      b.pixels.push_back(odd && y == h / 2 && x == w - 1 ? 0xFF00FF00u : c);
    }
  return b;
}

// The slow way: the strip resampled over the whole canvas, then the canvas scaled onto the
// letterbox of a black window.
std::vector<uint32_t> WholeFrame(const Bitmap& strip, int ww, int wh, int bx, int by, int bw, int bh) {
  std::vector<uint32_t> canvas(size_t(kW) * kH, 0);
  raster::Resample(canvas.data(), kW, kH, strip.pixels.data(), strip.width, strip.height, 0, 0, float(strip.width),
                   float(strip.height), 0, 0, float(kW), float(kH));
  std::vector<uint32_t> window(size_t(ww) * wh, 0);
  raster::ScaleFrame({window.data(), ww, wh, ww}, bx, by, bw, bh, {canvas.data(), kW, kH, kW}, 0, 0, ww, wh);
  return window;
}

}  // namespace

TEST(LaunchImage, DrawsWhatTheWholeCanvasScaledIntoTheWindowShows) {
  const struct {
    int ww, wh, bx, by, bw, bh;
  } cases[] = {
      {540, 960, 0, 0, 540, 960},      // the default window: half size
      {1080, 1920, 0, 0, 1080, 1920},  // one to one
      {700, 960, 80, 0, 540, 960},     // bars beside
      {540, 1100, 0, 70, 540, 960},    // bars above and below
      {333, 611, 0, 8, 333, 592},      // an odd scale
  };
  const Bitmap strips[] = {Strip(8, 480), Strip(1, 3), Strip(5, 1)};
  for (const Bitmap& strip : strips)
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << strip.width << "x" << strip.height << " in " << c.ww << "x" << c.wh);
      const std::vector<uint32_t> want = WholeFrame(strip, c.ww, c.wh, c.bx, c.by, c.bw, c.bh);
      std::vector<uint32_t> got(want.size(), 0x12345678u);
      ASSERT_TRUE(DrawLaunchFrame({got.data(), c.ww, c.wh, c.ww}, c.bx, c.by, c.bw, c.bh, strip, kW, kH));
      size_t bad = 0, first = want.size();
      for (size_t i = 0; i < want.size(); ++i)
        if ((got[i] & 0xFFFFFFu) != (want[i] & 0xFFFFFFu)) {
          ++bad;
          first = std::min(first, i);
        }
      EXPECT_EQ(bad, 0u) << "first differing pixel at " << first % c.ww << "," << first / c.ww;
      // The window background is made from the same rows.
      const std::vector<uint32_t> column = LaunchColumn(strip, kW, kH, c.wh, c.by, c.bh);
      ASSERT_EQ(column.size(), size_t(c.wh));
      for (int y = 0; y < c.wh; ++y)
        ASSERT_EQ(column[size_t(y)] & 0xFFFFFFu, want[size_t(y) * c.ww + c.bx + c.bw / 2] & 0xFFFFFFu) << "row " << y;
    }
}

TEST(LaunchImage, OnlyAnOpaqueStripOfUniformRowsIsShown) {
  const struct {
    const char* what;
    Bitmap strip;
  } cases[] = {
      {"a pixel off in a row", Strip(8, 40, true)},
      {"translucent", Strip(8, 40, false, 200)},
      {"empty", Bitmap{}},
      {"shorter than its size", Bitmap{4, 4, std::vector<uint32_t>(3, 0xFF000000u)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(IsLaunchStrip(c.strip));
    std::vector<uint32_t> window(size_t(54) * 96, 0x12345678u);
    EXPECT_FALSE(DrawLaunchFrame({window.data(), 54, 96, 54}, 0, 0, 54, 96, c.strip, kW, kH));
    EXPECT_EQ(std::count(window.begin(), window.end(), 0x12345678u), std::ptrdiff_t(window.size()));
    EXPECT_TRUE(LaunchColumn(c.strip, kW, kH, 96, 0, 96).empty());
  }
  EXPECT_TRUE(IsLaunchStrip(Strip(8, 40)));
}
