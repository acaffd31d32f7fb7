#pragma once
// What a board asks of the screens around it: the HUD's tap-to-play screen, blockers,
// panels and captions, the launcher's booster buttons, the popup registry and the shared
// overlay's counters. The play screen installs its implementation with the object it lives on;
// until one is installed the HUD calls do nothing, a popup is asked of the scene's registry and
// the coin bar of the shared overlay.
#include <string>

#include "core/service_slot.h"
#include "engine/math.h"

namespace eng {
class RectTransform;
}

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

  // Feedback of the boards with combos and floating points.
  // A floating number anchored to the rectangle (the HUD's own rectangle when it is null).
  virtual void ShowAddScore(eng::RectTransform* rect, int addScore) { (void)rect, (void)addScore; }
  // A random combo comment, shown a moment later for a second.
  virtual void ShowComboComment() {}
  // The play scene's combo count: a board raises it per combo and resets it per move; the
  // combo effect shows the picture it reaches.
  virtual int ComboCount() const { return 0; }
  virtual void SetComboCount(int count) { (void)count; }
  // A pooled combo effect for the current combo count at a world position.
  virtual void ShowComboEffect(eng::Vector3 position) { (void)position; }
  // The banner area after a start. The game shows no banner advertising, so the area stays
  // hidden for every player; boards call it where a start asks for it.
  virtual void CheckAdsBanner() {}

  // The installed screens, or ones that show nothing.
  static BoardScreens& Current();
  using Slot = ServiceSlot<BoardScreens>;
};
