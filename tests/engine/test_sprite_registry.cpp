// The engine paints what the game registers: a sprite added by name draws at the asked size,
// a second registration restyles it, and a painter-less entry is refused.
#include <cairo.h>
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_art.h"

namespace {

// Registers as 64 by 32 with a border share of 0.25. The painter ignores the size it is handed and
// draws in units where 100 spans the box. It captures grey by value because it is called after
// this function has returned.
eng::SpriteDrawing Filled(const std::string& name, double grey, bool square) {
  return {name, true, square, 64, 32, 0.25, [grey](_cairo* cr, double, double) {
            cairo_set_source_rgba(cr, grey, grey, grey, 1);
            cairo_rectangle(cr, 0, 0, 50, 100);  // the left half of a square box
            cairo_fill(cr);
          }};
}

TEST(SpriteRegistry, ARegisteredSpriteDrawsAndASecondRegistrationRestylesIt) {
  ASSERT_TRUE(eng::SpriteArt::Register(Filled("test_half", 1.0, true)));
  ASSERT_TRUE(eng::SpriteArt::Has("test_half"));
  auto bmp = eng::SpriteArt::Draw("test_half", 40, 40);
  ASSERT_TRUE(bmp);
  // Pixels are stored row by row: row 20, column 5 of a 40-wide bitmap is index 805.
  EXPECT_EQ(bmp->pixels[static_cast<std::size_t>(20 * 40 + 5)], 0xffffffffu);  // left half painted
  EXPECT_EQ(bmp->pixels[static_cast<std::size_t>(20 * 40 + 35)] >> 24, 0u);   // right half clear
  auto spec = eng::SpriteArt::DefaultSpec("test_half");
  ASSERT_TRUE(spec);
  EXPECT_EQ(spec->width, 64);
  // 0.25 of the 32-pixel height.
  EXPECT_EQ(spec->border, 8);

  ASSERT_TRUE(eng::SpriteArt::Register(Filled("test_half", 0.0, true)));
  bmp = eng::SpriteArt::Draw("test_half", 40, 40);
  ASSERT_TRUE(bmp);
  // Opaque black shows that the new painter ran and the earlier white bitmap was not handed back.
  EXPECT_EQ(bmp->pixels[static_cast<std::size_t>(20 * 40 + 5)], 0xff000000u);
  int count = 0;
  // Registering again must replace the entry, not add a second one under the same name.
  for (const std::string& n : eng::SpriteArt::Names()) count += n == "test_half";
  EXPECT_EQ(count, 1);
}

TEST(SpriteRegistry, ASpriteWithoutANameOrPainterIsRefused) {
  eng::Debug::BeginCapture();
  EXPECT_FALSE(eng::SpriteArt::Register(Filled("", 1.0, true)));
  // Starts from a valid drawing and removes only the painter, so nothing else can be the cause of
  // the refusal.
  eng::SpriteDrawing none = Filled("test_none", 1.0, true);
  none.draw = nullptr;
  EXPECT_FALSE(eng::SpriteArt::Register(none));
  EXPECT_TRUE(eng::Debug::CapturedContains("[SpriteArt] A sprite without a name or a painter"));
  eng::Debug::EndCapture();
  EXPECT_FALSE(eng::SpriteArt::Has("test_none"));
}

TEST(SpriteRegistry, ASpriteAskedForAgainIsTheSameSpriteOnlyAtTheSameNameAndSize) {
  ASSERT_TRUE(eng::SpriteArt::Register(Filled("test_same", 1.0, true)));
  const eng::Sprite first = eng::Sprite::Get("test_same", {10, 20});
  struct Case {
    const char* name;
    eng::Vector2 size;
    bool same;
  };
  // Fractions are cut off, not rounded: 10.75 still counts as 10. The other rows are near misses,
  // with swapped sides, a lost digit, a shortened name or a negative width, and each must give a
  // different sprite.
  const Case cases[] = {
      {"test_same", {10, 20}, true},   {"test_same", {10.75f, 20.25f}, true},  // whole pixels
      {"test_same", {20, 10}, false},  {"test_same", {10, 2}, false},           {"test_same", {1, 20}, false},
      {"test_sam", {10, 20}, false},   {"test_same", {-10, 20}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
    EXPECT_EQ(eng::Sprite::Get(c.name, c.size) == first, c.same);
  }
  // With no size given, the registered 64 by 32 from Filled applies.
  EXPECT_TRUE(eng::Sprite::Get("test_same") == eng::Sprite::Get("test_same", {64, 32})) << "the art's usual size";
  EXPECT_EQ(eng::Sprite::Get("test_same", {10, 20}).size().y, 20);
}

}  // namespace
