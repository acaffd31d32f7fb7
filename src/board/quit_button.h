#pragma once
// Quits the application when its button is tapped.
#include "engine/object.h"

class QuitButton : public eng::Component {
 public:
  void Start() override;
  bool WantsUpdate() const override { return false; }
};
