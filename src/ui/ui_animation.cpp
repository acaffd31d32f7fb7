/*
 * Runs property animations, one per component. The factories find or add the component for a
 * property and fill in its end values. Play then resolves the target, may read the current value
 * as the start, and begins at once or after a delay. While isPlaying is set, Update adds frame
 * time and UpdateAnimation writes the eased value. When a pass ends, the loop type decides whether
 * Play runs again or the finish callbacks are raised. Factories only configure, so style, delay
 * and callbacks are set before calling Play.
 */
#include "ui/ui_animation.h"

#include <algorithm>
#include <utility>

#include "engine/canvas.h"
#include "engine/graphic.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/time.h"

namespace Kvo {

namespace {
// Replaces the first {0} and then the first {1}; a placeholder that is absent from the format is
// skipped.
std::string Format2(const char* fmt, const std::string& a, const std::string& b) {
  std::string out = fmt;
  auto put = [&out](const std::string& key, const std::string& v) {
    auto at = out.find(key);
    if (at != std::string::npos) out.replace(at, key.size(), v);
  };
  put("{0}", a);
  put("{1}", b);
  return out;
}

bool IsRectType(UIAnimation::Type t) {
  using T = UIAnimation::Type;
  return t == T::PositionX || t == T::PositionY || t == T::Width || t == T::Height;
}
}  // namespace

const char* UIAnimation::TypeName(Type type) {
  switch (type) {
    case Type::PositionX: return "PositionX";
    case Type::PositionY: return "PositionY";
    case Type::ScaleX: return "ScaleX";
    case Type::ScaleY: return "ScaleY";
    case Type::RotationZ: return "RotationZ";
    case Type::Width: return "Width";
    case Type::Height: return "Height";
    case Type::Color: return "Color";
    case Type::Alpha: return "Alpha";
  }
  return "PositionX";
}

// Maps linear progress to eased progress. At p = 0.5, EaseIn gives 0.125 and EaseOut gives 0.875,
// so the first starts slowly and the second ends slowly.
float UIAnimation::Ease(Style style, float p, const eng::AnimationCurve& curve) {
  switch (style) {
    case Style::Linear: return p;
    case Style::EaseIn: return p * p * p;
    case Style::EaseOut: {
      float q = 1 - p;
      return 1 - q * q * q;
    }
    case Style::Custom: return curve.Evaluate(p);
  }
  return p;
}

void UIAnimation::Start() {
  if (playOnStart) Play();
}

// Looks up the component that the property lives on, again at every Play, so one added since the
// last run is found. Scale and rotation need only the transform and cannot fail here.
bool UIAnimation::CacheAndCheckTarget() {
  const char* missing = nullptr;
  if (IsRectType(type)) {
    rectT = gameObject()->rectTransform();
    if (!rectT) missing = "[UIAnimation] Cannot play {0} animation on GameObject {1}: There is no RectTransform component.";
  } else if (type == Type::Color) {
    graphic = GetComponent<eng::Graphic>();
    if (!graphic) missing = "[UIAnimation] Cannot play {0} animation on GameObject {1}: There is no Graphic component.";
  } else if (type == Type::Alpha) {
    canvasGroup = GetComponent<eng::CanvasGroup>();
    if (!canvasGroup) missing = "[UIAnimation] Cannot play {0} animation on GameObject {1}: There is no CanvasGroup component.";
  }
  if (!missing) return true;
  eng::Debug::LogError(Format2(missing, TypeName(type), gameObject()->name));
  return false;
}

void UIAnimation::Play() {
  if (!CacheAndCheckTarget()) return;
  // The start value must be read before the first-frame write below, which would otherwise change
  // the property being read.
  if (useCurrentFrom) SetFromValue();
  // This puts the object at its start value during the delay too, instead of leaving it as it was
  // until the delay ends.
  if (startOnFirstFrame) UpdateAnimation(0);
  if (startDelay > 0) {
    delayRoutine_ = StartCoroutine(StartDelayed(startDelay));
  } else {
    isPlaying = true;
    elapsedTime = 0;
  }
}

// isPlaying is not set until the wait is over, so Update does nothing in the meantime and the
// delay does not count towards the duration.
eng::Task UIAnimation::StartDelayed(float delay) {
  co_await eng::Delay(delay);
  isPlaying = true;
  elapsedTime = 0;
}

void UIAnimation::DestroyAnimation() {
  // The flag is set at once so that GetUIAnimation skips this component from now on, even for a
  // request made within the same call chain.
  isDestroyed = true;
  eng::Object::Destroy(this);
}

void UIAnimation::Update() {
  if (!isPlaying) return;
  elapsedTime += eng::Time::deltaTime();
  // The value is written before the end check, so the last frame lands on the final value. With a
  // duration of 0.3 and 0.35 elapsed, progress is capped at 1.
  UpdateAnimation(elapsedTime);
  if (elapsedTime < duration) return;
  // Cleared before the loop handling, because Play sets it again itself. It stays clear if Play
  // fails its target check or has a delay to wait out.
  isPlaying = false;
  switch (loopType) {
    case LoopType::Reverse:
      // The swapped ends must be used as they are: after 0 to 100 comes 100 to 0. Reading the
      // property instead could pick up another start when a custom curve does not finish at 1.
      useCurrentFrom = false;
      std::swap(fromValue, toValue);
      std::swap(fromColor, toColor);
      Play();
      break;
    case LoopType::Repeat:
      Play();
      break;
    case LoopType::None:
      // Marked as destroyed before the callbacks run, so a callback that creates an animation of
      // the same type gets a new component and not this finished one.
      if (destroyOnFinish) DestroyAnimation();
      RaiseFinished();
      break;
  }
}

void UIAnimation::RaiseFinished() {
  // A callback may add callbacks or start other animations; run the ones present now.
  auto callbacks = OnAnimationFinished;
  // The reference is read anew for each callback, since an earlier one may have destroyed the
  // object.
  eng::Ref<eng::GameObject> obj(gameObject());
  for (auto& cb : callbacks)
    if (cb) cb(obj.get());
}

float UIAnimation::GetLerpT(float time) const {
  // A duration of zero counts as complete, which avoids dividing by zero and makes the first
  // update write the end value.
  float p = duration == 0 ? 1.f : std::min(time, duration) / duration;
  return Ease(style, p, animationCurve);
}

void UIAnimation::UpdateAnimation(float time) {
  float t = GetLerpT(time);
  if (type == Type::Color) {
    if (!graphic) return;
    // Progress is clamped for colours, while numbers below may overshoot. With a custom curve
    // returning 1.2, a move from 0 to 100 reaches 120.
    graphic->color = eng::Color::Lerp(fromColor, toColor, std::clamp(t, 0.f, 1.f));
    return;
  }
  ApplyNumber(fromValue + (toValue - fromValue) * t);
}

// Reads the property that ApplyNumber writes, so the two switches must cover the same types.
// Colour is handled apart by the callers and has no number.
float UIAnimation::ReadNumber() const {
  eng::Transform* tr = transform();
  switch (type) {
    case Type::PositionX: return rectT ? rectT->anchoredPosition.x : 0.f;
    case Type::PositionY: return rectT ? rectT->anchoredPosition.y : 0.f;
    case Type::ScaleX: return tr->localScale().x;
    case Type::ScaleY: return tr->localScale().y;
    case Type::RotationZ: return tr->localRotation();
    case Type::Width: return rectT ? rectT->sizeDelta.x : 0.f;
    case Type::Height: return rectT ? rectT->sizeDelta.y : 0.f;
    case Type::Alpha: return canvasGroup ? canvasGroup->alpha : 0.f;
    case Type::Color: return 0.f;
  }
  return 0.f;
}

void UIAnimation::ApplyNumber(float v) {
  eng::Transform* tr = transform();
  switch (type) {
    case Type::PositionX:
      if (rectT) rectT->anchoredPosition.x = v;
      break;
    case Type::PositionY:
      if (rectT) rectT->anchoredPosition.y = v;
      break;
    case Type::ScaleX: {
      // The other axes are read back at each write, so a ScaleX and a ScaleY animation can run on
      // one object without undoing each other.
      eng::Vector3 s = tr->localScale();
      tr->SetLocalScale({v, s.y, s.z});
      break;
    }
    case Type::ScaleY: {
      eng::Vector3 s = tr->localScale();
      tr->SetLocalScale({s.x, v, s.z});
      break;
    }
    case Type::RotationZ: tr->SetLocalRotation(v); break;
    case Type::Width:
      if (rectT) rectT->sizeDelta.x = v;
      break;
    case Type::Height:
      if (rectT) rectT->sizeDelta.y = v;
      break;
    case Type::Alpha:
      if (canvasGroup) canvasGroup->alpha = v;
      break;
    case Type::Color: break;
  }
}

void UIAnimation::SetFromValue() {
  if (type == Type::Color) {
    if (graphic) fromColor = graphic->color;
    return;
  }
  fromValue = ReadNumber();
}

// --- on an object's components ------------------------------------------------

UIAnimation* UIAnimation::GetUIAnimation(eng::GameObject* obj, Type type) {
  // Reuses a live animation of this type, so repeated factory calls do not stack components
  // writing the same property. Otherwise one is added, and null comes back only for a null object.
  if (!obj) return nullptr;
  for (UIAnimation* a : obj->GetComponents<UIAnimation>())
    if (!a->isDestroyed && !a->IsDestroyRequested() && a->type == type) return a;
  UIAnimation* a = obj->AddComponent<UIAnimation>();
  a->type = type;
  return a;
}

// Only looks up: unlike GetUIAnimation it adds nothing and returns null when there is no match.
UIAnimation* UIAnimation::GetAnimation(eng::GameObject* obj, Type type) {
  if (!obj) return nullptr;
  for (UIAnimation* a : obj->GetComponents<UIAnimation>())
    if (a->type == type) return a;
  return nullptr;
}

std::vector<UIAnimation*> UIAnimation::GetAnimationsById(eng::GameObject* obj, const std::string& id) {
  std::vector<UIAnimation*> out;
  if (!obj) return out;
  for (UIAnimation* a : obj->GetComponents<UIAnimation>())
    if (a->id == id) out.push_back(a);
  return out;
}

void UIAnimation::PlayAllById(eng::GameObject* obj, const std::string& id) {
  for (UIAnimation* a : GetAnimationsById(obj, id)) a->Play();
}

void UIAnimation::StopAllById(eng::GameObject* obj, const std::string& id) {
  for (UIAnimation* a : GetAnimationsById(obj, id)) a->isPlaying = false;
}

// Removes the animations where they stand: values stay as last written and no finish callbacks are
// raised.
void UIAnimation::DestroyAllAnimations(eng::GameObject* obj) {
  if (!obj) return;
  for (UIAnimation* a : obj->GetComponents<UIAnimation>()) a->DestroyAnimation();
}

// --- factories -------------------------------------------------------------------

UIAnimation* UIAnimation::CreateUIAnimation(eng::GameObject* obj, Type type, float duration, bool useCurrentFrom) {
  UIAnimation* a = GetUIAnimation(obj, type);
  if (!a) return nullptr;
  a->duration = duration;
  a->destroyOnFinish = true;
  a->useCurrentFrom = useCurrentFrom;
  return a;
}

UIAnimation* UIAnimation::CreateAnimation(Type type, eng::GameObject* obj, bool useCurrentFrom, float from, float to,
                                          float duration) {
  // When useCurrentFrom is set, the from value stored below is only a placeholder, as Play
  // replaces it with the property's current value.
  UIAnimation* a = CreateUIAnimation(obj, type, duration, useCurrentFrom);
  if (!a) return nullptr;
  a->fromValue = from;
  a->toValue = to;
  return a;
}

UIAnimation* UIAnimation::CreateColorAnimation(eng::GameObject* obj, bool useCurrentFrom, eng::Color from,
                                               eng::Color to, float duration) {
  UIAnimation* a = CreateUIAnimation(obj, Type::Color, duration, useCurrentFrom);
  if (!a) return nullptr;
  if (!useCurrentFrom) a->fromColor = from;
  a->toColor = to;
  return a;
}

namespace {
eng::GameObject* ObjectOf(eng::Transform* t) { return t ? t->gameObject() : nullptr; }
}  // namespace

// Generates two overloads per property: without a start value the animation begins from the
// current one, and with it from the given one. NAME must match both a declared method and a Type
// enumerator.
#define KVO_NUMBER_FACTORY(NAME)                                                                      \
  UIAnimation* UIAnimation::NAME(eng::Transform* rect, float to, float duration) {                    \
    return CreateAnimation(Type::NAME, ObjectOf(rect), true, 0, to, duration);                        \
  }                                                                                                   \
  UIAnimation* UIAnimation::NAME(eng::Transform* rect, float from, float to, float duration) {        \
    return CreateAnimation(Type::NAME, ObjectOf(rect), false, from, to, duration);                    \
  }
KVO_NUMBER_FACTORY(PositionX)
KVO_NUMBER_FACTORY(PositionY)
KVO_NUMBER_FACTORY(ScaleX)
KVO_NUMBER_FACTORY(ScaleY)
KVO_NUMBER_FACTORY(RotationZ)
KVO_NUMBER_FACTORY(Width)
KVO_NUMBER_FACTORY(Height)
#undef KVO_NUMBER_FACTORY

namespace {
// Play refuses an alpha animation on an object without a canvas group, so one is added first. Null
// passes through and makes the factory return null.
eng::GameObject* WithCanvasGroup(eng::GameObject* obj) {
  if (obj && !obj->GetComponent<eng::CanvasGroup>()) obj->AddComponent<eng::CanvasGroup>();
  return obj;
}
}  // namespace

UIAnimation* UIAnimation::Alpha(eng::GameObject* obj, float to, float duration) {
  return CreateAnimation(Type::Alpha, WithCanvasGroup(obj), true, 0, to, duration);
}
UIAnimation* UIAnimation::Alpha(eng::GameObject* obj, float from, float to, float duration) {
  return CreateAnimation(Type::Alpha, WithCanvasGroup(obj), false, from, to, duration);
}
UIAnimation* UIAnimation::Alpha(eng::CanvasGroup* group, float to, float duration) {
  return CreateAnimation(Type::Alpha, group ? group->gameObject() : nullptr, true, 0, to, duration);
}
UIAnimation* UIAnimation::Alpha(eng::CanvasGroup* group, float from, float to, float duration) {
  return CreateAnimation(Type::Alpha, group ? group->gameObject() : nullptr, false, from, to, duration);
}
UIAnimation* UIAnimation::Color(eng::Graphic* graphic, eng::Color to, float duration) {
  return CreateColorAnimation(graphic ? graphic->gameObject() : nullptr, true, {}, to, duration);
}
UIAnimation* UIAnimation::Color(eng::Graphic* graphic, eng::Color from, eng::Color to, float duration) {
  return CreateColorAnimation(graphic ? graphic->gameObject() : nullptr, false, from, to, duration);
}

// Chains two colour fades: a duration of 0.4 gives 0.2 out and 0.2 in. The original colour
// supplies the tint, but alpha runs from 1 to 0 and back to 1, so the text ends fully opaque.
void UIAnimation::SwapText(eng::Text* text, const std::string& newText, float duration) {
  if (!text) return;
  eng::Color c = text->color;
  float half = duration / 2;
  UIAnimation* out = Color(text, c.WithAlpha(1), c.WithAlpha(0), half);
  if (!out) return;
  out->style = Style::EaseOut;
  eng::Ref<eng::Text> ref(text);
  out->OnAnimationFinished.push_back([ref, newText, c, half](eng::GameObject*) {
    if (!ref) return;
    ref->text = newText;
    // The fade-out component is already marked as destroyed here, so this call gets a fresh one
    // without the callback that is now running.
    UIAnimation* in = Color(ref.get(), c.WithAlpha(0), c.WithAlpha(1), half);
    if (!in) return;
    in->style = Style::EaseOut;
    in->Play();
  });
  out->Play();
}

}  // namespace Kvo
