#pragma once
// On an image: it shows the theme's background picture in the theme's background colour.
#include "board/theme_follower.h"
#include "engine/image.h"

class SetThemeBackground : public ThemeFollower {
 public:
  eng::Ref<eng::Image> image;  // taken from the same object at start

  void Start() override;

 protected:
  void ApplyTheme(const ThemePreset& theme) override;
};
