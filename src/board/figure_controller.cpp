#include "board/figure_controller.h"

#include "board/figures.h"
#include "board/move_helper.h"
#include "board/piece_pointer.h"

void FigureController::Start() { Cache(); }

void FigureController::Cache() {
  if (cached_) return;
  cached_ = true;
  rect_ = rectTransform();
  offset = {0.f, verticalOffset};
  if (eng::RectTransform* r = rect_.get()) cachedPosition = r->anchoredPosition;
  cachedScale = transform()->localScale();
  targetPosition = cachedPosition;
}

bool FigureController::HasBricks() const { return PiecePointer::AnyBrick(bricks); }

void FigureController::Update() {
  Cache();
  if (HasBricks() && !isBlocked)
    if (eng::RectTransform* r = rect_.get()) r->anchoredPosition = targetPosition + currentOffset;
}

eng::Vector2 FigureController::FingerPoint(const eng::PointerEventData& e) const {
  return PiecePointer::AnchoredFingerPoint(rect_.get(), e.position, e.pressEventCamera(), bricks);
}

void FigureController::Rotate(float rotation) {
  transform()->SetLocalRotation(rotation);
  for (const eng::Ref<Brick>& b : bricks)
    if (Brick* brick = b.get()) brick->transform()->SetLocalRotation(Figures::BrickRotation(rotation));
}

void FigureController::ResetPosition() {
  Cache();
  MoveHelper::Stop(transform());
  targetPosition = cachedPosition;
  currentOffset = eng::Vector2::zero();
  transform()->SetLocalScale(cachedScale);
  if (eng::RectTransform* r = rect_.get()) r->anchoredPosition = cachedPosition;
}

void FigureController::OnPointerDown(eng::PointerEventData& e) {
  Cache();
  if (!HasBricks() || isBlocked) return;
  transform()->SetAsLastSibling();
  targetPosition = FingerPoint(e);
  eng::Ref<FigureController> self(this);
  MoveHelper::DoLerp(transform(), cachedPosition - targetPosition, offset, [self](eng::Vector2 v) {
    if (FigureController* f = self.get()) f->currentOffset = v;
  });
  MoveHelper::DoLocalScale(transform(), eng::Vector3::one());
}

void FigureController::OnDrag(eng::PointerEventData& e) {
  Cache();
  if (!HasBricks() || isBlocked) return;
  targetPosition = FingerPoint(e);
}

void FigureController::OnPointerUp(eng::PointerEventData&) {
  Cache();
  if (isBlocked) return;
  if (HasBricks()) PointerUp.Invoke(this);
  if (!rect_) return;
  MoveHelper::Stop(transform());
  currentOffset = (targetPosition + currentOffset) - cachedPosition;
  targetPosition = cachedPosition;
  eng::Ref<FigureController> self(this);
  MoveHelper::DoLerp(transform(), currentOffset, eng::Vector2::zero(), [self](eng::Vector2 v) {
    if (FigureController* f = self.get()) f->currentOffset = v;
  });
  MoveHelper::DoLocalScale(transform(), cachedScale);
}

void FigureController::OnPointerClick(eng::PointerEventData&) {
  if (HasBricks()) PointerClick.Invoke(this);
}
