#pragma once
// Pointer events for UI elements and world colliders. An event goes to the topmost raycast target
// under the pointer (canvas sorting, hierarchy order, canvas groups, masks and inactive objects
// respected) and bubbles up the parents to the first active component with the handler.
// A drag begins once the pointer moves more than pixelDragThreshold (10 canvas pixels) from the
// press; a click needs the release over the pressed element and no drag; a press held still for
// pressHoldSeconds (0.5 s) raises OnPointerPress once.
#include <type_traits>
#include <vector>

#include "engine/object.h"

namespace eng {

class Camera;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Vector2 screenPosition;
  Vector3 worldPosition;  // in the hit's own space (UI space or world)
  int sortingOrder = 0;
  Camera* camera = nullptr;  // set for world objects and world-space canvases
  bool ui = true;            // a UI element (false: a world collider)
  bool isValid() const { return gameObject != nullptr; }
};

class PointerEventData {
 public:
  int pointerId = -1;
  InputButton button = InputButton::Left;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  GameObject* pointerEnter = nullptr;
  GameObject* pointerPress = nullptr;
  GameObject* rawPointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  bool dragging = false;
  bool eligibleForClick = false;
  // A potential-drag handler may clear it to begin dragging on the first move (sliders).
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;
  bool used = false;

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  Camera* pressEventCamera() const { return pointerPressRaycast.camera; }
  Camera* enterEventCamera() const { return pointerCurrentRaycast.camera; }
};

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};
class IPointerDownHandler : public virtual IEventSystemHandler { public: virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler : public virtual IEventSystemHandler { public: virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler : public virtual IEventSystemHandler { public: virtual void OnPointerClick(PointerEventData& e) = 0; };
class IPointerEnterHandler : public virtual IEventSystemHandler { public: virtual void OnPointerEnter(PointerEventData& e) = 0; };
class IPointerExitHandler : public virtual IEventSystemHandler { public: virtual void OnPointerExit(PointerEventData& e) = 0; };
class IInitializePotentialDragHandler : public virtual IEventSystemHandler { public: virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; };
class IBeginDragHandler : public virtual IEventSystemHandler { public: virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler : public virtual IEventSystemHandler { public: virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler : public virtual IEventSystemHandler { public: virtual void OnEndDrag(PointerEventData& e) = 0; };
class IDropHandler : public virtual IEventSystemHandler { public: virtual void OnDrop(PointerEventData& e) = 0; };
class IScrollHandler : public virtual IEventSystemHandler { public: virtual void OnScroll(PointerEventData& e) = 0; };
// A press held still for EventSystem::pressHoldSeconds.
class IPointerPressHandler : public virtual IEventSystemHandler { public: virtual void OnPointerPress(PointerEventData& e) = 0; };
class ISelectHandler : public virtual IEventSystemHandler { public: virtual void OnSelect() = 0; };
class IDeselectHandler : public virtual IEventSystemHandler { public: virtual void OnDeselect() = 0; };

// The bit a component's HandlerRoles() holds for each handler kind (0: none, found by casting).
template <class H>
constexpr uint16_t EventHandlerBit() {
  int i = 0;
  if constexpr (std::is_same_v<H, IPointerDownHandler>) i = 1;
  else if constexpr (std::is_same_v<H, IPointerUpHandler>) i = 2;
  else if constexpr (std::is_same_v<H, IPointerClickHandler>) i = 3;
  else if constexpr (std::is_same_v<H, IPointerEnterHandler>) i = 4;
  else if constexpr (std::is_same_v<H, IPointerExitHandler>) i = 5;
  else if constexpr (std::is_same_v<H, IInitializePotentialDragHandler>) i = 6;
  else if constexpr (std::is_same_v<H, IBeginDragHandler>) i = 7;
  else if constexpr (std::is_same_v<H, IDragHandler>) i = 8;
  else if constexpr (std::is_same_v<H, IEndDragHandler>) i = 9;
  else if constexpr (std::is_same_v<H, IDropHandler>) i = 10;
  else if constexpr (std::is_same_v<H, IScrollHandler>) i = 11;
  else if constexpr (std::is_same_v<H, IPointerPressHandler>) i = 12;
  else if constexpr (std::is_same_v<H, ISelectHandler>) i = 13;
  else if constexpr (std::is_same_v<H, IDeselectHandler>) i = 14;
  return i ? uint16_t(1u << (i - 1)) : uint16_t(0);
}

// Finds handlers the way events bubble.
class ExecuteEvents {
 public:
  // Whether the component implements H: its type's handler bits, so a passing event casts only
  // the components that handle it.
  template <class H>
  static bool Implements(const Component* c) {
    constexpr uint16_t bit = EventHandlerBit<H>();
    if constexpr (bit != 0)
      return (c->HandlerRoles() & bit) != 0;
    else
      return dynamic_cast<const H*>(c) != nullptr;
  }
  // The object itself or its first ancestor with an active and enabled component implementing H.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
      if (Find<H>(t->gameObject())) return t->gameObject();
    return nullptr;
  }
  template <class H>
  static H* Find(GameObject* go) {
    if (!go || go->IsDestroyRequested()) return nullptr;
    for (auto& c : go->components())
      if (Implements<H>(c.get()) && c->isActiveAndEnabled()) return dynamic_cast<H*>(c.get());
    return nullptr;
  }
  // Calls `fn` on every matching component of the object; false when there is none.
  template <class H, class F>
  static bool Execute(GameObject* go, F&& fn) {
    if (!go || go->IsDestroyRequested()) return false;
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components())
      if (Implements<H>(c.get()) && c->isActiveAndEnabled()) comps.emplace_back(c.get());
    for (auto& r : comps)
      if (Component* c = r.get())
        if (c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
    return !comps.empty();
  }
  // Execute on the first handler up the parents; returns the object that handled it.
  template <class H, class F>
  static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* h = GetEventHandler<H>(go);
    if (h) Execute<H>(h, fn);
    return h;
  }
};

class EventSystem {
 public:
  static inline float pixelDragThreshold = 10;  // canvas pixels
  static inline float pressHoldSeconds = 0.5f;  // real time

  static bool enabled();
  static void SetEnabled(bool on);
  // Everything under a screen point, topmost first (UI, then world colliders).
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPos);
  static RaycastResult Raycast(Vector2 screenPos);
  // Whether the pointer is over a UI element (not a world collider).
  static bool IsPointerOverGameObject();
  static GameObject* currentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* go);
  // True while the finger is down.
  static bool IsPointerDown();

  // Frame loop: delivers one pointer event.
  enum class PointerAction { Down, Move, Up, Scroll };
  static void ProcessPointer(PointerAction action, Vector2 screenPos, int button, Vector2 scroll = {});
  // Frame loop: held press and per-frame checks.
  static void Tick();
  static void Reset();
};

}  // namespace eng
