#pragma once
// A number that pops, jumps up a little and fades: plain, critical or magic (its three child
// texts, in that order).
#include "engine/canvas.h"
#include "engine/object.h"
#include "engine/text.h"

class TextDamage : public eng::Component {
 public:
  static constexpr float kRise = 55.f;
  static constexpr float kFadeDelay = 0.5f;
  static constexpr float kFadeTime = 0.15f;

  eng::Ref<eng::Text> textDamage;
  eng::Ref<eng::Text> textDamageCri;
  eng::Ref<eng::Text> textDamageMagic;
  eng::Ref<eng::CanvasGroup> canvasGroup;

  void Awake() override;
  void Damage(int damage, bool isCritical, int num);
  void Reset();
  void OffTextEffect();
  bool WantsUpdate() const override { return false; }
};
