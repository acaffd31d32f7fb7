/*
 * Turns injected events and scripted gestures into the key, button, scroll and text state that the
 * game reads during a frame. Injected events wait in a pending list; queued gestures add theirs to
 * it, one step per frame. BeginFrame clears the one-frame values, advances the front gesture, then
 * applies the waiting events in order and passes pointer events on to the EventSystem. All of it
 * lives in one shared State.
 */
#include "engine/input.h"

#include <deque>
#include <set>
#include <vector>

#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/ui_system.h"

namespace eng {
namespace {

struct RawEvent {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp, Text, Scroll } kind = Kind::Move;
  Vector2 pos;  // canvas px
  int button = 0;
  KeyCode key = KeyCode::None;
  std::string text;
  Vector2 scroll;
};

RawEvent Ev(RawEvent::Kind k, Vector2 p = {}, int button = 0, KeyCode key = KeyCode::None) {
  RawEvent e;
  e.kind = k;
  e.pos = p;
  e.button = button;
  e.key = key;
  return e;
}

struct Gesture {
  enum class Kind { Tap, Drag, Key } kind;
  Vector2 from, to;
  float seconds = 0;
  KeyCode key = KeyCode::None;
  // progress
  int step = 0;
  double start = 0;
};

// `held` and mouseHeld last until a release arrives, while the down and up values, scroll and text
// last for one frame.
struct State {
  std::vector<RawEvent> pending;
  std::deque<Gesture> script;
  std::set<KeyCode> held, down, up;
  bool mouseHeld[3] = {false, false, false};
  bool mouseDown[3] = {false, false, false};
  bool mouseUp[3] = {false, false, false};
  Vector2 mouseCanvas{540, 960};
  Vector2 scroll;
  std::string text;
  bool textInput = false;
};

State& S() {
  static State s;
  return s;
}

// The UI system is ensured before anything is queued, since pointer events are delivered through
// it.
void Push(RawEvent e) {
  detail::EnsureUISystem();
  S().pending.push_back(std::move(e));
}

double Now() { return Engine::Instance() ? Engine::Instance()->unscaledTime : 0.0; }

// Plays the front gesture one frame; true when it finished this frame.
bool PlayGesture(Gesture& g) {
  State& s = S();
  // The first call presses and later calls move or release, so a press and its release fall on
  // different frames. A Move comes before each pointer press, to bring the pointer there first.
  switch (g.kind) {
    case Gesture::Kind::Tap:
      if (g.step == 0) {
        s.pending.push_back(Ev(RawEvent::Kind::Move, g.from));
        s.pending.push_back(Ev(RawEvent::Kind::Down, g.from));
        g.step = 1;
        return false;
      }
      s.pending.push_back(Ev(RawEvent::Kind::Up, g.from));
      return true;
    case Gesture::Kind::Key:
      if (g.step == 0) {
        s.pending.push_back(Ev(RawEvent::Kind::KeyDown, {}, 0, g.key));
        g.step = 1;
        return false;
      }
      s.pending.push_back(Ev(RawEvent::Kind::KeyUp, {}, 0, g.key));
      return true;
    case Gesture::Kind::Drag: {
      if (g.step == 0) {
        s.pending.push_back(Ev(RawEvent::Kind::Move, g.from));
        s.pending.push_back(Ev(RawEvent::Kind::Down, g.from));
        g.step = 1;
        g.start = Now();
        return false;
      }
      // Progress follows unscaled time. With 0 seconds t is 1 at once, so the drag moves to its
      // end and releases on the frame after the press. The small tolerance below absorbs rounding
      // in the division.
      double t = g.seconds > 0 ? (Now() - g.start) / g.seconds : 1.0;
      if (t >= 1.0 - 1e-9) {
        s.pending.push_back(Ev(RawEvent::Kind::Move, g.to));
        s.pending.push_back(Ev(RawEvent::Kind::Up, g.to));
        return true;
      }
      s.pending.push_back(Ev(RawEvent::Kind::Move, Vector2::Lerp(g.from, g.to, float(t))));
      return false;
    }
  }
  return true;
}

}  // namespace

bool Input::GetKey(KeyCode k) { return S().held.count(k) > 0; }
bool Input::GetKeyDown(KeyCode k) { return S().down.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return S().up.count(k) > 0; }
// Mouse buttons count as keys here, but only on the frame they go down.
bool Input::anyKeyDown() { return !S().down.empty() || S().mouseDown[0] || S().mouseDown[1] || S().mouseDown[2]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[b]; }
// Flips y: canvas (100, 200) is screen (100, 1720).
Vector2 Input::mousePosition() { return CanvasToScreen(S().mouseCanvas); }
Vector2 Input::mouseCanvasPosition() { return S().mouseCanvas; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
const std::string& Input::inputString() { return S().text; }

void Input::InjectPointerDown(Vector2 p, int button) { Push(Ev(RawEvent::Kind::Down, p, button)); }
void Input::InjectPointerMove(Vector2 p) { Push(Ev(RawEvent::Kind::Move, p)); }
void Input::InjectPointerUp(Vector2 p, int button) { Push(Ev(RawEvent::Kind::Up, p, button)); }
// KeyCode::None is dropped so that it can never appear as a held key.
void Input::InjectKeyDown(KeyCode k) {
  if (k != KeyCode::None) Push(Ev(RawEvent::Kind::KeyDown, {}, 0, k));
}
void Input::InjectKeyUp(KeyCode k) {
  if (k != KeyCode::None) Push(Ev(RawEvent::Kind::KeyUp, {}, 0, k));
}
void Input::InjectText(const std::string& utf8) {
  RawEvent e = Ev(RawEvent::Kind::Text);
  e.text = utf8;
  Push(std::move(e));
}
void Input::InjectScroll(Vector2 p, Vector2 delta) {
  RawEvent e = Ev(RawEvent::Kind::Scroll, p);
  e.scroll = delta;
  Push(std::move(e));
}

void Input::QueueTap(Vector2 p) {
  detail::EnsureUISystem();
  S().script.push_back({Gesture::Kind::Tap, p, p, 0, KeyCode::None});
}
// Negative durations become 0.
void Input::QueueDrag(Vector2 from, Vector2 to, float seconds) {
  detail::EnsureUISystem();
  S().script.push_back({Gesture::Kind::Drag, from, to, std::max(0.f, seconds), KeyCode::None});
}
void Input::QueueKey(KeyCode k) {
  detail::EnsureUISystem();
  Gesture g{Gesture::Kind::Key, {}, {}, 0, k};
  S().script.push_back(g);
}
bool Input::QueueIdle() { return S().script.empty(); }

// Also drops unfinished gestures, turns text input off and returns the pointer to the canvas
// centre.
void Input::Reset() {
  S() = State{};
}

void Input::SetTextInputActive(bool on) { S().textInput = on; }
bool Input::textInputActive() { return S().textInput; }

// Must run before the frame's game code reads input, since it ends the previous frame's presses,
// releases, text and scroll.
void Input::BeginFrame() {
  State& s = S();
  s.down.clear();
  s.up.clear();
  for (int i = 0; i < 3; ++i) s.mouseDown[i] = s.mouseUp[i] = false;
  s.scroll = {};
  s.text.clear();
  // The gesture's events go behind those already injected and are applied in this same frame.
  if (!s.script.empty() && PlayGesture(s.script.front())) s.script.pop_front();
  std::vector<RawEvent> events;
  // Swapped out because a handler called below may inject more events. Those land in the emptied
  // list for the next frame and cannot disturb this loop.
  events.swap(s.pending);
  for (auto& e : events) {
    switch (e.kind) {
      case RawEvent::Kind::KeyDown:
        // A repeated KeyDown for a held key is not a new press. A press and release within one
        // frame shows as both down and up, but not held.
        if (!s.held.count(e.key)) s.down.insert(e.key);
        s.held.insert(e.key);
        break;
      case RawEvent::Kind::KeyUp:
        if (s.held.count(e.key)) s.up.insert(e.key);
        s.held.erase(e.key);
        break;
      case RawEvent::Kind::Text:
        s.text += e.text;
        break;
      case RawEvent::Kind::Down: {
        // Buttons out of range are clamped, so 5 acts as 2.
        int b = std::clamp(e.button, 0, 2);
        s.mouseCanvas = e.pos;
        // State is updated before the EventSystem call, so handlers that query Input see this
        // press already.
        if (!s.mouseHeld[b]) s.mouseDown[b] = true;
        s.mouseHeld[b] = true;
        EventSystem::ProcessPointer(EventSystem::PointerAction::Down, CanvasToScreen(e.pos), b);
        break;
      }
      case RawEvent::Kind::Move:
        s.mouseCanvas = e.pos;
        EventSystem::ProcessPointer(EventSystem::PointerAction::Move, CanvasToScreen(e.pos), 0);
        break;
      case RawEvent::Kind::Up: {
        int b = std::clamp(e.button, 0, 2);
        s.mouseCanvas = e.pos;
        // A release without an earlier press sets no up flag, yet it is still passed on to the
        // EventSystem.
        if (s.mouseHeld[b]) s.mouseUp[b] = true;
        s.mouseHeld[b] = false;
        EventSystem::ProcessPointer(EventSystem::PointerAction::Up, CanvasToScreen(e.pos), b);
        break;
      }
      case RawEvent::Kind::Scroll:
        s.mouseCanvas = e.pos;
        // Scrolls within a frame add up for mouseScrollDelta, while the EventSystem gets each
        // delta separately.
        s.scroll += e.scroll;
        EventSystem::ProcessPointer(EventSystem::PointerAction::Scroll, CanvasToScreen(e.pos), 0, e.scroll);
        break;
    }
  }
}

}  // namespace eng
