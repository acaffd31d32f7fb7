#pragma once
// Small null-safe setters for a board's goal panels. Any panel object may be missing from a
// layout.
#include <cstddef>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "engine/object.h"
#include "engine/text.h"

namespace board_panels {

inline void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
  if (eng::GameObject* g = go.get())
    if (g->activeSelf() != active) g->SetActive(active);
}

inline void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
  if (eng::Text* t = text.get()) t->text = value;
}

template <class T>
T* At(const std::vector<eng::Ref<T>>& list, std::size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

// "count/goal" as the panels show it; a goal that is met reads full, however far one payment
// went past it (a star merge pays at least 3 toward the tutorial's 2).
inline std::string Count(int count, int goal) {
  if (goal > 0 && count > goal) count = goal;
  return std::to_string(count) + "/" + std::to_string(goal);
}

inline GameManager* App() { return GameManager::Instance(); }

}  // namespace board_panels
