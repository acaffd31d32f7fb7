#pragma once
// Attached to an animator state: switches layers on or off as the state is entered.
#include <vector>

#include "engine/animator.h"

class ControlLayerBehaviour : public eng::StateMachineBehaviour {
 public:
  struct LayerEnable {
    int layerID = 0;
    bool enable = false;
  };
  std::vector<LayerEnable> layers;

  void OnStateEnter(eng::Animator& animator, int layerIndex) override {
    (void)layerIndex;
    for (const auto& l : layers) animator.SetLayerWeight(l.layerID, l.enable ? 1.f : 0.f);
  }
};
