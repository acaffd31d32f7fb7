#include "modes/rings/next_ring_controller.h"

#include "board/move_helper.h"
#include "board/piece_pointer.h"
#include "engine/canvas.h"

void NextRingController::Init(const eng::Prefab& ringPrefab) {
  if (!ringPrefab) return;
  eng::GameObject* go = eng::GameObject::Instantiate(ringPrefab, transform());
  auto* cell = go ? go->GetComponent<RingsController>() : nullptr;
  if (!cell) {
    if (go) eng::Object::Destroy(go);
    return;
  }
  if (eng::RectTransform* rt = go->rectTransform()) {
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = {0.f, 0.f};
    if (eng::RectTransform* own = rectTransform()) rt->sizeDelta = own->sizeDelta;
  }
  // the piece's own graphic takes the touches
  for (eng::Graphic* g : go->GetComponentsInChildren<eng::Graphic>(true)) g->raycastTarget = false;
  ringsController = cell;
}

void NextRingController::SetState(int index, int value) {
  if (RingsController* cell = ringsController.get()) cell->Merge(index, value);
}

RingsRules::Cell NextRingController::State() const {
  const RingsController* cell = ringsController.get();
  return cell ? cell->ringStates : RingsRules::kEmptyCell;
}

void NextRingController::Clear() { eng::Object::Destroy(gameObject()); }

void NextRingController::Cache() {
  if (cached_) return;
  cached_ = true;
  rectTransform_ = rectTransform();
  if (eng::RectTransform* r = rectTransform_.get()) cachedPosition = r->anchoredPosition;
}

void NextRingController::Start() { Cache(); }

eng::Vector2 NextRingController::ScreenPointToAnchoredPosition(eng::Vector2 screenPoint, const eng::Camera* camera) const {
  const eng::RectTransform* piece = rectTransform_.get();
  if (!piece) return {};
  eng::Vector2 local;
  if (const auto* parent = dynamic_cast<const eng::RectTransform*>(piece->parent()))
    eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screenPoint, camera, local);
  const eng::Vector2 anchored = PiecePointer::LocalToAnchored(piece, local);
  return {anchored.x, anchored.y + verticalOffset};
}

void NextRingController::Place() {
  if (eng::RectTransform* r = rectTransform_.get()) r->anchoredPosition = target_ + offset_;
}

void NextRingController::OnPointerDown(eng::PointerEventData& e) {
  Cache();
  eng::Ref<NextRingController> self(this);
  PointerDown.Invoke(this);
  if (!self || !rectTransform_) return;
  // the piece glides to the finger in 0.1 s and follows it all the while
  MoveHelper::Stop(transform());
  MoveHelper::Stop(this);
  target_ = ScreenPointToAnchoredPosition(e.position, e.pressEventCamera());
  MoveHelper::DoLerp(this, rectTransform_->anchoredPosition - target_, eng::Vector2::zero(), [self](eng::Vector2 v) {
    if (NextRingController* piece = self.get()) {
      piece->offset_ = v;
      piece->Place();
    }
  });
  // held at the size of a cell, resting smaller below the board
  MoveHelper::DoLocalScale(transform(), eng::Vector3::one());
}

void NextRingController::OnDrag(eng::PointerEventData& e) {
  Cache();
  target_ = ScreenPointToAnchoredPosition(e.position, e.pressEventCamera());
  Place();
}

void NextRingController::OnPointerUp(eng::PointerEventData&) {
  Cache();
  eng::Ref<NextRingController> self(this);
  PointerUp.Invoke(this);
  // a piece that was dropped is gone already
  if (!self || IsDestroyRequested() || gameObject()->IsDestroyRequested()) return;
  MoveHelper::Stop(transform());
  MoveHelper::Stop(this);
  offset_ = {};
  MoveHelper::DoLocalMove(rectTransform_.get(), cachedPosition);
  MoveHelper::DoLocalScale(transform(), {restScale, restScale, 1.f});
}
