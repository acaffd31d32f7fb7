/*
 * Tests world points against box and circle shapes by moving each point into the object's local
 * space, where offset and size apply; edges count as inside.
 */
#include "engine/collider_2d.h"

#include "engine/ui_system.h"

namespace eng {

void Collider2D::Awake() { detail::EnsureUISystem(); }

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
  Vector2 local = transform()->InverseTransformPoint(world) - offset;
  return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vector2 world) const {
  Vector2 local = transform()->InverseTransformPoint(world) - offset;
  return local.Magnitude() <= radius;
}

}  // namespace eng
