#pragma once
// The pull-to-refresh gesture of a vertical list: a drag that starts with the content at an edge
// is measured in pull units (a quarter of the mean screen side); released after at least one unit
// in its starting direction it raises OnRefresh with +1 (pulled from the start edge) or -1 (from
// the end edge, when allowed). An indicator turns once per unit, the excess damped.
#include "engine/event_system.h"
#include "engine/object.h"
#include "engine/scroll_rect.h"
#include "platform/event.h"

namespace lists {

class PullToRefresh : public eng::Component,
                      public eng::IBeginDragHandler,
                      public eng::IDragHandler,
                      public eng::IEndDragHandler {
 public:
  eng::Ref<eng::ScrollRect> scrollRect;
  eng::Ref<eng::RectTransform> indicator;  // optional
  bool allowPullFromEnd = false;
  float pullUnit = 0;  // 0: (width + height) / 2 * 0.25
  float damping = 0.95f;
  float spinSpeed = 200;  // degrees per second after a refresh, until hidden
  bool hideIndicatorAfterRefresh = true;
  platform::Event<int> OnRefresh;

  // The pull so far in units, signed by its direction; 0 when no pull is running.
  float PullAmount() const { return pulling_ ? amount_ : 0; }
  void HideIndicator();

  void Start() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;

 private:
  float Unit() const;
  bool AtStart() const;
  bool AtEnd() const;
  void ShowIndicator(float units);

  bool pulling_ = false;
  int sign_ = 0;
  float startY_ = 0;
  float amount_ = 0;
  bool spinning_ = false;
};

}  // namespace lists
