/*
 * Shared behaviour for drawable widgets: colour, rectangle, hit test and the shadow or outline
 * effects on the same object. Values the canvas walk put in DrawState win over asking the
 * RectTransform again.
 */
#include "engine/graphic.h"

#include "engine/canvas.h"
#include "engine/time.h"
#include "engine/ui_system.h"

namespace eng {

void Graphic::Awake() { detail::EnsureUISystem(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vector2 localPoint, const Rect* rect) const {
  if (rect) return rect->Contains(localPoint);
  auto* rt = rectTransform();
  return rt && rt->rect().Contains(localPoint);
}

Color Graphic::FinalColor(const DrawState& st) const {
  Color c = color * tintColor;
  c.a *= st.alpha;
  return c;
}

Rect Graphic::DrawnRect(const DrawState& st) const {
  if (st.rect) return *st.rect;
  auto* rt = rectTransform();
  return rt ? rt->rect() : Rect{};
}

std::vector<Graphic::Effect> Graphic::CollectEffects() const {
  std::vector<Effect> out;
  for (auto& c : gameObject()->components()) {
    if (!c->Is(kShadow) || !c->enabled()) continue;
    auto* s = static_cast<const Shadow*>(c.get());
    out.push_back({s->effectColor, s->effectDistance, c->Is(kOutline), s});
  }
  return out;
}

bool Graphic::EffectsAsCollected(const std::vector<Effect>& effects) {
  for (const Effect& e : effects)
    if (e.from->effectColor != e.color || e.from->effectDistance != e.distance) return false;
  return true;
}

// Each call records its size and frame, so it must run on every drawn frame. A first draw, or one
// after a skipped frame, counts as settled: 100x50 on frame 7 then 101x50 on frame 8 gives false,
// but 101x50 on frame 9 gives true.
bool Graphic::SizeSettled(int w, int h) const {
  uint64_t f = Time::frameCount();
  bool settled = lastW_ < 0 || (lastW_ == w && lastH_ == h) || f > lastFrame_ + 1;
  lastW_ = w;
  lastH_ = h;
  lastFrame_ = f;
  return settled;
}

}  // namespace eng
