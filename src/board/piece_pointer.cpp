/*
 * Carries the finger from screen space to the parent's local space, from there to the piece's
 * anchored space, and last shifts it by the lowest brick; no state is kept between calls.
 */
#include "board/piece_pointer.h"

#include "board/figures.h"
#include "engine/canvas.h"

// The anchors mark out an area of the parent, and the pivot picks the point in it that anchored
// positions count from. With a parent rect at x -50, width 100 and both anchors at 0.5, that point
// is 0, so local x 30 stays 30.
eng::Vector2 PiecePointer::LocalToAnchored(const eng::RectTransform* piece, eng::Vector2 local) {
  const eng::Rect pr = piece->ParentRect();
  const float ax0 = pr.x + pr.width * piece->anchorMin.x, ax1 = pr.x + pr.width * piece->anchorMax.x;
  const float ay0 = pr.y + pr.height * piece->anchorMin.y, ay1 = pr.y + pr.height * piece->anchorMax.y;
  return {local.x - (ax0 + (ax1 - ax0) * piece->pivot.x), local.y - (ay0 + (ay1 - ay0) * piece->pivot.y)};
}

eng::Vector2 PiecePointer::AnchoredFingerPoint(const eng::RectTransform* piece, eng::Vector2 screenPoint,
                                               const eng::Camera* camera,
                                               const std::vector<eng::Ref<Brick>>& bricks) {
  if (!piece) return {};
  eng::Vector2 local;
  const auto* parent = dynamic_cast<const eng::RectTransform*>(piece->parent());
  if (parent)
    eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screenPoint, camera, local);
  std::vector<eng::Vector2> positions;
  for (const eng::Ref<Brick>& b : bricks)
    if (Brick* brick = b.get())
      if (eng::RectTransform* r = brick->Rect()) positions.push_back(r->anchoredPosition);
  // The rotation matters because turning the piece can make another brick the lowest. A lowest y
  // of -40 holds the piece 40 above the finger.
  const float lowest = Figures::LowestRotatedY(positions, piece->localRotation());
  const eng::Vector2 anchored = LocalToAnchored(piece, local);
  return {anchored.x, anchored.y - lowest};
}

bool PiecePointer::AnyBrick(const std::vector<eng::Ref<Brick>>& bricks) {
  for (const eng::Ref<Brick>& b : bricks)
    if (b) return true;
  return false;
}
