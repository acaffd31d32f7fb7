/*
 * Hands the main camera to the assigned canvas, or one found below.
 */
#include "board/set_camera_to_canvas.h"

#include "engine/camera.h"

void SetCameraToCanvas::Start() {
  if (!canvas) canvas = GetComponentInChildren<eng::Canvas>(true);
  if (eng::Canvas* c = canvas.get()) c->worldCamera = eng::Camera::main();
}
