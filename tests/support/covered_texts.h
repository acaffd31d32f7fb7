#pragma once
// Finds texts that something drawn after them hides: for every shown, non-empty text under a
// root, the graphics drawn later (not its own parents or children) whose rectangles (a text's:
// its letters) cross the part of the text's box that its letters fill. Screen rectangles, so
// scale and pop-ins count.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/graphic.h"
#include "engine/object.h"
#include "engine/text.h"

namespace covered_texts {

struct Box {
  float x0, y0, x1, y1;
  bool Crosses(const Box& o, float margin) const {
    return x0 + margin < o.x1 && o.x0 + margin < x1 && y0 + margin < o.y1 && o.y0 + margin < y1;
  }
};

inline Box WorldBox(const eng::RectTransform* rt, eng::Rect local) {
  const auto m = rt->LocalToWorld();
  const eng::Vector2 a = m.Apply({local.x, local.y}), b = m.Apply({local.xMax(), local.yMax()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The part of the text's box its letters take, by its alignment.
inline Box LetterBox(const eng::Text* t) {
  const eng::Rect r = t->rectTransform()->rect();
  const float w = std::min(r.width, t->preferredWidth()), h = std::min(r.height, t->preferredHeight());
  const int a = static_cast<int>(t->alignment);
  const float x = a % 3 == 0 ? r.x : a % 3 == 1 ? r.x + (r.width - w) / 2 : r.xMax() - w;
  const float y = a / 3 == 0 ? r.yMax() - h : a / 3 == 1 ? r.y + (r.height - h) / 2 : r.y;
  return WorldBox(t->rectTransform(), {x, y, w, h});
}

inline bool Related(const eng::Transform* a, const eng::Transform* b) {
  for (const eng::Transform* p = a; p; p = p->parent())
    if (p == b) return true;
  for (const eng::Transform* p = b; p; p = p->parent())
    if (p == a) return true;
  return false;
}

inline bool Drawn(const eng::Graphic* g) {
  return g->gameObject()->activeInHierarchy() && g->enabled() && g->color.a > 0.01f &&
         std::abs(g->transform()->lossyScale().x) > 0.01f && std::abs(g->transform()->lossyScale().y) > 0.01f;
}

// "text 'A' (Name) under Other" for each text hidden, in drawing order.
inline std::vector<std::string> Find(const eng::GameObject* root, float margin = 2.f) {
  std::vector<std::string> out;
  const std::vector<eng::Graphic*> all = root->GetComponentsInChildren<eng::Graphic>();
  for (size_t i = 0; i < all.size(); ++i) {
    const auto* text = dynamic_cast<const eng::Text*>(all[i]);
    if (!text || text->text.empty() || !Drawn(text)) continue;
    const Box letters = LetterBox(text);
    for (size_t j = i + 1; j < all.size(); ++j) {
      const eng::Graphic* over = all[j];
      if (!Drawn(over) || Related(text->transform(), over->transform())) continue;
      if (dynamic_cast<const eng::Text*>(over) && static_cast<const eng::Text*>(over)->text.empty()) continue;
      const auto* overText = dynamic_cast<const eng::Text*>(over);
      const Box covering = overText ? LetterBox(overText) : WorldBox(over->rectTransform(), over->rectTransform()->rect());
      if (letters.Crosses(covering, margin))
        out.push_back("text '" + text->text + "' (" + text->gameObject()->name + ") under " + over->gameObject()->name);
    }
  }
  return out;
}

}  // namespace covered_texts
