#pragma once
// Objects, components and transforms. Lifecycle rules the game depends on:
// - AddComponent runs Awake and (when active) OnEnable before it returns;
// - Start runs before the first Update, in the frame after the component was added;
// - Destroy is carried out at the end of the frame (OnDisable, then OnDestroy);
// - a Ref<T> to a destroyed object reads as null.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/math.h"

namespace eng {

class GameObject;
class Component;
class Transform;
class RectTransform;
class Task;
class Engine;

// Base of everything that can be destroyed; its token lets Ref<T> notice destruction.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Marks for destruction at the end of the frame (or after `delay` seconds of scaled time).
  static void Destroy(Object* obj, float delay = 0.f);
  // Destroys at once; hooks run before it returns. Prefer Destroy.
  static void DestroyImmediate(Object* obj);
  // Keeps a root object (and its children) alive across scene loads.
  static void DontDestroyOnLoad(GameObject* go);

  bool IsDestroyRequested() const { return destroyRequested_; }
  const std::weak_ptr<int> LifeToken() const { return life_; }
  uint64_t GetInstanceID() const { return id_; }

  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

 protected:
  friend class Engine;
  friend class GameObject;
  std::shared_ptr<int> life_;
  bool destroyRequested_ = false;
  uint64_t id_;
};

// Weak handle: null once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = static_cast<const Object*>(p)->LifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}
  T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { ptr_ = nullptr; token_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<int> token_;
};

class Component : public Object {
 public:
  ~Component() override;
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  RectTransform* rectTransform() const;
  const std::string& name() const;

  // Behaviour enable flag; toggling runs OnEnable/OnDisable when the object is active.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Resumable routines: stepped by the frame loop, stopped when this component is
  // disabled or destroyed or its object is deactivated.
  uint64_t StartCoroutine(Task&& routine);
  void StopCoroutine(uint64_t handle);
  void StopAllCoroutines();
  // Async task owned by this component: cancelled when the component is destroyed,
  // but not when it is merely disabled.
  void RunTask(Task&& task);

  // Unity-like hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // A behaviour that never overrides Update can say so to skip the call.
  virtual bool WantsUpdate() const { return true; }

  // What the per-frame passes look for, found once per component instead of casting each frame
  // (a component's type never changes once it is attached).
  enum Role : uint16_t {
    kCanvas = 1 << 0,
    kCanvasGroup = 1 << 1,
    kRectMask = 1 << 2,
    kGraphic = 1 << 3,
    kSpriteRenderer = 1 << 4,
    kWorldText = 1 << 5,
    kCollider = 1 << 6,
    kShadow = 1 << 7,
    kOutline = 1 << 8,
    kImage = 1 << 9,
  };
  bool Is(Role r) const {
    if (!(roles_ & kRolesKnown)) FindRoles();
    return (roles_ & r) != 0;
  }
  // The pointer-event interfaces it implements, as EventHandlerBit<H>() bits; found with the roles.
  uint16_t HandlerRoles() const {
    if (!(roles_ & kRolesKnown)) FindRoles();
    return handlers_;
  }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledHookRan_ = false;  // OnEnable ran and OnDisable not yet
  bool started_ = false;
  uint64_t addedFrame_ = 0;
  bool destroyed_ = false;
  static constexpr uint16_t kRolesKnown = 1 << 15;
  mutable uint16_t roles_ = 0;
  mutable uint16_t handlers_ = 0;
  void FindRoles() const;  // component_roles.cpp
};

// A designer-set template: a function that builds a fresh copy of the object.
struct Prefab {
  std::string name;
  std::function<GameObject*(Transform* parent)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

class GameObject : public Object {
 public:
  std::string name;
  std::string tag;
  int layer = 0;

  // Creates an object in the active scene with a plain transform.
  static GameObject* Create(const std::string& name, Transform* parent = nullptr);
  // Creates a UI object (with a RectTransform).
  static GameObject* CreateUI(const std::string& name, Transform* parent = nullptr);
  static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  // First active object with that name, or a path "Root/Child/Grandchild".
  static GameObject* Find(const std::string& nameOrPath);

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  RectTransform* rectTransform() const;
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  int sceneHandle() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  template <class T> T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
  }
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // GetComponent for the engine's own per-frame passes: the first live component with the role.
  Component* FirstWithRole(Component::Role r) const {
    for (auto& c : components_)
      if (!c->destroyed_ && c->Is(r)) return c.get();
    return nullptr;
  }

 private:
  friend class Engine;
  friend class Component;
  friend class Object;
  friend class Transform;
  GameObject(const std::string& n, bool ui);
  static GameObject* CreateImpl(const std::string& name, Transform* parent, bool ui);
  void AttachComponent(std::unique_ptr<Component> c);
  void PropagateActive(bool nowActive);

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  int scene_ = 0;
  size_t engineSlot_ = 0;  // its place in the engine's lists
};

// 2D transform: position, z rotation in degrees and scale, relative to the parent.
class Transform : public Component {
 public:
  Transform* parent() const { return parent_; }
  void SetParent(Transform* p, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  Transform* Find(const std::string& pathOrName) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform* other) const;
  Transform* root() const;
  bool isRectTransform() const { return isRect_; }

  virtual Vector3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }  // degrees about z
  void SetLocalRotation(float deg) { localRotation_ = deg; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  Vector3 position() const;
  void SetPosition(Vector3 p);
  float rotation() const;  // world z angle
  void SetRotation(float deg);
  Vector3 lossyScale() const;

  Vector2 TransformPoint(Vector2 local) const;
  Vector2 InverseTransformPoint(Vector2 world) const;

  // 2x3 affine matrix of local-to-world: [a c tx; b d ty]
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Inline: the frame walk multiplies a few for every object of every frame.
    Affine operator*(const Affine& o) const {
      Affine r;
      r.a = a * o.a + c * o.b;
      r.b = b * o.a + d * o.b;
      r.c = a * o.c + c * o.d;
      r.d = b * o.c + d * o.d;
      r.tx = a * o.tx + c * o.ty + tx;
      r.ty = b * o.tx + d * o.ty + ty;
      return r;
    }
    Affine Inverse() const;
  };
  Affine LocalToWorld() const;
  Affine LocalMatrix() const { return LocalMatrixAt(localPosition()); }
  // The local matrix with the pivot at `p` (as localPosition()).
  Affine LocalMatrixAt(Vector3 p) const {
    float cs = 1, sn = 0;  // most of a UI is not turned: no trigonometry then
    if (localRotation_ != 0) TurnOf(localRotation_, cs, sn);
    Affine m;
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = p.x;
    m.ty = p.y;
    return m;
  }

 protected:
  friend class GameObject;
  friend class Engine;
  friend class Component;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  float localRotation_ = 0;
  Vector3 localScale_ = Vector3::one();
  bool isRect_ = false;  // a RectTransform: asked on every rect of every frame, so kept, not cast

 private:
  static void TurnOf(float deg, float& cs, float& sn);
};

// UI rectangle: anchors, pivot and size relative to the parent's rectangle.
class RectTransform : public Transform {
 public:
  RectTransform() { isRect_ = true; }
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};
  float posZ = 0;

  Vector3 localPosition() const override;
  void SetLocalPosition(Vector3 p) override;
  // Own rectangle in local space (relative to the pivot).
  Rect rect() const;
  // The same, given the parent's rectangle (a walk down the tree knows it already).
  Rect RectIn(const Rect& pr) const {
    float w = pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    float h = pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
  }
  Vector3 LocalPositionIn(const Rect& pr) const {
    // Pivot position inside the parent: the anchor box plus the anchored offset.
    float ax0 = pr.x + pr.width * anchorMin.x, ax1 = pr.x + pr.width * anchorMax.x;
    float ay0 = pr.y + pr.height * anchorMin.y, ay1 = pr.y + pr.height * anchorMax.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px, py, posZ};
  }
  Vector2 size() const { Rect r = rect(); return {r.width, r.height}; }
  void SetSizeWithCurrentAnchors(bool horizontal, float size);
  // Stretch to fill the parent.
  void StretchToParent();
  // Four corners in world space (bl, tl, tr, br).
  void GetWorldCorners(Vector2 out[4]) const;
  Rect ParentRect() const;
};

// --- template definitions ---------------------------------------------------

template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const { return gameObject_->GetComponentsInChildren<T>(inc); }

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto p = GetComponent<T>()) return p;
  for (Transform* ch : transform_->children())
    if (auto p = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return p;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  std::function<void(const GameObject*)> walk = [&](const GameObject* g) {
    if (!includeInactive && !g->activeInHierarchy()) return;
    for (auto* p : g->GetComponents<T>()) out.push_back(p);
    for (Transform* ch : g->transform()->children()) walk(ch->gameObject());
  };
  walk(this);
  return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (auto p = t->gameObject()->GetComponent<T>()) return p;
  return nullptr;
}

// Registry access used by the Find templates (defined in engine.cpp).
const std::vector<GameObject*>& LoadedObjects();

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  for (GameObject* g : LoadedObjects()) {
    if (g->IsDestroyRequested()) continue;
    if (!includeInactive && !g->activeInHierarchy()) continue;
    if (auto p = g->GetComponent<T>()) return p;
  }
  return nullptr;
}
template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* g : LoadedObjects()) {
    if (g->IsDestroyRequested()) continue;
    if (!includeInactive && !g->activeInHierarchy()) continue;
    for (auto* p : g->GetComponents<T>()) out.push_back(p);
  }
  return out;
}

}  // namespace eng
