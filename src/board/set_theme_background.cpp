#include "board/set_theme_background.h"

void SetThemeBackground::Start() {
  image = GetComponent<eng::Image>();
  ThemeFollower::Start();
}

void SetThemeBackground::ApplyTheme(const ThemePreset& theme) {
  eng::Image* target = image.get();
  if (!target) return;
  target->sprite = theme.backgroundSprite;
  target->color = theme.backgroundColor;
}
