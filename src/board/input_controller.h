#pragma once
// Touches or arrow keys turned into left, right, down and column events for the falling-piece
// boards. The events are shared by every input controller of the scene.
#include "core/event.h"
#include "engine/object.h"

class InputController : public eng::Component {
 public:
  static inline Event<> Left;
  static inline Event<> Right;
  static inline Event<> Down;
  static inline Event<int> Move;

 protected:
  static void OnLeft() { Raise(Left); }
  static void OnRight() { Raise(Right); }
  static void OnDown() { Raise(Down); }
  static void OnMove(int value) {
    if (Move.Count() > 0) Move.Invoke(value);
  }

 private:
  static void Raise(Event<>& e) {
    if (e.Count() > 0) e.Invoke();
  }
};
