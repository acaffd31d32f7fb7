#pragma once
// The older launcher of a scene that shows one board at a time in a carousel: next and previous
// with page dots go through all game presets; a priced game stays locked behind its price and a
// buy button until it is bought; a game-over panel covers a lost board. It builds the booster
// buttons as the play scene's launcher does and sells a missing booster through the booster
// panel. The panel's restart starts a new game on a lost board; its last chance, bought for the
// panel's price, clears part of the board by the preset's last chance and plays on.
//
// The price is saved with a note of the last chance it paid for (LastChanceClaim); the note goes
// once the board has played its last chance out. A board left mid-way gives the coins back.
#include <memory>
#include <string>
#include <vector>

#include "board/base_game_controller.h"
#include "board/board_screens.h"
#include "board/booster_button.h"
#include "board/boosters_panel.h"
#include "board/game_over_ads.h"
#include "board/game_preset.h"
#include "board/monetize_button.h"
#include "board/price_label.h"
#include "engine/button.h"
#include "engine/object.h"
#include "engine/toggle.h"

class GameSelector : public eng::Component {
 public:
  using PresetPtr = BoostersController::PresetPtr;

  // Editor data.
  std::shared_ptr<const GamePresetsList> gamePresetsList;
  eng::Ref<BoostersPanel> boostersPanel;
  eng::Prefab boosterButtonTemplate;
  eng::Ref<eng::RectTransform> boostersParent;
  eng::Ref<eng::Button> boostersBlocker;
  eng::Ref<eng::GameObject> navigation;
  eng::Ref<eng::GameObject> fieldBlocker;
  eng::Ref<eng::Button> next;
  eng::Ref<eng::Button> previous;
  eng::Prefab toggleTemplate;
  eng::Ref<eng::RectTransform> togglesParent;
  eng::Ref<PriceLabel> priceLabel;
  eng::Ref<MonetizeButton> monetizeButton;
  eng::Ref<GameOverAds> gameOver;
  int highlightSortingOrder = 10;
  // Where the board controllers are made; each is stretched over this rectangle.
  eng::Ref<eng::RectTransform> boardParent;

  // Set by code.
  int currentGameIndex = 0;
  eng::Ref<BaseGameController> currentGame;
  std::vector<eng::Ref<eng::Toggle>> toggles;
  std::vector<eng::Ref<BoosterButton>> boosters;

  const GamePreset* CurrentPreset() const;
  // Whether the current game may be played: free, or bought.
  bool IsUnlocked() const;
  void MinimizeCurrentGame(bool minimize);

  void NextGame();
  void PreviousGame();
  // The game-over panel's restart: the lost game stays over and the board starts a new one.
  void RestartCurrentGame();

  // A page was shown (a switch, an unlock, a restart).
  Event<> GameShown;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateCurrentGame();
  void ShowCurrentGame();
  void UpdateBoosters();
  void OnPurchaseComplete();
  void OnBoosterSelected(const PresetPtr& preset, bool isPurchased);
  void OnBoosterDeselected(const PresetPtr& preset);
  void OnBoosterPurchased(const PresetPtr& preset);
  void OnGameOver();
  void OnLastChance();
  void Maximize();
  void SetBoardTrigger(const std::string& trigger);
  void SetButtonsRaycast(bool on);
  // The paid last chance was played out (the board plays on, or lost again).
  void FinishLastChance();

  // The carousel's game-over panel answers a lost board; the continue popup the boards ask for
  // in play is not hosted here.
  class Screens : public BoardScreens {
   public:
    void ShowPopup(const std::string& id) override;
  };
  Screens screens_;
  EventToken proceededToken_ = 0, purchasedToken_ = 0;
  bool unlocked_ = false;
  std::string lastChanceGame_;  // the game whose paid last chance is being played
};
