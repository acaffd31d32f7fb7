/*
 * Turns a colour type and the light or dark setting into a colour and puts it on the graphic
 * beside it. ApplyTheme gathers the settings and ColorFor chooses, while DarkBackground offers the
 * dark choice to other theme followers.
 */
#include "board/set_theme_color.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "engine/graphic.h"
#include "engine/log.h"

namespace {

bool Pick(const std::vector<eng::Color>& list, int index, eng::Color& out) {
  // An index outside the list takes the nearest end: with three colours, 7 gives the last and -1
  // the first. An empty list gives false and leaves out unchanged.
  if (list.empty()) return false;
  out = list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
  return true;
}

}  // namespace

bool SetThemeColor::ColorFor(ColorType type, int index, const ThemePreset& theme, bool light, int gameMode,
                             eng::Color& out) {
  switch (type) {
    case ColorType::Text:
      out = theme.text;
      return true;
    case ColorType::Background:
      if (light)
        out = {1, 1, 1, 1};
      else if (gameMode == 2)
        out = {0.15f, 0.15f, 0.15f, 1};
      else if (gameMode == 1)
        out = {0.01f, 0.14f, 0.21f, 1};
      else
        out = {0.21f, 0.21f, 0.21f, 1};
      return true;
    case ColorType::Field:
      out = {0.83f, 0.83f, 0.83f, light ? 0.5f : 0.1f};
      return true;
    case ColorType::Label:
      return Pick(theme.labelColors, index, out);
    case ColorType::Sprite:
      return Pick(theme.spriteColors, index, out);
    case ColorType::Empty:
      out = light ? eng::Color{0.83f, 0.83f, 0.83f, 0.5f} : theme.emptyColor;
      return true;
    case ColorType::Button:
      return Pick(theme.buttonColors, index, out);
  }
  eng::Debug::LogError("[SetThemeColor] Unknown colour type " + std::to_string(static_cast<int>(type)));
  return false;
}

SetThemeColor* SetThemeColor::FollowDark(eng::Component* graphic, ColorType type) {
  if (!graphic) return nullptr;
  // The new follower leaves the graphic's own colour in light mode and recolours it in dark mode.
  auto* follower = graphic->gameObject()->AddComponent<SetThemeColor>();
  follower->colorType = type;
  follower->keepLightColor = true;
  return follower;
}

eng::Color SetThemeColor::DarkBackground(int gameMode) {
  eng::Color c;
  ColorFor(ColorType::Background, 0, ThemePreset{}, false, gameMode, c);
  return c;
}

void SetThemeColor::ApplyTheme(const ThemePreset& theme) {
  eng::Graphic* graphic = GetComponent<eng::Graphic>();
  if (!graphic) return;
  const bool light = GameData::DarkModeOff();
  if (keepLightColor) {
    // Captured once, before the first recolouring, so a later return to light mode restores the
    // original and not a dark colour.
    if (!lightCaptured_) lightColor_ = graphic->color, lightCaptured_ = true;
    if (light) {
      graphic->color = lightColor_;
      return;
    }
  }
  GameManager* gm = GameManager::Instance();
  eng::Color c;
  if (!ColorFor(colorType, index, theme, light, gm ? gm->game_mode : 0, c)) return;
  // Unless setAlpha is on, the graphic keeps its present transparency.
  if (!setAlpha) c.a = graphic->color.a;
  graphic->color = c;
}
