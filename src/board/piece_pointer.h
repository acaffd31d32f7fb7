#pragma once
// Where a dragged piece is held: the finger's point in the piece's parent, as the piece's
// anchored position, lowered by its lowest brick (turned with the piece), so that holding the
// piece there puts its lowest brick on the finger.
#include <vector>

#include "board/brick.h"
#include "engine/math.h"

namespace eng {
class Camera;
}

class PiecePointer {
 public:
  static eng::Vector2 AnchoredFingerPoint(const eng::RectTransform* piece, eng::Vector2 screenPoint,
                                          const eng::Camera* camera, const std::vector<eng::Ref<Brick>>& bricks);
  // The anchored position that puts the piece's pivot on a point of its parent's local space.
  static eng::Vector2 LocalToAnchored(const eng::RectTransform* piece, eng::Vector2 local);
  static bool AnyBrick(const std::vector<eng::Ref<Brick>>& bricks);
};
