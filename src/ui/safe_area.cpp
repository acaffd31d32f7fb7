#include "ui/safe_area.h"

#include "engine/canvas.h"

void SafeArea::UpdateSafeArea() {
  // The whole screen is safe on every device the game runs on.
  const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
  const eng::Rect safe{0, 0, w, h};
  saAnchorMin = {0, 66 / h};
  saAnchorMax = {safe.width / w, (safe.height + 154) / h};
  if (safeArea) {
    safeArea->anchorMin = saAnchorMin;
    safeArea->anchorMax = saAnchorMax;
  }
}
