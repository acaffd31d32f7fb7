#pragma once
// Base of the drawable UI widgets.
#include "engine/object.h"
#include "engine/render_context.h"

namespace eng {

class Canvas;
class Shadow;

// Where and how a graphic is drawn this frame (filled by the canvas walk).
struct DrawState {
  Transform::Affine toTarget;  // graphic local space -> target pixels
  float alpha = 1;             // canvas groups
  const Rect* rect = nullptr;  // the RectTransform's rectangle, when the walk found it already
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  // Transition colour of a Selectable, multiplied on top of `color` when drawn.
  Color tintColor = Color::white();

  void Awake() override;
  bool WantsUpdate() const override { return false; }
  Canvas* canvas() const;
  // Hit test in local space; the default accepts the whole rectangle (`rect`, when the canvas
  // walk found it already).
  virtual bool Raycast(Vector2 localPoint, const Rect* rect = nullptr) const;
  virtual void Draw(RenderContext& rc, const DrawState& st) { (void)rc; (void)st; }
  // Colour drawn this frame: colour x tint x group alpha.
  Color FinalColor(const DrawState& st) const;
  // The rectangle drawn in: the walk's, else the RectTransform's own (none: empty).
  Rect DrawnRect(const DrawState& st) const;

  // Effects drawn under the graphic: shadow and outline (copies in the effect colour).
  struct Effect { Color color; Vector2 distance; bool outline; const Shadow* from = nullptr; };
  std::vector<Effect> CollectEffects() const;
  // Whether effects collected earlier still hold their values. Only while the scene epoch is the
  // same: the same components are then the enabled effects (and still alive).
  static bool EffectsAsCollected(const std::vector<Effect>& effects);

 protected:
  // Settled: drawn at the same pixel size as last frame (not animating), so exact rasters pay off.
  bool SizeSettled(int w, int h) const;
  mutable int lastW_ = -1, lastH_ = -1;
  mutable uint64_t lastFrame_ = 0;
};

// Shadow and Outline on a Text or Image.
class Shadow : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  bool WantsUpdate() const override { return false; }
};
class Outline : public Shadow {};

}  // namespace eng
