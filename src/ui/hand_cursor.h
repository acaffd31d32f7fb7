#pragma once
// A hand for the mouse cursor (for screen recordings): open, pressed while the button is down.
#include "engine/object.h"
#include "engine/sprite.h"

class HandCursor : public eng::Component {
 public:
  eng::Sprite cursorTex;
  eng::Sprite cursorTexDown;
  eng::Sprite cursorTexUp;

  void Start() override;
  void Update() override;

 protected:
  virtual eng::Vector2 Hotspot() const { return {45, 25}; }
};

// The same for a left hand, its finger elsewhere on the image.
class HandCursor_Left : public HandCursor {
 public:
  float offset_x = 0;
  float offset_y = 0;

 protected:
  eng::Vector2 Hotspot() const override { return {offset_x + 275, offset_y + 25}; }
};
