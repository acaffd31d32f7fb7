#pragma once
// Base of the scene controllers: registers itself as the manager's current base when its scene
// creates it. A controller that overrides Awake without calling this one does not register.
#include "engine/object.h"

class CtrBase : public eng::Component {
 public:
  void Awake() override;
  void Start() override {}
};
