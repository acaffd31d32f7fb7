#pragma once
// Passes what the popup framework reports on to the board of the play scene: covered while a
// popup is open, and a Classic stage that is complete moves on when a popup hides (the board
// acts only once its level-complete flow has raised the stage, and once per stage-up).
#include "core/event.h"
#include "engine/object.h"

class PopupBoardLink : public eng::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  EventToken covered_ = 0, hidden_ = 0;
};
