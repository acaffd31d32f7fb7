#pragma once
// Attached to an animator state: switches layers on or off as the state is entered.
#include <vector>

#include "engine/animator.h"

class ControlLayerBehaviour {
 public:
  struct LayerEnable {
    int layerID = 0;
    bool enable = false;
  };
  std::vector<LayerEnable> layers;

  void OnStateEnter(eng::Animator& animator) const {
    for (const auto& l : layers) animator.SetLayerWeight(l.layerID, l.enable ? 1.f : 0.f);
  }

  // Runs OnStateEnter each time `animator` enters `state` (the state's enter hook).
  void AttachTo(eng::Animator& animator, eng::AnimatorState& state) const {
    eng::Ref<eng::Animator> a(&animator);
    ControlLayerBehaviour copy = *this;
    state.OnEnter([a, copy] {
      if (a) copy.OnStateEnter(*a);
    });
  }
};
