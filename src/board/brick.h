#pragma once
// One cell's view object on a board: a background image that reports taps.
#include "core/event.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/object.h"

class Brick : public eng::Component, public eng::IPointerClickHandler {
 public:
  Event<Brick*> PointerClick;
  eng::Ref<eng::Image> sprite;

  eng::RectTransform* Rect() const { return rect_.get(); }
  // Destroys the brick's object (at the end of the frame).
  void Destroy();

  void Awake() override;
  void OnPointerClick(eng::PointerEventData& eventData) override;
  bool WantsUpdate() const override { return false; }

 private:
  eng::Ref<eng::RectTransform> rect_;
};
