#pragma once
// Stops the game's time while its object is shown.
#include "engine/object.h"

class Pause : public eng::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }
};
