/*
 * Renders small UI and world scenes headlessly and checks pixels of the result against colours
 * worked out from the layout. The fixture adds a camera with a known background to what UiTest
 * prepares; a test then places its objects, calls Draw and reads pixels back with At, mostly
 * judging them with Near. Positions are canvas pixels counted from the top left, with images
 * placed by their centre, so the expected edges follow from centre and size. The last test
 * compares whole grids of pixels instead, before and after the sprite cache is cleared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/camera.h"
#include "engine/image.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "ui_fixture.h"

using namespace eng;
using eng::testing::UiTest;

namespace {
// No channel is 0 or 255, so bare background cannot pass for black, white or a pure primary.
const Color kBack = Color::FromRGBA8(20, 40, 200);

// Within a small tolerance per channel (filtering and blending round).
::testing::AssertionResult Near(Color got, Color want, float tol = 3 / 255.f) {
  // Alpha is not compared. The default tolerance lets a channel be off by 3 steps of 255.
  if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol && std::fabs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  // Scaled to 0..255 so the message can be read against 8-bit colour values.
  return ::testing::AssertionFailure() << "got (" << got.r * 255 << ", " << got.g * 255 << ", " << got.b * 255 << ") want ("
                                       << want.r * 255 << ", " << want.g * 255 << ", " << want.b * 255 << ")";
}

// Premultiplied bitmap of 2 x 2 blocks of 8 px, one colour each (tl, tr, bl, br).
Bitmap Quadrants(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) {
  // Colours are 0xAARRGGBB and stored as given, so a translucent one must already be multiplied by
  // its alpha; for opaque ones there is no difference.
  Bitmap b;
  b.width = b.height = 16;
  b.pixels.resize(256);
  // Row 0 is the top row: y < 8 picks the top pair, x < 8 the left one of the pair.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) b.pixels[size_t(y * 16 + x)] = y < 8 ? (x < 8 ? tl : tr) : (x < 8 ? bl : br);
  return b;
}
}  // namespace

class RenderProbe : public UiTest {
 protected:
  void SetUp() override {
    // The override replaces UiTest's SetUp, so that one has to be called here by hand.
    UiTest::SetUp();
    GameObject* cam = GameObject::Create("cam");
    cam->AddComponent<Camera>()->backgroundColor = kBack;
  }
  Color At(int x, int y) { return Display::ReadPixel(x, y); }
  // ASSERT_TRUE needs a void function. A failure is recorded and ends Draw, but the calling test
  // carries on.
  void Draw() { ASSERT_TRUE(Display::RenderFrame()); }
};

TEST_F(RenderProbe, ImagesDrawInHierarchyOrderOverTheCameraBackground) {
  // Red spans x 440..640 and green 540..740, both y 860..1060, so they share x 540..640.
  ImageAt("red", 540, 960, 200, 200, Color(1, 0, 0));
  ImageAt("green", 640, 960, 200, 200, Color(0, 1, 0));
  Draw();
  EXPECT_TRUE(Near(At(470, 960), Color(1, 0, 0)));
  EXPECT_TRUE(Near(At(600, 960), Color(0, 1, 0)));  // overlap: the later sibling
  EXPECT_TRUE(Near(At(540, 1100), kBack));
  EXPECT_TRUE(Near(At(441, 861), Color(1, 0, 0)));  // just inside the corner
  EXPECT_TRUE(Near(At(438, 858), kBack));
}

TEST_F(RenderProbe, CanvasSortingMaskAndGroupAlpha) {
  // Made before the images of the default canvas, yet its sorting order of 1 must bring "over" out
  // on top of "under".
  GameObject* top = UIBuilder::CreateCanvas("top", 1);
  ImageAt("over", 300, 300, 100, 100, Color(1, 1, 0), top->transform());
  ImageAt("under", 300, 300, 200, 200, Color(1, 0, 0));
  GameObject* mask = Box("mask", 700, 700, 100, 100);
  mask->AddComponent<RectMask2D>();
  // Placed relative to the mask box, which spans 650..750 both ways: (50, 50) is its centre, so
  // the child spans 550..850 and sticks out on all sides.
  ImageAt("clipped", 50, 50, 300, 300, Color(0, 1, 0), mask->transform());
  GameObject* half = Box("half", 540, 1500, 200, 200);
  half->AddComponent<CanvasGroup>()->alpha = 0.5f;
  ImageAt("white", 100, 100, 200, 200, Color::white(), half->transform());
  Draw();
  EXPECT_TRUE(Near(At(300, 300), Color(1, 1, 0)));
  EXPECT_TRUE(Near(At(300, 380), Color(1, 0, 0)));
  EXPECT_TRUE(Near(At(700, 700), Color(0, 1, 0)));
  EXPECT_TRUE(Near(At(700, 760), kBack));  // inside the child, outside the mask
  // Half way from (20, 40, 200) to white is about (137.5, 147.5, 227.5); the extra step of
  // tolerance below covers rounding.
  Color blend = Color::Lerp(kBack, Color::white(), 0.5f);
  EXPECT_TRUE(Near(At(540, 1500), blend, 4 / 255.f));
}

TEST_F(RenderProbe, BitmapSpritesAreTintedAndFilled) {
  // Drawn 200 px wide, each 8 px block becomes 100 px, so probes 50 px either side of the centre
  // land mid-block, away from filtered seams.
  Sprite quads = Sprite::FromBitmap("quads", Quadrants(0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF));
  UIBuilder::AddImage("q", canvas->transform(), UIBuilder::FromTopLeft(300, 300, 200, 200), quads);
  // The tint multiplies per channel: the red block becomes (0.5, 0, 0) and the white one mid grey.
  UIBuilder::AddImage("tinted", canvas->transform(), UIBuilder::FromTopLeft(600, 300, 200, 200), quads, Color(0.5f, 0.5f, 0.5f));
  Image* hfill = ImageAt("hfill", 300, 700, 200, 100, Color(1, 0, 1));
  hfill->type = Image::Type::Filled;
  hfill->fillMethod = Image::FillMethod::Horizontal;
  // The image spans x 200..400, so half of it, filled from the left, ends at x 300: 240 is lit and
  // 360 is not.
  hfill->fillAmount = 0.5f;
  Image* radial = ImageAt("radial", 700, 700, 200, 200, Color(1, 1, 0));
  radial->type = Image::Type::Filled;
  radial->fillMethod = Image::FillMethod::Radial360;
  radial->fillOrigin = 2;  // from the top, clockwise
  radial->fillAmount = 0.25f;
  Draw();
  EXPECT_TRUE(Near(At(250, 250), Color(1, 0, 0)));
  EXPECT_TRUE(Near(At(350, 250), Color(0, 1, 0)));
  EXPECT_TRUE(Near(At(250, 350), Color(0, 0, 1)));
  EXPECT_TRUE(Near(At(350, 350), Color(1, 1, 1)));
  EXPECT_TRUE(Near(At(550, 250), Color(0.5f, 0, 0), 4 / 255.f));
  EXPECT_TRUE(Near(At(650, 350), Color(0.5f, 0.5f, 0.5f), 4 / 255.f));
  EXPECT_TRUE(Near(At(240, 700), Color(1, 0, 1)));
  EXPECT_TRUE(Near(At(360, 700), kBack));
  EXPECT_TRUE(Near(At(750, 650), Color(1, 1, 0)));  // top-right quarter
  EXPECT_TRUE(Near(At(650, 650), kBack));
  EXPECT_TRUE(Near(At(750, 750), kBack));
}

// A plain (sprite-less) translucent image blends over what lies under it however it is turned;
// a turn must not make it an opaque block.
TEST_F(RenderProbe, TranslucentPlainImagesBlendAtAnyTurn) {
  const float turns[] = {0.f, 90.f, -90.f, 180.f, 30.f};
  // The probes sit at the images' centres, which stay covered at any turn, so one expected colour
  // serves all five.
  for (float turn : turns) {
    SCOPED_TRACE(turn);
    Image* img = ImageAt("half", 540, 960, 300, 200, Color(1, 0, 0, 0.5f));
    img->transform()->SetLocalRotation(turn);
    // At alpha 0.01 white shifts the background by at most 2.35 steps of 255 (red, 235 x 0.01),
    // within the tolerance of 4; an opaque block would be far outside it.
    Image* faint = ImageAt("faint", 540, 400, 300, 200, Color(1, 1, 1, 0.01f));
    faint->transform()->SetLocalRotation(turn);
    Draw();
    EXPECT_TRUE(Near(At(540, 960), Color::Lerp(kBack, Color(1, 0, 0), 0.5f), 4 / 255.f));
    EXPECT_TRUE(Near(At(540, 400), kBack, 4 / 255.f));
    // Both go before the next turn, or its translucent images would blend over these and come out
    // too strong.
    Object::DestroyImmediate(img->gameObject());
    Object::DestroyImmediate(faint->gameObject());
  }
}

TEST_F(RenderProbe, SlicedImageKeepsItsBordersAtAnySize) {
  // 16 px sprite: a 4 px red frame around white; drawn 400 x 200 the frame stays 4 px.
  Bitmap b;
  b.width = b.height = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) b.pixels.push_back((x < 4 || y < 4 || x >= 12 || y >= 12) ? 0xFFFF0000u : 0xFFFFFFFFu);
  Sprite frame = Sprite::FromBitmap("frame", std::move(b), {4, 4, 4, 4});
  Image* img = UIBuilder::AddImage("panel", canvas->transform(), UIBuilder::FromTopLeft(540, 960, 400, 200), frame);
  // Without slicing the border would stretch with the sprite, to 4/16 of 400 = 100 px at the
  // sides, and the white probe at x 346 would be red.
  img->type = Image::Type::Sliced;
  Draw();
  // panel spans x 340..740, y 860..1060
  EXPECT_TRUE(Near(At(341, 960), Color(1, 0, 0)));
  // The left border covers x 340..344, so 341 is in it and 346 is just past it.
  EXPECT_TRUE(Near(At(346, 960), Color(1, 1, 1)));
  EXPECT_TRUE(Near(At(540, 862), Color(1, 0, 0)));
  EXPECT_TRUE(Near(At(540, 868), Color(1, 1, 1)));
  // Two pixels inside the bottom right corner, where right and bottom borders meet.
  EXPECT_TRUE(Near(At(738, 1058), Color(1, 0, 0)));
}

TEST_F(RenderProbe, WorldSpritesDrawThroughTheCameraUnderTheUi) {
  GameObject* piece = GameObject::Create("piece");
  // The 1920 px height shows 2 x 5 units, hence 192 px each; x = 1 lands at 540 + 192 = 732.
  piece->transform()->SetPosition({1, 0, 0});  // 192 px per unit at size 5
  piece->AddComponent<SpriteRenderer>()->color = Color(0, 1, 1);
  GameObject* low = GameObject::Create("low");
  low->transform()->SetPosition({1.2f, 0, 0});
  auto* lowSr = low->AddComponent<SpriteRenderer>();
  lowSr->color = Color(1, 0, 1);
  lowSr->sortingOrder = -1;  // under the piece despite coming later
  Draw();
  EXPECT_TRUE(Near(At(732, 960), Color(0, 1, 1)));
  // Only "low" reaches here: its centre is at 540 + 1.2 x 192 = 770.4, so this is about 82 px from
  // it but 120 px from the piece's.
  EXPECT_TRUE(Near(At(732 + 120, 960), Color(1, 0, 1)));
  EXPECT_TRUE(Near(At(732, 960 + 120), kBack));
  // Added after the first draw, so the same pixel is seen both without and with UI above the
  // sprite.
  ImageAt("ui", 732, 960, 40, 40, Color(1, 1, 1));
  Draw();
  EXPECT_TRUE(Near(At(732, 960), Color(1, 1, 1)));
}

TEST_F(RenderProbe, TextDrawsGlyphsInItsColourInsideItsRect) {
  Text* t = UIBuilder::AddText("t", canvas->transform(), UIBuilder::FromTopLeft(540, 960, 600, 200), "MMMM", 120, Color(1, 1, 1));
  (void)t;
  Draw();
  int lit = 0, outside = 0;
  // Samples every second pixel of the text's rect, 30000 in all. The loose tolerance also counts
  // glyph pixels that are nearly white.
  for (int y = 860; y < 1060; y += 2)
    for (int x = 240; x < 840; x += 2)
      if (Near(At(x, y), Color::white(), 0.1f)) ++lit;
  // The band above the rect, which begins at y 860, must be pure background.
  for (int y = 700; y < 850; y += 3)
    for (int x = 240; x < 840; x += 3)
      if (!Near(At(x, y), kBack)) ++outside;
  EXPECT_GT(lit, 500);
  EXPECT_EQ(outside, 0);
  auto path = std::filesystem::temp_directory_path() / "mb_probe_text.png";
  EXPECT_TRUE(Display::SavePng(path.string()));
  // A path that cannot be written must be reported through the return value.
  EXPECT_FALSE(Display::SavePng("/nonexistent-dir/x.png"));
}

// An image drawn again as before (no lookup of its texture) leaves what one worked out afresh
// leaves, after any change to what it is drawn from.
TEST_F(RenderProbe, AnImageDrawnAgainAsBeforeLeavesWhatAFreshImageWould) {
  // A 4 px red frame around green, so a change to borders or centre shows in the pixels.
  Bitmap b;
  b.width = b.height = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) b.pixels.push_back((x < 4 || y < 4 || x >= 12 || y >= 12) ? 0xFFFF0000u : 0xFF00FF00u);
  const Sprite frame = Sprite::FromBitmap("frame", std::move(b), {4, 4, 4, 4});
  const Sprite quads = Sprite::FromBitmap("quads", Quadrants(0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF));
  const Sprite other = Sprite::FromBitmap("other", Quadrants(0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF000000));
  struct Change {
    const char* what;
    // Picks the starting image: the bordered sprite drawn sliced, or the plain quadrants.
    bool sliced;
    std::function<void(Image&)> apply;
    int effects = 0;  // 1: drawn with a shadow, 2: with an outline as well
  };
  // Looks the effect up when the change is applied. An entry using it needs effects of at least 1,
  // and one using the outline needs 2, since the loop adds them by that number.
  auto shadow = [](Image& i) { return i.GetComponent<Shadow>(); };
  auto outline = [](Image& i) { return i.GetComponent<Outline>(); };
  const Change changes[] = {
      {"the sprite", false, [&](Image& i) { i.sprite = other; }},
      {"the colour", false, [](Image& i) { i.color = Color(0.5f, 1, 1, 1); }},
      {"the tint", false, [](Image& i) { i.tintColor = Color(1, 0.5f, 0.5f, 1); }},
      {"the group alpha", false, [](Image& i) { i.gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f; }},
      {"the position", false, [](Image& i) { i.rectTransform()->anchoredPosition.x += 13.5f; }},
      {"the scale", false, [](Image& i) { i.transform()->SetLocalScale({1.2f, 0.8f, 1}); }},
      {"the turn", false, [](Image& i) { i.transform()->SetLocalRotation(90); }},
      {"the aspect kept", false, [](Image& i) { i.preserveAspect = true; }},
      {"the type, sliced", false, [&](Image& i) {
         // The sprite is swapped too, as the quadrants were made without borders.
         i.sprite = frame;
         i.type = Image::Type::Sliced;
       }},
      {"the type, filled", false, [](Image& i) {
         i.type = Image::Type::Filled;
         i.fillMethod = Image::FillMethod::Horizontal;
         i.fillAmount = 0.5f;
       }},
      {"a shadow", false, [](Image& i) {
         auto* s = i.gameObject()->AddComponent<Shadow>();
         s->effectDistance = {12, -12};
         s->effectColor = Color(1, 1, 0, 1);
       }},
      {"the size, sliced", true, [](Image& i) { i.rectTransform()->sizeDelta = {300, 250}; }},
      {"the centre left out", true, [](Image& i) { i.fillCenter = false; }},
      {"the border scale", true, [](Image& i) { i.pixelsPerUnitMultiplier = 0.25f; }},
      {"the colour, sliced", true, [](Image& i) { i.color = Color(0.5f, 0.5f, 1, 1); }},
      {"the shadow's colour", false, [&](Image& i) { shadow(i)->effectColor = Color(0, 1, 1, 1); }, 1},
      {"the shadow's distance", false, [&](Image& i) { shadow(i)->effectDistance = {-9, 14}; }, 1},
      {"the shadow switched off", false, [&](Image& i) { shadow(i)->SetEnabled(false); }, 1},
      {"the outline's distance", false, [&](Image& i) { outline(i)->effectDistance = {4, -2}; }, 2},
      {"the outline's colour, sliced", true, [&](Image& i) { outline(i)->effectColor = Color(1, 0, 1, 0.5f); }, 2},
      {"the position, with effects", false, [](Image& i) { i.rectTransform()->anchoredPosition.y += 5; }, 2},
      {"the sprite, with effects", false, [&](Image& i) { i.sprite = other; }, 2},
      {"the size, sliced with effects", true, [](Image& i) { i.rectTransform()->sizeDelta = {300, 250}; }, 2},
  };
  // Drawn a few times: a change of pixel size settles a frame later.
  auto pixels = [this] {
    // The grid below reaches at least 40 px past the image, which spans x 340..740 and y
    // 860..1060, so moves, growth and shadows fall within it.
    for (int i = 0; i < 3; ++i) Draw();
    std::vector<Color> px;
    for (int y = 820; y < 1100; y += 3)
      for (int x = 300; x < 800; x += 3) px.push_back(At(x, y));
    return px;
  };
  for (const Change& ch : changes) {
    SCOPED_TRACE(ch.what);
    // A new image for each entry, so changes do not pile up.
    Image* img = UIBuilder::AddImage("img", canvas->transform(), UIBuilder::FromTopLeft(540, 960, 400, 200), ch.sliced ? frame : quads);
    if (ch.sliced) img->type = Image::Type::Sliced;
    if (ch.effects >= 1) {
      auto* s = img->gameObject()->AddComponent<Shadow>();
      s->effectDistance = {12, -12};
      s->effectColor = Color(1, 1, 0, 1);
    }
    if (ch.effects >= 2) {
      auto* o = img->gameObject()->AddComponent<Outline>();
      o->effectDistance = {6, -6};
      o->effectColor = Color(0, 0, 1, 1);
    }
    // These draws also leave the image in its settled state, so the change meets whatever is kept
    // from them.
    const auto was = pixels();  // drawn again as before
    ch.apply(*img);
    const auto changed = pixels();
    // Must come after the changed image was read: that reading has to use what was kept, the next
    // one cannot.
    Sprite::ClearCache();  // nothing can be drawn again: worked out afresh
    EXPECT_TRUE(changed == pixels());
    // Guards the comparison above, which would also hold for a change that did nothing.
    EXPECT_TRUE(changed != was) << "the change shows";
    Object::DestroyImmediate(img->gameObject());
  }
}
