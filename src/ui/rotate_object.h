#pragma once
// Keeps an object turning about z, a full turn every `time` seconds.
#include "engine/math.h"
#include "engine/object.h"

class RotateObject : public eng::Component {
 public:
  float time = 2;
  bool isRight = false;
  eng::Vector3 rot{0, 0, 1};  // not used

  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
};
