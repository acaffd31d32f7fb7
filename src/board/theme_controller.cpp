#include "board/theme_controller.h"

ThemeController& ThemeController::Instance() {
  static ThemeController controller;
  return controller;
}

ThemeController::ThemeController() : currentTheme(DefaultTheme()) {}

void ThemeController::SetCurrentTheme(std::shared_ptr<const ThemePreset> theme) {
  currentTheme = theme ? std::move(theme) : DefaultTheme();
  ThemeChanged.Invoke(*currentTheme);
}

std::shared_ptr<const ThemePreset> ThemeController::DefaultTheme() {
  static const std::shared_ptr<const ThemePreset> theme = [] {
    auto t = std::make_shared<ThemePreset>();
    t->name = "Default";
    t->label.labelType = LabelType::Text;
    using eng::Color;
    t->spriteColors = {
        Color::FromRGBA8(126, 200, 227), Color::FromRGBA8(129, 212, 160), Color::FromRGBA8(255, 209, 102),
        Color::FromRGBA8(255, 159, 122), Color::FromRGBA8(240, 128, 160), Color::FromRGBA8(178, 142, 230),
        Color::FromRGBA8(72, 190, 170),  Color::FromRGBA8(94, 150, 232),  Color::FromRGBA8(176, 210, 96),
        Color::FromRGBA8(232, 100, 100), Color::FromRGBA8(124, 112, 212), Color::FromRGBA8(250, 160, 50),
    };
    const Color light = Color::white();
    const Color dark = Color::FromRGBA8(92, 74, 60);
    t->labelColors = {light, light, dark, light, light, light, light, light, dark, light, light, light};
    return std::shared_ptr<const ThemePreset>(t);
  }();
  return theme;
}
