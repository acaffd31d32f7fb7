// Which components an event reaches, and in what order: every handler kind, handlers found
// through a base class, several on one object, disabled ones, and events bubbling to parents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event_system.h"
#include "engine/image.h"
#include "ui_fixture.h"

using namespace eng;
using eng::testing::UiTest;

namespace {

// Shared by all components, so its order is the order in which handlers ran across objects. Each
// phase of a test must clear it or it will see the previous phase's entries.
std::vector<std::string> g_log;

struct Logged : Component {
  std::string tag;
  void Note(const char* what) { g_log.push_back(tag + " " + what); }
};

// Every handler at once.
struct AllKinds : Logged,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IInitializePotentialDragHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler,
                  IScrollHandler,
                  IPointerPressHandler,
                  ISelectHandler,
                  IDeselectHandler {
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Note("potential"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  void OnDrop(PointerEventData&) override { Note("drop"); }
  void OnScroll(PointerEventData&) override { Note("scroll"); }
  void OnPointerPress(PointerEventData&) override { Note("press"); }
  void OnSelect() override { Note("select"); }
  void OnDeselect() override { Note("deselect"); }
};
// Also the base of ClickAndHover, which does not name the click interface itself; dispatch has to
// find it through this struct.
struct ClickOnly : Logged, IPointerClickHandler {
  void OnPointerClick(PointerEventData&) override { Note("click"); }
};
// Takes clicks through its base and adds presses and hovering of its own.
struct ClickAndHover : ClickOnly, IPointerDownHandler, IPointerEnterHandler, IPointerExitHandler {
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
};
// Has no down handler, so the object's press goes to one component while the drag events reach
// two.
struct Dragging : Logged, IInitializePotentialDragHandler, IBeginDragHandler, IDragHandler, IEndDragHandler {
  void OnInitializePotentialDrag(PointerEventData&) override { Note("potential"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
};
// The up handler is here to stay silent: a release over the leaf bubbles a drop to this component,
// but up belongs to the object that took the press.
struct Dropping : Logged, IDropHandler, IPointerUpHandler {
  void OnDrop(PointerEventData&) override { Note("drop"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
};
// Sits on the outermost object, so a select, scroll or press that starts at the leaf has to pass
// middle to get here.
struct Selecting : Logged, ISelectHandler, IDeselectHandler, IScrollHandler, IPointerPressHandler {
  void OnSelect() override { Note("select"); }
  void OnDeselect() override { Note("deselect"); }
  void OnScroll(PointerEventData&) override { Note("scroll"); }
  void OnPointerPress(PointerEventData&) override { Note("press"); }
};
// Placed first on middle, so dispatch must step over a component without handlers and still find
// the next one.
struct NoHandler : Logged {};

// The tag is set after AddComponent returns, so a handler that ran during the add would log an
// empty tag.
template <class T>
T* Add(GameObject* go, const std::string& tag) {
  T* c = go->AddComponent<T>();
  c->tag = tag;
  return c;
}

class EventDispatch : public UiTest {
 protected:
  // outer (all kinds, disabled; dropping; selecting)
  //   middle (no handler; click and hover; a second click and hover, disabled)
  //     leaf (image only)
  //   dragger (dragging; all kinds)
  // spare (click only, on an object switched off later)
  void SetUp() override {
    UiTest::SetUp();
    g_log.clear();
    outer = ImageAt("outer", 540, 960, 800, 800);
    // Handles every kind and comes first on outer, so if disabled components were not skipped,
    // "outer.all" would show up in the lists below.
    Add<AllKinds>(outer->gameObject(), "outer.all")->SetEnabled(false);
    Add<Dropping>(outer->gameObject(), "outer.drop");
    Add<Selecting>(outer->gameObject(), "outer.select");
    middle = ImageAt("middle", 200, 200, 300, 300, Color::white(), outer->transform());
    Add<NoHandler>(middle->gameObject(), "middle.none");
    Add<ClickAndHover>(middle->gameObject(), "middle.hover");
    // Same handlers as the component before it but disabled; a "middle.hover2" entry would mean
    // that the enabled state is checked per object and not per component.
    Add<ClickAndHover>(middle->gameObject(), "middle.hover2")->SetEnabled(false);
    leaf = ImageAt("leaf", 150, 150, 100, 100, Color::white(), middle->transform());
    dragger = ImageAt("dragger", 600, 600, 200, 200, Color::white(), outer->transform());
    Add<Dragging>(dragger->gameObject(), "dragger.drag");
    Add<AllKinds>(dragger->gameObject(), "dragger.all");
    Frame();
  }
  // Takes canvas pixels, as the layout above does, and converts them because ProcessPointer works
  // in screen coordinates. The scroll amount matters only to the Scroll action.
  void Pointer(EventSystem::PointerAction a, Vector2 canvasPos, Vector2 scroll = {}) {
    EventSystem::ProcessPointer(a, Input::CanvasToScreen(canvasPos), 0, scroll);
  }
  Image *outer = nullptr, *middle = nullptr, *leaf = nullptr, *dragger = nullptr;
};

using A = EventSystem::PointerAction;

}  // namespace

TEST_F(EventDispatch, EachEventReachesItsHandlersInComponentOrderUpTheParents) {
  // the leaf's centre, in canvas pixels (top-left origin): outer's corner + middle's + leaf's
  const Vector2 leafAt{140 + 50 + 150, 560 + 50 + 150};
  // Outer is 800 wide and centred on (540, 960), so its corner is (140, 560). The dragger's centre
  // lies 600 further each way, at (740, 1160), and the leaf's is at (340, 760).
  const Vector2 draggerAt{140 + 600, 560 + 600};
  Pointer(A::Move, leafAt);
  Pointer(A::Down, leafAt);
  Pointer(A::Up, leafAt);
  // Selection is settled before the down event and looks for its own handler: middle has none, so
  // outer is selected although middle takes the press. The release logs no up, since middle has no
  // up handler and outer's is not tried.
  EXPECT_EQ(g_log, (std::vector<std::string>{"middle.hover enter", "outer.select select", "middle.hover down",
                                             "middle.hover click"}))
      << "enter runs up from the leaf; a press goes to the first parent with a down handler, and the click to it";
  g_log.clear();
  Pointer(A::Move, draggerAt);
  Pointer(A::Down, draggerAt);
  // Across these moves and the release, begin is logged once per component and drag twice, with
  // both components on the dragger running in the order they were added.
  Pointer(A::Move, {draggerAt.x, draggerAt.y - 40});
  Pointer(A::Move, {draggerAt.x, draggerAt.y - 41});
  // Let go over the leaf, not the dragger. Hover changes first, then up goes to the pressed
  // object, the drop bubbles from the leaf to outer, and end goes back to the dragged object. No
  // click follows, though dragger.all could take one.
  Pointer(A::Up, leafAt);
  EXPECT_EQ(g_log, (std::vector<std::string>{"middle.hover exit", "dragger.all enter", "outer.select deselect",
                                             "dragger.all select", "dragger.all down", "dragger.drag potential",
                                             "dragger.all potential", "dragger.drag begin", "dragger.all begin",
                                             "dragger.drag drag", "dragger.all drag", "dragger.drag drag", "dragger.all drag",
                                             "dragger.all exit", "middle.hover enter", "dragger.all up", "outer.drop drop",
                                             "dragger.drag end", "dragger.all end"}));
  g_log.clear();
  // Phases build on each other: the pointer is still over middle from the last release, so no
  // enter is logged, and the dragger is still selected, so the next down deselects it first.
  Pointer(A::Scroll, leafAt, {0, 3});
  Pointer(A::Down, leafAt);
  // The press event finds outer.select because middle has no press handler. That does not use up
  // the click, which still reaches middle on release.
  engine.StepFrames(40);  // held still: a press
  Pointer(A::Up, leafAt);
  EXPECT_EQ(g_log, (std::vector<std::string>{"outer.select scroll", "dragger.all deselect", "outer.select select",
                                             "middle.hover down", "outer.select press", "middle.hover click"}));
}
