/*
 * Draws sprites by name through SpriteArt and checks the pixels and the lookup results that come
 * back. Three name lists drive the loops, and small helpers unpack each 32-bit pixel so the tests
 * can compare alpha and colour channels. Most tests walk either the required names or
 * SpriteArt::Names(), draw at a few sizes and assert that a bitmap exists before reading it. The
 * refusal tests start log capture first, since the log line is emitted during the failing Draw
 * call.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/sprite_art.h"

using eng::Bitmap;
using eng::SpriteArt;

namespace {

// Every sprite the game asks for by name.
const std::vector<std::string> kRequired = {
    "rounded_tile", "rounded_panel", "button", "circle", "circle_soft", "ring", "ring_thin", "star",
    "star_outline", "star_gold", "heart", "coin", "gem", "gift", "gift_open", "chest_closed", "chest_open",
    "trophy_bronze", "trophy_silver", "trophy_gold", "crown", "lock", "check", "close", "arrow_left",
    "arrow_right", "arrow_up", "arrow_down", "gear", "pause", "play", "home", "restart", "undo", "hammer",
    "bomb", "magic_wand", "booster_undo", "booster_remove_figure", "shop", "video", "sound_on", "sound_off", "music_on", "music_off", "vibration",
    "info", "calendar", "map_pin", "trophy_cup", "leaderboard", "profile", "avatar_1", "avatar_2",
    "avatar_3", "avatar_4", "avatar_5", "avatar_6", "avatar_7", "avatar_8", "flag", "spin_wheel",
    "wheel_pointer", "sparkle", "particle_dot", "confetti", "tap_hand", "dice_1", "dice_2", "dice_3",
    "dice_4", "dice_5", "dice_6", "hex_tile", "block_square", "bar_bg", "bar_fill", "fader", "white"};

// The renderer multiplies these by a colour, so they must come out grey.
const std::vector<std::string> kMustTint = {"rounded_tile", "rounded_panel", "button", "circle",
                                            "circle_soft", "ring", "ring_thin", "star", "star_outline",
                                            "bar_bg", "bar_fill", "fader", "white", "hex_tile",
                                            "block_square", "sparkle", "particle_dot"};
// Sprites that must report a nonzero slice border once their shorter side is at least 16.
const std::vector<std::string> kSliced = {"rounded_tile", "rounded_panel", "button", "bar_bg", "bar_fill"};

// A pixel is laid out as 0xAARRGGBB, so 0x80402010 unpacks to alpha 128, red 64, green 32 and blue
// 16.
uint32_t A(uint32_t p) { return p >> 24; }
uint32_t R(uint32_t p) { return (p >> 16) & 0xff; }
uint32_t G(uint32_t p) { return (p >> 8) & 0xff; }
uint32_t B(uint32_t p) { return p & 0xff; }
// Rows are stored one after another, so (3, 2) in a bitmap 10 wide is index 23. There is no bounds
// check: callers must keep x and y inside the bitmap.
uint32_t At(const Bitmap& b, int x, int y) { return b.pixels[static_cast<size_t>(y) * b.width + x]; }

// Mean alpha over the whole box, from 0 to 1. An empty pixel array would divide by zero, so the
// caller asserts the pixel count first.
double Coverage(const Bitmap& b) {
  double sum = 0;
  for (uint32_t p : b.pixels) sum += A(p) / 255.0;
  return sum / b.pixels.size();
}

}  // namespace

TEST(SpriteArt, EveryNameDrawsWithCoverageAtTwoSizes) {
  for (const std::string& name : kRequired) {
    ASSERT_TRUE(SpriteArt::Has(name)) << name;
    for (auto [w, h] : {std::pair{64, 64}, {200, 120}}) {
      auto bmp = SpriteArt::Draw(name, w, h);
      ASSERT_TRUE(bmp) << name;
      ASSERT_EQ(bmp->width, w);
      ASSERT_EQ(bmp->height, h);
      ASSERT_EQ(bmp->pixels.size(), static_cast<size_t>(w) * h);
      // small glyphs still cover a fair part of their box; premultiplied channels never exceed alpha
      EXPECT_GT(Coverage(*bmp), 0.05) << name << " " << w << "x" << h;
      for (uint32_t p : bmp->pixels) {
        ASSERT_LE(R(p), A(p)) << name;
        ASSERT_LE(G(p), A(p)) << name;
        ASSERT_LE(B(p), A(p)) << name;
      }
    }
  }
}

TEST(SpriteArt, NamesAreUniqueAndKnown) {
  std::vector<std::string> names = SpriteArt::Names();
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size());
  for (const std::string& n : kRequired) EXPECT_TRUE(unique.count(n)) << n;
  for (const std::string& n : names) {
    auto spec = SpriteArt::DefaultSpec(n);
    ASSERT_TRUE(spec) << n;
    EXPECT_EQ(spec->name, n);
    EXPECT_GT(spec->width, 0);
    EXPECT_GT(spec->height, 0);
    // The border in the spec must agree with the one computed for the spec's own size, or the two
    // ways of asking would slice differently.
    EXPECT_EQ(spec->border, SpriteArt::SliceBorder(n, spec->width, spec->height)) << n;
  }
}

TEST(SpriteArt, TintedSpritesAreGreyAndItemsAreNot) {
  for (const std::string& n : kMustTint) EXPECT_TRUE(SpriteArt::IsTinted(n)) << n;
  for (const std::string& n : SpriteArt::Names()) {
    auto bmp = SpriteArt::Draw(n, 96, 96);
    ASSERT_TRUE(bmp);
    // Grey means equal red, green and blue in every pixel. The comparison below works in both
    // directions: a tinted sprite may hold no coloured pixel, and an untinted one must hold at
    // least one.
    bool grey = true;
    for (uint32_t p : bmp->pixels)
      if (R(p) != G(p) || G(p) != B(p)) {
        grey = false;
        break;
      }
    EXPECT_EQ(grey, SpriteArt::IsTinted(n)) << n;
  }
}

// A plain sprite is painted once at 1 x 1 and kept as that colour whatever size it is shown at:
// every size of it must be that one pixel edge to edge.
TEST(SpriteArt, PlainSpritesAreOneColourAtEverySize) {
  int checked = 0;
  for (const std::string& n : SpriteArt::Names()) {
    if (!SpriteArt::IsPlain(n)) continue;
    ++checked;
    auto one = SpriteArt::Draw(n, 1, 1);
    ASSERT_TRUE(one) << n;
    for (auto [w, h] : {std::pair{1, 1}, {3, 1}, {1, 7}, {97, 33}, {1080, 1920}}) {
      auto bmp = SpriteArt::Draw(n, w, h);
      ASSERT_TRUE(bmp) << n;
      // Mismatches are counted rather than asserted one by one, so a bad 1080 x 1920 sprite gives
      // one failure instead of up to 2,073,600.
      size_t other = 0;
      for (uint32_t p : bmp->pixels) other += p != one->pixels[0];
      EXPECT_EQ(other, 0u) << n << " " << w << "x" << h;
    }
  }
  // Without this the test would pass with nothing checked if no name were plain.
  EXPECT_GT(checked, 0);
}

TEST(SpriteArt, UnknownNameIsRefusedWithALogLine) {
  eng::Debug::BeginCapture();
  EXPECT_FALSE(SpriteArt::Draw("no_such_sprite", 64, 64));
  EXPECT_TRUE(eng::Debug::CapturedContains("[SpriteArt] Unknown sprite 'no_such_sprite'"));
  eng::Debug::EndCapture();
  EXPECT_FALSE(SpriteArt::Has("no_such_sprite"));
  EXPECT_FALSE(SpriteArt::Has(""));
  EXPECT_FALSE(SpriteArt::IsTinted("no_such_sprite"));
  EXPECT_FALSE(SpriteArt::DefaultSpec("no_such_sprite"));
  EXPECT_EQ(SpriteArt::SliceBorder("no_such_sprite", 64, 64), 0);
}

TEST(SpriteArt, BadSizesAreRefused) {
  // The cases cover zero in each dimension, a negative width, and a width just one past the limit.
  for (auto [w, h] : {std::pair{0, 64}, {64, 0}, {-3, 10}, {SpriteArt::kMaxSize + 1, 8}}) {
    eng::Debug::BeginCapture();
    EXPECT_FALSE(SpriteArt::Draw("circle", w, h)) << w << "x" << h;
    EXPECT_TRUE(eng::Debug::CapturedContains("[SpriteArt] Bad size"));
    eng::Debug::EndCapture();
  }
  // The smallest legal size still yields a bitmap, even for a sprite with rounded corners.
  auto tiny = SpriteArt::Draw("rounded_tile", 1, 1);
  ASSERT_TRUE(tiny);
  EXPECT_EQ(tiny->pixels.size(), 1u);
}

TEST(SpriteArt, NineSliceBorderHoldsTheCornersAndStaysUnderHalf) {
  for (const std::string& n : kSliced) {
    for (auto [w, h] : {std::pair{64, 64}, {200, 120}, {600, 90}, {16, 16}, {3, 3}}) {
      int b = SpriteArt::SliceBorder(n, w, h);
      int m = std::min(w, h);
      // Strictly under half leaves a centre strip of at least one pixel: a 3 x 3 sprite allows a
      // border of at most 1, a 16 x 16 one at most 7.
      EXPECT_LT(2 * b, m) << n << " " << w << "x" << h;
      // Tiny sprites are held only to the upper bound, because their border may be 0.
      if (m < 16) continue;
      EXPECT_GT(b, 0) << n;
      auto bmp = SpriteArt::Draw(n, w, h);
      ASSERT_TRUE(bmp);
      // the corner curve lies inside the border: the edges between the corners are solid
      for (int y = b; y < h - b; ++y) {
        EXPECT_EQ(A(At(*bmp, 0, y)), 255u) << n << " left edge y=" << y;
        EXPECT_EQ(A(At(*bmp, w - 1, y)), 255u) << n << " right edge y=" << y;
      }
      for (int x = b; x < w - b; ++x) {
        EXPECT_EQ(A(At(*bmp, x, 0)), 255u) << n << " top edge x=" << x;
        EXPECT_EQ(A(At(*bmp, x, h - 1)), 255u) << n << " bottom edge x=" << x;
      }
      EXPECT_LT(A(At(*bmp, 0, 0)), 255u) << n << " corner is rounded";
    }
  }
  for (const char* n : {"circle", "coin", "white", "star"}) EXPECT_EQ(SpriteArt::SliceBorder(n, 200, 120), 0);
}

TEST(SpriteArt, IconsKeepTheirShapeInAWideBox) {
  auto bmp = SpriteArt::Draw("circle", 200, 120);
  ASSERT_TRUE(bmp);
  EXPECT_EQ(A(At(*bmp, 100, 60)), 255u);
  EXPECT_EQ(A(At(*bmp, 100, 2)), 255u);  // the disc spans the full height
  // A disc 120 across centred at x = 100 covers about 40 to 160, so 20 and 180 fall outside.
  // Stretched to the full 200 it would cover both.
  EXPECT_EQ(A(At(*bmp, 20, 60)), 0u);    // and is centred, not stretched
  EXPECT_EQ(A(At(*bmp, 180, 60)), 0u);
  auto white = SpriteArt::Draw("white", 200, 120);
  ASSERT_TRUE(white);
  for (uint32_t p : white->pixels) ASSERT_EQ(p, 0xffffffffu);
}
