#include "board/next_brick_controller.h"

#include "board/merged_brick.h"
#include "board/move_helper.h"
#include "board/piece_pointer.h"

void NextBrickController::Start() { Cache(); }

void NextBrickController::Cache() {
  if (cached_) return;
  cached_ = true;
  rect_ = rectTransform();
  offset = {0.f, verticalOffset};
  if (eng::RectTransform* r = rect_.get()) cachedPosition = r->anchoredPosition;
  cachedRotation = transform()->localRotation();
  cachedScale = transform()->localScale();
  bricksCachedRotation = 0.f;
  targetPosition = cachedPosition;
}

bool NextBrickController::HasBricks() const { return PiecePointer::AnyBrick(bricks); }

void NextBrickController::Update() {
  Cache();
  if (HasBricks() && !isBlocked)
    if (eng::RectTransform* r = rect_.get()) r->anchoredPosition = targetPosition + currentOffset;
}

eng::Vector2 NextBrickController::ScreenPointToAnchoredPosition(const eng::PointerEventData& e) const {
  return PiecePointer::AnchoredFingerPoint(rect_.get(), e.position, e.pressEventCamera(), bricks);
}

void NextBrickController::StopRoutines() {
  MoveHelper::Stop(transform());
  if (isAnimating) {
    transform()->SetLocalRotation(cachedRotation);
    isAnimating = false;
  }
}

void NextBrickController::OnPointerDown(eng::PointerEventData&) {
  Cache();
  if (isBlocked) return;
  isRotating = true;
}

void NextBrickController::OnBeginDrag(eng::PointerEventData& e) {
  Cache();
  if (isBlocked) return;
  isRotating = false;
  targetPosition = ScreenPointToAnchoredPosition(e);
  eng::Ref<NextBrickController> self(this);
  MoveHelper::DoLerp(transform(), cachedPosition - targetPosition, offset, [self](eng::Vector2 v) {
    if (NextBrickController* h = self.get()) h->currentOffset = v;
  });
  MoveHelper::DoLocalScale(transform(), eng::Vector3::one());
}

void NextBrickController::OnDrag(eng::PointerEventData& e) {
  Cache();
  if (!HasBricks() || isBlocked) return;
  targetPosition = ScreenPointToAnchoredPosition(e);
}

void NextBrickController::OnPointerUp(eng::PointerEventData&) {
  Cache();
  if (isBlocked) return;
  if (HasBricks() && isRotating) {
    if (isAnimating) return;
    DoRotate();
    PointerClick.Invoke(this);
    return;
  }
  if (HasBricks()) PointerUp.Invoke(this);
  // the mode may have taken the piece or destroyed the holder
  if (!rect_) return;
  StopRoutines();
  currentOffset = (targetPosition + currentOffset) - cachedPosition;
  targetPosition = cachedPosition;
  eng::Ref<NextBrickController> self(this);
  MoveHelper::DoLerp(transform(), currentOffset, eng::Vector2::zero(), [self](eng::Vector2 v) {
    if (NextBrickController* h = self.get()) h->currentOffset = v;
  });
  MoveHelper::DoLocalScale(transform(), cachedScale);
  isRotating = false;
}

void NextBrickController::OnPointerClick(eng::PointerEventData&) {
  if (HasBricks()) PointerClick.Invoke(this);
}

void NextBrickController::DoRotate() {
  isAnimating = true;
  cachedRotation = transform()->localRotation() - kTurn;
  Brick* first = nullptr;
  for (const eng::Ref<Brick>& b : bricks)
    if ((first = b.get())) break;
  bricksCachedRotation = (first ? first->transform()->localRotation() : 0.f) + kTurn;
  for (const eng::Ref<Brick>& b : bricks) {
    if (auto* merged = dynamic_cast<MergedBrick*>(b.get()))
      merged->DoRotate(bricksCachedRotation);
    else if (Brick* brick = b.get())
      MoveHelper::DoRotation(brick->transform(), bricksCachedRotation);
  }
  eng::Ref<NextBrickController> self(this);
  MoveHelper::DoRotation(transform(), cachedRotation, [self] {
    if (NextBrickController* h = self.get()) {
      h->isAnimating = false;
      h->isRotating = false;
    }
  });
}

void NextBrickController::ResetPosition() {
  Cache();
  StopRoutines();
  cachedRotation = 0.f;
  isRotating = false;
  // a glide cut short would otherwise put the piece back off its home on the next frame
  targetPosition = cachedPosition;
  currentOffset = eng::Vector2::zero();
  if (eng::RectTransform* r = rect_.get()) r->anchoredPosition = cachedPosition;
  transform()->SetLocalScale(cachedScale);
  transform()->SetLocalRotation(0.f);
}

void NextBrickController::ResetBricksRotation() {
  for (const eng::Ref<Brick>& b : bricks)
    if (Brick* brick = b.get()) {
      MoveHelper::Stop(brick->transform());
      brick->transform()->SetLocalRotation(0.f);
    }
}
