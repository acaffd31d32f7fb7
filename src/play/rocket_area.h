#pragma once
// A pulsing target area with arrows that blink one after another towards it.
#include <vector>

#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/task.h"

class RocketArea : public eng::Component, public eng::IPointerClickHandler {
 public:
  std::vector<eng::Ref<eng::Image>> arrow;
  eng::Ref<eng::Image> backImage;

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(eng::PointerEventData& e) override { (void)e; }
  bool WantsUpdate() const override { return false; }

 private:
  eng::Task ArrowRoutine();
};
