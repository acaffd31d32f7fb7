/*
 * Plays short shake, pulse and twist effects on a UI object and finds or adds its canvas group.
 * Each public effect call stops the earlier routine of its own kind through a stored handle, then
 * starts a coroutine that notes the current value, writes an offset from it every frame and puts
 * it back once the duration is over. The three effects write different properties, so they can run
 * together.
 */
#include "ui/ui_widget.h"

#include <cmath>

#include "engine/canvas.h"
#include "engine/time.h"

namespace Kvo {

eng::CanvasGroup* UIWidget::CG() {
  if (!canvasGroup) {
    // A group already on the object is taken before a new one is added, and the field then caches
    // it.
    canvasGroup = GetComponent<eng::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<eng::CanvasGroup>();
  }
  return canvasGroup.get();
}

void UIWidget::Shake(float duration, float strength) {
  StopCoroutine(shakeRoutine);
  shakeRoutine = StartCoroutine(ShakeRoutine(duration, strength));
}

void UIWidget::Pulse(float duration, float scale) {
  StopCoroutine(pulseRoutine);
  pulseRoutine = StartCoroutine(PulseRoutine(duration, scale));
}

void UIWidget::Twist(float duration, float degrees) {
  StopCoroutine(twistRoutine);
  twistRoutine = StartCoroutine(TwistRoutine(duration, degrees));
}

eng::Task UIWidget::ShakeRoutine(float duration, float strength) {
  eng::RectTransform* rt = RectT();
  if (!rt || duration <= 0) co_return;
  const eng::Vector2 home = rt->anchoredPosition;
  for (float t = 0; t < duration; t += eng::Time::deltaTime()) {
    float fade = 1 - t / duration;
    // two incommensurate wobbles read as a random shake without a random source
    rt->anchoredPosition = home + eng::Vector2(std::sin(t * 71.f), std::cos(t * 53.f)) * (strength * fade);
    co_await eng::NextFrame();
  }
  rt->anchoredPosition = home;
}

eng::Task UIWidget::PulseRoutine(float duration, float scale) {
  if (duration <= 0) co_return;
  const eng::Vector3 home = transform()->localScale();
  for (float t = 0; t < duration; t += eng::Time::deltaTime()) {
    // Half a sine wave: with scale 1.1 and duration 0.3, k starts at 1, peaks at 1.1 after 0.15 s
    // and falls back towards 1.
    float k = 1 + (scale - 1) * std::sin(eng::Mathf::PI * t / duration);
    transform()->SetLocalScale(home * k);
    co_await eng::NextFrame();
  }
  transform()->SetLocalScale(home);
}

eng::Task UIWidget::TwistRoutine(float duration, float degrees) {
  if (duration <= 0) co_return;
  const float home = transform()->localRotation();
  for (float t = 0; t < duration; t += eng::Time::deltaTime()) {
    float fade = 1 - t / duration;
    transform()->SetLocalRotation(home + degrees * fade * std::sin(t * 40.f));
    co_await eng::NextFrame();
  }
  transform()->SetLocalRotation(home);
}

}  // namespace Kvo
