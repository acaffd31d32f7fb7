#pragma once
// On a camera: its background is the theme's background colour.
#include "board/theme_follower.h"

class SetCameraColor : public ThemeFollower {
 protected:
  void ApplyTheme(const ThemePreset& theme) override;
};
