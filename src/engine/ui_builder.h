#pragma once
// Small helpers for building screens in code: a UI object with its rect set in one call,
// and the common widgets on it.
#include <functional>
#include <string>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/text.h"

namespace eng {

class UIBuilder {
 public:
  struct Layout {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vector2 position;     // anchored position
    Vector2 size{100, 100};  // size delta
  };
  // Fixed size at an anchor point of the parent.
  static Layout Anchored(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
  // Stretched over the parent with insets.
  static Layout Stretch(float left = 0, float right = 0, float top = 0, float bottom = 0);
  // Centre given from the parent's top-left corner, y down (as canvas pixels on a full-screen parent).
  static Layout FromTopLeft(float x, float y, float w, float h);

  // An overlay canvas (1080 x 1920 reference) with its scaler.
  static GameObject* CreateCanvas(const std::string& name, int sortingOrder = 0);
  static GameObject* CreateObject(const std::string& name, Transform* parent, const Layout& l);
  static void Apply(RectTransform* rt, const Layout& l);

  static Image* AddImage(const std::string& name, Transform* parent, const Layout& l, Sprite sprite = {},
                         Color color = Color::white());
  static Text* AddText(const std::string& name, Transform* parent, const Layout& l, const std::string& text,
                       int fontSize = 40, Color color = Color::black(), TextAnchor alignment = TextAnchor::MiddleCenter);
  // A button with a background image and a centred label child ("Text"); `label` empty: none.
  static Button* AddButton(const std::string& name, Transform* parent, const Layout& l, Sprite sprite, Color color,
                           const std::string& label, std::function<void()> onClick = {}, int fontSize = 44,
                           Color labelColor = Color::white());
};

}  // namespace eng
