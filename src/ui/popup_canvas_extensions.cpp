/*
 * Stateless helpers that convert between world and canvas space and test the pointer against the
 * UI; a missing canvas, camera or rectangle gives a default result.
 */
#include "ui/popup_canvas_extensions.h"

#include "engine/camera.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/object.h"

eng::Vector2 PopupCanvasExtensions::WorldToCanvas(const eng::RectTransform* canvas, eng::Vector3 worldPosition,
                                                  const eng::Camera* camera) {
  if (!camera) camera = eng::Camera::main();
  if (!canvas || !camera) return {};
  eng::Vector3 v = camera->WorldToViewportPoint(worldPosition);
  eng::Vector2 size = canvas->size();
  // The viewport runs from 0 to 1 from the bottom left, so taking off half the size moves the
  // origin to the centre: on a canvas 1000 wide, v.x = 0.75 gives 250.
  return {v.x * size.x - size.x / 2, v.y * size.y - size.y / 2};
}

eng::Rect PopupCanvasExtensions::GetWorldRect(const eng::RectTransform* rt) {
  if (!rt) return {};
  eng::Vector2 corners[4];
  rt->GetWorldCorners(corners);
  eng::Vector2 size = rt->size();
  eng::Vector3 scale = rt->lossyScale();
  return {corners[0].x, corners[0].y, size.x * scale.x, size.y * scale.y};
}

bool PopupCanvasExtensions::IsPointerOverUIObject() {
  for (const auto& hit : eng::EventSystem::RaycastAll(eng::Input::mousePosition()))
    if (hit.ui) return true;
  return false;
}
