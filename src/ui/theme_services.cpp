/*
 * Resolves the theme service on every call, so a later install takes effect.
 */
#include "ui/theme_services.h"

ThemeServices& ThemeServices::Current() {
  static ThemeServices idle;
  if (ThemeServices* impl = Slot::Installed()) return *impl;
  return idle;
}
