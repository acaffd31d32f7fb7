#pragma once
// The pooled combo picture: it jumps in large, bounces down to its size and fades away, then
// goes back to its pool. The modes with combos take one from the pool and call SetCombo.
#include "engine/image.h"
#include "engine/object.h"

class ComboEffect : public eng::Component {
 public:
  static constexpr int kComboSprites = 10;
  static constexpr float kBounceTime = 0.15f;
  static constexpr float kFadeTime = 1.f;

  eng::Ref<eng::Image> imageCombo;
  eng::Ref<eng::Image> imageCombo_overay;

  // The picture index for a combo count: count - 1 within 0 .. 9 (and within the sprites there are).
  static int ComboIndex(int comboCount, int spriteCount = kComboSprites);
  // The scale the picture jumps in at: its index + 1.5.
  static float StartScale(int index) { return index + 1.5f; }

  void SetCombo();

  void OnDisable() override;
  bool WantsUpdate() const override { return false; }

 private:
  void StopTweens();
  void Release();
};

// The combo object template: the picture with its words and a bright copy over it.
eng::GameObject* BuildComboEffect(eng::Transform* parent);
