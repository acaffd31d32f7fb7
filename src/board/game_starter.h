#pragma once
// The play scene's launcher. It picks the game preset of the play type, makes that preset's
// board controller (named after the preset: the save key and UserProgress.CurrentGameId) and
// the booster buttons, and stands between the buttons, the booster bookkeeping and the board:
// a selected booster lifts its targets behind the blocker; its use, or a tap on the blocker,
// deselects it. Game over freezes the buttons and covers the board until a continue.
//
// The HUD holds the launcher and calls GameContinue_OnLastChance when its last chance is over;
// the boards and the stores call UpdateBoosters whenever the stocks change.
#include <memory>
#include <string>
#include <vector>

#include "board/base_game_controller.h"
#include "board/booster_button.h"
#include "board/boosters_panel.h"
#include "board/game_preset.h"
#include "engine/button.h"
#include "engine/object.h"

class GameStarter : public eng::Component {
 public:
  using PresetPtr = BoostersController::PresetPtr;
  // Board animator triggers.
  static inline const std::string kBig = "Big";        // full size, playing
  static inline const std::string kMiddle = "Middle";  // shown but locked
  static inline const std::string kSmall = "Small";    // minimised

  // Editor data.
  std::shared_ptr<const GamePresetsList> gamePresetsList;
  eng::Ref<BoostersPanel> boostersPanel;  // the carousel's; the launcher does not use it
  eng::Prefab boosterButtonTemplate;
  eng::Ref<eng::RectTransform> boostersParent;    // every button but the first
  eng::Ref<eng::RectTransform> boostersParent_1;  // the first button
  eng::Ref<eng::Button> boostersBlocker;
  eng::Ref<eng::GameObject> navigation;
  eng::Ref<eng::GameObject> fieldBlocker;
  int highlightSortingOrder = 10;
  // Where the board controller is made; it is stretched over this rectangle.
  eng::Ref<eng::RectTransform> boardParent;

  // Set by code.
  int currentGameIndex = -1;
  eng::Ref<BaseGameController> currentGame;
  std::vector<eng::Ref<BoosterButton>> boosters;

  // The booster buttons were rebuilt; the count lets the scene fit a longer row on screen.
  Event<int> BoostersRebuilt;

  const GamePreset* CurrentPreset() const;

  // Rebuilds the booster buttons from the current preset with the current stocks, then gives
  // the board and the buttons back to the player.
  void UpdateBoosters();
  // The last chance or a continue is over: the board is played on.
  void GameContinue_OnLastChance();
  void OnGameOver();
  void OnBoosterSelected(const PresetPtr& preset, bool isPurchased);
  void OnBoosterDeselected(const PresetPtr& preset);
  void OnBoosterProceeded(const PresetPtr& preset, bool succeed);
  void OnBoosterPurchased(const PresetPtr& preset);

  // The carousel's operations, kept on the launcher; nothing in the play scene calls them.
  void NextGame();
  void PreviousGame();
  void MinimizeCurrentGame(bool minimize);
  // Clears part of the board by the preset's last chance.
  void OnLastChance();
  // A priced game was bought: it is owned from now on and shown again.
  void OnGamePurchased();

  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  void UpdateCurrentGame();
  void SetBoardTrigger(const std::string& trigger);
  BoosterButton* ButtonOf(const PresetPtr& preset) const;

  EventToken proceededToken_ = 0, purchasedToken_ = 0;
};
