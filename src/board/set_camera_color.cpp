#include "board/set_camera_color.h"

#include "engine/camera.h"

void SetCameraColor::ApplyTheme(const ThemePreset& theme) {
  if (eng::Camera* camera = GetComponent<eng::Camera>()) camera->backgroundColor = theme.backgroundColor;
}
