#pragma once
// A brick written out as text: everything it shows and how it takes touches, over its whole
// tree, hidden parts included. Two bricks that look and act the same give the same text.
#include <sstream>
#include <string>

#include "board/brick.h"
#include "engine/graphic.h"
#include "engine/object.h"
#include "engine/text.h"

namespace brick_look {

inline void Describe(const eng::Transform* t, std::ostringstream& out) {
  const eng::GameObject* go = t->gameObject();
  const eng::Vector3 scale = t->localScale();
  out << go->name << (go->activeSelf() ? " on" : " off") << " scale " << scale.x << ',' << scale.y << " turn "
      << t->localRotation();
  if (const auto* rt = go->rectTransform())
    out << " anchors " << rt->anchorMin.x << ',' << rt->anchorMin.y << ',' << rt->anchorMax.x << ',' << rt->anchorMax.y
        << " pivot " << rt->pivot.x << ',' << rt->pivot.y << " at " << rt->anchoredPosition.x << ','
        << rt->anchoredPosition.y << " size " << rt->sizeDelta.x << ',' << rt->sizeDelta.y;
  for (const eng::Graphic* g : go->GetComponents<eng::Graphic>())
    out << " | graphic " << (g->enabled() ? "on" : "off") << " hit " << g->raycastTarget << " colour " << g->color.r
        << ',' << g->color.g << ',' << g->color.b << ',' << g->color.a;
  if (const auto* text = go->GetComponent<eng::Text>()) out << " text '" << text->text << "'";
  out << '\n';
  for (int i = 0; i < t->childCount(); ++i) Describe(t->GetChild(i), out);
}

inline std::string Look(const Brick* brick) {
  std::ostringstream out;
  Describe(brick->transform(), out);
  return out.str();
}

// A figure brick waiting in its slot: its look and its place among the slot's children.
inline std::string Waiting(const Brick* brick) {
  return Look(brick) + "sibling " + std::to_string(brick->transform()->GetSiblingIndex());
}

// A brick on the grid: its look and how many handlers its taps reach.
inline std::string Landed(const Brick* brick) {
  return Look(brick) + "taps reported " + std::to_string(brick->PointerClick.Count());
}

}  // namespace brick_look
