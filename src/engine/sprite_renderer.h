#pragma once
#include "engine/object.h"
#include "engine/render_context.h"
#include "engine/sprite.h"

namespace eng {

// A sprite on a world object, drawn through the camera; size is the sprite's native size over its
// pixels per unit (times the transform scale), or `size` when drawMode is Sliced.
class SpriteRenderer : public Component {
 public:
  enum class DrawMode { Simple, Sliced };
  Sprite sprite;
  Color color = Color::white();
  bool flipX = false, flipY = false;
  int sortingOrder = 0;
  DrawMode drawMode = DrawMode::Simple;
  Vector2 size{1, 1};  // world units, Sliced

  void Awake() override;
  bool WantsUpdate() const override { return false; }
  // Local bounds centred on the pivot.
  Rect LocalBounds() const;
  void Draw(RenderContext& rc, const Transform::Affine& toTarget);

 private:
  mutable int lastW_ = -1, lastH_ = -1;
};

}  // namespace eng
