#pragma once
// What a board asks of the screens around it: the HUD's tap-to-play screen, blockers,
// panels and captions, the launcher's booster buttons, the popup registry and the shared
// overlay's counters. The play screen installs its implementation with the object it lives on;
// until one is installed the HUD calls do nothing, a popup is asked of the scene's registry and
// the coin bar of the shared overlay.
#include <string>

#include "core/service_slot.h"

class BoardScreens {
 public:
  enum class Panel {
    ScreenBlocker,
    ScreenBlocker_Tutorial,
    ButtonPause,
    Boosters_Panel,
    Panel_Star,
    Panel_dayMMMMd,
    Panel_Rank,
    Panel_Best,
  };
  enum class Caption { textCurrentLevel, textCurrentLevel_Daily, textCurrentLevel_Journey };

  virtual ~BoardScreens() = default;

  virtual void Open_ScreenTapToPlay() {}
  virtual void Close_ScreenTapToPlay() {}
  virtual void SetPanelActive(Panel panel, bool active) { (void)panel, (void)active; }
  virtual void SetCaptionActive(Caption caption, bool active) { (void)caption, (void)active; }
  virtual void SetCaptionText(Caption caption, const std::string& text) { (void)caption, (void)text; }
  // The launcher rebuilds the booster buttons from the stocks and gives the board back.
  virtual void UpdateBoosters();
  virtual void GameContinue_LastChanceComplete() {}
  // The HUD's comment on a star payment.
  virtual void ShowScoreComment(int stars) { (void)stars; }
  // Activates the HUD's level-complete popup object (it opens itself); false when the play
  // scene has none.
  virtual bool ShowPopup_Game_Complete() { return false; }
  // The shared overlay's coin bar, when the overlay exists.
  virtual void ShowCoinGem();
  // Opens a popup of the scene's popup registry by id.
  virtual void ShowPopup(const std::string& id);

  // The installed screens, or ones that show nothing.
  static BoardScreens& Current();
  using Slot = ServiceSlot<BoardScreens>;
};
