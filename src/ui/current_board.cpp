/*
 * Returns the cached board while it is alive and otherwise searches the scene and caches the
 * result.
 */
#include "ui/current_board.h"

namespace {
eng::Ref<eng::Component> g_board;
}

BoardPopupHooks* CurrentBoard::Get() {
  if (g_board)
    if (auto* hooks = dynamic_cast<BoardPopupHooks*>(g_board.get())) return hooks;
  BoardPopupHooks* found = eng::Object::FindObjectOfType<BoardPopupHooks>();
  g_board = dynamic_cast<eng::Component*>(found);
  return found;
}
