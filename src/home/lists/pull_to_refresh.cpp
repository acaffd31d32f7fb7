/*
 * Measures a drag from where it began, in units, and raises OnRefresh when it ends at one unit or
 * more. OnBeginDrag clears the state, OnDrag fixes the direction at the first move that fits an
 * edge, and OnEndDrag decides, then hides the indicator or leaves it spinning in Update until
 * HideIndicator.
 */
#include "home/lists/pull_to_refresh.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/time.h"

namespace lists {

// On a 1080 by 1920 screen the default is 3000 / 2 * 0.25 = 375 pixels.
float PullToRefresh::Unit() const {
  return pullUnit > 0 ? pullUnit : (eng::Screen::width() + eng::Screen::height()) / 2.f * 0.25f;
}

bool PullToRefresh::AtStart() const {
  eng::RectTransform* c = scrollRect ? scrollRect->content.get() : nullptr;
  return !c || c->anchoredPosition.y <= 0.5f;
}

bool PullToRefresh::AtEnd() const {
  eng::RectTransform* c = scrollRect ? scrollRect->content.get() : nullptr;
  if (!c) return true;
  eng::RectTransform* view = scrollRect->viewport ? scrollRect->viewport.get() : scrollRect->rectTransform();
  const float range = std::max(0.f, c->rect().height - (view ? view->rect().height : 0));
  return c->anchoredPosition.y >= range - 0.5f;
}

void PullToRefresh::Start() { HideIndicator(); }

void PullToRefresh::HideIndicator() {
  spinning_ = false;
  if (indicator) indicator->gameObject()->SetActive(false);
}

void PullToRefresh::ShowIndicator(float units) {
  if (!indicator) return;
  indicator->gameObject()->SetActive(true);
  const float turns = units <= 1 ? units : 1 + (units - 1) * (1 - damping);
  indicator->SetLocalRotation(-360.f * turns);
}

void PullToRefresh::OnBeginDrag(eng::PointerEventData& e) {
  pulling_ = false;
  sign_ = 0;
  amount_ = 0;
  startY_ = e.position.y;
}

void PullToRefresh::OnDrag(eng::PointerEventData& e) {
  const float moved = e.position.y - startY_;  // screen y grows upwards: a pull down is negative
  if (!pulling_) {
    // The content is smaller than the view when it is at both edges.
    if (moved < 0 && AtStart())
      sign_ = +1;
    else if (moved > 0 && allowPullFromEnd && AtEnd())
      sign_ = -1;
    else
      return;
    pulling_ = true;
    startY_ = e.position.y - moved;
  }
  // The sign stays fixed during a pull, so dragging back lowers the amount, even below 0; the
  // indicator then stops at 0.
  amount_ = (sign_ > 0 ? -moved : moved) / Unit();
  ShowIndicator(std::max(0.f, amount_));
}

void PullToRefresh::OnEndDrag(eng::PointerEventData&) {
  if (!pulling_) return;
  pulling_ = false;
  if (amount_ >= 1) {
    OnRefresh.Raise(sign_);
    if (hideIndicatorAfterRefresh)
      HideIndicator();
    else
      spinning_ = true;
  } else {
    HideIndicator();
  }
  amount_ = 0;
}

void PullToRefresh::Update() {
  if (spinning_ && indicator)
    indicator->SetLocalRotation(indicator->localRotation() - spinSpeed * eng::Time::unscaledDeltaTime());
}

}  // namespace lists
