// What the texture caches keep: a texture of one colour is kept as that colour, and every draw of
// it leaves exactly the pixels of the whole texture it stands for; an image beside the canvas
// makes no texture.
#include <cairo.h>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display.h"
#include "engine/image.h"
#include "engine/render_context.h"
#include "engine/software_raster.h"
#include "engine/sprite.h"
#include "engine/sprite_art.h"
#include "engine/ui_builder.h"
#include "soft_canvas.h"
#include "ui_fixture.h"

using namespace eng;

namespace {

constexpr int kW = 200, kH = 150;

struct SoftCanvas : eng::testing::SoftCanvas {
  SoftCanvas() : eng::testing::SoftCanvas(kW, kH) {}
};

size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
  return n;
}

void Quad(Vector2 q[4], float x, float y, float w, float h) {
  q[0] = {x, y + h};
  q[1] = {x, y};
  q[2] = {x + w, y};
  q[3] = {x + w, y + h};
}

struct PlainDraw {
  int tw, th;            // the texture's size
  float x, y, w, h;      // where it is drawn
  Color tint;
  std::optional<PixelRect> clip;
  float turn = 0;        // radians about the centre (drawn by SDL from the texture's texels)
};

// Stripes under the draw, so that a translucent texel shows what it blends with.
void Draw(RenderContext& rc, Texture* tex, const PlainDraw& d) {
  rc.Clear(Color(0.1f, 0.2f, 0.3f, 1));
  for (int i = 0; i < 8; ++i) rc.FillRect({float(i * 25), 0, 12.5f, float(kH)}, Color(0.9f, 0.3f + i * 0.08f, 0.1f, 1));
  if (d.clip) rc.PushClip(*d.clip);
  Vector2 q[4];
  Quad(q, d.x, d.y, d.w, d.h);
  const Vector2 mid{d.x + d.w / 2, d.y + d.h / 2};
  for (Vector2& p : q) {
    const Vector2 o{p.x - mid.x, p.y - mid.y};
    if (d.turn != 0) p = {mid.x + o.x * std::cos(d.turn) - o.y * std::sin(d.turn), mid.y + o.x * std::sin(d.turn) + o.y * std::cos(d.turn)};
  }
  rc.DrawTexture(tex, {0, 0, float(d.tw), float(d.th)}, q, d.tint);
  if (d.clip) rc.PopClip();
  rc.Finish();
}

// Size mismatches that differ by rounding, scaled draws, tints, clips, and a draw past the canvas.
const PlainDraw kPlainDraws[] = {
    {120, 80, 10, 20, 120, 80, Color::white(), {}},
    {120, 80, 10.4f, 20.6f, 120.2f, 79.7f, Color::white(), {}},
    {120, 80, 10.6f, 20.4f, 119.8f, 80.4f, Color(1, 0.5f, 0.25f, 0.6f), {}},
    {61, 33, 5.5f, 7.25f, 150, 100, Color(0.3f, 1, 0.7f, 0.9f), {}},
    {200, 150, -30, -20, 260, 190, Color(0, 0, 0, 0.5f), {}},
    {50, 50, 40, 40, 50, 50, Color::white(), PixelRect{60, 50, 30.5f, 30}},
    {1, 1, 3.3f, 4.7f, 90, 70, Color(1, 1, 1, 0.35f), {}},
    {80, 40, 50, 50, 80, 40, Color(1, 1, 1, 0.9f), {}, 0.5f},
};

}  // namespace

TEST(TextureMemory, APlainSpriteKeepsOneTexelAndDrawsAsItsWholeTexture) {
  // Translucent grey: the tint and the blend both see the texel.
  ASSERT_TRUE(SpriteArt::Register({"test_plain", true, false, 4, 4, 0,
                                   [](_cairo* cr, double w, double h) {
                                     cairo_set_source_rgba(cr, 0.7, 0.7, 0.7, 0.8);
                                     cairo_rectangle(cr, 0, 0, w, h);
                                     cairo_fill(cr);
                                   },
                                   true}));
  const Sprite sprite = Sprite::Get("test_plain", {4, 4});
  for (const PlainDraw& d : kPlainDraws) {
    SCOPED_TRACE(::testing::Message() << d.tw << "x" << d.th << " at " << d.x << "," << d.y << " " << d.w << "x" << d.h);
    // As the texture of all its texels would draw (the one before this one).
    std::vector<uint32_t> want;
    {
      SoftCanvas c;
      std::optional<Bitmap> bmp = SpriteArt::Draw("test_plain", d.tw, d.th);
      ASSERT_TRUE(bmp);
      Texture whole;
      whole.pm = bmp->pixels;
      whole.width = d.tw;
      whole.height = d.th;
      whole.info = raster::Describe(whole.pm.data(), d.tw, d.th);
      Draw(*c.rc, &whole, d);
      want = c.Pixels();
    }
    SoftCanvas c;
    Sprite::ClearCache();
    Texture* plain = sprite.TextureFor(d.tw, d.th, true);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->width, d.tw);
    EXPECT_EQ(plain->height, d.th);
    EXPECT_EQ(plain->pm.size(), 1u);
    EXPECT_LT(plain->bytes, size_t(d.th) * sizeof(raster::RowSpan) + 64);
    Draw(*c.rc, plain, d);
    EXPECT_EQ(Differing(c.Pixels(), want), 0u) << "drawn at once";
    // recorded, then drawn in bands as a headless frame is
    c.rc->BeginRecording();
    Draw(*c.rc, plain, d);
    c.rc->EndRecording();
    c.rc->ReplayInBands(16);
    EXPECT_EQ(Differing(c.Pixels(), want), 0u) << "drawn in bands";
  }
  Sprite::ClearCache();
}

namespace {

// A ring with a nine-slice border, so that simple and sliced images both have art to make.
void RegisterRing() {
  SpriteArt::Register({"test_ring", true, false, 64, 64, 0.25, [](_cairo* cr, double w, double h) {
                         cairo_set_source_rgba(cr, 1, 1, 1, 1);
                         cairo_rectangle(cr, 0, 0, w, h);
                         cairo_rectangle(cr, w * 0.3, h * 0.3, w * 0.4, h * 0.4);
                         cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                         cairo_fill(cr);
                       }});
}

}  // namespace

class OffCanvasImages : public eng::testing::UiTest {};

// The pages of a pager beside the one shown are drawn where they are, off the canvas: nothing of
// them shows, so no texture is made for them, and one that comes onto the canvas draws exactly as
// an image that was there all along.
TEST_F(OffCanvasImages, MakeNoTextureAndDrawAsUsualOnceOnTheCanvas) {
  RegisterRing();
  const struct {
    float x, y;  // the centre of a 200 x 150 image, canvas pixels
    bool made;
  } cases[] = {
      {1180, 300, false}, {1300, 300, false}, {-100, 300, false}, {300, -75, false}, {300, 1995, false},
      {1179, 300, true},  {-99, 300, true},   {300, -74, true},   {300, 1994, true}, {400, 600, true},
  };
  for (Image::Type type : {Image::Type::Simple, Image::Type::Sliced}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "at " << c.x << "," << c.y << (type == Image::Type::Sliced ? " sliced" : " simple"));
      Sprite::ClearCache();
      Image* img = UIBuilder::AddImage("ring", canvas->transform(), UIBuilder::FromTopLeft(c.x, c.y, 200, 150),
                                       Sprite::Get("test_ring"), Color(0.2f, 0.6f, 1, 0.9f));
      img->type = type;
      ASSERT_TRUE(Display::RenderFrame());
      EXPECT_EQ(Sprite::Stats().entries > 0, c.made);
      Object::Destroy(img->gameObject());
      Frame();
    }
  }
  // One that starts off the canvas and moves onto it, beside one drawn there from the start.
  for (Image::Type type : {Image::Type::Simple, Image::Type::Sliced}) {
    SCOPED_TRACE(type == Image::Type::Sliced ? "sliced" : "simple");
    Sprite::ClearCache();
    auto pixels = [] {
      std::vector<uint32_t> out;
      for (int y = 510; y < 690; y += 7)
        for (int x = 280; x < 520; x += 5) {
          const Color c = Display::ReadPixel(x, y);
          out.push_back(uint32_t(std::lround(c.r * 255)) << 16 | uint32_t(std::lround(c.g * 255)) << 8 | uint32_t(std::lround(c.b * 255)));
        }
      return out;
    };
    Image* there = UIBuilder::AddImage("there", canvas->transform(), UIBuilder::FromTopLeft(400, 600, 200, 150),
                                       Sprite::Get("test_ring"), Color(1, 0.5f, 0.2f, 0.8f));
    there->type = type;
    Frame();
    ASSERT_TRUE(Display::RenderFrame());
    const std::vector<uint32_t> want = pixels();
    Object::Destroy(there->gameObject());
    Image* moving = UIBuilder::AddImage("moving", canvas->transform(), UIBuilder::FromTopLeft(1300, 600, 200, 150),
                                        Sprite::Get("test_ring"), Color(1, 0.5f, 0.2f, 0.8f));
    moving->type = type;
    Frame();
    ASSERT_TRUE(Display::RenderFrame());
    UIBuilder::Apply(moving->rectTransform(), UIBuilder::FromTopLeft(400, 600, 200, 150));
    Frame();
    ASSERT_TRUE(Display::RenderFrame());
    EXPECT_EQ(pixels(), want);
    Object::Destroy(moving->gameObject());
    Frame();
  }
  Sprite::ClearCache();
}
