#pragma once
// On any graphic: its colour is one of the current theme's, by kind. Background, field and empty
// cells follow the light or dark colours (GameData.DarkModeOff); the dark background also depends
// on the play type.
#include "board/theme_follower.h"
#include "engine/math.h"

class SetThemeColor : public ThemeFollower {
 public:
  enum class ColorType { Text = 0, Background = 1, Field = 2, Label = 3, Sprite = 4, Empty = 5, Button = 6 };

  ColorType colorType = ColorType::Text;
  int index = 0;  // for the list kinds (Label, Sprite, Button); clamped into the list
  bool setAlpha = true;
  // In light colours the graphic keeps the colour it was built with; only the dark colours
  // replace it (a screen designed light that still wears dark mode).
  bool keepLightColor = false;

  // Adds a follower of `type` that keeps the graphic's own colour in light colours.
  static SetThemeColor* FollowDark(eng::Component* graphic, ColorType type);
  // The dark background of a play type (the Background kind in dark colours).
  static eng::Color DarkBackground(int gameMode);

  // The colour of a kind; `light` is GameData.DarkModeOff, `gameMode` GameManager.game_mode.
  // False, with a log line, for a kind that is none of the above.
  static bool ColorFor(ColorType type, int index, const ThemePreset& theme, bool light, int gameMode, eng::Color& out);

 protected:
  void ApplyTheme(const ThemePreset& theme) override;

 private:
  eng::Color lightColor_;
  bool lightCaptured_ = false;
};
