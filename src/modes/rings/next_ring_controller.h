#pragma once
// The next ring piece: a cell-shaped object holding one or two rings. A press lifts it to the
// finger (held above it by verticalOffset) and lights the cells it fits, a drag moves it, a
// release reports PointerUp (the board tries the drop) and glides it home.
#include "core/event.h"
#include "engine/event_system.h"
#include "engine/object.h"
#include "modes/rings/rings_controller.h"

class NextRingController : public eng::Component,
                           public eng::IPointerDownHandler,
                           public eng::IPointerUpHandler,
                           public eng::IDragHandler {
 public:
  Event<NextRingController*> PointerUp;
  Event<NextRingController*> PointerDown;

  float verticalOffset = 0.f;
  float restScale = 1.f;  // the size at home, against a cell
  eng::Ref<RingsController> ringsController;
  eng::Ref<eng::RectTransform> rectTransform_;
  eng::Vector2 cachedPosition;

  // A copy of the cell template, centred in the piece, with empty slots.
  void Init(const eng::Prefab& ringPrefab);
  void SetState(int index, int value);
  RingsRules::Cell State() const;
  // Destroys the piece's object (at the end of the frame).
  void Clear();

  void Start() override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  bool WantsUpdate() const override { return false; }

  eng::Vector2 ScreenPointToAnchoredPosition(eng::Vector2 screenPoint, const eng::Camera* camera) const;

 private:
  void Cache();
  void Place();
  bool cached_ = false;
  eng::Vector2 target_;  // under the finger, raised
  eng::Vector2 offset_;  // what is left of the glide to it
};
