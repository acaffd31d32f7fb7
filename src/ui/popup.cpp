/*
 * Takes a popup through hidden, showing, shown and hiding, with the finish handlers of the
 * animations making the last step in each direction. Show accepts a call only from the hidden
 * state, stores the close callback, starts the fade or zoom and then runs OnShowing. Hide runs the
 * callback first, then starts the fade-out and reports to the manager through OnHiding without
 * waiting for the fade to end.
 */
#include "ui/popup.h"

#include "engine/canvas.h"
#include "engine/tween.h"
#include "ui/popup_manager.h"
#include "ui/ui_animation.h"

namespace Kvo {

eng::AnimationCurve Popup::ZoomCurve() {
  // Samples of the out-back ease, with tangents from neighbouring samples.
  std::vector<eng::Keyframe> keys;
  const int n = 12;
  auto at = [](float t) { return eng::Evaluate(eng::Ease::OutBack, t); };
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n, h = 0.5f / n;
    // The slope is a difference over half a step to either side, clamped to 0 .. 1. With n = 12, h
    // is 1/24, so the first key measures from 0 to 1/24 and divides by that shorter span.
    float slope = (at(std::min(1.f, t + h)) - at(std::max(0.f, t - h))) / (std::min(1.f, t + h) - std::max(0.f, t - h));
    keys.emplace_back(t, at(t), slope, slope);
  }
  return eng::AnimationCurve(std::move(keys));
}

void Popup::Initialize() {
  gameObject()->SetActive(false);
  CG()->alpha = 0;
  state = State::Hidden;
}

bool Popup::Show(const PopupData& inData, PopupClosed closed) {
  if (state != State::Hidden) return false;
  callback = std::move(closed);
  state = State::Showing;
  gameObject()->SetActive(true);
  switch (animType) {
    case AnimType::Fade: DoFadeAnim(); break;
    case AnimType::Zoom: DoZoomAnim(); break;
  }
  OnShowing(inData);
  return true;
}

void Popup::DoFadeAnim() {
  UIAnimation* a = UIAnimation::Alpha(CG(), 0, 1, animDuration);
  a->style = UIAnimation::Style::Linear;
  a->startOnFirstFrame = true;
  eng::Ref<Popup> self(this);
  a->OnAnimationFinished.push_back([self](eng::GameObject*) {
    if (self) self->state = State::Shown;
  });
  a->Play();
}

void Popup::DoZoomAnim() {
  // Without a container the whole popup zooms.
  eng::RectTransform* container = animContainer ? animContainer.get() : RectT();
  UIAnimation* fade = UIAnimation::Alpha(CG(), 0, 1, animDuration);
  fade->style = UIAnimation::Style::EaseOut;
  fade->startOnFirstFrame = true;
  fade->Play();
  UIAnimation* sx = UIAnimation::ScaleX(container, 0, 1, animDuration);
  UIAnimation* sy = UIAnimation::ScaleY(container, 0, 1, animDuration);
  for (UIAnimation* s : {sx, sy}) {
    s->style = UIAnimation::Style::Custom;
    s->animationCurve = animCurve;
    s->startOnFirstFrame = true;
  }
  eng::Ref<Popup> self(this);
  // Both scales run for the same duration, so one handler, on the vertical one, is enough to mark
  // the popup shown.
  sy->OnAnimationFinished.push_back([self](eng::GameObject*) {
    if (self) self->state = State::Shown;
  });
  sx->Play();
  sy->Play();
}

void Popup::Hide(bool cancelled, const PopupData& outData) {
  if (state == State::Hidden || state == State::Hidding) return;
  if (state == State::Showing) {
    // A show animation left running could set the state to Shown in the middle of the hiding. The
    // container is an object of its own, so its scale animations are removed separately.
    UIAnimation::DestroyAllAnimations(gameObject());
    if (animContainer) UIAnimation::DestroyAllAnimations(animContainer->gameObject());
  }
  state = State::Hidding;
  eng::Ref<Popup> self(this);
  if (callback) {
    PopupClosed cb = callback;  // kept: a second showing sets its own
    cb(cancelled, outData);
    // The callback may have destroyed this popup, and then no member can be touched.
    if (!self) return;
  }
  UIAnimation* a = UIAnimation::Alpha(CG(), 1, 0, animDuration);
  a->style = UIAnimation::Style::EaseOut;
  a->startOnFirstFrame = true;
  a->OnAnimationFinished.push_back([self](eng::GameObject*) {
    if (!self) return;
    self->state = State::Hidden;
    self->gameObject()->SetActive(false);
  });
  a->Play();
  OnHiding();
}

void Popup::OnHiding() {
  if (PopupManager* manager = PopupManager::Current()) manager->OnPopupHiding(this);
}

}  // namespace Kvo
