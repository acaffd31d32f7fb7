#pragma once
// Makes the pool of combo pictures when the play scene opens; the modes with combos spawn
// from it with pComboEffect.
#include "engine/object.h"

class CtrPool : public eng::Component {
 public:
  static CtrPool* instance();

  eng::Prefab pComboEffect;

  void Awake() override;
  bool WantsUpdate() const override { return false; }
};
