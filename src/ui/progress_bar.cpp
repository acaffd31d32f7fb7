/*
 * Stores the new numbers at once and lets the fill catch up by tweening its right anchor. SetValue
 * leaves the caption alone and SetText leaves the fill alone, so a full update takes both calls.
 */
#include "ui/progress_bar.h"

#include "engine/math.h"

void ProgressBar::SetValue(float fraction, int currentValue, int maximumValue) {
  value = eng::Mathf::Clamp01(fraction);
  current = currentValue;
  maximum = maximumValue;
  eng::RectTransform* rt = fill.get();
  if (!rt) return;
  // Two glides would write the same anchor; the new one starts from where the fill stands now.
  glide_.Kill();
  eng::Ref<eng::RectTransform> ref(rt);
  glide_ = eng::Tween::To(
               rt, [ref] { return ref ? ref->anchorMax.x : 0.f; },
               [ref](float x) {
                 if (ref) ref->anchorMax.x = x;
               },
               value, glideTime)
               .SetEase(eng::Ease::OutCubic);
}

void ProgressBar::SetText(int currentValue, int maximumValue) {
  current = currentValue;
  maximum = maximumValue;
  if (eng::Text* t = text.get()) t->text = std::to_string(currentValue) + "/" + std::to_string(maximumValue);
}
