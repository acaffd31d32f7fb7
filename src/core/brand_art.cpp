/*
 * Supplies the start-up palette, paints the gradient backdrop row by row, and assembles the
 * backdrop and the logo as trees of UI objects under the caller's transform. The bitmap becomes a
 * sprite once and all backdrops share it. The images opt out of raycasts and the logo's canvas
 * group blocks none, so the art leaves input to the controls around it. Each builder returns the
 * top of its tree, through which the caller can fade or remove the whole.
 */
#include "core/brand_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/ui_builder.h"

namespace {

using UB = eng::UIBuilder;

eng::Color Rgb(int r, int g, int b, float a = 1.f) {
  eng::Color c = eng::Color::FromRGBA8(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
  c.a = a;
  return c;
}

// Premultiplied ARGB of an opaque colour.
uint32_t Opaque(float r, float g, float b) {
  // Adding 0.5 rounds to the nearest step instead of truncating: 0.925 gives 235.875, then
  // 236.375, stored as 236. The clamp keeps a channel from spilling into its neighbour's bits.
  auto ch = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return 0xFF000000u | (ch(r) << 16) | (ch(g) << 8) | ch(b);
}

eng::Sprite GradientSprite() {
  // A function-local static, so the strip is painted on the first call only and later calls reuse
  // the sprite.
  static eng::Sprite sprite = eng::Sprite::FromBitmap("brand_gradient", BrandArt::BackdropStrip());
  return sprite;
}

struct Brick {
  const char* label;  // empty: a star brick
  float x, y, angle;
  eng::Color fill;
};

}  // namespace

eng::Color BrandArt::Ink() { return Rgb(0x4a, 0x3b, 0x6e); }
eng::Color BrandArt::InkSoft() { return Rgb(0x7d, 0x70, 0x9c); }
eng::Color BrandArt::Warm() { return Rgb(0xff, 0x8a, 0x4c); }
eng::Color BrandArt::Accent() { return Rgb(0x2f, 0xa8, 0x9e); }
eng::Font BrandArt::TitleFont() { return eng::Font::Get("Comfortaa-Bold"); }

// Peach at the top through rose to a soft periwinkle at the bottom, a tall strip that the
// renderer stretches over the screen.
eng::Bitmap BrandArt::BackdropStrip() {
  eng::Bitmap b;
  b.width = 8;
  b.height = 480;
  b.pixels.resize(static_cast<size_t>(b.width) * b.height);
  const float stops[3][3] = {{1.00f, 0.925f, 0.835f}, {0.985f, 0.855f, 0.875f}, {0.815f, 0.855f, 1.00f}};
  for (int y = 0; y < b.height; ++y) {
    // t runs from 0 on the first row to 1 on the last, hence the division by height - 1, and u
    // restarts at 0 for the lower half. Row 120 has t = 0.2505 and u = 0.501, about halfway
    // between the first two stops.
    const float t = static_cast<float>(y) / (b.height - 1);
    const float u = t < 0.5f ? t * 2 : (t - 0.5f) * 2;
    const float* from = stops[t < 0.5f ? 0 : 1];
    const float* to = stops[t < 0.5f ? 1 : 2];
    const float s = u * u * (3 - 2 * u);  // smooth through the middle stop
    const uint32_t px = Opaque(from[0] + (to[0] - from[0]) * s, from[1] + (to[1] - from[1]) * s, from[2] + (to[2] - from[2]) * s);
    std::fill_n(b.pixels.begin() + static_cast<std::ptrdiff_t>(y) * b.width, b.width, px);
  }
  return b;
}

eng::GameObject* BrandArt::AddBackground(eng::Transform* parent) {
  eng::Image* bg = UB::AddImage("Background", parent, UB::Stretch(), GradientSprite());
  bg->raycastTarget = false;
  // Soft bubbles drifting in the corners give the flat gradient some depth.
  const struct {
    float x, y, size, alpha;
  } bubbles[] = {{110, 260, 420, 0.35f}, {960, 520, 300, 0.28f}, {900, 1540, 520, 0.30f}, {160, 1700, 340, 0.25f},
                 {620, 120, 180, 0.22f}};
  for (const auto& b : bubbles) {
    // Children of the backdrop image, so they move and disappear with the object that is returned.
    eng::Image* bubble = UB::AddImage("Bubble", bg->transform(), UB::FromTopLeft(b.x, b.y, b.size, b.size),
                                      eng::Sprite::Get("circle_soft"), eng::Color(1, 1, 1, b.alpha));
    bubble->raycastTarget = false;
  }
  return bg->gameObject();
}

eng::CanvasGroup* BrandArt::AddLogo(eng::Transform* parent, float centreFromTop) {
  eng::GameObject* logo = UB::CreateObject("Logo", parent, UB::FromTopLeft(540, centreFromTop, 760, 720));
  auto* group = logo->AddComponent<eng::CanvasGroup>();
  // One switch covers the whole logo, including the texts, whose own raycastTarget is left alone.
  group->blocksRaycasts = false;
  eng::Transform* root = logo->transform();

  // Three equal bricks about to merge, and the star they make.
  const Brick bricks[] = {{"2", -118, -210, -8, Rgb(0xff, 0x9a, 0x5c)},
                          {"2", 118, -210, 6, Rgb(0x4c, 0xc2, 0xb6)},
                          {"2", -118, 26, 5, Rgb(0xf2, 0x72, 0x9a)},
                          {"", 118, 26, -7, Rgb(0x8e, 0x7c, 0xe8)}};
  const eng::Sprite tile = eng::Sprite::Get("rounded_tile");
  for (const Brick& b : bricks) {
    // The brick table counts y downwards while the anchored layout counts it upwards, hence the
    // negation: -210 becomes 210, above the centre. Neighbouring centres lie 236 apart, which
    // leaves 26 between the 210-wide tiles before they are tilted.
    const UB::Layout at = UB::Anchored({0.5f, 0.5f}, {b.x, -b.y}, {210, 210});
    eng::GameObject* holder = UB::CreateObject(b.label[0] ? "Brick" : "StarBrick", root, at);
    // The tilt goes on the holder, so shadow, face and label turn together.
    holder->transform()->SetLocalRotation(b.angle);
    // Added before the face so that it lies beneath it; being the same size but 14 lower, it shows
    // only as a rim along the bottom edge.
    eng::Image* shadow = UB::AddImage("Shadow", holder->transform(), UB::Anchored({0.5f, 0.5f}, {0, -14}, {210, 210}), tile,
                                      Rgb(0x4a, 0x3b, 0x6e, 0.22f));
    shadow->raycastTarget = false;
    eng::Image* face = UB::AddImage("Face", holder->transform(), UB::Stretch(), tile, b.fill);
    face->raycastTarget = false;
    if (b.label[0]) {
      eng::Text* number = UB::AddText("Number", face->transform(), UB::Stretch(), b.label, 128, eng::Color::white());
      number->font = TitleFont();
      // A white outline of its own makes the rounded face read heavier on the brick.
      auto* outline = number->gameObject()->AddComponent<eng::Outline>();
      outline->effectColor = eng::Color::white();
      outline->effectDistance = {2.5f, -2.5f};
      number->gameObject()->AddComponent<eng::Shadow>()->effectColor = Rgb(0x4a, 0x3b, 0x6e, 0.28f);
    } else {
      eng::Image* star = UB::AddImage("Star", face->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {140, 140}),
                                      eng::Sprite::Get("star_gold"));
      star->preserveAspect = true;
      star->raycastTarget = false;
    }
  }
  const eng::Sprite sparkle = eng::Sprite::Get("sparkle");
  const struct {
    float x, y, size;
  } sparkles[] = {{250, -150, 64}, {270, 120, 40}, {-262, 330, 44}};
  // Unlike the bricks, these y values already count upwards and are passed on unchanged.
  for (const auto& s : sparkles) {
    eng::Image* img = UB::AddImage("Sparkle", root, UB::Anchored({0.5f, 0.5f}, {s.x, s.y}, {s.size, s.size}), sparkle,
                                   Rgb(0xff, 0xd5, 0x4f));
    img->raycastTarget = false;
  }

  eng::Text* title = UB::AddText("Title", root, UB::Anchored({0.5f, 0.5f}, {0, -262}, {900, 150}), "Merge Board", 118, Ink());
  title->font = TitleFont();
  // Lets a line wider than the 900 box run past its edges instead of wrapping onto a second line.
  title->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
  auto* titleShadow = title->gameObject()->AddComponent<eng::Shadow>();
  titleShadow->effectColor = eng::Color(1, 1, 1, 0.9f);
  titleShadow->effectDistance = {0, -6};
  return group;
}
