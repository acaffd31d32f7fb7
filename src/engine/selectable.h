#pragma once
// Base of the interactive widgets: interactable state and the press transition.
#include <vector>

#include "engine/event_system.h"
#include "engine/graphic.h"
#include "engine/object.h"

namespace eng {

class CanvasGroup;

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint, Scale };
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  float pressedScale = 0.95f;  // Scale transition
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable and every canvas group above allows interaction.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  enum class State { Normal, Highlighted, Pressed, Disabled };
  State CurrentState() const;
  State StateFor(bool interactable) const;
  void ApplyState(bool instant);
  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
  State shown_ = State::Normal;
  bool shownInteractable_ = true;
  Vector3 baseScale_{1, 1, 1};
  bool scaled_ = false;
  // colour fade
  Color fadeFrom_, fadeTo_;
  float fadeT_ = 1, fadeDur_ = 0;
  // The canvas groups above, found again only when the scene's shape changed (their flags are
  // read every time): asked every frame, and the parents are far apart in memory.
  mutable std::vector<CanvasGroup*> groups_;
  mutable uint64_t groupsEpoch_ = 0;
};

}  // namespace eng
