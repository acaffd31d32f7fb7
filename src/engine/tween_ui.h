#pragma once
// Tween shortcuts for UI widgets. The tween's target is the widget component itself, so
// Tweens::Kill(image) stops them and they die with it.
#include "engine/math.h"
#include "engine/tween.h"

namespace eng {

class Graphic;
class Image;
class CanvasGroup;

// Alpha of the graphic's colour (Image, Text).
Tween DOFade(Graphic* g, float to, float duration);
Tween DOColor(Graphic* g, Color to, float duration);
Tween DOFade(CanvasGroup* g, float to, float duration);
Tween DOFillAmount(Image* img, float to, float duration);

}  // namespace eng
