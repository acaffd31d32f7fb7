#pragma once
// Short timed moves of bricks, pieces and boards, and a delayed call. The moves are linear
// tweens bound to the moved object, so they advance in the frame they start, stop with their
// object (no completion afterwards) and stand still while the time scale is 0. The delayed call
// is a routine on its owner: it stops when the owner is disabled or destroyed.
#include <functional>

#include "engine/math.h"
#include "engine/tween.h"

namespace eng {
class Component;
class Object;
class RectTransform;
class Transform;
}  // namespace eng

class MoveHelper {
 public:
  static constexpr float kDuration = 0.1f;
  static constexpr float kRotationDuration = 0.15f;

  // Anchored position to `position` in 0.1 s.
  static eng::Tween DoLocalMove(eng::RectTransform* target, eng::Vector2 position);
  // Calls onUpdate with the points from start to target during 0.1 s; the tween belongs to
  // `owner` and stops with it.
  static eng::Tween DoLerp(const eng::Object* owner, eng::Vector2 start, eng::Vector2 target,
                           std::function<void(eng::Vector2)> onUpdate);
  // Local scale to `target` in 0.1 s.
  static eng::Tween DoLocalScale(eng::Transform* transform, eng::Vector3 target);
  // Local turn to `angle` degrees in 0.15 s, then the completion.
  static eng::Tween DoRotation(eng::Transform* transform, float angle, std::function<void()> completion = {});
  // Waits `delay` scaled seconds on the owner, then calls the completion if there is one.
  static void DelayedCall(eng::Component* owner, float delay, std::function<void()> completion);
  // A move of `duration` seconds (the brick's own move); a duration of 0 lands at once.
  static eng::Tween DoAnchoredMove(eng::RectTransform* target, eng::Vector2 position, float duration);
  // Stops every move started on the object (its routines).
  static void Stop(const eng::Object* owner);
};
