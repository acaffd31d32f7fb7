// A recorded frame is drawn only where it differs from the frame shown before, and what it leaves
// on the canvas is exactly what drawing it whole would; the window's scaler shows a part exactly
// as the whole would.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/render_context.h"
#include "engine/software_raster.h"
#include "soft_canvas.h"

using namespace eng;

namespace {

constexpr int kW = 120, kH = 90;

struct Canvas : eng::testing::SoftCanvas {
  explicit Canvas(int width = kW, int height = kH) : SoftCanvas(width, height) {}
};

void Quad(Vector2 q[4], float x, float y, float w, float h) {
  q[0] = {x, y + h};
  q[1] = {x, y};
  q[2] = {x + w, y};
  q[3] = {x + w, y + h};
}

// A small scene: background, a clipped panel, a textured badge that moves with `badgeX`.
void Scene(RenderContext& rc, Texture* badge, float badgeX, Color panel) {
  rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
  rc.FillRect({10, 10, 100, 30}, panel);
  rc.PushClip({0, 45, 120, 40});
  Vector2 q[4];
  Quad(q, badgeX, 40, 24.5f, 24.5f);
  rc.DrawTexture(badge, {0, 0, 8, 8}, q, Color(1, 1, 1, 0.8f));
  rc.PopClip();
  Quad(q, 70, 60, 20, 20);
  rc.FillQuad(q, Color(0.1f, 0.8f, 0.3f, 0.5f));
}

// Made while a software canvas is current.
std::unique_ptr<Texture> Badge() {
  std::vector<uint32_t> px(64);
  for (int i = 0; i < 64; ++i) px[size_t(i)] = (i % 3) ? 0xFFFF8000u : 0x80400000u;  // premultiplied
  return std::unique_ptr<Texture>(CreateTextureFromPremultiplied(px.data(), 8, 8));
}

std::vector<uint32_t> DrawnWhole(const std::function<void(RenderContext&)>& scene) {
  Canvas c;
  scene(*c.rc);
  return c.Pixels();
}

}  // namespace

TEST(RenderRecording, AFrameThatDrawsTheSameHasTheSameHashAndNoDamage) {
  Canvas c;
  auto badge = Badge();
  c.rc->BeginRecording();
  Scene(*c.rc, badge.get(), 30, Color(1, 0, 0, 1));
  const uint64_t first = c.rc->EndRecording();
  c.rc->Replay();
  c.rc->BeginRecording();
  Scene(*c.rc, badge.get(), 30, Color(1, 0, 0, 1));
  EXPECT_EQ(c.rc->EndRecording(), first);
  EXPECT_TRUE(c.rc->Damage().Empty());
}

TEST(RenderRecording, AnyChangeChangesTheHash) {
  Canvas c;
  auto badge = Badge();
  auto other = Badge();  // same pixels, another texture: may hold other art after a reload
  const std::vector<std::function<void(RenderContext&)>> frames = {
      [&](RenderContext& rc) { Scene(rc, badge.get(), 30, Color(1, 0, 0, 1)); },
      [&](RenderContext& rc) { Scene(rc, badge.get(), 30.25f, Color(1, 0, 0, 1)); },
      [&](RenderContext& rc) { Scene(rc, badge.get(), 30, Color(1, 0, 0, 0.99f)); },
      [&](RenderContext& rc) { Scene(rc, other.get(), 30, Color(1, 0, 0, 1)); },
  };
  std::vector<uint64_t> hashes;
  for (auto& f : frames) {
    c.rc->BeginRecording();
    f(*c.rc);
    hashes.push_back(c.rc->EndRecording());
  }
  for (size_t i = 0; i < hashes.size(); ++i)
    for (size_t j = i + 1; j < hashes.size(); ++j) EXPECT_NE(hashes[i], hashes[j]) << i << " vs " << j;
}

TEST(RenderRecording, ReplayingOnlyTheDamageLeavesWhatAWholeDrawWould) {
  std::unique_ptr<Texture> badge;
  {
    Canvas maker;  // software textures keep their pixels: any software canvas can draw them
    badge = Badge();
  }
  ASSERT_TRUE(badge);
  struct Case {
    float fromX, toX;
    Color fromPanel, toPanel;
  };
  const Case cases[] = {
      {30, 33.5f, Color(1, 0, 0, 1), Color(1, 0, 0, 1)},     // the badge moves inside its clip
      {30, 30, Color(1, 0, 0, 1), Color(0, 0, 1, 0.5f)},     // the panel changes colour
      {-20, 100, Color(1, 0, 0, 1), Color(0, 1, 0, 1)},      // both, the badge from off the canvas
  };
  for (const Case& k : cases) {
    Canvas c;
    c.rc->BeginRecording();
    Scene(*c.rc, badge.get(), k.fromX, k.fromPanel);
    c.rc->EndRecording();
    c.rc->Replay();
    c.rc->BeginRecording();
    Scene(*c.rc, badge.get(), k.toX, k.toPanel);
    c.rc->EndRecording();
    const PixelRect damage = c.rc->Damage();
    EXPECT_FALSE(damage.Empty());
    EXPECT_LT(damage.w * damage.h, float(kW * kH)) << "a local change redraws a part only";
    c.rc->Replay(&damage);
    EXPECT_EQ(c.Pixels(), DrawnWhole([&](RenderContext& rc) { Scene(rc, badge.get(), k.toX, k.toPanel); }))
        << "from x " << k.fromX << " to " << k.toX;
  }
}

// A thing that moves frame after frame over layers that stay: each frame is drawn only in its
// damaged part, mostly from what was kept of the layers under the moving thing; every frame must
// still leave what drawing it whole would, also when a layer under it changes, it leaves the part
// kept around it, or it goes under a clip.
TEST(RenderRecording, AMovingThingDrawnPartByPartOverManyFramesLeavesWhatWholeFramesWould) {
  std::unique_ptr<Texture> badge;
  {
    Canvas maker;
    badge = Badge();
  }
  ASSERT_TRUE(badge);
  struct Frame {
    float x, y;
    Color under;
  };
  const Color a(0.3f, 0.6f, 0.9f, 0.7f), b(0.9f, 0.3f, 0.1f, 0.4f);
  const Frame frames[] = {
      {40, 30, a}, {41, 30.5f, a}, {42, 31, a}, {43, 31.5f, a}, {42, 31, a}, {41.25f, 30, a},  // bobbing
      {41, 30, b}, {42, 31, b}, {43, 31, b},                                                  // a layer under it changed
      {90, 60, b}, {91, 60, b}, {92, 61, b},                                                  // far beyond what was kept
      {92, 10, b}, {93, 11, b}, {94, 12, b},                                                  // partly outside the clip
  };
  auto scene = [&](RenderContext& rc, const Frame& f) {
    rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
    rc.FillRect({0, 0, float(kW), float(kH)}, Color(0.9f, 0.85f, 0.8f, 1));
    Vector2 q[4];
    Quad(q, 5, 5, 110, 80);
    rc.DrawTexture(badge.get(), {0, 0, 8, 8}, q, Color(1, 1, 1, 0.6f));  // a big translucent layer
    rc.FillRect({20, 20, 80, 50}, f.under);
    rc.PushClip({0, 15, 120, 70});
    Quad(q, f.x, f.y, 16.5f, 16.5f);
    rc.DrawTexture(badge.get(), {0, 0, 8, 8}, q, Color(1, 1, 1, 1));
    rc.PopClip();
    rc.FillRect({30, 25, 70, 20}, Color(0.1f, 0.1f, 0.6f, 0.3f));  // over it
  };
  Canvas c;
  for (size_t i = 0; i < std::size(frames); ++i) {
    c.rc->BeginRecording();
    scene(*c.rc, frames[i]);
    c.rc->EndRecording();
    const PixelRect damage = c.rc->Damage();
    if (i > 0) EXPECT_LT(damage.w * damage.h, float(kW * kH)) << "frame " << i << " redraws a part only";
    c.rc->Replay(&damage);
    ASSERT_EQ(c.Pixels(), DrawnWhole([&](RenderContext& rc) { scene(rc, frames[i]); })) << "frame " << i;
  }
}

// A texture whose edges are clear damages only around the texels that are not: the part redrawn is
// smaller than its quad, and still leaves what drawing the frame whole would, however the texture is
// scaled, turned over, cut or tinted.
TEST(RenderRecording, ATextureWithClearEdgesDamagesOnlyAroundItsInk) {
  std::unique_ptr<Texture> sprite;
  {
    Canvas maker;
    // 16 x 16, ink in columns 3..10 and rows 5..12 only, and not symmetric within it
    std::vector<uint32_t> px(256, 0);
    for (int y = 5; y < 13; ++y)
      for (int x = 3; x < 11; ++x) px[size_t(y * 16 + x)] = (x + y) % 3 ? 0xFF20C040u : 0x80602000u;
    px[size_t(5 * 16 + 3)] = 0xFFFFFFFFu;
    sprite.reset(CreateTextureFromPremultiplied(px.data(), 16, 16));
  }
  ASSERT_TRUE(sprite);
  struct Case {
    const char* what;
    float x0, y0, x1, y1;  // left, top, right, bottom of the quad; right < left or bottom < top turns it over
    float dx, dy;          // the move from one frame to the next
    PixelRect src;
    Color tint;
    bool smaller;  // the part redrawn is smaller than the quads' box
  };
  const Case cases[] = {
      {"1:1, moved a pixel", 40, 30, 56, 46, 0, 1, {0, 0, 16, 16}, Color(1, 1, 1, 1), true},
      {"1:1, moved by a fraction", 40, 30, 56, 46, 0.5f, 0.25f, {0, 0, 16, 16}, Color(1, 1, 1, 1), true},
      {"three times as big", 20, 10, 68, 58, 1, 2, {0, 0, 16, 16}, Color(1, 1, 1, 1), true},
      {"half size", 40, 30, 48, 38, 1, 0, {0, 0, 16, 16}, Color(1, 1, 1, 1), false},
      {"turned over sideways", 76, 30, 28, 78, 0, 1.5f, {0, 0, 16, 16}, Color(1, 1, 1, 1), true},
      {"upside down", 28, 78, 76, 30, 2, 0, {0, 0, 16, 16}, Color(1, 1, 1, 1), true},
      {"cut through the ink", 40, 30, 52, 40, 0, 1, {4, 6, 12, 10}, Color(1, 1, 1, 1), false},
      {"cut off the ink", 40, 30, 46, 36, 0, 1, {11, 0, 5, 16}, Color(1, 1, 1, 1), false},
      {"tinted, translucent", 40, 30, 72, 62, 1, 1, {0, 0, 16, 16}, Color(1, 0.5f, 0.2f, 0.6f), true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto scene = [&](RenderContext& rc, float move) {
      rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
      rc.FillRect({10, 10, 100, 70}, Color(0.8f, 0.7f, 0.6f, 1));
      Vector2 q[4];
      const float l = k.x0 + move * k.dx, r = k.x1 + move * k.dx, t = k.y0 + move * k.dy, b = k.y1 + move * k.dy;
      q[0] = {l, b};
      q[1] = {l, t};
      q[2] = {r, t};
      q[3] = {r, b};
      rc.DrawTexture(sprite.get(), k.src, q, k.tint);
      rc.FillRect({0, 44, 120, 6}, Color(0.1f, 0.1f, 0.9f, 0.4f));  // over it
    };
    Canvas c;
    for (int f = 0; f < 4; ++f) {
      c.rc->BeginRecording();
      scene(*c.rc, float(f % 3));
      c.rc->EndRecording();
      const PixelRect damage = c.rc->Damage();
      if (f > 1) {  // from the second frame on: the frame before was looked at too
        const float w = std::fabs(k.x1 - k.x0) + std::fabs(k.dx) * 2, h = std::fabs(k.y1 - k.y0) + std::fabs(k.dy) * 2;
        if (k.smaller) EXPECT_LT(damage.w * damage.h, w * h) << "frame " << f;
      }
      c.rc->Replay(&damage);
      ASSERT_EQ(c.Pixels(), DrawnWhole([&](RenderContext& rc) { scene(rc, float(f % 3)); })) << "frame " << f;
    }
  }
}

TEST(RenderRecording, AFrameOfAnotherShapeIsDamagedWhole) {
  Canvas c;
  auto badge = Badge();
  c.rc->BeginRecording();
  Scene(*c.rc, badge.get(), 30, Color(1, 0, 0, 1));
  c.rc->EndRecording();
  c.rc->Replay();
  c.rc->BeginRecording();
  Scene(*c.rc, badge.get(), 30, Color(1, 0, 0, 1));
  c.rc->FillRect({0, 0, 5, 5}, Color(1, 1, 1, 1));
  c.rc->EndRecording();
  const PixelRect d = c.rc->Damage();
  EXPECT_EQ(d.w * d.h, float(kW * kH));
}

TEST(RenderRecording, TheWindowScalerShowsAPartExactlyAsTheWhole) {
  std::vector<uint32_t> frame(size_t(kW) * kH);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  const raster::Target src{frame.data(), kW, kH, kW};
  struct Window { int ww, wh, bx, by, bw, bh; } windows[] = {
      {77, 61, 3, 2, 70, 55},  // a window that does not divide the canvas
      {64, 47, 2, 1, 60, 45},  // half the canvas, as the default window
  };
  for (const Window& w : windows) {
    std::vector<uint32_t> whole(size_t(w.ww) * w.wh), parts(size_t(w.ww) * w.wh);
    raster::ScaleFrame({whole.data(), w.ww, w.wh, w.ww}, w.bx, w.by, w.bw, w.bh, src, 0, 0, w.ww, w.wh);
    for (int y = 0; y < w.wh; y += 13)
      for (int x = 0; x < w.ww; x += 17)
        raster::ScaleFrame({parts.data(), w.ww, w.wh, w.ww}, w.bx, w.by, w.bw, w.bh, src, x, y, x + 17, y + 13);
    EXPECT_EQ(parts, whole) << w.ww << "x" << w.wh;
    EXPECT_EQ(whole[0], 0u) << "outside the box nothing is written";
  }
}

TEST(RenderRecording, AtHalfSizeEachWindowPixelIsTheMeanOfItsFourCanvasPixels) {
  std::vector<uint32_t> frame(size_t(kW) * kH);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  frame[0] = frame[1] = frame[kW] = frame[kW + 1] = 0xFFFFFFFFu;  // a block at the channel maximum
  const raster::Target src{frame.data(), kW, kH, kW};
  const int ww = kW / 2 + 3, wh = kH / 2 + 2;
  std::vector<uint32_t> out(size_t(ww) * wh);
  raster::ScaleFrame({out.data(), ww, wh, ww}, 1, 1, kW / 2, kH / 2, src, 0, 0, ww, wh);
  for (int y = 0; y < kH / 2; ++y)
    for (int x = 0; x < kW / 2; ++x) {
      const uint32_t p[4] = {frame[size_t(2 * y) * kW + 2 * x], frame[size_t(2 * y) * kW + 2 * x + 1],
                             frame[size_t(2 * y + 1) * kW + 2 * x], frame[size_t(2 * y + 1) * kW + 2 * x + 1]};
      uint32_t want = 0xFF000000u;
      for (int sh = 0; sh < 24; sh += 8)
        want |= ((((p[0] >> sh) & 255) + ((p[1] >> sh) & 255) + ((p[2] >> sh) & 255) + ((p[3] >> sh) & 255)) / 4) << sh;
      ASSERT_EQ(out[size_t(y + 1) * ww + x + 1], want) << x << "," << y;
    }
  EXPECT_EQ(out[size_t(1) * ww + 1], 0xFFFFFFFFu);
}

TEST(RenderRecording, DrawingInBandsOfRowsLeavesWhatAWholeReplayWould) {
  Canvas whole;
  auto badge = Badge();
  // Fills and textures across band edges, clipped, at fractional positions, and one off the canvas.
  auto scene = [&](RenderContext& rc) {
    rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
    rc.FillRect({0, 0, float(kW), float(kH)}, Color(0.9f, 0.9f, 0.8f, 1));
    rc.FillRect({10.4f, 6.6f, 100, 30}, Color(1, 0, 0, 0.6f));
    rc.PushClip({0, 45, 120, 40});
    Vector2 q[4];
    Quad(q, 17.3f, 40, 24.5f, 24.5f);
    rc.DrawTexture(badge.get(), {0, 0, 8, 8}, q, Color(1, 1, 1, 0.8f));
    rc.PopClip();
    Quad(q, 50, 61.5f, 8, 8);
    rc.DrawTexture(badge.get(), {0, 0, 8, 8}, q, Color(1, 1, 1, 1));
    Quad(q, 200, 30, 8, 8);
    rc.DrawTexture(badge.get(), {0, 0, 8, 8}, q, Color(1, 1, 1, 1));
  };
  whole.rc->BeginRecording();
  scene(*whole.rc);
  whole.rc->EndRecording();
  whole.rc->Replay();
  for (int rows : {1, 7, 16, 64, 200}) {
    Canvas c;
    c.rc->BeginRecording();
    scene(*c.rc);
    c.rc->EndRecording();
    c.rc->ReplayInBands(rows);
    EXPECT_EQ(c.Pixels(), whole.Pixels()) << rows << " rows";
    EXPECT_EQ(c.rc->drawCalls, whole.rc->drawCalls) << rows << " rows";
  }
}

// Bands are drawn apart from the canvas and stored; a frame that never clears still shows what
// the canvas held wherever it draws nothing or blends.
TEST(RenderRecording, BandsOfAFrameWithoutAClearKeepWhatTheCanvasHeld) {
  auto badge = Badge();
  auto before = [&](RenderContext& rc) {
    rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
    for (int i = 0; i < 6; ++i) rc.FillRect({i * 19.f, i * 13.f, 30, 20}, Color(0.1f * i, 0.9f, 0.5f, 1));
    rc.Finish();
  };
  auto scene = [&](RenderContext& rc) {
    rc.FillRect({10.4f, 6.6f, 100, 70}, Color(1, 0, 0, 0.6f));
    Vector2 q[4];
    Quad(q, 17.3f, 40, 24.5f, 24.5f);
    rc.DrawTexture(badge.get(), {0, 0, 8, 8}, q, Color(1, 1, 1, 0.8f));
  };
  Canvas whole;
  before(*whole.rc);
  whole.rc->BeginRecording();
  scene(*whole.rc);
  whole.rc->EndRecording();
  whole.rc->Replay();
  for (int rows : {7, 64}) {
    Canvas c;
    before(*c.rc);
    c.rc->BeginRecording();
    scene(*c.rc);
    c.rc->EndRecording();
    c.rc->ReplayInBands(rows);
    EXPECT_EQ(c.Pixels(), whole.Pixels()) << rows << " rows";
  }
}

namespace {

// 20 x 20: an opaque inside of one colour, a translucent rim, clear corners (premultiplied).
std::unique_ptr<Texture> Tile(uint32_t inside) {
  std::vector<uint32_t> px(400);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool rim = x < 2 || y < 2 || x > 17 || y > 17, corner = (x < 2 || x > 17) && (y < 2 || y > 17);
      px[size_t(y) * 20 + x] = corner ? 0 : rim ? 0x80402010u : inside;
    }
  return std::unique_ptr<Texture>(CreateTextureFromPremultiplied(px.data(), 20, 20));
}

// 24 x 24: an opaque disc with an antialiased edge, so its opaque columns differ from row to row.
std::unique_ptr<Texture> Disc() {
  std::vector<uint32_t> px(576);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const float d = std::hypot(x + 0.5f - 12, y + 0.5f - 12);
      const uint32_t a = uint32_t(std::clamp(11.5f - d, 0.f, 1.f) * 255 + 0.5f);
      px[size_t(y) * 24 + x] = (a << 24) | ((a * 200 / 255) << 16) | ((a * 120 / 255) << 8) | (a * 40 / 255);
    }
  return std::unique_ptr<Texture>(CreateTextureFromPremultiplied(px.data(), 24, 24));
}

}  // namespace

// Bands leave out what a later opaque draw covers; no pixel and no draw count changes for it,
// whatever clips, tints, positions and scales the draws have.
TEST(RenderRecording, DrawsCoveredByALaterOpaqueOneAreLeftOutUnseen) {
  struct Case {
    const char* name;
    std::function<void(RenderContext&, Texture*, Texture*, Texture*, Texture*)> scene;
  };
  auto quad = [](RenderContext& rc, Texture* t, float x, float y, float w, float h, Color c) {
    Vector2 q[4];
    Quad(q, x, y, w, h);
    rc.DrawTexture(t, {0, 0, float(t->width), float(t->height)}, q, c);
  };
  const Case cases[] = {
      {"tiles over tiles", [&](RenderContext& rc, Texture* tile, Texture* badge, Texture*, Texture*) {
         rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
         rc.FillRect({5, 5, 60, 50}, Color(1, 0, 0, 0.5f));
         quad(rc, badge, 10.3f, 12, 40, 40, Color(1, 1, 1, 0.9f));
         quad(rc, tile, 11, 13.4f, 20, 20, Color(0.7f, 0.9f, 1, 1));
         quad(rc, tile, 21, 23, 20, 20, Color(1, 1, 1, 1));
         quad(rc, tile, 30, 20, 20, 20, Color(1, 1, 1, 0.99f));  // not quite opaque: hides nothing
       }},
      {"an opaque fill cut by its clip", [&](RenderContext& rc, Texture* tile, Texture*, Texture*, Texture*) {
         rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
         quad(rc, tile, 40, 30, 40, 40, Color(1, 1, 1, 1));
         rc.PushClip({50, 0, 12.5f, 90});
         rc.FillRect({0, 20, 120, 60}, Color(0.9f, 0.8f, 0.1f, 1));
         rc.PopClip();
       }},
      {"a quad over the whole canvas", [&](RenderContext& rc, Texture* tile, Texture* badge, Texture*, Texture*) {
         rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
         quad(rc, tile, 3, 3, 30, 30, Color(1, 1, 1, 1));
         Vector2 q[4];
         Quad(q, 0, 0, float(kW), float(kH));
         rc.FillQuad(q, Color(0.5f, 0.6f, 0.7f, 1));
         quad(rc, badge, 60.5f, 20, 16, 16, Color(1, 1, 1, 0.6f));
       }},
      {"one colour, scaled over the rest", [&](RenderContext& rc, Texture* tile, Texture* badge, Texture* plain, Texture*) {
         rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
         quad(rc, tile, 7, 9, 50, 44, Color(1, 1, 1, 1));
         quad(rc, badge, 20, 20, 16, 16, Color(1, 1, 1, 1));
         quad(rc, plain, 15.5f, 10.2f, 30.6f, 60, Color(0.3f, 1, 0.5f, 1));
         quad(rc, plain, 70, 10, 30, 30, Color(1, 1, 1, 0.4f));
       }},
      {"covers a column apart, touching and overlapping", [&](RenderContext& rc, Texture*, Texture* badge, Texture*, Texture*) {
         rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
         quad(rc, badge, 3.5f, 4, 110, 70, Color(1, 1, 1, 1));  // scaled: covers nothing itself
         rc.FillRect({5, 9, 30, 40}, Color(0.9f, 0.1f, 0.1f, 1));
         rc.FillRect({36, 9, 30, 40}, Color(0.1f, 0.9f, 0.1f, 1));  // column 35 shows what is under
         rc.FillRect({66, 9, 20, 47}, Color(0.1f, 0.1f, 0.9f, 1));
         rc.FillRect({80, 13, 30, 33}, Color(0.9f, 0.9f, 0.1f, 1));
         rc.FillRect({20, 30, 70, 3}, Color(0.5f, 0.5f, 0.5f, 1));  // rows of one group only
       }},
      {"round covers stacked at odd columns", [&](RenderContext& rc, Texture* tile, Texture* badge, Texture*, Texture* disc) {
         rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
         for (int i = 0; i < 3; ++i) {
           quad(rc, tile, 13, 17, 20, 20, Color(1, 0.3f * i, 0.5f, 1));
           quad(rc, disc, 45, 11.f + i, 24, 24, Color(0.2f * i, 1, 1, 1));
         }
         quad(rc, badge, 51, 15, 8, 8, Color(1, 1, 1, 1));
         quad(rc, disc, 27, 23, 24, 24, Color(1, 1, 1, 1));
         quad(rc, disc, 90, 60, 24, 24, Color(1, 1, 1, 1));
         quad(rc, tile, 95, 70, 20, 20, Color(1, 1, 1, 1));
       }},
      {"one texture under more tints than are kept", [&](RenderContext& rc, Texture* tile, Texture* badge, Texture*, Texture*) {
         rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
         for (int i = 0; i < 7; ++i) {
           quad(rc, tile, 4.f + i * 15, 5.f + (i % 2) * 30, 20, 20, Color(0.3f + 0.1f * i, 1 - 0.1f * i, 0.5f, i == 3 ? 0.6f : 1));
           quad(rc, badge, 6.f + i * 15, 60, 8, 8, Color(1, 0.2f * i, 0.9f, 1));
         }
       }},
  };
  for (const Case& c : cases) {
    Canvas whole;
    auto tile = Tile(0xFF30C060u), badge = Badge();
    const std::vector<uint32_t> one(64, 0xFF2040A0u);
    std::unique_ptr<Texture> solid(CreateTextureFromPremultiplied(one.data(), 8, 8));
    auto disc = Disc();
    whole.rc->BeginRecording();
    c.scene(*whole.rc, tile.get(), badge.get(), solid.get(), disc.get());
    whole.rc->EndRecording();
    whole.rc->Replay();
    for (int rows : {7, 64}) {
      Canvas b;
      b.rc->BeginRecording();
      c.scene(*b.rc, tile.get(), badge.get(), solid.get(), disc.get());
      b.rc->EndRecording();
      b.rc->ReplayInBands(rows);
      EXPECT_EQ(b.Pixels(), whole.Pixels()) << c.name << ", " << rows << " rows";
      EXPECT_EQ(b.rc->drawCalls, whole.rc->drawCalls) << c.name << ", " << rows << " rows";
    }
  }
}

// What changes under a later opaque draw that stays the same cannot be seen: it is no damage, and
// the canvas left as it was still holds what drawing the new frame whole would; anything that
// shows through (translucent, clipped away, partly outside) is redrawn.
TEST(RenderRecording, AChangeHiddenUnderALaterOpaqueDrawIsNoDamage) {
  std::unique_ptr<Texture> badge, tile;
  {
    Canvas maker;
    badge = Badge();
    tile = Tile(0xFF30A050u);
  }
  ASSERT_TRUE(badge && tile);
  enum class Cover { Fill, ClippedFill, TranslucentFill, Tile };
  struct Case {
    const char* name;
    Cover cover;
    float fromX, fromY, toX, toY;
    bool hidden;
  };
  const Case cases[] = {
      {"under an opaque fill", Cover::Fill, 40, 30, 45.5f, 33, true},
      {"moving out from under it", Cover::Fill, 40, 30, 80, 30, false},
      {"under a fill clipped away there", Cover::ClippedFill, 40, 30, 45.5f, 33, false},
      {"under a translucent fill", Cover::TranslucentFill, 40, 30, 45.5f, 33, false},
      {"under a texture's opaque inside", Cover::Tile, 36, 26, 37.25f, 27, true},
      {"reaching its translucent rim", Cover::Tile, 36, 26, 41, 27, false},
  };
  for (const Case& k : cases) {
    auto scene = [&](RenderContext& rc, float x, float y) {
      rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
      rc.FillRect({0, 0, float(kW), float(kH)}, Color(0.9f, 0.85f, 0.8f, 1));
      Vector2 q[4];
      Quad(q, x, y, k.cover == Cover::Tile ? 8 : 16, k.cover == Cover::Tile ? 8 : 16);
      rc.DrawTexture(badge.get(), {0, 0, 8, 8}, q, Color(1, 1, 1, 1));
      switch (k.cover) {
        case Cover::Fill: rc.FillRect({30, 20, 60, 50}, Color(0.1f, 0.4f, 0.8f, 1)); break;
        case Cover::ClippedFill:
          rc.PushClip({0, 0, 50, 90});
          rc.FillRect({30, 20, 60, 50}, Color(0.1f, 0.4f, 0.8f, 1));
          rc.PopClip();
          break;
        case Cover::TranslucentFill: rc.FillRect({30, 20, 60, 50}, Color(0.1f, 0.4f, 0.8f, 0.99f)); break;
        case Cover::Tile:
          Quad(q, 30, 20, 20, 20);
          rc.DrawTexture(tile.get(), {0, 0, 20, 20}, q, Color(1, 1, 1, 1));
          break;
      }
      Quad(q, 100, 70, 10, 10);
      rc.FillQuad(q, Color(1, 0, 0, 0.5f));  // a draw after the cover that stays
    };
    Canvas c;
    c.rc->BeginRecording();
    scene(*c.rc, k.fromX, k.fromY);
    c.rc->EndRecording();
    c.rc->Replay();
    c.rc->BeginRecording();
    scene(*c.rc, k.toX, k.toY);
    c.rc->EndRecording();
    const PixelRect damage = c.rc->Damage();
    EXPECT_EQ(damage.Empty(), k.hidden) << k.name;
    c.rc->Replay(&damage);
    EXPECT_EQ(c.Pixels(), DrawnWhole([&](RenderContext& rc) { scene(rc, k.toX, k.toY); })) << k.name;
    // The next frame's damage is found against this one, as if it had been drawn.
    c.rc->BeginRecording();
    scene(*c.rc, k.toX, k.toY);
    c.rc->EndRecording();
    EXPECT_TRUE(c.rc->Damage().Empty()) << k.name;
  }
}

// A big frame's bands are drawn on the raster threads and leave exactly what a whole replay leaves;
// a small frame and a window's damaged redraw never wake a thread.
TEST(RenderRecording, BigFramesAreDrawnOnTheRasterThreadsWithTheSamePixels) {
  const int savedThreads = raster::Threads();
  constexpr int W = 1080, H = 1920;
  std::unique_ptr<Texture> tile, badge;
  {
    Canvas maker;
    tile = Tile(0xFF30C060u);
    badge = Badge();
  }
  // Tiles over every band edge, some covered, some translucent or clipped, and a moving badge.
  auto scene = [&](RenderContext& rc, float badgeX) {
    rc.Clear(Color(0.2f, 0.2f, 0.3f, 1));
    rc.FillRect({0, 0, float(W), float(H)}, Color(0.9f, 0.9f, 0.8f, 1));
    Vector2 q[4];
    for (int i = 0; i < 120; ++i) {
      Quad(q, 13.5f + (i % 10) * 101.f, 7 + (i / 10) * 157.3f, 96, 96);
      rc.DrawTexture(tile.get(), {0, 0, 20, 20}, q, Color(1, 1, 1, i % 3 ? 1 : 0.7f));
      Quad(q, 40 + (i % 10) * 101.f, 30 + (i / 10) * 157.3f, 20, 20);
      rc.DrawTexture(tile.get(), {0, 0, 20, 20}, q, Color(1, 0.8f, 0.6f, 1));
    }
    rc.PushClip({100, 60, 700, 1700.5f});
    rc.FillRect({50, 0, 400, float(H)}, Color(1, 0, 0, 0.4f));
    Quad(q, badgeX, 900, 33.3f, 33.3f);
    rc.DrawTexture(badge.get(), {0, 0, 8, 8}, q, Color(1, 1, 1, 0.8f));
    rc.PopClip();
  };
  Canvas one(W, H);
  one.rc->BeginRecording();
  scene(*one.rc, 300);
  one.rc->EndRecording();
  one.rc->Replay();
  struct Case {
    int threads, rows;
  };
  for (const Case& c : {Case{2, 64}, Case{4, 64}, Case{4, 8}, Case{7, 100}}) {
    raster::SetThreads(c.threads);
    Canvas pooled(W, H);
    pooled.rc->BeginRecording();
    scene(*pooled.rc, 300);
    pooled.rc->EndRecording();
    const unsigned long long wakes = raster::PoolWakes();
    pooled.rc->ReplayInBands(c.rows);
    EXPECT_EQ(raster::PoolWakes() - wakes, 1u) << c.threads << " threads";
    EXPECT_EQ(pooled.Pixels(), one.Pixels()) << c.threads << " threads, bands of " << c.rows;
    EXPECT_EQ(pooled.rc->drawCalls, one.rc->drawCalls);
    // The badge moves: the window redraws its damage on this thread alone.
    pooled.rc->Replay();
    pooled.rc->BeginRecording();
    scene(*pooled.rc, 304.5f);
    pooled.rc->EndRecording();
    const PixelRect damage = pooled.rc->Damage();
    const unsigned long long before = raster::PoolWakes();
    pooled.rc->Replay(&damage);
    EXPECT_EQ(raster::PoolWakes(), before);
  }
  Canvas small;
  small.rc->BeginRecording();
  scene(*small.rc, 30);
  small.rc->EndRecording();
  const unsigned long long wakes = raster::PoolWakes();
  small.rc->ReplayInBands(7);
  EXPECT_EQ(raster::PoolWakes(), wakes) << "a small frame stays on this thread";
  raster::SetThreads(savedThreads);
}
