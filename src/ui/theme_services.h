#pragma once
// What the dark-mode switch asks of the theme holder. The board subsystem's ThemeController
// installs itself here; until then the switch only stores its setting.
#include "core/service_slot.h"

class ThemeServices {
 public:
  virtual ~ThemeServices() = default;
  virtual void SetCurrentTheme(int themeIndex) { (void)themeIndex; }

  // The installed theme holder, or one that does nothing.
  static ThemeServices& Current();
  using Slot = ServiceSlot<ThemeServices>;
};
