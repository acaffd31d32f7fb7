/*
 * Dresses an image for the theme, with picture and colour in light mode and a plain dark colour
 * otherwise.
 */
#include "board/set_theme_background.h"

#include "board/set_theme_color.h"
#include "core/game_data.h"
#include "core/game_manager.h"

void SetThemeBackground::Start() {
  image = GetComponent<eng::Image>();
  // Runs after the image is taken, because ApplyTheme does nothing without it.
  ThemeFollower::Start();
}

void SetThemeBackground::ApplyTheme(const ThemePreset& theme) {
  eng::Image* target = image.get();
  if (!target) return;
  // dark colours take the play type's dark background, without the light picture
  if (!GameData::DarkModeOff()) {
    GameManager* gm = GameManager::Instance();
    target->sprite = {};
    target->color = SetThemeColor::DarkBackground(gm ? gm->game_mode : 0);
    return;
  }
  target->sprite = theme.backgroundSprite;
  target->color = theme.backgroundColor;
}
