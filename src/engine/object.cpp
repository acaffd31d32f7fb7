/*
 * Builds and links the object tree, and runs the component hooks as objects are attached, switched
 * on or off, or moved between parents. Effective activity is worked out by walking up the parents,
 * and a change in it goes down the subtree through PropagateActive. Each component's
 * enabledHookRan_ flag keeps OnEnable and OnDisable paired whichever route triggers them. World
 * placement is likewise computed from the parent chain on each call. Destruction, start scheduling
 * and coroutines are passed on to the Engine, and changes to structure or active state are
 * reported through NoteSceneChange.
 */
#include "engine/object.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {
namespace {
uint64_t g_nextId = 1;
// Dereferences without a test, so callers check Engine::Instance() first.
Engine& E() { return *Engine::Instance(); }
}  // namespace

Object::Object() : life_(std::make_shared<int>(1)), id_(g_nextId++) {}
Object::~Object() = default;

void Object::Destroy(Object* obj, float delay) {
  if (!obj || !Engine::Instance()) return;
  E().RequestDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj || !Engine::Instance()) return;
  E().DestroyNow(obj);
}

void Object::DontDestroyOnLoad(GameObject* go) {
  if (!go || !Engine::Instance()) return;
  E().MarkDontDestroyOnLoad(go);
}

// With no engine the static empty list stands in, so callers can loop over the result without a
// null test.
const std::vector<GameObject*>& LoadedObjects() {
  static const std::vector<GameObject*> empty;
  return Engine::Instance() ? Engine::Instance()->objects() : empty;
}

// --- Component -------------------------------------------------------------

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
RectTransform* Component::rectTransform() const { return gameObject_ ? gameObject_->rectTransform() : nullptr; }
const std::string& Component::name() const {
  static const std::string none;
  return gameObject_ ? gameObject_->name : none;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

// On an inactive object only the flag changes; PropagateActive reads it when the object becomes
// active and runs OnEnable then.
void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  Engine::NoteSceneChange();
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
  if (e) {
    if (!enabledHookRan_) {
      // Set before the call, so an OnEnable that disables its own component still gets the
      // matching OnDisable.
      enabledHookRan_ = true;
      OnEnable();
    }
  } else if (enabledHookRan_) {
    enabledHookRan_ = false;
    // Coroutines stop before OnDisable runs, and one started inside OnDisable is refused because
    // enabled_ is already false.
    if (Engine::Instance()) E().scheduler().StopAllOf(this, true);
    OnDisable();
  }
}

uint64_t Component::StartCoroutine(Task&& routine) {
  if (!Engine::Instance() || !isActiveAndEnabled()) {
    // Like the engine the game was written for: a routine cannot start on an inactive object.
    Debug::LogWarning("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
    // Zero stands for no routine; StopCoroutine ignores it, so callers may pass it back unchecked.
    return 0;
  }
  return E().scheduler().Start(std::move(routine), this, this, true);
}

void Component::StopCoroutine(uint64_t handle) {
  if (Engine::Instance() && handle) E().scheduler().Stop(handle);
}

void Component::StopAllCoroutines() {
  if (Engine::Instance()) E().scheduler().StopAllOf(this, true);
}

// Unlike StartCoroutine, this accepts a disabled component or inactive object and gives back no
// handle.
void Component::RunTask(Task&& task) {
  if (!Engine::Instance()) return;
  E().scheduler().Start(std::move(task), this, this, false);
}

// --- GameObject --------------------------------------------------------------

GameObject::GameObject(const std::string& n, bool ui) : name(n) {
  components_.reserve(4);  // most objects get a few: one allocation instead of three
  std::unique_ptr<Transform> t;
  if (ui)
    t = std::make_unique<RectTransform>();
  else
    t = std::make_unique<Transform>();
  // The transform is built here without AttachComponent, so its owner and lifecycle flags are set
  // by hand. PropagateActive also skips it, hence it gets none of the hooks run there.
  t->gameObject_ = this;
  t->awoken_ = true;
  t->started_ = true;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::CreateImpl(const std::string& name, Transform* parent, bool ui) {
  if (!Engine::Instance()) return nullptr;
  auto* go = new GameObject(name, ui);
  E().Register(go);
  // Parenting follows registration and keeps the local values, so the new object sits relative to
  // its parent rather than at its old world place.
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) { return CreateImpl(name, parent, false); }
GameObject* GameObject::CreateUI(const std::string& name, Transform* parent) { return CreateImpl(name, parent, true); }

GameObject* GameObject::Instantiate(const Prefab& prefab, Transform* parent) {
  if (!prefab.build) {
    Debug::LogError("The object you want to instantiate is null.");
    return nullptr;
  }
  return prefab.build(parent);
}

// A plain name matches any active object, while a path must begin at a root: "A/B/C" looks for a
// root A and then B/C below it. If the match under one root is inactive, the search moves to the
// next root, not to a second match under the same one.
GameObject* GameObject::Find(const std::string& nameOrPath) {
  if (nameOrPath.find('/') != std::string::npos) {
    std::string rootName = nameOrPath.substr(0, nameOrPath.find('/'));
    std::string rest = nameOrPath.substr(nameOrPath.find('/') + 1);
    for (GameObject* g : LoadedObjects()) {
      if (g->IsDestroyRequested() || g->transform()->parent() || g->name != rootName) continue;
      if (Transform* t = g->transform()->Find(rest))
        if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
  }
  for (GameObject* g : LoadedObjects())
    if (!g->IsDestroyRequested() && g->name == nameOrPath && g->activeInHierarchy()) return g;
  return nullptr;
}

RectTransform* GameObject::rectTransform() const {
  return transform_->isRectTransform() ? static_cast<RectTransform*>(transform_) : nullptr;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

// Hooks depend on the effective state, compared before and after the flag changes. Under an
// inactive parent both are false, so only the flag is stored until the parent is activated.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  Engine::NoteSceneChange();
  bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) PropagateActive(nowActive);
}

// Runs Awake/OnEnable or OnDisable through the subtree whose effective state changed.
void GameObject::PropagateActive(bool nowActive) {
  // An object waiting to be destroyed is not woken again, but switching it off still runs its
  // OnDisable hooks.
  if (IsDestroyRequested() && nowActive) return;
  // Copy: hooks may add components or children.
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->destroyed_ || c == transform_) continue;
    if (nowActive) {
      // Awake runs once, on the first activation; later ones go straight to OnEnable.
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (Engine::Instance()) E().ScheduleStart(c);
      }
      // Tested again because Awake may have disabled the component, switched the object off, or
      // caused OnEnable to run already.
      if (c->enabled_ && !c->enabledHookRan_ && activeInHierarchy()) {
        c->enabledHookRan_ = true;
        c->OnEnable();
      }
    } else if (c->enabledHookRan_) {
      c->enabledHookRan_ = false;
      if (Engine::Instance()) E().scheduler().StopAllOf(c, true);
      c->OnDisable();
    }
  }
  std::vector<Transform*> kids = transform_->children();
  for (Transform* ch : kids) {
    GameObject* g = ch->gameObject();
    // A child switched off by itself was inactive before and stays so, so its subtree is skipped.
    // Activity is read afresh because a hook above may have switched this object off again, and
    // the children must then be told false.
    if (g->activeSelf_) g->PropagateActive(nowActive && activeInHierarchy());
  }
}

// The owner is set before any hook runs, so Awake can reach its object. On an inactive object no
// hook runs here; the first activation performs Awake and schedules Start.
void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Engine::NoteSceneChange();
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (activeInHierarchy()) {
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy() && !raw->enabledHookRan_) {
      raw->enabledHookRan_ = true;
      raw->OnEnable();
    }
    if (Engine::Instance()) E().ScheduleStart(raw);
  }
}

// --- Transform ---------------------------------------------------------------

Transform::Affine Transform::Affine::Inverse() const {
  float det = a * d - b * c;
  Affine r;
  if (std::fabs(det) < 1e-12f) return r;
  float inv = 1.f / det;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

void Transform::TurnOf(float deg, float& cs, float& sn) {
  float rad = deg * Mathf::Deg2Rad;
  cs = std::cos(rad), sn = std::sin(rad);
}

Transform::Affine Transform::LocalToWorld() const {
  Affine m = LocalMatrix();
  // Each ancestor multiplies on the left, so the point goes through this transform first and the
  // root last. Swapping the factors would apply the parents in the wrong order.
  for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

// The parent chain affects x and y only; z is the local value, and SetPosition stores it back the
// same way.
Vector3 Transform::position() const {
  Vector2 p = parent_ ? parent_->LocalToWorld().Apply(localPosition()) : Vector2(localPosition());
  float z = localPosition().z;
  return {p.x, p.y, z};
}

void Transform::SetPosition(Vector3 p) {
  if (!parent_) {
    SetLocalPosition(p);
    return;
  }
  Vector2 l = parent_->LocalToWorld().Inverse().Apply({p.x, p.y});
  SetLocalPosition({l.x, l.y, p.z});
}

// Adds up the angles without wrapping, so 350 under a parent at 20 gives 370.
float Transform::rotation() const {
  float r = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
  return r;
}

// Takes off the parent's total turn: a world angle of 90 under a parent at 30 stores 60.
void Transform::SetRotation(float deg) { localRotation_ = deg - (parent_ ? parent_->rotation() : 0.f); }

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Vector2 Transform::TransformPoint(Vector2 local) const { return LocalToWorld().Apply(local); }
Vector2 Transform::InverseTransformPoint(Vector2 world) const { return LocalToWorld().Inverse().Apply(world); }

// Keeps the local values, or the world position and angle when worldPositionStays is set; local
// scale is left alone either way. The world values and the active state are read before the link
// changes, since both depend on the old chain. Hooks come last, so they see the final parent and
// place.
void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  // The walk starts at p itself, so making a transform its own parent is refused too. A loop would
  // keep every walk up the parents from ending.
  for (Transform* t = p; t; t = t->parent_)
    if (t == this) {
      Debug::LogError("[Transform] Cannot parent '" + name() + "' under its own child");
      return;
    }
  Engine::NoteSceneChange();
  // Only a move that keeps the world place needs it (found up the whole old chain).
  const Vector3 world = worldPositionStays ? position() : Vector3{};
  const float worldRot = worldPositionStays ? rotation() : 0.f;
  bool wasActive = gameObject()->activeInHierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(world);
    SetRotation(worldRot);
  }
  bool nowActive = gameObject()->activeInHierarchy();
  if (wasActive != nowActive) gameObject()->PropagateActive(nowActive);
}

// Takes the path one segment at a time and backs up on failure: with two children named A, "A/B"
// tries the second if the first has no B. Inactive children match as well.
Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (Transform* ch : children_) {
    if (ch->gameObject()->name != first || ch->gameObject()->IsDestroyRequested()) continue;
    if (slash == std::string::npos) return ch;
    if (Transform* t = ch->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

// Roots have no parent list, so their index is the number of other roots that precede them in the
// loaded list.
int Transform::GetSiblingIndex() const {
  if (!parent_) {
    int i = 0;
    for (GameObject* g : LoadedObjects()) {
      if (g->transform() == this) return i;
      if (!g->transform()->parent()) ++i;
    }
    return 0;
  }
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  Engine::NoteSceneChange();
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index applies to the list after removal: moving A to 1 in A, B, C gives B, A, C. Clamping
  // keeps the insert within the shortened list.
  i = std::clamp(i, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + i, this);
}

void Transform::SetAsLastSibling() {
  // The full count is one too many once this child is removed, and the clamp brings it to the end:
  // with three children, 3 becomes 2.
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as its own child, because the walk starts at itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// --- RectTransform -----------------------------------------------------------

Rect RectTransform::ParentRect() const {
  if (parent_ && parent_->isRectTransform()) return static_cast<const RectTransform*>(parent_)->rect();
  // Without a RectTransform parent the anchors span zero size, so SetSizeWithCurrentAnchors stores
  // the requested size unchanged in sizeDelta.
  return {0, 0, 0, 0};
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Vector3 RectTransform::localPosition() const { return LocalPositionIn(ParentRect()); }

// The local position is derived rather than stored, so the gap between wanted and current is added
// to anchoredPosition: from 10 to 25 adds 15. Depth goes straight to posZ.
void RectTransform::SetLocalPosition(Vector3 p) {
  Vector3 cur = localPosition();
  anchoredPosition.x += p.x - cur.x;
  anchoredPosition.y += p.y - cur.y;
  posZ = p.z;
}

// sizeDelta holds what is left after the anchors' share of the parent: for 150 in a parent 200
// wide with anchors at 0.25 and 0.75, the share is 100 and 50 is stored. A later change of the
// parent's size therefore alters the result unless the anchors coincide on that axis.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
  Rect pr = ParentRect();
  if (horizontal)
    sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
  Rect r = rect();
  Affine m = LocalToWorld();
  // The order is bottom-left, top-left, top-right, bottom-right in local space; a turn or a
  // negative scale can put them elsewhere in the world.
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.yMax()});
  out[2] = m.Apply({r.xMax(), r.yMax()});
  out[3] = m.Apply({r.xMax(), r.y});
}

}  // namespace eng
