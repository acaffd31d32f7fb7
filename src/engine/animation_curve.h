#pragma once
// A designer curve of keyframes (time, value, tangents), evaluated with cubic Hermite
// segments. Used as a custom ease: tween.SetEase(curve).
#include <vector>

namespace eng {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v, float in = 0, float out = 0)
      : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: a smooth in-out from (t0, v0) to (t1, v1).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // Before the first key the first value holds, after the last the last.
  float Evaluate(float t) const;
  float operator()(float t) const { return Evaluate(t); }

  void AddKey(Keyframe k);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace eng
