#pragma once
// What the popup frameworks ask of the board on screen. The board base class implements these
// hooks, so every board mode gets them; CurrentBoard finds the board of the loaded scene.
#include "engine/object.h"

class BoardPopupHooks {
 public:
  virtual ~BoardPopupHooks() = default;
  // The board's isPopup flag: a popup covers the board.
  virtual void SetCovered(bool covered) = 0;
  // A level-complete flow has raised the stage (isLevelComplete and isLevelComplete_Popup are
  // set) and the next stage has not been set up yet.
  virtual bool IsStageResetPending() const = 0;
  // Reset_AfterStageLevelUp: sets the next stage up and clears both flags, so it runs once per
  // stage-up.
  virtual void ResetStageAfterLevelComplete() = 0;
};

class CurrentBoard {
 public:
  // The board component of the loaded scene, or null.
  static BoardPopupHooks* Get();
};
