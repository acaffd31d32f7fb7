#pragma once
// Canvas helpers of the older popups.
#include "engine/math.h"

namespace eng {
class Camera;
class RectTransform;
}

class PopupCanvasExtensions {
 public:
  // A world point in the canvas's own coordinates, centred (null camera: the main one).
  static eng::Vector2 WorldToCanvas(const eng::RectTransform* canvas, eng::Vector3 worldPosition,
                                    const eng::Camera* camera = nullptr);
  // Bottom-left world corner and world size of the rectangle.
  static eng::Rect GetWorldRect(const eng::RectTransform* rectTransform);
  // Whether a UI element lies under the pointer.
  static bool IsPointerOverUIObject();
};
