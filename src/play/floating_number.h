#pragma once
// A number that pops up, rises and fades by itself, then removes itself: the floating score of
// the play screen. Made from a template that carries this component and a text.
#include "engine/canvas.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/text.h"

class FloatingNumber : public eng::Component {
 public:
  eng::Ref<eng::Text> text;
  eng::Ref<eng::CanvasGroup> group;
  float rise = 140.f;       // canvas pixels
  float duration = 0.9f;    // rise time; it fades over the last third

  // A copy of `numberTemplate` at a world position (UI: the canvas's space) under `parent`,
  // showing `amount`; null when the template has no FloatingNumber.
  static FloatingNumber* Spawn(const eng::Prefab& numberTemplate, eng::Transform* parent, eng::Vector3 worldPosition,
                               int amount);
  // Moves the number into `rect`, at that anchored position from its centre, and starts its
  // motion from there.
  void AnchorTo(eng::RectTransform* rect, eng::Vector2 anchoredPosition);

  void SetNumber(int amount);
  void Play();

  bool WantsUpdate() const override { return false; }
};

// The template: "+N" in a bold warm face with a dark outline.
eng::GameObject* BuildFloatingNumber(eng::Transform* parent);
