#pragma once
#include "engine/object.h"

namespace eng {

// World-object hit shapes: they receive the pointer events through the camera when no UI element
// is on top of them.
class Collider2D : public Component {
 public:
  Vector2 offset;
  void Awake() override;
  bool WantsUpdate() const override { return false; }
  // Point in world space.
  virtual bool OverlapPoint(Vector2 world) const = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};
  bool OverlapPoint(Vector2 world) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  bool OverlapPoint(Vector2 world) const override;
};

}  // namespace eng
