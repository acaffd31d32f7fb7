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
        Color::FromRGBA8(255, 196, 61),  Color::FromRGBA8(94, 170, 232),  Color::FromRGBA8(86, 196, 176),
        Color::FromRGBA8(232, 112, 112), Color::FromRGBA8(150, 120, 220), Color::FromRGBA8(250, 170, 60),
    };
    const Color light = Color::white();
    const Color dark = Color::FromRGBA8(92, 74, 60);
    t->labelColors = {light, light, dark, light, light, light, dark, light, light, light, light, light};
    return std::shared_ptr<const ThemePreset>(t);
  }();
  return theme;
}
