#pragma once
// Canvases, their scaler and canvas groups.
#include "engine/object.h"

namespace eng {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// A root of UI drawing. An overlay canvas covers the 1080 x 1920 screen: its UI space is screen
// pixels with the origin at the bottom-left and y up. A nested canvas with overrideSorting draws
// at its own sortingOrder (a lifted object drawn above the rest).
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  Ref<Camera> worldCamera;  // world-space canvases; null: the main camera

  void Awake() override;
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  float scaleFactor() const;
  // Sizes and places a root overlay canvas on the screen (called every frame before layout).
  void UpdateRootRect();
  bool WantsUpdate() const override { return false; }
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1;  // ConstantPixelSize
  float ComputeScaleFactor() const;
  bool WantsUpdate() const override { return false; }
};

// Alpha multiplies down the tree; interactable and blocksRaycasts switch off widgets below.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  bool WantsUpdate() const override { return false; }
};

// Clips the drawing and hit-testing of its children to its rectangle.
class RectMask2D : public Component {
 public:
  void Awake() override;
  bool WantsUpdate() const override { return false; }
};

class Screen {
 public:
  // The canvas is always 1080 x 1920; the window shows it scaled with letterboxing.
  static int width() { return 1080; }
  static int height() { return 1920; }
};

class RectTransformUtility {
 public:
  // Screen point (origin bottom-left, y up) to a point in the rect's local space. `cam` is used
  // for world-space canvases (null: the main camera). False when the point cannot be mapped.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screenPoint, const Camera* cam,
                                                 Vector2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rt, Vector2 screenPoint, const Camera* cam,
                                                 Vector3& worldPoint);
  static bool RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screenPoint, const Camera* cam = nullptr);
  // A UI-space point (the canvas's world space) to the screen.
  static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
};

}  // namespace eng
