#pragma once
// Base UI component of the framework: its rectangle and its canvas group (added on first use),
// plus small shake, pulse and twist effects for screens that want them.
#include <cstdint>

#include "engine/object.h"
#include "engine/task.h"

namespace eng {
class CanvasGroup;
}

namespace Kvo {

class UIWidget : public eng::Component {
 public:
  eng::RectTransform* RectT() const { return gameObject()->rectTransform(); }
  eng::CanvasGroup* CG();

  // Jiggles the anchored position by up to `strength` pixels, fading out over `duration`.
  void Shake(float duration = 0.4f, float strength = 12.f);
  // Grows to `scale` and back, once.
  void Pulse(float duration = 0.3f, float scale = 1.1f);
  // Rocks about z by up to `degrees`, fading out.
  void Twist(float duration = 0.4f, float degrees = 10.f);

  eng::Ref<eng::CanvasGroup> canvasGroup;
  uint64_t shakeRoutine = 0;
  uint64_t pulseRoutine = 0;
  uint64_t twistRoutine = 0;

 private:
  eng::Task ShakeRoutine(float duration, float strength);
  eng::Task PulseRoutine(float duration, float scale);
  eng::Task TwistRoutine(float duration, float degrees);
};

// A target that scene events can call; its shake does nothing.
class UIAnimationBehaviour : public UIWidget {
 public:
  void Shake() {}
  bool WantsUpdate() const override { return false; }
};

}  // namespace Kvo
