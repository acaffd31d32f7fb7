#pragma once
// Three small panels of the profile family: a start panel that loads the play scene, a
// challenge panel with the number of challenges made and a prize table, and the gem-for-coin
// exchange with three fixed packs.
#include <array>
#include <functional>
#include <vector>

#include "engine/canvas.h"
#include "engine/object.h"
#include "engine/text.h"
#include "ui/panel_base.h"

class PanelStart : public eng::Component {
 public:
  eng::Ref<eng::CanvasGroup> canvasGroup;
  bool isClick = false;
  // Readies the game the panel starts (play type, level); run before the scene loads.
  std::function<void()> prepare;
  std::function<void()> onShow;

  void UIReset();
  // Shown and faded in (scene wiring).
  void Show();
  void SetPanelStart();
  void Click_Play();
  void Close();
  void Click_Replay();
  void Update() override;
  void OnDisable() override;

 private:
  bool shown_ = false;
};

class PanelChallenge : public eng::Component {
 public:
  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::Text> NumberOfMade;
  eng::Ref<eng::GameObject> PopupPrizeTable_Challenge;
  bool isClick = false;
  std::function<void()> prepare;

  void UIReset();
  void Open();
  // Hidden again (scene wiring: the panel's own Close does nothing).
  void Hide();
  void SetPanelStart();
  void Click_Play();
  void Click_Home();
  void Click_Submit_Challenge_Leaderboard();
  void ShowPopupPrizeTable_Challenge();
  void HidePopupPrizeTable_Challenge();
  void Click_Replay();
  void Close() {}
  void Update() override;
  void OnDisable() override;

 private:
  bool shown_ = false;
};

class PanelShop : public PanelBase {
 public:
  static constexpr const char* kNotEnoughGems = "InternalNotification_Not_enough_gems_ID";
  std::array<int, 3> buyCoinValue{150, 400, 1200};
  std::array<int, 3> buyCoinCost{20, 50, 140};
  std::vector<eng::Ref<eng::Text>> textCoinValue, textCoinCost;
  std::vector<eng::Ref<eng::Transform>> listTransformCoin;

  void Open() override;
  void Close() override;
  // Exchanges pack `id` when the gems cover it, else the gem shortage reply.
  void Click_BuyCoin(int id);
  // The exchange: the gems taken and the coins credited in one store batch, then the coins fly.
  // False (nothing changed) for an unknown pack or too few gems.
  bool BuySuccess(int id);
};
