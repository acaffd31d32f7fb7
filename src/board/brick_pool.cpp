#include "board/brick_pool.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/tween.h"

namespace {
eng::CanvasGroup* Veil(NumberedBrick* brick) {
  eng::GameObject* go = brick->gameObject();
  eng::CanvasGroup* veil = go->GetComponent<eng::CanvasGroup>();
  return veil ? veil : go->AddComponent<eng::CanvasGroup>();
}
}  // namespace

void BrickPool::Put(NumberedBrick* brick) {
  if (!brick) return;
  eng::GameObject* go = brick->gameObject();
  if (go->IsDestroyRequested() || Holds(brick->transform())) return;
  if (kept_.size() >= kMaxKept) {
    eng::Object::Destroy(go);
    return;
  }
  // what switching the brick off would stop: its moves, its clip and its routines; it takes the
  // template's look now, while hidden, so showing it again changes nothing but the veil
  if (brick->Rect()) eng::Tweens::Kill(brick->Rect());
  for (eng::Component* c : go->GetComponents<eng::Component>()) c->StopAllCoroutines();
  brick->Renew();
  eng::CanvasGroup* veil = Veil(brick);
  veil->alpha = 0.f;
  veil->blocksRaycasts = false;
  veil->interactable = false;
  // after the bricks still shown, so that handed back in turn they stay above them
  brick->transform()->SetAsLastSibling();
  kept_.emplace_back(brick);
}

NumberedBrick* BrickPool::Take(eng::Transform* parent) {
  while (!kept_.empty()) {
    eng::Ref<NumberedBrick> ref = kept_.front();
    kept_.erase(kept_.begin());
    NumberedBrick* brick = ref.get();
    if (!brick || brick->gameObject()->IsDestroyRequested()) continue;
    eng::CanvasGroup* veil = Veil(brick);
    veil->alpha = 1.f;
    veil->blocksRaycasts = true;
    veil->interactable = true;
    eng::Transform* t = brick->transform();
    if (t->parent() != parent) {
      t->SetParent(parent, false);
      return brick;
    }
    // Only kept bricks may follow it; anything shown that went last since it was put away
    // would otherwise be drawn over it.
    for (int i = t->GetSiblingIndex() + 1; i < parent->childCount(); ++i)
      if (!Holds(parent->GetChild(i))) {
        t->SetAsLastSibling();
        break;
      }
    return brick;
  }
  return nullptr;
}

void BrickPool::Raise(eng::Transform* t) const {
  eng::Transform* parent = t ? t->parent() : nullptr;
  if (!parent) return;
  const int at = t->GetSiblingIndex();
  int shown = -1;  // the last sibling shown, other than t
  for (int i = parent->childCount() - 1; i >= 0 && shown < 0; --i)
    if (eng::Transform* c = parent->GetChild(i); c != t && !Holds(c)) shown = i;
  // its index once t is taken out, plus one
  const int to = shown < 0 ? 0 : (at < shown ? shown : shown + 1);
  if (to != at) t->SetSiblingIndex(to);
}

bool BrickPool::Holds(const eng::Transform* t) const {
  return std::any_of(kept_.begin(), kept_.end(), [t](const eng::Ref<NumberedBrick>& b) {
    const NumberedBrick* brick = b.get();
    return brick && brick->transform() == t;
  });
}
