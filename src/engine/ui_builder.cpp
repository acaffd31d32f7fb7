/*
 * Builds UI objects in two steps: a Layout is computed as plain data, then Apply copies it onto a
 * RectTransform. The widget helpers go through CreateObject, and AddButton is itself made from
 * AddImage and AddText. When no object could be created, the null is passed up to the caller
 * instead of a widget.
 */
#include "engine/ui_builder.h"

#include "engine/canvas.h"

namespace eng {

UIBuilder::Layout UIBuilder::Anchored(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
  Layout l;
  l.anchorMin = l.anchorMax = anchor;
  l.pivot = pivot;
  l.position = position;
  l.size = size;
  return l;
}

UIBuilder::Layout UIBuilder::Stretch(float left, float right, float top, float bottom) {
  Layout l;
  l.anchorMin = {0, 0};
  l.anchorMax = {1, 1};
  // With anchors at the parent's corners, size is relative to the parent, so insets count
  // negative. Left 10 and right 30 in a 100 wide parent give size -40 and position -10: 60 wide,
  // centred at 40, spanning 10 to 70. This relies on the default centre pivot.
  l.size = {-(left + right), -(top + bottom)};
  l.position = {(left - right) / 2, (bottom - top) / 2};
  return l;
}

UIBuilder::Layout UIBuilder::FromTopLeft(float x, float y, float w, float h) {
  // Anchored y grows upwards, hence the sign: (100, 50) becomes (100, -50) from the top-left
  // anchor.
  return Anchored({0, 1}, {x, -y}, {w, h});
}

GameObject* UIBuilder::CreateCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::CreateUI(name);
  auto* c = go->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  go->AddComponent<CanvasScaler>();
  // Sizes the root now, with the scaler already added, instead of waiting for the AfterLate pass.
  c->UpdateRootRect();
  return go;
}

void UIBuilder::Apply(RectTransform* rt, const Layout& l) {
  if (!rt) return;
  rt->anchorMin = l.anchorMin;
  rt->anchorMax = l.anchorMax;
  rt->pivot = l.pivot;
  rt->anchoredPosition = l.position;
  rt->sizeDelta = l.size;
}

GameObject* UIBuilder::CreateObject(const std::string& name, Transform* parent, const Layout& l) {
  GameObject* go = GameObject::CreateUI(name, parent);
  if (go) Apply(go->rectTransform(), l);
  return go;
}

Image* UIBuilder::AddImage(const std::string& name, Transform* parent, const Layout& l, Sprite sprite, Color color) {
  GameObject* go = CreateObject(name, parent, l);
  if (!go) return nullptr;
  auto* img = go->AddComponent<Image>();
  img->sprite = sprite;
  img->color = color;
  return img;
}

Text* UIBuilder::AddText(const std::string& name, Transform* parent, const Layout& l, const std::string& text,
                         int fontSize, Color color, TextAnchor alignment) {
  GameObject* go = CreateObject(name, parent, l);
  if (!go) return nullptr;
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  return t;
}

Button* UIBuilder::AddButton(const std::string& name, Transform* parent, const Layout& l, Sprite sprite, Color color,
                             const std::string& label, std::function<void()> onClick, int fontSize, Color labelColor) {
  // The image comes first because it is both the button's target graphic and the label's parent.
  Image* img = AddImage(name, parent, l, sprite, color);
  if (!img) return nullptr;
  // Without a border there are no slices to keep, so the image keeps its default type.
  if (sprite && !sprite.border().IsZero()) img->type = Image::Type::Sliced;
  auto* b = img->gameObject()->AddComponent<Button>();
  b->targetGraphic = img;
  if (!label.empty()) AddText("Text", img->transform(), Stretch(), label, fontSize, labelColor, TextAnchor::MiddleCenter);
  if (onClick) b->onClick.AddListener(std::move(onClick));
  return b;
}

}  // namespace eng
