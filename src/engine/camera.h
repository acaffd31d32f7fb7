#pragma once
#include "engine/object.h"

namespace eng {

// Orthographic camera for world objects; its size is half the view height in world units.
class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  int depth = 0;
  bool orthographic = true;

  void Awake() override;
  bool WantsUpdate() const override { return false; }
  // The enabled camera tagged "MainCamera", else the first enabled camera.
  static Camera* main();
  float aspect() const;
  float pixelsPerUnit() const;  // screen pixels per world unit
  // Screen points have the origin at the bottom-left, y up, 1080 x 1920.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // World -> screen as an affine map.
  Transform::Affine WorldToScreenMatrix() const;
};

}  // namespace eng
