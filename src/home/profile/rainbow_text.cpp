/*
 * Shows a label in running rainbow colours when its text is wrapped in the tag pair: Set strips
 * the tags and keeps the label's own colour, and Update recolours the label from unscaled time.
 */
#include "home/profile/rainbow_text.h"

#include <cmath>
#include <cstring>

#include "engine/time.h"

namespace {
// Turns a hue from 0 to 1 into a softened colour; 0 gives red 1, green 0.25, blue 0.25.
eng::Color Hue(float h) {
  const float k[3] = {5, 3, 1};
  float c[3];
  for (int i = 0; i < 3; ++i) {
    const float x = std::fmod(k[i] + h * 6.f, 6.f);
    c[i] = 1.f - 0.75f * std::fmax(0.f, std::fmin(std::fmin(x, 4.f - x), 1.f));
  }
  return eng::Color(c[0], c[1], c[2], 1);
}
}  // namespace

void RainbowText::Set(const std::string& markup) {
  markup_ = markup;
  if (!target) return;
  // Kept once: Update overwrites the label's colour, so a later read could catch a rainbow tint.
  if (!plainKept_) {
    plain_ = target->color;
    plainKept_ = true;
  }
  const size_t open = std::strlen(kOpen), close = std::strlen(kClose);
  rainbow_ = markup.size() >= open + close && markup.compare(0, open, kOpen) == 0 &&
             markup.compare(markup.size() - close, close, kClose) == 0;
  target->richText = false;
  target->text = rainbow_ ? markup.substr(open, markup.size() - open - close) : markup;
  if (!rainbow_) target->color = plain_;
}

void RainbowText::Update() {
  if (!rainbow_ || !target || cycleSeconds <= 0) return;
  const float t = std::fmod(eng::Time::unscaledTime(), cycleSeconds) / cycleSeconds;
  eng::Color c = Hue(t);
  c.a = plain_.a;
  target->color = c;
}
