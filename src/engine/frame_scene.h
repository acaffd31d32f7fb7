#pragma once
// What is drawn and hit-tested this frame, in draw order. Internal to engine/.
#include <vector>

#include "engine/object.h"
#include "engine/render_context.h"

namespace eng {

class Graphic;
class Canvas;
class Camera;
class SpriteRenderer;
class WorldText;
class Collider2D;

struct CanvasItem {
  Graphic* graphic = nullptr;
  Transform::Affine toTarget;  // local -> target px
  float alpha = 1;
  bool clipped = false;
  PixelRect clip;
  bool blocksRaycasts = true;
  bool hasRect = false;  // on a RectTransform, whose rectangle the walk found: `rect`
  Rect rect;
};

struct CanvasBatch {
  Canvas* canvas = nullptr;
  int sortingOrder = 0;
  bool world = false;
  int order = 0;
  Camera* camera = nullptr;
  std::vector<CanvasItem> items;
};

struct WorldItem {
  SpriteRenderer* sprite = nullptr;
  WorldText* text = nullptr;
  int sortingOrder = 0;
  int order = 0;
  Transform::Affine world;
};

struct ColliderItem {
  Collider2D* collider = nullptr;
  int sortingOrder = 0;
  int order = 0;
};

struct FrameScene {
  std::vector<CanvasBatch> canvases;  // draw order
  std::vector<WorldItem> world;       // draw order
  std::vector<ColliderItem> colliders;
  Camera* camera = nullptr;
  // Screen (y up) -> target px (y down).
  static Transform::Affine ScreenToTarget();
  static Transform::Affine CanvasToScreen(const Canvas* c, Camera* cam);
  void Build(bool forHitTest);
  // The objects walked are found again only after the scene's shape changed (Engine::sceneEpoch);
  // this makes the next Build find them anew (tests compare the two).
  static void ForgetWalk();

 private:
  std::vector<std::vector<CanvasItem>> spareItems_;  // emptied batches' lists, kept for their room
};

// Draws the whole scene into the current render context.
void DrawFrameScene(RenderContext& rc);

}  // namespace eng
