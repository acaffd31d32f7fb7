#pragma once
// The game's own look for the start-up screens: the soft gradient backdrop and the logo, a
// little stack of numbered bricks over the rounded title "Merge Board".
#include "engine/canvas.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/text.h"

class BrandArt {
 public:
  static eng::Color Ink();      // deep plum for titles
  static eng::Color InkSoft();  // secondary text
  static eng::Color Warm();     // the primary button
  static eng::Color Accent();   // links and the spinner

  // The backdrop's gradient: one colour per row, opaque, stretched over the screen. Also the
  // window's launch image, so the first thing shown is what the splash then draws on.
  static eng::Bitmap BackdropStrip();
  // A full-screen backdrop under `parent`: a warm-to-cool gradient with a few soft bubbles.
  static eng::GameObject* AddBackground(eng::Transform* parent);
  // The logo centred at `centreFromTop` (canvas pixels, y down); its canvas group fades it.
  static eng::CanvasGroup* AddLogo(eng::Transform* parent, float centreFromTop);
  // The rounded bold face of the titles.
  static eng::Font TitleFont();
};
