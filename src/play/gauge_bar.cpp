/*
 * Glides a fill image towards a clamped value and stores the numbers that belong to it; the text
 * changes only through SetText.
 */
#include "play/gauge_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

void GaugeBar::SetValue(float value, int current, int max) {
  // NaN would pass through clamp, so any non-finite value counts as empty.
  value_ = std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : 0.f;
  current_ = current;
  max_ = max;
  if (!fill) return;
  // An unfinished glide would keep pulling the fill to the old value.
  fillTween_.Kill();
  eng::Ref<eng::Image> image(fill);
  if (fillDuration <= 0) {
    image->fillAmount = value_;
    return;
  }
  fillTween_ = eng::Tween::To(
                   image.get(), [image] { return image ? image->fillAmount : 0.f; },
                   [image](float v) {
                     if (image) image->fillAmount = v;
                   },
                   value_, fillDuration)
                   .SetEase(eng::Ease::OutCubic);
}

void GaugeBar::SetText(int current, int max) {
  current_ = current;
  max_ = max;
  if (text) text->text = CounterText(current, max);
}

std::string GaugeBar::CounterText(long long current, long long max) {
  return std::to_string(current) + "/" + std::to_string(max);
}
