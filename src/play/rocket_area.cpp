/*
 * On enabling, pulses the back image and sends one wave through the arrows from last to first; the
 * pulse stops half a second into the wave.
 */
#include "play/rocket_area.h"

#include "engine/tween.h"
#include "engine/tween_ui.h"

void RocketArea::OnEnable() {
  if (backImage) {
    eng::Tweens::Kill(backImage.get());
    backImage->color.a = 0.5f;
    eng::DOFade(backImage.get(), 1, 1).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
  }
  StartCoroutine(ArrowRoutine());
}

eng::Task RocketArea::ArrowRoutine() {
  bool first = true;
  for (size_t i = arrow.size(); i-- > 0;) {
    // Two Yoyo loops take 0.7 s and the next arrow starts after 0.5 s, so neighbouring blinks
    // overlap by 0.2 s.
    if (eng::Image* a = arrow[i].get()) eng::DOFade(a, 0.75f, 0.35f).SetEase(eng::Ease::Linear).SetLoops(2, eng::LoopType::Yoyo);
    co_await eng::Delay(0.5f);
    if (first && backImage) eng::Tweens::Kill(backImage.get());
    first = false;
  }
}

void RocketArea::OnDisable() {
  if (backImage) eng::Tweens::Kill(backImage.get());
  for (size_t i = arrow.size(); i-- > 0;) {
    eng::Image* a = arrow[i].get();
    if (!a) continue;
    eng::Tweens::Kill(a);
    a->color = eng::Color(0.9758455f, 0.8443396f, 1, 0);
  }
  StopAllCoroutines();
}
