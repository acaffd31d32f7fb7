#pragma once
// The look shared by the game's screens: the palette, rounded panels with soft shadows, pill
// and round icon buttons, labels in the player's language, and the dimmer behind popups.
#include <functional>
#include <string>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui_builder.h"

class UiStyle {
 public:
  using Layout = eng::UIBuilder::Layout;

  // Palette.
  static eng::Color Ink();         // titles and body text on light panels
  static eng::Color InkSoft();     // secondary text
  static eng::Color PanelFill();   // popup panels
  static eng::Color PanelInset();  // rows inside a panel
  static eng::Color Shadow();      // soft drop shadows
  static eng::Color Dim();         // the screen behind a popup
  static eng::Color Accent();      // teal: "on", confirm
  static eng::Color Warm();        // orange: primary buttons
  static eng::Color Danger();      // red: close
  static eng::Color Gold();        // coin numbers

  static eng::Sprite PanelSprite();
  // A blurred rounded rectangle, sliced, white so it can be tinted.
  static eng::Sprite SoftShadowSprite();

  // A rounded panel on a soft shadow (a sibling placed just before it, so drawn behind it).
  static eng::Image* AddPanel(const std::string& name, eng::Transform* parent, const Layout& layout,
                              eng::Color fill = PanelFill(), float shadowDepth = 18);
  // A full-screen dim image that keeps touches off what lies below.
  static eng::Image* AddDimmer(eng::Transform* parent, float alpha = 0.55f);
  // A text shown as it stands.
  static eng::Text* AddLabel(const std::string& name, eng::Transform* parent, const Layout& layout,
                             const std::string& text, int size, eng::Color color = Ink(),
                             eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter);
  // A text from the localisation service by key, kept in the player's language.
  static eng::Text* AddLocalizedLabel(const std::string& name, eng::Transform* parent, const Layout& layout,
                                      const std::string& key, int size, eng::Color color = Ink(),
                                      eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter);
  static void Localize(eng::Text* text, const std::string& key);
  // A glossy pill button with a label (a localisation key when `localized`).
  static eng::Button* AddPillButton(const std::string& name, eng::Transform* parent, const Layout& layout,
                                    eng::Color color, const std::string& label, bool localized,
                                    std::function<void()> onClick = {}, int fontSize = 48);
  // A round button showing an icon sprite.
  static eng::Button* AddIconButton(const std::string& name, eng::Transform* parent, const Layout& layout,
                                    const std::string& icon, eng::Color color, std::function<void()> onClick = {},
                                    eng::Color iconColor = eng::Color::white());
};
