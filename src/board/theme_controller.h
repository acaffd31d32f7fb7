#pragma once
// The holder of the current colour theme. One per run, created on first use; every brick
// recolours itself when ThemeChanged is raised.
#include <memory>

#include "board/theme_preset.h"
#include "core/event.h"

class ThemeController {
 public:
  static ThemeController& Instance();

  ThemeController(const ThemeController&) = delete;
  ThemeController& operator=(const ThemeController&) = delete;

  // Never null: the built-in soft palette until a theme is set.
  std::shared_ptr<const ThemePreset> currentTheme;
  Event<const ThemePreset&> ThemeChanged;

  // Makes the theme current (null: the built-in palette) and tells every follower.
  void SetCurrentTheme(std::shared_ptr<const ThemePreset> theme);

  // Text labels on pastel bricks, one colour per number up to the highest star number.
  static std::shared_ptr<const ThemePreset> DefaultTheme();

 private:
  ThemeController();
};
