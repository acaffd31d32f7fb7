#pragma once
// Tween shortcuts for transforms. The tween's target is the transform itself, so
// Tweens::Kill(transform) stops them and they die with its object.
// Angles are degrees about z and run numerically (a turn to -360 is a full turn).
#include <vector>

#include "engine/math.h"
#include "engine/tween.h"

namespace eng {

class Transform;
class RectTransform;

Tween DOMove(Transform* t, Vector3 to, float duration);
Tween DOMoveX(Transform* t, float to, float duration);
Tween DOMoveY(Transform* t, float to, float duration);
Tween DOLocalMove(Transform* t, Vector3 to, float duration);
Tween DOLocalMoveX(Transform* t, float to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);

// Local scale.
Tween DOScale(Transform* t, Vector3 to, float duration);
Tween DOScale(Transform* t, float to, float duration);
Tween DOScaleX(Transform* t, float to, float duration);
Tween DOScaleY(Transform* t, float to, float duration);

Tween DORotate(Transform* t, float z, float duration);       // world angle
Tween DOLocalRotate(Transform* t, float z, float duration);  // local angle

Tween DOAnchorPos(RectTransform* t, Vector2 to, float duration);
Tween DOAnchorPosX(RectTransform* t, float to, float duration);
Tween DOAnchorPosY(RectTransform* t, float to, float duration);
Tween DOSizeDelta(RectTransform* t, Vector2 to, float duration);

// Punches swing from the current value towards value + punch and back, `vibrato` times over
// the tween, fading out; elasticity 0..1 is how far each swing goes back past the
// start. They end exactly on the start value. Linear unless an ease is set.
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
Tween DOPunchRotation(Transform* t, float punch, float duration, int vibrato = 10, float elasticity = 1.f);

// Shakes jump between random offsets up to `strength` (vibrato offsets per second), each
// turned from the one before by 180 degrees plus up to `randomness` degrees; with fadeOut
// they shrink to nothing. Local values; they end exactly on the start value.
Tween DOShakePosition(Transform* t, float duration, float strength = 1.f, int vibrato = 10, float randomness = 90.f,
                      bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.f,
                      bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, float strength = 1.f, int vibrato = 10, float randomness = 90.f,
                   bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, float strength = 90.f, int vibrato = 10, float randomness = 90.f,
                      bool fadeOut = true);

// World position to `to` in `numJumps` hops of height `jumpPower`.
Tween DOJump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration);
// Straight lines from the current position through the points, at an even speed.
Tween DOPath(Transform* t, std::vector<Vector3> points, float duration);
Tween DOLocalPath(Transform* t, std::vector<Vector3> points, float duration);

// The punch and shake shapes, exposed for other targets (tween_ui.h) and the tests.
// Punch: 0 at both ends, first peak +1, later swings smaller (back swings times elasticity).
float PunchOffset(float t, int vibrato, float elasticity);

}  // namespace eng
