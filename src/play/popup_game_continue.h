#pragma once
// The template-framework continue offer: the score counts up, then continue the same board for
// coins (200, and 10 more for every continue already taken in this play type) or by a
// rewarded video, or decline. One choice per opening.
#include <string>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/text.h"
#include "ui/game_popup.h"

class PopupGameContinue : public GamePopup {
 public:
  static constexpr const char* kTemplateName = "popup_gameContinue";

  eng::Ref<eng::Text> textScore, textScore_outline;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::Button> btnNoThanks;
  eng::Ref<eng::GameObject> popupBg, popupBg_Continue, popupBg_End, popupBg_Tournament;
  eng::Ref<eng::GameObject> iconAds;
  eng::Ref<eng::Text> textBest;
  eng::Ref<eng::Text> textTurn;
  eng::Ref<eng::Button> closeButton;
  eng::Ref<eng::Button> buttonContinueCoins, buttonContinueAds;
  eng::Ref<eng::Text> textCoinsForContinue;
  int coinsForContinue = 200;
  bool switchRewardAds_Continue = false;
  int gameMode = 0;
  bool isClick = false;

  // 200 + 10 per continue taken; the tutorial always asks 200. A negative count prices as none.
  static int Price(int gameMode, int continuesTaken);
  // The template held by GamePopupManager::popup_gameContinue.
  static eng::Prefab Template();

  void Start() override;
  void Update() override;
  // The price colour follows the balance every frame.
  bool WantsUpdate() const override { return true; }
  void BackButton() override;

  void Click_Continue();
  void Click_Continue_Coins();
  void Click_NoThanks();
  void OnClick_Restart();
  void Click_Home();
  void Click_Tournament_Ok();
  void BuyContinue();
  void OnRewarded();
  void CancelContinue();
  void CompleteMethod(bool completed);
  void CompleteMethod_DailyChallenge(bool completed) { CompleteMethod(completed); }
  void CompleteMethod_Journey(bool completed) { CompleteMethod(completed); }
  void CheckScore();
  void Close();
  void UIReset();
  void SaveTournamentScores();

  // Marks the current game's saved board over and saves it and the progress record, so the
  // next play scene starts a new game.
  static void MarkCurrentGameOver();

 private:
  eng::Task ArrangeButtons();
  eng::Task ScoreCountUp();
  void StopAnimations();
  void CheckPrice();
  void OnVideoFinished(bool completed, const std::string& placement);
  bool choiceMade_ = false;
};
