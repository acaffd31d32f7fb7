#pragma once
#include <string>

#include "engine/font.h"
#include "engine/object.h"
#include "engine/render_context.h"
#include "engine/text.h"

namespace eng {

// Text on a world object: `characterSize` is the line height in world units.
class WorldText : public Component {
 public:
  std::string text;
  Font font = Font::Default();
  float characterSize = 0.5f;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  Color color = Color::white();
  int sortingOrder = 0;
  bool richText = false;

  void Awake() override;
  bool WantsUpdate() const override { return false; }
  void Draw(RenderContext& rc, const Transform::Affine& toTarget, float pixelsPerUnit);
};

}  // namespace eng
