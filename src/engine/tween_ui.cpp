/*
 * Turns one widget field into a tween by giving Tween::To a getter and a setter lambda that read
 * and write it in place. Both lambdas hold the raw widget pointer, so the tween must not run on
 * after the widget is gone; passing the widget as target ties the two together. A null widget logs
 * a warning and yields a default-constructed Tween.
 */
#include "engine/tween_ui.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/canvas.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/log.h"

namespace eng {

namespace {
bool Check(const void* t, const char* what) {
  if (t) return true;
  Debug::LogWarning(std::string("[Tween] ") + what + " needs a target");
  return false;
}
}  // namespace

Tween DOFade(Graphic* g, float to, float duration) {
  if (!Check(g, "DOFade")) return Tween();
  // Writes alpha alone, so red, green and blue set elsewhere during the fade survive.
  return Tween::To(g, std::function<float()>([g] { return g->color.a; }),
                   std::function<void(float)>([g](float a) { g->color.a = a; }), to, duration);
}

Tween DOColor(Graphic* g, Color to, float duration) {
  if (!Check(g, "DOColor")) return Tween();
  return Tween::To(g, std::function<Color()>([g] { return g->color; }),
                   std::function<void(Color)>([g](Color c) { g->color = c; }), to, duration);
}

Tween DOFade(CanvasGroup* g, float to, float duration) {
  if (!Check(g, "DOFade")) return Tween();
  return Tween::To(g, std::function<float()>([g] { return g->alpha; }),
                   std::function<void(float)>([g](float a) { g->alpha = a; }), to, duration);
}

Tween DOFillAmount(Image* img, float to, float duration) {
  if (!Check(img, "DOFillAmount")) return Tween();
  // An unclamped end of 2 would fill the image halfway through a linear tween from 0, then stall.
  // The setter clamps too, since an ease may overshoot.
  to = std::clamp(to, 0.f, 1.f);
  return Tween::To(img, std::function<float()>([img] { return img->fillAmount; }),
                   std::function<void(float)>([img](float f) { img->fillAmount = std::clamp(f, 0.f, 1.f); }), to,
                   duration);
}

}  // namespace eng
