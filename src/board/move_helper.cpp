/*
 * Builds the short linear tweens and the delayed calls that bricks and pieces use. The moves
 * return their tween so the caller can attach a completion; a null target or transform gives an
 * empty tween. Delayed calls run as a coroutine on a component, apart from the tweens.
 */
#include "board/move_helper.h"

#include <memory>

#include "engine/object.h"
#include "engine/task.h"
#include "engine/tween_shortcuts.h"

namespace {
// The completion is a by-value parameter, so it lives in the coroutine until the wait is over.
eng::Task Delayed(float delay, std::function<void()> completion) {
  auto wait = eng::Delay(delay);  // a local awaiter: g++ 12 and temporaries in co_await
  co_await wait;
  if (completion) completion();
}
}  // namespace

eng::Tween MoveHelper::DoLocalMove(eng::RectTransform* target, eng::Vector2 position) {
  return DoAnchoredMove(target, position, kDuration);
}

eng::Tween MoveHelper::DoAnchoredMove(eng::RectTransform* target, eng::Vector2 position, float duration) {
  if (!target) return {};
  // The empty tween tells the caller that the target is already in place and that no completion
  // will follow from it.
  if (duration <= 0.f) {
    target->anchoredPosition = position;
    return {};
  }
  return eng::DOAnchorPos(target, position, duration).SetEase(eng::Ease::Linear);
}

eng::Tween MoveHelper::DoLerp(const eng::Object* owner, eng::Vector2 start, eng::Vector2 target,
                              std::function<void(eng::Vector2)> onUpdate) {
  // From (0, 0) to (10, 20), t = 0.5 hands onUpdate the point (5, 10).
  auto apply = [start, target, onUpdate = std::move(onUpdate)](float t, int) {
    if (onUpdate) onUpdate(eng::Vector2::Lerp(start, target, t));
  };
  return eng::Tween::Custom(owner, kDuration, [] {}, std::move(apply)).SetEase(eng::Ease::Linear);
}

eng::Tween MoveHelper::DoLocalScale(eng::Transform* transform, eng::Vector3 target) {
  if (!transform) return {};
  return eng::DOScale(transform, target, kDuration).SetEase(eng::Ease::Linear);
}

eng::Tween MoveHelper::DoRotation(eng::Transform* transform, float angle, std::function<void()> completion) {
  // Without a transform the completion is dropped, not called.
  if (!transform) return {};
  auto tween = eng::DOLocalRotate(transform, angle, kRotationDuration).SetEase(eng::Ease::Linear);
  if (completion) tween.OnComplete(std::move(completion));
  return tween;
}

void MoveHelper::DelayedCall(eng::Component* owner, float delay, std::function<void()> completion) {
  if (!owner) return;
  owner->StartCoroutine(Delayed(delay, std::move(completion)));
}

void MoveHelper::Stop(const eng::Object* owner) {
  if (owner) eng::Tweens::Kill(owner);
}
