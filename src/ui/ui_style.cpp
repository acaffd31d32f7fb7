/*
 * Supplies the shared look of the UI: a palette, generated and named sprites, and builders for
 * panels, labels and buttons. The larger builders rest on the smaller ones, so buttons take their
 * text from AddLabel and localized text goes through Localize. Callers pass a layout and get back
 * the created component, already attached under the given parent, for further changes.
 */
#include "ui/ui_style.h"

#include <algorithm>
#include <cmath>

#include "core/utility.h"
#include "platform/localized_string.h"
#include "platform/localization.h"

using eng::Color;
using UB = eng::UIBuilder;

Color UiStyle::Ink() { return Utility::HexToColor("40425a"); }
Color UiStyle::InkSoft() { return Utility::HexToColor("8a87a0"); }
Color UiStyle::PanelFill() { return Utility::HexToColor("fbf8f2"); }
Color UiStyle::PanelInset() { return Utility::HexToColor("efe9f5"); }
// Half transparency is part of this colour, whereas Dim is opaque and gets its alpha in AddDimmer.
Color UiStyle::Shadow() { return Utility::HexToColor("2a2140").WithAlpha(0.5f); }
Color UiStyle::Dim() { return Utility::HexToColor("15102a"); }
Color UiStyle::Accent() { return Utility::HexToColor("16958e"); }
Color UiStyle::Warm() { return Utility::HexToColor("ff8a3d"); }
Color UiStyle::Danger() { return Utility::HexToColor("ff6b6b"); }
Color UiStyle::Gold() { return Utility::HexToColor("ffd23d"); }

eng::Sprite UiStyle::PanelSprite() { return eng::Sprite::Get("rounded_panel"); }

eng::Sprite UiStyle::SoftShadowSprite() {
  // The bitmap is computed on the first call only, and the static keeps the sprite for later ones.
  static eng::Sprite sprite = [] {
    const int size = 96, radius = 26, blur = 18;
    eng::Bitmap b;
    b.width = b.height = size;
    b.pixels.resize(static_cast<size_t>(size) * size);
    // Distance to a rounded square inset by the blur, turned into a smooth fall-off.
    const float lo = blur + radius, hi = size - blur - radius;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        // Clamping finds the nearest point of that inner square, so one distance formula covers
        // edges, corners and the middle.
        float cx = std::clamp(px, lo, hi), cy = std::clamp(py, lo, hi);
        float d = std::hypot(px - cx, py - cy) - radius;  // <0 inside the shape
        // The fade is centred on the outline and 18 pixels wide: d = -9 gives 1, d = 0 gives 0.5
        // and d = 9 gives 0.
        float t = std::clamp(1.f - (d + blur * 0.5f) / blur, 0.f, 1.f);
        // Smoothstep flattens both ends of the ramp, so the shadow has no visible edge; 0.25
        // becomes about 0.16 and 0.5 stays 0.5.
        float a = t * t * (3 - 2 * t);
        auto A = static_cast<uint32_t>(a * 255 + 0.5f);
        // The same value in all four bytes is white premultiplied by its alpha, which leaves the
        // colour to the image's tint.
        b.pixels[static_cast<size_t>(y) * size + x] = (A << 24) | (A << 16) | (A << 8) | A;
      }
    // Borders of 44 on each side keep the blurred corners out of the stretched part, leaving the
    // middle 8 pixels to stretch.
    const float border = blur + radius;
    return eng::Sprite::FromBitmap("ui_soft_shadow", std::move(b), {border, border, border, border});
  }();
  return sprite;
}

eng::Image* UiStyle::AddPanel(const std::string& name, eng::Transform* parent, const Layout& layout, Color fill,
                              float shadowDepth) {
  // The shadow sits under the panel, a little larger and lower, as a sibling drawn first.
  if (shadowDepth > 0) {
    Layout s = layout;
    const float spread = 18;
    // The spread is added on both sides, so a 700 by 150 panel gets a 736 by 186 shadow.
    s.size = {layout.size.x + 2 * spread, layout.size.y + 2 * spread};
    s.position = {layout.position.x, layout.position.y - shadowDepth};
    eng::Image* shadow = UB::AddImage(name + "_Shadow", parent, s, SoftShadowSprite(), Shadow());
    shadow->type = eng::Image::Type::Sliced;
    shadow->raycastTarget = false;
  }
  eng::Image* panel = UB::AddImage(name, parent, layout, PanelSprite(), fill);
  panel->type = eng::Image::Type::Sliced;
  return panel;
}

eng::Image* UiStyle::AddDimmer(eng::Transform* parent, float alpha) {
  eng::Image* dim = UB::AddImage("Dimmer", parent, UB::Stretch(), eng::Sprite::Get("white"), Dim().WithAlpha(alpha));
  // The dimmer takes taps itself, so they do not reach what it covers.
  dim->raycastTarget = true;
  return dim;
}

eng::Text* UiStyle::AddLabel(const std::string& name, eng::Transform* parent, const Layout& layout,
                             const std::string& text, int size, Color color, eng::TextAnchor alignment) {
  eng::Text* t = UB::AddText(name, parent, layout, text, size, color, alignment);
  t->resizeTextForBestFit = true;
  // Long text may shrink to half the requested size but not below 12: size 50 allows 25, and size
  // 20 stops at 12.
  t->resizeTextMinSize = std::max(12, size / 2);
  t->resizeTextMaxSize = size;
  return t;
}

void UiStyle::Localize(eng::Text* text, const std::string& key) {
  if (!text) return;
  // An existing component is reused, so localizing a text again changes its key instead of adding
  // a second writer.
  auto* loc = text->gameObject()->GetComponent<platform::LocalizedString>();
  if (!loc) loc = text->gameObject()->AddComponent<platform::LocalizedString>();
  eng::Ref<eng::Text> ref(text);
  // The target is set before the key, so it is in place for any text the key produces.
  loc->SetTarget([ref](const std::string& s) {
    if (ref) ref->text = s;
  });
  loc->SetKey(key);
}

eng::Text* UiStyle::AddLocalizedLabel(const std::string& name, eng::Transform* parent, const Layout& layout,
                                      const std::string& key, int size, Color color, eng::TextAnchor alignment) {
  eng::Text* t = AddLabel(name, parent, layout, "", size, color, alignment);
  Localize(t, key);
  return t;
}

// The label is a localization key when localized is true and literal text otherwise, so a key is
// never shown as the initial text.
eng::Button* UiStyle::AddPillButton(const std::string& name, eng::Transform* parent, const Layout& layout,
                                    Color color, const std::string& label, bool localized,
                                    std::function<void()> onClick, int fontSize) {
  eng::Button* b = UB::AddButton(name, parent, layout, eng::Sprite::Get("button"), color, "", std::move(onClick));
  b->transition = eng::Selectable::Transition::Scale;
  eng::Image* img = b->GetComponent<eng::Image>();
  img->type = eng::Image::Type::Sliced;
  eng::Text* t = AddLabel("Text", b->transform(), UB::Stretch(24, 24, 6, 14), localized ? "" : label, fontSize,
                          Color::white());
  t->gameObject()->AddComponent<eng::Shadow>()->effectColor = Color(0, 0, 0, 0.22f);
  if (localized) Localize(t, label);
  return b;
}

eng::Button* UiStyle::AddIconButton(const std::string& name, eng::Transform* parent, const Layout& layout,
                                    const std::string& icon, Color color, std::function<void()> onClick,
                                    Color iconColor) {
  eng::Button* b = UB::AddButton(name, parent, layout, eng::Sprite::Get("circle"), color, "", std::move(onClick));
  b->transition = eng::Selectable::Transition::Scale;
  b->gameObject()->AddComponent<eng::Shadow>()->effectColor = Color(0, 0, 0, 0.18f);
  b->gameObject()->GetComponent<eng::Shadow>()->effectDistance = {0, -6};
  // Insets of 22% per side leave 56% for the glyph: a 120 button has insets of 26.4 and an icon
  // area of 67.2. The layout therefore needs a real size.
  eng::Image* glyph = UB::AddImage("Icon", b->transform(), UB::Stretch(layout.size.x * 0.22f, layout.size.x * 0.22f,
                                                                       layout.size.y * 0.22f, layout.size.y * 0.22f),
                                   eng::Sprite::Get(icon), iconColor);
  glyph->preserveAspect = true;
  glyph->raycastTarget = false;
  return b;
}
