#pragma once
// The HUD's side of the seams the boards and the launcher call: the launcher's popups, coin
// counter and booster hints, and the merge board's tap-to-play screen, blockers, panels and
// captions. The HUD installs them with its own object, so the seams read as empty once the
// play scene is gone.
#include "board/launch_services.h"
#include "engine/object.h"
#include "engine/text.h"
#include "board/board_screens.h"

class CtrUI;

class HudLaunchServices : public LaunchServices {
 public:
  explicit HudLaunchServices(CtrUI* ui) : ui_(ui) {}

  void ShowPopup(const std::string& id) override;
  bool CloseActivePopup() override;
  void ShowCoinCounter(bool shown) override;
  void ShowBoosterHint(BoosterType type, bool shown) override;

 private:
  eng::Ref<CtrUI> ui_;
};

class HudBoardScreens : public BoardScreens {
 public:
  explicit HudBoardScreens(CtrUI* ui) : ui_(ui) {}

  void Open_ScreenTapToPlay() override;
  void Close_ScreenTapToPlay() override;
  void SetPanelActive(Panel panel, bool active) override;
  void SetCaptionActive(Caption caption, bool active) override;
  void SetCaptionText(Caption caption, const std::string& text) override;
  void UpdateBoosters() override;
  void GameContinue_LastChanceComplete() override;
  void ShowScoreComment(int stars) override;
  bool ShowPopup_Game_Complete() override;
  void ShowCoinGem() override;
  void ShowPopup(const std::string& id) override;
  void ShowAddScore(eng::RectTransform* rect, int addScore) override;
  void ShowComboComment() override;
  int ComboCount() const override;
  void SetComboCount(int count) override;
  void ShowComboEffect(eng::Vector3 position) override;

 private:
  eng::GameObject* PanelObject(Panel panel) const;
  eng::Text* CaptionText(Caption caption) const;
  eng::Ref<CtrUI> ui_;
};
