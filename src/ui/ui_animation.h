#pragma once
// The framework's own one-property UI animation: one component animates one property of its
// object from a start to an end value, with its own easing and loop types. It does not use the
// tween manager; it advances in its own per-frame step on scaled game time.
#include <functional>
#include <string>
#include <vector>

#include "engine/animation_curve.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"

namespace eng {
class Graphic;
class CanvasGroup;
class Text;
}  // namespace eng

namespace Kvo {

class UIAnimation : public eng::Component {
 public:
  enum class Type { PositionX = 0, PositionY = 1, ScaleX = 2, ScaleY = 3, RotationZ = 4, Width = 5, Height = 6, Color = 7, Alpha = 8 };
  enum class LoopType { None = 0, Repeat = 1, Reverse = 2 };
  enum class Style { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };

  using FinishedCallback = std::function<void(eng::GameObject*)>;

  std::string id;
  Type type = Type::PositionX;
  LoopType loopType = LoopType::None;
  Style style = Style::Linear;
  float duration = 0;
  float startDelay = 0;
  bool startOnFirstFrame = false;
  bool useCurrentFrom = false;
  bool playOnStart = false;
  eng::AnimationCurve animationCurve;
  float elapsedTime = 0;
  float fromValue = 0;
  float toValue = 0;
  eng::Color fromColor = eng::Color::white();
  eng::Color toColor = eng::Color::white();
  bool isPlaying = false;
  bool destroyOnFinish = false;
  bool isDestroyed = false;
  eng::Ref<eng::RectTransform> rectT;
  eng::Ref<eng::Graphic> graphic;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  std::vector<FinishedCallback> OnAnimationFinished;

  void Play();
  void Stop() { isPlaying = false; }
  bool IsPlaying() const { return isPlaying; }
  void DestroyAnimation();

  void Start() override;
  void Update() override;

  // Progress 0..1 eased by the style; Custom reads the curve and may leave 0..1.
  static float Ease(Style style, float p, const eng::AnimationCurve& curve);
  static const char* TypeName(Type type);

  // --- on an object's components ---
  static UIAnimation* GetUIAnimation(eng::GameObject* obj, Type type);
  static UIAnimation* GetAnimation(eng::GameObject* obj, Type type);
  static std::vector<UIAnimation*> GetAnimationsById(eng::GameObject* obj, const std::string& id);
  static void PlayAllById(eng::GameObject* obj, const std::string& id);
  static void StopAllById(eng::GameObject* obj, const std::string& id);
  static void DestroyAllAnimations(eng::GameObject* obj);

  // --- factories: configured, marked to remove themselves when done, not started ---
  static UIAnimation* PositionX(eng::Transform* rect, float to, float duration);
  static UIAnimation* PositionX(eng::Transform* rect, float from, float to, float duration);
  static UIAnimation* PositionY(eng::Transform* rect, float to, float duration);
  static UIAnimation* PositionY(eng::Transform* rect, float from, float to, float duration);
  static UIAnimation* ScaleX(eng::Transform* rect, float to, float duration);
  static UIAnimation* ScaleX(eng::Transform* rect, float from, float to, float duration);
  static UIAnimation* ScaleY(eng::Transform* rect, float to, float duration);
  static UIAnimation* ScaleY(eng::Transform* rect, float from, float to, float duration);
  static UIAnimation* RotationZ(eng::Transform* rect, float to, float duration);
  static UIAnimation* RotationZ(eng::Transform* rect, float from, float to, float duration);
  static UIAnimation* Width(eng::Transform* rect, float to, float duration);
  static UIAnimation* Width(eng::Transform* rect, float from, float to, float duration);
  static UIAnimation* Height(eng::Transform* rect, float to, float duration);
  static UIAnimation* Height(eng::Transform* rect, float from, float to, float duration);
  // The object gets a canvas group when it has none.
  static UIAnimation* Alpha(eng::GameObject* obj, float to, float duration);
  static UIAnimation* Alpha(eng::GameObject* obj, float from, float to, float duration);
  static UIAnimation* Alpha(eng::CanvasGroup* group, float to, float duration);
  static UIAnimation* Alpha(eng::CanvasGroup* group, float from, float to, float duration);
  static UIAnimation* Color(eng::Graphic* graphic, eng::Color to, float duration);
  static UIAnimation* Color(eng::Graphic* graphic, eng::Color from, eng::Color to, float duration);
  static UIAnimation* CreateAnimation(Type type, eng::GameObject* obj, bool useCurrentFrom, float from, float to,
                                      float duration);
  static UIAnimation* CreateColorAnimation(eng::GameObject* obj, bool useCurrentFrom, eng::Color from, eng::Color to,
                                           float duration);
  static UIAnimation* CreateUIAnimation(eng::GameObject* obj, Type type, float duration, bool useCurrentFrom);

  // Fades the text out, swaps it, and fades it back in, half of `duration` each way.
  static void SwapText(eng::Text* text, const std::string& newText, float duration);

  // The value for a time into the pass, written into the property.
  void UpdateAnimation(float time);

 private:
  float GetLerpT(float time) const;
  bool CacheAndCheckTarget();
  void SetFromValue();
  void ApplyNumber(float value);
  float ReadNumber() const;
  eng::Task StartDelayed(float delay);
  void RaiseFinished();
  uint64_t delayRoutine_ = 0;
};

}  // namespace Kvo
