#pragma once
// Tweens: small timed actions run by one manager in the frame's Tweens phase.
//   eng::Tween::To(img, get, set, 1.f, 0.25f).SetEase(eng::Ease::OutCubic).OnComplete(done);
//   auto s = eng::Sequence::Create();
//   s.Append(eng::DOScale(t, 1.2f, 0.1f)).Append(eng::DOScale(t, 1.f, 0.1f)).AppendCallback(done);
// Rules the game relies on:
// - a tween created before the Tweens phase (in Update, a routine, an input handler) advances
//   in that same frame; one created later (LateUpdate, a tween callback) from the next frame;
// - start values are read on the first update after the delay (From() sets them at once);
// - a tween dies with its target: once the target is destroyed the setter is never called
//   again, OnKill runs and OnComplete does not;
// - handles are cheap values; a finished or killed tween's handle is inert;
// - callbacks may start, kill or complete any tween, their own included.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

class Object;

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  // A single flash, which is a plain pass with the quadratic shape.
  InFlash, OutFlash, InOutFlash,
};

// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in 0..1 (t is clamped); 0 at 0 and 1 at 1 for every ease.
float Evaluate(Ease ease, float t);
// Name as written in code ("OutBack"); "Linear" for an unknown value.
const char* EaseName(Ease ease);

// A custom ease: progress 0..1 in, eased progress out (may leave 0..1).
using EaseCurve = std::function<float(float)>;

enum class LoopType {
  Restart,      // every pass runs from the start value to the end value
  Yoyo,         // passes alternate forwards and backwards
  Incremental,  // every pass starts where the previous one ended
};

namespace tween_detail {
// Handle operations; the handle classes below are thin wrappers over these.
void SetEase(uint64_t h, Ease e);
void SetEaseCurve(uint64_t h, EaseCurve c);
void SetDelay(uint64_t h, float s);
void SetLoops(uint64_t h, int loops, LoopType type);
void SetUpdate(uint64_t h, bool ignoreTimeScale);
void SetTimeScale(uint64_t h, float scale);
void SetId(uint64_t h, std::string id);
void OnStart(uint64_t h, std::function<void()> fn);
void OnUpdate(uint64_t h, std::function<void()> fn);
void OnComplete(uint64_t h, std::function<void()> fn);
void OnKill(uint64_t h, std::function<void()> fn);
void Kill(uint64_t h, bool complete);
void Complete(uint64_t h);
void Pause(uint64_t h);
void Play(uint64_t h);
void Restart(uint64_t h);
bool IsActive(uint64_t h);
bool IsPlaying(uint64_t h);
float Elapsed(uint64_t h, bool includeLoops);
float Duration(uint64_t h, bool includeLoops);
const Object* Target(uint64_t h);
}  // namespace tween_detail

// Controls shared by tweens and sequences; the setters chain.
template <class Self>
class TweenControl {
 public:
  Self& SetEase(Ease e) { tween_detail::SetEase(h_, e); return self(); }
  Self& SetEase(EaseCurve curve) { tween_detail::SetEaseCurve(h_, std::move(curve)); return self(); }
  Self& SetDelay(float seconds) { tween_detail::SetDelay(h_, seconds); return self(); }
  // loops: number of passes, -1 for endless.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) { tween_detail::SetLoops(h_, loops, type); return self(); }
  // true: runs on unscaled time, so it goes on while the game's time scale is 0.
  Self& SetUpdate(bool ignoreTimeScale) { tween_detail::SetUpdate(h_, ignoreTimeScale); return self(); }
  // Own speed factor on top of the game's time scale (0 holds it; negative counts as 0).
  // Top-level tweens and sequences only; may change while it runs.
  Self& SetTimeScale(float scale) { tween_detail::SetTimeScale(h_, scale); return self(); }
  Self& SetId(std::string id) { tween_detail::SetId(h_, std::move(id)); return self(); }
  Self& OnStart(std::function<void()> fn) { tween_detail::OnStart(h_, std::move(fn)); return self(); }
  Self& OnUpdate(std::function<void()> fn) { tween_detail::OnUpdate(h_, std::move(fn)); return self(); }
  Self& OnComplete(std::function<void()> fn) { tween_detail::OnComplete(h_, std::move(fn)); return self(); }
  Self& OnKill(std::function<void()> fn) { tween_detail::OnKill(h_, std::move(fn)); return self(); }

  // complete: jump to the end first (setter and OnComplete run).
  void Kill(bool complete = false) const { tween_detail::Kill(h_, complete); }
  // Jumps to the end of the last pass, runs OnComplete and kills the tween.
  void Complete() const { tween_detail::Complete(h_); }
  void Pause() const { tween_detail::Pause(h_); }
  void Play() const { tween_detail::Play(h_); }
  // Back to the start value, delay included, and playing.
  void Restart() const { tween_detail::Restart(h_); }
  bool IsActive() const { return tween_detail::IsActive(h_); }
  bool IsPlaying() const { return tween_detail::IsPlaying(h_); }
  // Seconds played, delay excluded.
  float Elapsed(bool includeLoops = true) const { return tween_detail::Elapsed(h_, includeLoops); }
  // Length of one pass or of all passes (infinite for endless loops), delay excluded.
  float Duration(bool includeLoops = true) const { return tween_detail::Duration(h_, includeLoops); }
  const Object* target() const { return tween_detail::Target(h_); }
  uint64_t handle() const { return h_; }
  explicit operator bool() const { return IsActive(); }

 protected:
  TweenControl() = default;
  explicit TweenControl(uint64_t h) : h_(h) {}
  uint64_t h_ = 0;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenControl<Tween> {
 public:
  Tween() = default;  // inert
  explicit Tween(uint64_t h) : TweenControl(h) {}

  // target: the object the tween belongs to (its death kills the tween); may be null.
  static Tween To(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                  float duration);
  static Tween To(const Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
                  float duration);
  static Tween To(const Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                  float duration);
  static Tween To(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                  float duration);
  // A tween with its own evaluation (punch, shake, path): `capture` runs where start values
  // are read, `apply` gets the eased progress and the number of completed incremental passes.
  static Tween Custom(const Object* target, float duration, std::function<void()> capture,
                      std::function<void(float eased, int cycles)> apply);

  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Runs from `end` (an offset from the current value when relative) to the current value;
  // the target takes the from-value at once.
  Tween& From(bool relative = false);
};

class Sequence : public TweenControl<Sequence> {
 public:
  Sequence() = default;  // inert
  explicit Sequence(uint64_t h) : TweenControl(h) {}

  // target (optional): the sequence dies with it and Tweens::Kill(target) finds it. A sequence
  // also dies when the target of one of its tweens dies, since its callbacks may use it.
  static Sequence Create(const Object* target = nullptr);

  // The sequence drives the tweens put into it; they must not have started yet.
  Sequence& Append(const Tween& t);
  Sequence& Join(const Tween& t);  // at the start of the tween, callback or interval added before
  Sequence& Insert(float atTime, const Tween& t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);
};

// Operations on every tween at once.
class Tweens {
 public:
  // Tweens and sequences whose target is `target`, and tweens of it inside sequences
  // (those sequences go on without them). Returns how many were killed.
  static int Kill(const Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  static int KillById(const std::string& id, bool complete = false);
  static int Complete(const Object* target);
  // True while a live tween (playing or paused) animates `target`.
  static bool IsTweening(const Object* target);
  static int ActiveCount();  // live tweens and sequences (paused too), nested ones excluded
};

}  // namespace eng
