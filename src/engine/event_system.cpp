/*
 * Turns pointer actions into handler calls on UI elements and world colliders. ProcessPointer
 * raycasts at the position, updates the hover chain and then moves one press through down, drag,
 * click and drop; Tick adds the held press. All of it shares one static State, whose Refs turn
 * null when an object dies. Handlers see raw pointers in the event data, so Sync copies them from
 * the Refs before each pointer handler is called.
 */
#include "engine/event_system.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/collider_2d.h"
#include "engine/engine.h"
#include "engine/frame_scene.h"
#include "engine/graphic.h"
#include "engine/input.h"

namespace eng {
namespace {

// One pointer's press from Down to Up. rawPress is the object that was hit, while press, drag and
// hold are the objects, possibly its ancestors, whose handlers take those roles.
struct PointerState {
  PointerEventData data;
  Ref<GameObject> press, rawPress, drag, enter, hold, currentHit, pressHit;
  bool down = false;
  bool moved = false;
  bool holdFired = false;
  double downTime = 0;
  Vector2 last;
};

struct State {
  PointerState p;
  Ref<GameObject> selected;
  bool enabled = true;
};

State& S() {
  static State s;
  return s;
}

// Unscaled time, so a held press still counts while timeScale is 0.
double Now() { return Engine::Instance() ? Engine::Instance()->unscaledTime : 0.0; }

// Raw pointers in the event data follow the live objects.
void Sync(PointerState& ps) {
  // Needed again before each call, since the previous handler may have destroyed any of these
  // objects. It also clears the used flag, so a handler does not see it set by an earlier one.
  ps.data.pointerPress = ps.press.get();
  ps.data.rawPointerPress = ps.rawPress.get();
  ps.data.pointerDrag = ps.drag.get();
  ps.data.pointerEnter = ps.enter.get();
  ps.data.pointerCurrentRaycast.gameObject = ps.currentHit.get();
  ps.data.pointerPressRaycast.gameObject = ps.pressHit.get();
  ps.data.used = false;
}

// Sends exits and enters for the difference between two hover chains. With buttons A and B in one
// panel, moving from A to B exits A and enters B, and the panel hears nothing. Both lists run from
// the innermost object outwards.
void UpdateHover(PointerState& ps, GameObject* now) {
  GameObject* old = ps.enter.get();
  if (old == now) return;
  // Exit up to the common parent, then enter down from it.
  Transform* common = nullptr;
  if (old && now)
    for (Transform* t = now->transform(); t && !common; t = t->parent())
      if (old->transform()->IsChildOf(t)) common = t;
  std::vector<Ref<GameObject>> exits, enters;
  for (Transform* t = old ? old->transform() : nullptr; t && t != common; t = t->parent()) exits.emplace_back(t->gameObject());
  for (Transform* t = now ? now->transform() : nullptr; t && t != common; t = t->parent()) enters.emplace_back(t->gameObject());
  // Set before the callbacks, so they already see the new object as pointerEnter.
  ps.enter = now;
  for (auto& r : exits) {
    Sync(ps);
    ExecuteEvents::Execute<IPointerExitHandler>(r.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(ps.data); });
  }
  for (auto& r : enters) {
    Sync(ps);
    ExecuteEvents::Execute<IPointerEnterHandler>(r.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(ps.data); });
  }
}

}  // namespace

bool EventSystem::enabled() { return S().enabled; }
void EventSystem::SetEnabled(bool on) { S().enabled = on; }
bool EventSystem::IsPointerDown() { return S().p.down; }

// Rebuilds the scene snapshot, then tests UI items from last to first and after them the
// colliders. That order is what makes the first result the topmost.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
  std::vector<RaycastResult> out;
  static FrameScene& fs = *new FrameScene;  // kept for its room; never destroyed at exit
  fs.Build(true);
  Vector2 target = FrameScene::ScreenToTarget().Apply(screen);
  for (auto b = fs.canvases.rbegin(); b != fs.canvases.rend(); ++b) {
    for (auto it = b->items.rbegin(); it != b->items.rend(); ++it) {
      if (!it->blocksRaycasts || !it->graphic->raycastTarget) continue;
      // The clip is compared in target space, before the point is made local, and its edges count
      // as inside.
      if (it->clipped && !(target.x >= it->clip.x && target.x <= it->clip.x + it->clip.w && target.y >= it->clip.y &&
                           target.y <= it->clip.y + it->clip.h))
        continue;
      const auto& m = it->toTarget;
      // A determinant near zero has no usable inverse, as with a graphic scaled to 0 on one axis.
      if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) continue;  // scaled to nothing
      Vector2 local = m.Inverse().Apply(target);
      if (!it->graphic->Raycast(local, it->hasRect ? &it->rect : nullptr)) continue;
      RaycastResult r;
      r.gameObject = it->graphic->gameObject();
      r.screenPosition = screen;
      Vector2 w = it->graphic->transform()->TransformPoint(local);
      r.worldPosition = {w.x, w.y, 0};
      r.sortingOrder = b->sortingOrder;
      // Stays null for a canvas that is not in the world.
      r.camera = b->world ? b->camera : nullptr;
      r.ui = true;
      out.push_back(r);
    }
  }
  // Without a camera there is no world point to test, so colliders give no hits.
  if (Camera* cam = fs.camera) {
    Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    for (auto& c : fs.colliders) {
      if (!c.collider->OverlapPoint({w.x, w.y})) continue;
      RaycastResult r;
      r.gameObject = c.collider->gameObject();
      r.screenPosition = screen;
      r.worldPosition = {w.x, w.y, 0};
      r.sortingOrder = c.sortingOrder;
      r.camera = cam;
      r.ui = false;
      out.push_back(r);
    }
  }
  return out;
}

RaycastResult EventSystem::Raycast(Vector2 screen) {
  auto all = RaycastAll(screen);
  return all.empty() ? RaycastResult{} : all.front();
}

// Looking at the first result is enough, because RaycastAll lists UI before colliders.
bool EventSystem::IsPointerOverGameObject() {
  RaycastResult r = Raycast(Input::mousePosition());
  return r.isValid() && r.ui;
}

GameObject* EventSystem::currentSelectedGameObject() { return S().selected.get(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
  State& s = S();
  GameObject* old = s.selected.get();
  if (old == go) return;
  // Stored before the callbacks, so a handler asking for the selection gets the new object.
  s.selected = go;
  if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (go) ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

// The raycast, position and delta are refreshed for each action before the switch, even for a Down
// that is then ignored. While the system is disabled, nothing is recorded at all.
void EventSystem::ProcessPointer(PointerAction action, Vector2 pos, int button, Vector2 scroll) {
  State& s = S();
  if (!s.enabled) return;
  PointerState& ps = s.p;
  RaycastResult hit = Raycast(pos);
  GameObject* go = hit.gameObject;
  ps.data.delta = pos - ps.last;
  ps.last = pos;
  ps.data.position = pos;
  ps.data.pointerCurrentRaycast = hit;
  ps.currentHit = go;

  switch (action) {
    case PointerAction::Scroll: {
      UpdateHover(ps, go);
      ps.data.scrollDelta = scroll;
      Sync(ps);
      ExecuteEvents::ExecuteHierarchy<IScrollHandler>(go, [&](IScrollHandler& h) { h.OnScroll(ps.data); });
      // Cleared so that later events do not carry this scroll along.
      ps.data.scrollDelta = {};
      break;
    }
    case PointerAction::Down: {
      if (ps.down) break;  // one finger at a time
      UpdateHover(ps, go);
      ps.data.button = InputButton(std::clamp(button, 0, 2));
      // The jump from the last known position to the press is not a movement.
      ps.data.delta = {};
      ps.data.pressPosition = pos;
      ps.data.pointerPressRaycast = hit;
      ps.pressHit = go;
      ps.data.eligibleForClick = true;
      ps.data.useDragThreshold = true;
      ps.data.dragging = false;
      ps.data.clickTime = float(Now());
      ps.down = true;
      ps.moved = false;
      ps.holdFired = false;
      ps.downTime = Now();
      // A press elsewhere ends the selection (an input field loses focus).
      GameObject* sel = ExecuteEvents::GetEventHandler<ISelectHandler>(go);
      // sel is null when nothing under the press can be selected, which clears the selection.
      if (sel != s.selected.get()) SetSelectedGameObject(sel);
      Sync(ps);
      GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(go, [&](IPointerDownHandler& h) { h.OnPointerDown(ps.data); });
      // With no down handler in the chain, the click handler becomes the pressed object, so an
      // element that handles only clicks can still be clicked.
      if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
      ps.press = press;
      ps.rawPress = go;
      ps.drag = ExecuteEvents::GetEventHandler<IDragHandler>(go);
      ps.hold = ExecuteEvents::GetEventHandler<IPointerPressHandler>(go);
      // Runs after useDragThreshold was set to true above, so a handler that clears it has its
      // choice kept for this press.
      if (GameObject* d = ps.drag.get()) {
        Sync(ps);
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(ps.data); });
      }
      break;
    }
    case PointerAction::Move: {
      UpdateHover(ps, go);
      if (!ps.down) break;
      // The distance is measured from the press, not the last event. From (100, 100) to (106, 108)
      // is exactly 10, which reaches the default threshold. The click is lost even if nothing
      // handles drags.
      if (!ps.moved && Vector2::Distance(pos, ps.data.pressPosition) >= pixelDragThreshold) {
        ps.moved = true;
        ps.data.eligibleForClick = false;  // a drag is never a click
      }
      // With the threshold switched off, the first move with a nonzero delta is enough.
      bool begin = ps.moved || (!ps.data.useDragThreshold && ps.data.IsPointerMoving());
      if (ps.drag && !ps.data.dragging && begin) {
        ps.data.eligibleForClick = false;
        Sync(ps);
        ExecuteEvents::Execute<IBeginDragHandler>(ps.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(ps.data); });
        ps.data.dragging = true;
        // When the drag belongs to another object, such as a list around a pressed button, the
        // pressed one gets its OnPointerUp now. It is then dropped, so the release sends it
        // neither a second up nor a click.
        if (ps.press.get() != ps.drag.get() && ps.press) {
          Sync(ps);
          ExecuteEvents::Execute<IPointerUpHandler>(ps.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(ps.data); });
          ps.press.reset();
          ps.rawPress.reset();
        }
      }
      // Not an else: the move that begins a drag also delivers the first OnDrag. The Ref is tested
      // again because OnBeginDrag may have destroyed the object.
      if (ps.data.dragging && ps.drag) {
        Sync(ps);
        ExecuteEvents::Execute<IDragHandler>(ps.drag.get(), [&](IDragHandler& h) { h.OnDrag(ps.data); });
      }
      break;
    }
    case PointerAction::Up: {
      UpdateHover(ps, go);
      if (!ps.down) break;
      // Cleared first, so IsPointerDown is already false inside the release handlers.
      ps.down = false;
      Sync(ps);
      if (GameObject* p = ps.press.get())
        ExecuteEvents::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(ps.data); });
      // The click goes through only if the release finds the same handler object as the press;
      // sliding off to another button gives none.
      GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
      if (ps.press && ps.press.get() == clickHandler && ps.data.eligibleForClick) {
        Sync(ps);
        ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(ps.data); });
      } else if (ps.drag && ps.data.dragging) {
        Sync(ps);
        // The drop goes to the object under the release, and comes before the dragged object's
        // OnEndDrag.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(go, [&](IDropHandler& h) { h.OnDrop(ps.data); });
      }
      if (ps.drag && ps.data.dragging) {
        Sync(ps);
        ExecuteEvents::Execute<IEndDragHandler>(ps.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(ps.data); });
      }
      // Reset after the handlers, which may still read dragging and the pressed objects.
      ps.data.dragging = false;
      ps.data.eligibleForClick = false;
      ps.press.reset();
      ps.rawPress.reset();
      ps.drag.reset();
      ps.hold.reset();
      break;
    }
  }
}

void EventSystem::Tick() {
  State& s = S();
  PointerState& ps = s.p;
  if (!s.enabled || !ps.down || ps.holdFired || ps.moved) return;
  // The slack absorbs rounding. A press at 2.0 s fires on the first Tick at about 2.5 s or later.
  if (Now() - ps.downTime + 1e-6 < pressHoldSeconds) return;
  // Set even when nothing handles the hold, so it is tried once per press. The click stays
  // possible afterwards, as eligibleForClick is not touched here.
  ps.holdFired = true;
  if (GameObject* h = ps.hold.get()) {
    Sync(ps);
    ExecuteEvents::Execute<IPointerPressHandler>(h, [&](IPointerPressHandler& x) { x.OnPointerPress(ps.data); });
  }
}

// Drops the press, hover and selection without calling any handler, and enables the system again.
void EventSystem::Reset() { S() = State{}; }

}  // namespace eng
