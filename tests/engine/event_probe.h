/*
 * Each handler appends one short word to a shared log in the order the event system calls it, so a
 * test can check the sequence of events and, through Count, how many of one kind arrived.
 */
#pragma once
// A component that records the pointer events it receives.
#include <string>
#include <vector>

#include "engine/event_system.h"

namespace eng::testing {

struct EventProbe : Component,
                    IPointerDownHandler,
                    IPointerUpHandler,
                    IPointerClickHandler,
                    IBeginDragHandler,
                    IDragHandler,
                    IEndDragHandler,
                    IPointerPressHandler {
  std::vector<std::string> log;
  Vector2 lastDelta;
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    log.push_back("drag");
    // Each drag overwrites this, so it holds the latest step and not the sum over the drag.
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
  void OnPointerPress(PointerEventData&) override { log.push_back("press"); }
  int Count(const std::string& what) const {
    int n = 0;
    // The comparison adds 0 or 1, so a word that was not logged gives 0.
    for (auto& s : log) n += s == what;
    return n;
  }
};

}  // namespace eng::testing
