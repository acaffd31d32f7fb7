/*
 * Paints the camera's background on each theme change: the theme's colour in light mode, otherwise
 * the dark background of the current play type.
 */
#include "board/set_camera_color.h"

#include "board/set_theme_color.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "engine/camera.h"

void SetCameraColor::ApplyTheme(const ThemePreset& theme) {
  eng::Camera* camera = GetComponent<eng::Camera>();
  if (!camera) return;
  GameManager* gm = GameManager::Instance();
  camera->backgroundColor =
      GameData::DarkModeOff() ? theme.backgroundColor : SetThemeColor::DarkBackground(gm ? gm->game_mode : 0);
}
