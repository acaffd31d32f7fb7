#pragma once
// Screen effects by resource path ("DestroyVFX", "CoinVFX", ...): object templates registered
// with eng::PrefabRegistry together with how long a spawned copy lives, spawned under a parent
// and destroyed when their time is up. A path registered with a renew hook keeps a few finished
// copies hidden instead, and the next spawn takes one, renewed to look as a new one would: an
// effect paid for on every move then costs no object building.
//   eng::Effects::Spawn("DestroyVFX", field, GetBrickPosition(c), size * 3.f);
//   eng::Effects::SpawnAt("CoinVFX", field->parent(), brick->transform()->position());
#include <functional>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"

namespace eng {

// Destroys its object `seconds` after it was added (scaled time, or real time).
class AutoDestroy : public Component {
 public:
  explicit AutoDestroy(float seconds = 1.f, bool unscaledTime = false) : seconds_(seconds), unscaled_(unscaledTime) {}
  float seconds() const { return seconds_; }
  bool unscaledTime() const { return unscaled_; }
  void Awake() override;
  bool WantsUpdate() const override { return false; }

 private:
  Task Countdown();
  float seconds_;
  bool unscaled_;
};

class Effects {
 public:
  // Puts a kept copy's insides back to how its template built them and starts its animations
  // again. Its root (name, place, size, scale, sibling order) and its particle emitters (they
  // play again when shown) are renewed by Effects.
  using Renew = std::function<void(GameObject*)>;
  // Finished copies kept per path, at most.
  static constexpr int kMaxKept = 3;

  // lifetime: seconds a spawned copy lives (0: until someone destroys it); unscaledTime: it
  // runs on real time (effects over a paused game). renew (with a lifetime): finished copies
  // are kept for the next spawn instead of destroyed, so a caller destroys such a copy only at
  // once (a destroy with a delay could land on its next life).
  static void Register(const std::string& path, Prefab prefab, float lifetime, bool unscaledTime = false,
                       Renew renew = {});
  static bool Has(std::string_view path);
  // 0 for a path registered without a lifetime or not at all.
  static float Lifetime(std::string_view path);
  // Finished copies of the path waiting for a spawn.
  static int KeptCount(std::string_view path);

  // A copy of the template under `parent`, named after the path, as the template places it.
  // Null (logged) for an unknown path.
  static GameObject* Spawn(std::string_view path, Transform* parent);
  // UI: anchored at `anchor` of the parent (both anchor corners there), at that anchored
  // position and size.
  static GameObject* Spawn(std::string_view path, Transform* parent, Vector2 anchoredPosition, Vector2 size,
                           Vector2 anchor = {0.5f, 0.5f});
  // At a world position (UI: the canvas's space) under `parent`.
  static GameObject* SpawnAt(std::string_view path, Transform* parent, Vector3 worldPosition);
};

}  // namespace eng
