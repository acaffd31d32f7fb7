#pragma once
// Gives the first canvas under its object the main camera, so a board drawn in world space
// lines up with the scene's camera.
#include "engine/canvas.h"
#include "engine/object.h"

class SetCameraToCanvas : public eng::Component {
 public:
  eng::Ref<eng::Canvas> canvas;  // found and kept on first use

  void Start() override;
  bool WantsUpdate() const override { return false; }
};
