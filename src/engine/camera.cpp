/*
 * Converts between world, screen and viewport coordinates for an orthographic view centred on the
 * camera. The conversions share one scale-and-offset matrix or its inverse, so a change there
 * affects both directions.
 */
#include "engine/camera.h"

#include "engine/canvas.h"
#include "engine/component_registry.h"
#include "engine/ui_system.h"

namespace eng {

void Camera::Awake() {
  detail::EnsureUISystem();
  ComponentRegistry<Camera>::Add(this);
}

// A tagged camera wins even when an untagged one comes first; null if none is enabled.
Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : ComponentRegistry<Camera>::Alive()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject()->tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }

float Camera::pixelsPerUnit() const {
  // Size 5 gives 960 / 5 = 192 pixels per unit. The fallback of 1 avoids dividing by a near-zero
  // size.
  return orthographicSize > 1e-6f ? (Screen::height() * 0.5f) / orthographicSize : 1.f;
}

Transform::Affine Camera::WorldToScreenMatrix() const {
  Vector3 p = transform()->position();
  float k = pixelsPerUnit();
  Transform::Affine m;
  m.a = k;
  m.d = k;
  m.tx = Screen::width() * 0.5f - p.x * k;
  m.ty = Screen::height() * 0.5f - p.y * k;
  return m;
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
  Vector2 s = WorldToScreenMatrix().Apply({w.x, w.y});
  // Here z is the distance from the camera's z, and ScreenToWorldPoint adds it back.
  return {s.x, s.y, w.z - transform()->position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  Vector2 w = WorldToScreenMatrix().Inverse().Apply({s.x, s.y});
  return {w.x, w.y, transform()->position().z + s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  return ScreenToWorldPoint({v.x * Screen::width(), v.y * Screen::height(), v.z});
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  Vector3 s = WorldToScreenPoint(w);
  return {s.x / Screen::width(), s.y / Screen::height(), s.z};
}

}  // namespace eng
