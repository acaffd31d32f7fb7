/*
 * Drags a piece by splitting its position in two: targetPosition follows the finger or the home,
 * and currentOffset is eased by a tween. Place writes their sum to the rect, from Update as well
 * as from drag events and tween steps. Lift and GlideHome change both parts together so that the
 * sum, and so the drawn piece, does not jump. The OnPressed, OnDragStarted and OnReleased hooks
 * let a game mode step in.
 */
#include "board/draggable_piece.h"

#include "board/move_helper.h"
#include "board/piece_pointer.h"

void DraggablePiece::Start() { Cache(); }

void DraggablePiece::Cache() {
  // Pointer handlers call this too, as a touch may come before Start. The home is taken once only;
  // taking it again during a drag would make the finger's position the home.
  if (cached_) return;
  cached_ = true;
  TakeHome();
}

void DraggablePiece::TakeHome() {
  rect_ = rectTransform();
  offset = {0.f, verticalOffset};
  if (eng::RectTransform* r = rect_.get()) cachedPosition = r->anchoredPosition;
  cachedScale = transform()->localScale();
  targetPosition = cachedPosition;
}

bool DraggablePiece::HasBricks() const { return PiecePointer::AnyBrick(bricks); }

bool DraggablePiece::IsGone() const {
  return !rect_ || IsDestroyRequested() || gameObject()->IsDestroyRequested();
}

void DraggablePiece::Place() {
  // An empty or blocked piece is left where it is, even while a tween goes on changing its offset.
  if (HasBricks() && !isBlocked)
    if (eng::RectTransform* r = rect_.get()) r->anchoredPosition = targetPosition + currentOffset;
}

void DraggablePiece::Update() {
  Cache();
  Place();
}

eng::Vector2 DraggablePiece::FingerPoint(const eng::PointerEventData& e) const {
  return PiecePointer::AnchoredFingerPoint(rect_.get(), e.position, e.pressEventCamera(), bricks);
}

void DraggablePiece::MoveOffset(eng::Vector2 from, eng::Vector2 to) {
  eng::Ref<DraggablePiece> self(this);
  // The tween may outlive the piece, so the step goes through the reference and does nothing once
  // the piece is gone.
  move_ = MoveHelper::DoLerp(transform(), from, to, [self](eng::Vector2 v) {
    if (DraggablePiece* piece = self.get()) {
      piece->currentOffset = v;
      piece->Place();
    }
  });
}

void DraggablePiece::Lift(const eng::PointerEventData& e) {
  // from where it is drawn: a press during the glide home takes the piece up mid-way
  const eng::Vector2 shown = targetPosition + currentOffset;
  move_.Kill();
  scale_.Kill();
  OnLifted();
  targetPosition = FingerPoint(e);
  // Drawn at y 0 with the finger point at y 200, the offset starts at -200, so the sum is still 0;
  // it then eases to the lift offset.
  MoveOffset(shown - targetPosition, offset);
  scale_ = MoveHelper::DoLocalScale(transform(), eng::Vector3::one());
}

void DraggablePiece::GlideHome() {
  StopRoutines();
  // Rebased before the target changes: target 300 plus offset 100 with home at 50 gives an offset
  // of 350, and 50 + 350 is still 400.
  currentOffset = (targetPosition + currentOffset) - cachedPosition;
  targetPosition = cachedPosition;
  MoveOffset(currentOffset, eng::Vector2::zero());
  scale_ = MoveHelper::DoLocalScale(transform(), cachedScale);
}

void DraggablePiece::StopRoutines() { MoveHelper::Stop(transform()); }

void DraggablePiece::ResetPosition() {
  // Without this, a reset before Start would send the piece to a home not yet recorded.
  Cache();
  StopRoutines();
  targetPosition = cachedPosition;
  currentOffset = eng::Vector2::zero();
  transform()->SetLocalScale(cachedScale);
  if (eng::RectTransform* r = rect_.get()) r->anchoredPosition = cachedPosition;
}

void DraggablePiece::OnPointerDown(eng::PointerEventData& e) {
  Cache();
  if (isBlocked) return;
  eng::Ref<DraggablePiece> self(this);
  OnPressed();
  // the mode may have removed the piece on the press
  if (!self || IsGone()) return;
  // HasBricks is asked after OnPressed, since the hook may have changed the piece.
  if (liftOn_ == LiftOn::Press && HasBricks()) Lift(e);
}

void DraggablePiece::OnBeginDrag(eng::PointerEventData& e) {
  Cache();
  if (isBlocked) return;
  OnDragStarted();
  if (liftOn_ == LiftOn::DragStart && HasBricks()) Lift(e);
}

void DraggablePiece::OnDrag(eng::PointerEventData& e) {
  Cache();
  if (!HasBricks() || isBlocked) return;
  targetPosition = FingerPoint(e);
  Place();
}

void DraggablePiece::OnPointerUp(eng::PointerEventData&) {
  Cache();
  if (isBlocked) return;
  eng::Ref<DraggablePiece> self(this);
  // True means the mode has dealt with the piece, so it does not glide home.
  if (OnReleased()) return;
  // the mode may have taken the piece and destroyed it
  if (!self || IsGone()) return;
  GlideHome();
}

void DraggablePiece::OnPointerClick(eng::PointerEventData&) { OnClicked(); }
