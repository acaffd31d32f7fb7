/*
 * Fits overlay canvases to the screen and converts points between the screen and rectangles inside
 * a canvas. Scaling and mapping both start from the root canvas, so nested canvases follow its
 * render mode and scaler. Rectangle hit tests build on the local-point conversion.
 */
#include "engine/canvas.h"

#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/frame_scene.h"
#include "engine/ui_system.h"

namespace eng {

void Canvas::Awake() {
  detail::EnsureUISystem();
  ComponentRegistry<Canvas>::Add(this);
  UpdateRootRect();
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>())
      if (c->enabled()) root = c;
  return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

float CanvasScaler::ComputeScaleFactor() const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  float sw = float(Screen::width()), sh = float(Screen::height());
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Logarithmic blend between matching width and height.
  float lw = std::log2(sw / referenceResolution.x), lh = std::log2(sh / referenceResolution.y);
  float m = Mathf::Clamp01(matchWidthOrHeight);
  // Blending in logarithms balances doubling against halving: width ratio 2 and height ratio 0.5
  // at match 0.5 give 1, where a plain average would give 1.25.
  return std::pow(2.f, lw + (lh - lw) * m);
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::WorldSpace) return 1;
  if (auto* s = root->GetComponent<CanvasScaler>()) return s->ComputeScaleFactor();
  return 1;
}

void Canvas::UpdateRootRect() {
  if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float s = scaleFactor();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->pivot = {0.5f, 0.5f};
  // Size is divided by the scale that is applied below, so the result still fills the screen: at
  // scale 2 the rect is 540 x 960 units.
  rt->sizeDelta = {Screen::width() / s, Screen::height() / s};
  rt->anchoredPosition = {Screen::width() * 0.5f, Screen::height() * 0.5f};
  rt->SetLocalScale({s, s, 1});
  rt->SetLocalRotation(0);
}

void RectMask2D::Awake() { detail::EnsureUISystem(); }

// --- RectTransformUtility -----------------------------------------------------------

namespace {
// Canvas (UI world) space -> screen for the canvas holding rt.
Transform::Affine CanvasMap(const RectTransform* rt, const Camera* cam) {
  Canvas* c = rt ? rt->gameObject()->GetComponentInParent<Canvas>() : nullptr;
  // A rectangle outside any canvas gets the default map.
  if (!c) return {};
  Canvas* root = c->rootCanvas();
  return FrameScene::CanvasToScreen(root, const_cast<Camera*>(cam));
}
}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rt, Vector2 screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
  if (!rt) return false;
  Vector2 w = CanvasMap(rt, cam).Inverse().Apply(screenPoint);
  worldPoint = {w.x, w.y, 0};
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
  if (!rt) return false;
  // The rightmost map applies first: local to canvas space, then canvas to screen.
  Transform::Affine m = CanvasMap(rt, cam) * rt->LocalToWorld();
  float det = m.a * m.d - m.b * m.c;
  // A rectangle scaled to zero has no inverse, so the call fails and leaves localPoint untouched.
  if (std::fabs(det) < 1e-12f) return false;
  localPoint = m.Inverse().Apply(screenPoint);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screenPoint, const Camera* cam) {
  Vector2 local;
  // A point that can't be mapped counts as outside.
  if (!ScreenPointToLocalPointInRectangle(rt, screenPoint, cam, local)) return false;
  return rt->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 worldPoint) {
  // Without a camera the point is taken to be in screen pixels already, as on an overlay canvas.
  if (!cam) return {worldPoint.x, worldPoint.y};
  Vector3 s = cam->WorldToScreenPoint(worldPoint);
  return {s.x, s.y};
}

}  // namespace eng
