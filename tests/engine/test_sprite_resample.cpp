#include <gtest/gtest.h>

#include "engine/render_context.h"
#include "engine/software_raster.h"
#include "engine/sprite.h"
#include "ui_fixture.h"

using namespace eng;
using eng::testing::UiTest;

namespace {

// Premultiplied pixels: colour never above alpha.
uint32_t Pm(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
}

// One colour per row (a strip stretched over the screen, like the brand background), or with
// one pixel off in `oddRow` (drawn by the general path).
Bitmap Strip(int w, int h, int oddRow = -1) {
  Bitmap b;
  b.width = w;
  b.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = y % 3 == 2 ? 160 : 255;
      uint32_t px = Pm(a, uint32_t(y * 37) & 255, uint32_t(255 - y * 11) & 255, uint32_t(y * y) & 255);
      if (y == oddRow && x == w - 1) px = Pm(255, 0, 255, 0);
      b.pixels.push_back(px);
    }
  return b;
}

}  // namespace

class SpriteResample : public UiTest {};

// A stretched bitmap is resampled once to the size it is drawn; a bitmap of one colour per row
// takes a shorter way that must leave exactly the pixels of the whole resample.
TEST_F(SpriteResample, StretchedStripsMatchTheWholeResample) {
  const struct {
    int srcW, srcH, w, h, oddRow;
  } cases[] = {
      {8, 480, 1080, 1920, -1},  // the brand background
      {8, 480, 301, 77, -1},     // shrunk
      {1, 5, 40, 200, -1},       // one column
      {3, 1, 90, 7, -1},         // one row
      {6, 30, 500, 90, 17},      // one pixel off: the general path
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.srcW << "x" << c.srcH << " -> " << c.w << "x" << c.h);
    Bitmap b = Strip(c.srcW, c.srcH, c.oddRow);
    std::vector<uint32_t> want(size_t(c.w) * c.h, 0);
    raster::Resample(want.data(), c.w, c.h, b.pixels.data(), b.width, b.height, 0, 0, float(b.width), float(b.height), 0, 0,
                     float(c.w), float(c.h));
    Sprite s = Sprite::FromBitmap("strip", std::move(b));
    Texture* t = s.TextureFor(c.w, c.h, true);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->width, c.w);
    ASSERT_EQ(t->height, c.h);
    // (a texture of one colour keeps that one texel)
    ASSERT_EQ(t->pm.size(), t->info.uniform ? 1u : want.size());
    size_t bad = 0, first = want.size();
    for (size_t i = 0; i < want.size(); ++i)
      if (t->pm[t->info.uniform ? 0 : i] != want[i]) {
        ++bad;
        first = std::min(first, i);
      }
    EXPECT_EQ(bad, 0u) << "first differing pixel at " << first % c.w << "," << first / c.w;
  }
}
