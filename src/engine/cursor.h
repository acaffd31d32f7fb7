#pragma once
// The mouse cursor: a sprite with a hot spot, drawn by the system cursor where there is a
// window; headless runs only keep what was asked.
#include "engine/math.h"
#include "engine/sprite.h"

namespace eng {

class Cursor {
 public:
  // A null sprite gives back the system's arrow. The hot spot is in sprite pixels from the
  // top-left corner.
  static void SetCursor(const Sprite& texture, Vector2 hotspot);
  static const Sprite& Current();
  static Vector2 CurrentHotspot();
  static void Reset();
};

}  // namespace eng
