/*
 * Swaps the mouse cursor image as the left button goes down and up; cursorTex shows only until the
 * first press.
 */
#include "ui/hand_cursor.h"

#include "engine/cursor.h"
#include "engine/input.h"

void HandCursor::Start() { eng::Cursor::SetCursor(cursorTex, Hotspot()); }

void HandCursor::Update() {
  if (eng::Input::GetMouseButtonDown(0)) eng::Cursor::SetCursor(cursorTexDown, Hotspot());
  if (eng::Input::GetMouseButtonUp(0)) eng::Cursor::SetCursor(cursorTexUp, Hotspot());
}
