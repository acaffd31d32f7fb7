/*
 * Moves the content by writing its anchoredPosition, from pointer drags, the wheel, direct calls,
 * and the glide, elastic pull and inertia run in LateUpdate. Limits are worked out in the view's
 * local space: UpdateBounds measures view and content, and CalculateOffset then tells how far a
 * planned move would leave the content out of place, so the bounds must be fresh before it is
 * asked. A drag records its start in OnBeginDrag, and OnDrag places the content relative to that.
 * LateUpdate also measures the drag speed that inertia uses after release, and reports changes to
 * listeners.
 */
#include "engine/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/canvas.h"
#include "engine/layout_group.h"
#include "engine/time.h"
#include "engine/ui_system.h"

namespace eng {
namespace {

// A critically damped spring step; e approximates exp(-x). The caller keeps velocity between
// frames. From 100 to 0 at rest, with smoothTime 0.1 and dt 0.02: omega is 20, x 0.4, e about
// 0.67, so the result is about 93.8 and the velocity about -536.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below from dividing by zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Past the target, or already on it, the value lands exactly there instead of swinging back.
  if ((originalTo - current > 0) == (out > originalTo)) {
    out = originalTo;
    velocity = dt > 0 ? (out - originalTo) / dt : 0;
  }
  return out;
}

// Shrinks an overshoot so that it nears viewSize but does not reach it, keeping the sign. 100 over
// in a view of 500 gives about 49.5.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - (1 / ((std::fabs(over) * 0.55f / viewSize) + 1))) * viewSize * (over < 0 ? -1.f : 1.f);
}

// Lets loops treat x as axis 0 and y as axis 1; this form can be written through.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform* ScrollRect::viewRect() const { return viewport ? viewport.get() : rectTransform(); }

void ScrollRect::OnEnable() {
  detail::EnsureUISystem();
  // The first LateUpdate after enabling then only records the state and does not call the
  // listeners.
  hasPrev_ = false;
}

// Drops the drag and all motion, so enabling again starts at rest.
void ScrollRect::OnDisable() {
  dragging_ = false;
  scrolling_ = false;
  velocity = {};
  glide_.reset();
}

void ScrollRect::UpdateBounds() {
  RectTransform* vr = viewRect();
  RectTransform* c = content.get();
  if (!vr) return;
  Rect v = vr->rect();
  viewBounds_ = {{v.x, v.y}, {v.xMax(), v.yMax()}};
  if (!c) {
    contentBounds_ = {};
    return;
  }
  // Content corners in the view's space.
  Vector2 corners[4];
  c->GetWorldCorners(corners);
  // World corners are brought into the view's space, so content scaled or turned differently is
  // still measured in the view's units, by its enclosing box.
  Transform::Affine inv = vr->LocalToWorld().Inverse();
  // Starts inside out, so that the first corner sets both ends.
  Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 mx{-mn.x, -mn.y};
  for (auto& p : corners) {
    Vector2 q = inv.Apply(p);
    mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
    mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
  }
  Bounds b{mn, mx};
  // Content smaller than the view behaves as if it filled it, placed by its pivot.
  Vector2 size = b.size(), center = b.center();
  Vector2 excess = viewBounds_.size() - size;
  for (int a = 0; a < 2; ++a)
    if (At(excess, a) > 0) {
      // View 0..500, content 200..500, pivot 1: excess is 200, the centre moves from 350 to 250
      // and the size becomes 500. The box is then 0..500, so content resting at its pivot's edge
      // needs no correction.
      At(center, a) -= At(excess, a) * (At(c->pivot, a) - 0.5f);
      At(size, a) = At(viewBounds_.size(), a);
    }
  contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction to add to a move of delta that has not been made yet. View 0..500,
// content -300..500: a move of +350 puts the low edge at 50, giving -50; a move of -40 puts the
// high edge at 460, giving +40.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 mn = contentBounds_.min, mx = contentBounds_.max;
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal : !vertical) continue;
    float lo = At(mn, a) + At(delta, a), hi = At(mx, a) + At(delta, a);
    float maxOffset = At(viewBounds_.max, a) - hi;
    float minOffset = At(viewBounds_.min, a) - lo;
    // The small tolerance keeps rounding errors from asking for endless corrections.
    if (minOffset < -0.001f) At(offset, a) = minOffset;
    else if (maxOffset > 0.001f) At(offset, a) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  // An axis that is switched off keeps its present value, whatever the caller worked out.
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  if (p != c->anchoredPosition) {
    c->anchoredPosition = p;
    // The bounds follow the move at once, so a later CalculateOffset in the same frame starts from
    // the new place.
    UpdateBounds();
  }
}

bool ScrollRect::LocalCursor(PointerEventData& e, Vector2& out) const {
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(), out);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  velocity = {};  // a touch stops the glide
  glide_.reset();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vector2 local;
  if (!LocalCursor(e, local)) return;
  // Taken in the view's space, which stays put while the content moves under the pointer.
  pointerStart_ = local;
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
  glide_.reset();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!LocalCursor(e, local)) return;
  UpdateBounds();
  // Worked out from the start of the drag, not added up event by event, so rounding and rubber
  // resistance don't build up and the content comes back under the pointer.
  Vector2 pos = contentStart_ + (local - pointerStart_);
  // The bounds describe where the content is now, so the planned move is given relative to that.
  Vector2 offset = CalculateOffset(pos - content->anchoredPosition);
  pos += offset;
  // The offset has put the content on the edge; Elastic gives part of the pull back. Dragged 100
  // past the edge of a view of 500, it shows about 49.5 past.
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  dragging_ = false;
  if (snap && content) {
    // Without a target the velocity is left alone, and inertia carries on from it.
    if (auto target = snap(content->anchoredPosition, velocity)) {
      velocity = {};
      glide_ = *target;
      glideVelocity_ = {};
      glideTime_ = snapTime;
    }
  }
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vector2 d = e.scrollDelta;
  d.y = -d.y;  // wheel up shows what is above
  // With a single scroll axis the stronger wheel direction drives it, so a sideways wheel can
  // scroll a vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
    d.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
    d.y = 0;
  }
  Vector2 pos = content->anchoredPosition + d * scrollSensitivity;
  // Only Clamped is held at the edge here; Elastic may go past and is pulled back in LateUpdate.
  if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content->anchoredPosition);
  SetContentAnchoredPosition(pos);
  // Softens the elastic pull in the next LateUpdate, which clears the flag again.
  scrolling_ = true;
}

void ScrollRect::ScrollTo(Vector2 p, bool animate) {
  velocity = {};
  if (animate) {
    glide_ = p;
    glideVelocity_ = {};
    glideTime_ = snapTime;
  } else {
    glide_.reset();
    SetContentAnchoredPosition(p);
  }
}

void ScrollRect::StopMovement() {
  velocity = {};
  glide_.reset();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  // Sizes may have changed since the last frame without any call to this class.
  UpdateBounds();
  float dt = Time::unscaledDeltaTime();
  if (glide_ && !dragging_) {
    Vector2 pos = c->anchoredPosition;
    pos.x = SmoothDamp(pos.x, glide_->x, glideVelocity_.x, glideTime_, dt);
    pos.y = SmoothDamp(pos.y, glide_->y, glideVelocity_.y, glideTime_, dt);
    // The spring only creeps up on its target; closer than half a unit it lands exactly and the
    // glide ends.
    if (Vector2::Distance(pos, *glide_) < 0.5f) {
      pos = *glide_;
      glide_.reset();
    }
    SetContentAnchoredPosition(pos);
  }
  Vector2 offset = CalculateOffset({0, 0});
  if (!dragging_ && !glide_ && dt > 0 && (offset != Vector2{0, 0} || velocity != Vector2{0, 0})) {
    Vector2 pos = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && At(offset, a) != 0) {
        float speed = At(velocity, a);
        // With elasticity 0.1 the pull uses 0.1 s, or 0.3 s in a frame with wheel input, so it
        // fights the wheel less.
        float smooth = elasticity * (scrolling_ ? 3.f : 1.f);
        At(pos, a) = SmoothDamp(At(c->anchoredPosition, a), At(c->anchoredPosition, a) + At(offset, a), speed, smooth, dt);
        // Speeds under one unit per second become zero, so that isMoving can turn false.
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity, a) = speed;
      } else if (inertia) {
        // The power makes the decay independent of frame rate: at 0.135 a speed of 1000 is 135
        // after one second, however many frames that took.
        At(velocity, a) *= std::pow(decelerationRate, dt);
        if (std::fabs(At(velocity, a)) < 1) At(velocity, a) = 0;
        At(pos, a) += At(velocity, a) * dt;
      } else {
        At(velocity, a) = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vector2 off = CalculateOffset(pos - c->anchoredPosition);
      pos += off;
    }
    SetContentAnchoredPosition(pos);
  }
  // Must run before prevPosition_ is updated below. The blend moves 20% towards the measured speed
  // at dt 0.02, so holding still before release lets the speed fade.
  if (dragging_ && inertia && dt > 0) {
    Vector2 nv = (c->anchoredPosition - prevPosition_) / dt;
    velocity = Vector2::Lerp(velocity, nv, std::min(1.f, dt * 10));
  }
  // A change of size counts as well as a move, since both can alter the normalized position.
  if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      c->anchoredPosition != prevPosition_) {
    if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = c->anchoredPosition;
    hasPrev_ = true;
  }
  scrolling_ = false;
}

float ScrollRect::GetNormalized(int a) {
  UpdateBounds();
  float cs = At(contentBounds_.size(), a), vs = At(viewBounds_.size(), a);
  // Nothing to scroll, and the division below would be by zero or nearly so; the answer is just
  // one end or the other.
  if (cs <= vs || Mathf::Approximately(cs, vs)) return At(viewBounds_.min, a) > At(contentBounds_.min, a) ? 1.f : 0.f;
  // 0 when the low edges meet, 1 when the high edges do. View 0..500 and content -75..725 give 75
  // / 300 = 0.25.
  return (At(viewBounds_.min, a) - At(contentBounds_.min, a)) / (cs - vs);
}

// Writes the position directly, so v is not limited to 0..1 and the horizontal and vertical
// switches don't apply.
void ScrollRect::SetNormalized(float v, int a) {
  RectTransform* c = content.get();
  if (!c) return;
  // Pending layout changes must be in the content's size before the hidden length is taken from
  // it.
  LayoutRebuilder::ForceRebuildLayoutImmediate(c);
  UpdateBounds();
  float hidden = At(contentBounds_.size(), a) - At(viewBounds_.size(), a);
  // The reverse of GetNormalized: v 0.25 with 300 hidden and the view starting at 0 puts the low
  // edge at -75.
  float minPos = At(viewBounds_.min, a) - v * hidden;
  float delta = minPos - At(contentBounds_.min, a);
  if (std::fabs(delta) > 0.01f) {
    Vector2 p = c->anchoredPosition;
    At(p, a) += delta;
    c->anchoredPosition = p;
    // Stops inertia on this axis only, so it doesn't carry the content off the position just set.
    At(velocity, a) = 0;
    UpdateBounds();
  }
}

Vector2 ScrollRect::normalizedPosition() { return {GetNormalized(0), GetNormalized(1)}; }
void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalized(v.x, 0);
  SetNormalized(v.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() { return GetNormalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
float ScrollRect::verticalNormalizedPosition() { return GetNormalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

}  // namespace eng
