/*
 * Adds a tap listener at start that quits the engine if one exists.
 */
#include "board/quit_button.h"

#include "engine/button.h"
#include "engine/engine.h"

void QuitButton::Start() {
  if (auto* button = GetComponent<eng::Button>())
    button->onClick.AddListener([] {
      if (eng::Engine* engine = eng::Engine::Instance()) engine->Quit();
    });
}
