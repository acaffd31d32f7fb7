/*
 * Runs a paid or watched continue from opening to outcome. OnShowing resets the opening's state,
 * prices the offer by the continues already used and lays out the buttons; the decline button
 * follows on a timer. The coin, video and decline clicks act only while CanAct holds, and
 * choiceMade_ then locks out a second choice until the popup opens again or a video ends
 * unwatched. Both ways to continue look up the board before coins are taken or a video starts,
 * then call its ContinueGame and hide the popup. Callbacks hold a Ref to the popup and do nothing
 * once it is gone.
 */
#include "play/game_continue_popup.h"

#include "board/base_game_controller.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"
#include "platform/haptics.h"
#include "platform/rewarded_ads.h"
#include "play/ctr_ui.h"
#include "play/game_complete_rules.h"
#include "ui/popup_manager.h"
#include "ui/ui_style.h"

namespace Kvo {

namespace {

using UB = eng::UIBuilder;

void Haptic() { platform::Haptics::PlayEmphasis(1, 0); }

void SetShown(const eng::Ref<eng::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

// The staged reveal of a button: from nothing to full size with a little overshoot.
void Pop(const eng::Ref<eng::GameObject>& go) {
  if (!go) return;
  go->SetActive(true);
  eng::Transform* t = go->transform();
  // A reveal may still be running from an earlier opening; left alive, it would go on writing the
  // scale beside the new one.
  eng::Tweens::Kill(t);
  t->SetLocalScale({0, 0, 1});
  eng::DOScale(t, 1.f, 0.25f).SetEase(eng::Ease::OutBack);
}

eng::Color Affordable() { return {0.36f, 0.76f, 0.38f, 1}; }
eng::Color Unaffordable() { return {0.62f, 0.64f, 0.68f, 1}; }

}  // namespace

BaseGameController* GameContinuePopup::ContinuableBoard() {
  BaseGameController* board = BaseGameController::Current();
  if (!board || !board->SupportsContinue()) {
    eng::Debug::LogWarning("[GameContinuePopup] The board on screen cannot continue; nothing is charged");
    return nullptr;
  }
  return board;
}

bool GameContinuePopup::CanAct() const {
  return !choiceMade_ && (state == State::Shown || state == State::Showing);
}

void GameContinuePopup::OnShowing(const PopupData& inData) {
  Popup::OnShowing(inData);
  CheckCoinsForContinue();
}

// The order matters: the mode gives the count of continues used, the count gives the price, and
// the colour check compares the balance with that price. Run out of order, the button would be
// tinted by the price of the previous opening.
void GameContinuePopup::CheckCoinsForContinue() {
  // The popup object can be opened again, so the lock left by the last opening is cleared here; a
  // successful continue or a decline leaves choiceMade_ set.
  choiceMade_ = false;
  switchRewardAds_Continue = false;
  GameManager* gm = GameManager::Instance();
  gameMode = gm ? gm->game_mode : 0;
  const int n = ContinueRules::ContinuesUsed(gameMode);
  coinsForContinue = ContinueRules::Price(n);
  if (textCoinsForContinue) textCoinsForContinue->text = std::to_string(coinsForContinue);
  Check_ContinueCoins_Color();
  Check_ContinueButtons(n);
  RunTask(_Defer_Update_Check_ContinueButtons(kNoThanksDelay));
}

void GameContinuePopup::Check_ContinueCoins_Color() {
  // A balance equal to the price is enough: with a price of 50, 50 coins give the green button and
  // 49 the grey one with red text.
  const bool affordable = UserProgress::Current().Coins() >= coinsForContinue;
  if (textCoinsForContinue) textCoinsForContinue->color = affordable ? eng::Color(1, 1, 1, 1) : eng::Color(1, 0, 0, 1);
  if (imageButtonCoins) imageButtonCoins->color = affordable ? Affordable() : Unaffordable();
}

// n is the count from ContinuesUsed and decides only whether a video may be offered; the ad
// service must also have one ready. The coin button appears whatever the balance, since tapping it
// without enough coins leads to the store.
void GameContinuePopup::Check_ContinueButtons(int n) {
  SetShown(ButtonContinue_Ads, false);
  Pop(ButtonContinue_Coins);
  SetShown(ButtonResult, false);
  SetShown(ButtonNoThanks, false);
  SetShown(ButtonClose, false);
  if (ContinueRules::VideoOffered(n) && platform::RewardedAds::IsRewardedVideoAvailable()) Pop(ButtonContinue_Ads);
}

eng::Task GameContinuePopup::_Defer_Update_Check_ContinueButtons(float delay) {
  co_await eng::Delay(delay);
  SetShown(ButtonNoThanks, true);
  co_await eng::Delay(0.01f);
}

void GameContinuePopup::Click_Continue_Coins() {
  if (!CanAct()) return;
  UserProgress& progress = UserProgress::Current();
  GameManager* gm = GameManager::Instance();
  // Short of coins, the tap opens the store and leaves choiceMade_ false, so the offer can still
  // be taken afterwards. With no popup manager only the haptic plays.
  if (progress.Coins() < coinsForContinue) {
    if (gm) gm->indexShopCategory = 11;
    // The offer waits underneath; back from the store its price shows what the coins cover now.
    eng::Ref<GameContinuePopup> self(this);
    if (PopupManager* manager = PopupManager::Current())
      manager->Show("store", {}, [self](bool, const PopupData&) {
        if (self) self->Check_ContinueCoins_Color();
      });
    Haptic();
    return;
  }
  // Looked up before the balance is touched; a null here leaves the coins and the choice as they
  // were.
  BaseGameController* board = ContinuableBoard();
  if (!board) {
    Haptic();
    return;
  }
  // Set before the charge, so a second tap while the popup hides is turned away by CanAct and
  // cannot pay twice.
  choiceMade_ = true;
  {
    // the price and the continued board: one commit, never one without the other
    eng::PrefsBatch batch("the continue");
    progress.SetCoins(progress.Coins() - coinsForContinue);
    if (gm) {
      gm->SetGameStatus(GameManager::GameState::Play_Popup_Continue_Button_Continue_Coins);
      if (gameMode >= 0 && gameMode <= 2)
        gm->Event_GameAnalytics_Coins_Spent(static_cast<float>(coinsForContinue), "GameContinue",
                                            ContinueRules::ItemId(gameMode));
      gm->LogEvent_FirebaseAnalytics_EventContinueGame_Coins();
    }
    board->ContinueGame();
  }
  Hide(false, {});
  Haptic();
}

void GameContinuePopup::Click_Continue_Ads() {
  if (!CanAct()) return;
  // Availability is asked again because the video that was ready at opening may be gone by the
  // tap; the button then goes away and the coins and the decline remain.
  if (!platform::RewardedAds::IsRewardedVideoAvailable()) {
    SetShown(ButtonContinue_Ads, false);
    return;
  }
  SetShown(ButtonContinue_Ads, true);
  const std::string placement = ContinueRules::Placement(gameMode);
  GameManager* gm = GameManager::Instance();
  // Any of the three missing means no video starts; choiceMade_ is still false, so the other
  // buttons keep working.
  if (placement.empty() || !gm || !ContinuableBoard()) {
    Haptic();
    return;
  }
  GameManager::RewardedVideo video;
  video.placement = placement;
  eng::Ref<GameContinuePopup> self(this);
  // The callback can come long after the tap, when the popup may have been destroyed with its
  // scene.
  video.finished = [self](bool watched) {
    if (!self) return;
    switch (self->gameMode) {
      case ContinueRules::kJourney: self->CompleteMethod_Journey(watched); break;
      case ContinueRules::kDailyChallenge: self->CompleteMethod_DailyChallenge(watched); break;
      default: self->CompleteMethod_Classic(watched); break;
    }
  };
  // The protocol sets the ad switch only when a video really shows and clears it 2 s after.
  if (gm->ShowRewardedVideo(std::move(video))) {
    switchRewardAds_Continue = true;
    // While the video runs this blocks the coin and decline buttons, so one continue cannot be
    // both watched and paid for.
    choiceMade_ = true;
  } else {
    SetShown(ButtonContinue_Ads, false);
  }
  Haptic();
}

// switchRewardAds_Continue works as a one-shot gate: the first report of a video clears it, so a
// repeated or stray report returns at once.
void GameContinuePopup::CompleteMethod(bool completed) {
  // The shown and earned events are reported by the video protocol.
  if (!switchRewardAds_Continue) return;
  if (!completed) {
    switchRewardAds_Continue = false;
    choiceMade_ = false;  // another choice is welcome
    return;
  }
  // Cleared before the board continues, so a second report cannot continue it again. choiceMade_
  // stays true, which keeps the choices locked while the popup hides.
  switchRewardAds_Continue = false;
  BaseGameController* board = ContinuableBoard();
  GameManager* gm = GameManager::Instance();
  if (gm) {
    gm->SetGameStatus(GameManager::GameState::Play_Popup_Continue_Button_Continue_Ads);
    gm->LogEvent_FirebaseAnalytics_EventContinueGame_Ads();
  }
  if (board) board->ContinueGame();
  Hide(false, {});
}

void GameContinuePopup::OnBackKey() {
  // In the first 1.5 s the button is inactive and the key does nothing; later it takes the same
  // path as a tap, CanAct included.
  if (ButtonNoThanks && ButtonNoThanks->activeInHierarchy()) Click_NoThanks();
}

void GameContinuePopup::Click_NoThanks() {
  if (!CanAct()) return;
  // Locks the choice before the 0.25 s wait, so a tap in that gap cannot charge coins for an offer
  // already declined.
  choiceMade_ = true;
  Haptic();
  RunTask(_Defer_Click_NoThanks(kDeclineDelay));
}

eng::Task GameContinuePopup::_Defer_Click_NoThanks(float delay) {
  co_await eng::Delay(delay);
  // Modes 0 to 2 go on to the HUD's restart panel; for other modes the popup just closes.
  if (gameMode >= 0 && gameMode <= 2) {
    if (CtrUI* ui = CtrUI::instance()) {
      if (ui->Popup_Game_Restart) {
        // Re-activating restarts the panel's fade and reveal.
        ui->Popup_Game_Restart->SetActive(false);
        ui->Popup_Game_Restart->SetActive(true);
      }
      // The blocker takes every touch and was added to the HUD after the restart panel, so left on
      // it would keep taps from the panel.
      SetShown(ui->ScreenBlocker, false);
    }
    Hide(false, {});
  } else {
    Show_Popup_Result();
  }
  co_await eng::Delay(0.01f);
}

void GameContinuePopup::Click_Result() {
  if (gameMode == ContinueRules::kClassic) {
    if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_result);
  } else {
    Show_Popup_Result();
  }
  Haptic();
}

// Closes the popup without opening anything; the close button and the decline in other modes also
// end here.
void GameContinuePopup::Show_Popup_Result() {
  Haptic();
  Hide(false, {});
}

void GameContinuePopup::Get_Reward_From_Ads() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gameMode < 0 || gameMode > 2) return;
  const std::string item = ContinueRules::ItemId(gameMode);
  gm->Event_GameAnalytics_Coins_Earned(static_cast<float>(coinsForContinue), "RewardVideo", item);
  gm->Event_GameAnalytics_Coins_Spent(static_cast<float>(coinsForContinue), "GameContinue", item);
}

GameContinuePopup* GameContinuePopup::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_Game_Continue", parent, UB::Stretch());
  root->SetActive(false);
  UiStyle::AddDimmer(root->transform());
  eng::GameObject* container =
      UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 60}, {880, 1040}));
  eng::Image* panel = UiStyle::AddPanel("Panel", container->transform(), UB::Stretch());
  eng::Transform* p = panel->transform();

  auto* popup = root->AddComponent<GameContinuePopup>();
  popup->animType = AnimType::Zoom;
  popup->animDuration = 0.3f;
  popup->animCurve = ZoomCurve();
  // Only the container zooms; the dimmer is its sibling under the root and keeps covering the full
  // screen.
  popup->animContainer = container->rectTransform();
  // Closing by the back key would leave a board that is over with nothing on top.
  popup->canAndroidBackClosePopup = false;
  eng::Ref<GameContinuePopup> self(popup);

  popup->textHeader = UiStyle::AddLocalizedLabel("textHeader", p, UB::Anchored({0.5f, 1}, {0, -120}, {760, 120}),
                                                 "Popup_Continue_Title_ID", 78, UiStyle::Ink());
  popup->textMessage = UiStyle::AddLocalizedLabel("textMessage", p, UB::Anchored({0.5f, 1}, {0, -270}, {740, 160}),
                                                  "Popup_Continue_Message_ID", 44, UiStyle::InkSoft());

  // The big price button: a coin, the price, tinted by the balance.
  eng::Button* coins = UB::AddButton("ButtonContinue_Coins", p, UB::Anchored({0.5f, 1}, {0, -500}, {620, 170}),
                                     eng::Sprite::Get("button"), Affordable(), "", [self] {
                                       if (self) self->Click_Continue_Coins();
                                     });
  popup->ButtonContinue_Coins = coins->gameObject();
  popup->imageButtonCoins = coins->GetComponent<eng::Image>();
  if (popup->imageButtonCoins) popup->imageButtonCoins->type = eng::Image::Type::Sliced;
  eng::Image* coin = UB::AddImage("Coin", coins->transform(), UB::Anchored({0.5f, 0.5f}, {-120, 0}, {110, 110}),
                                  eng::Sprite::Get("coin"));
  coin->preserveAspect = true;
  // Images and texts laid over a button ignore raycasts, so a tap on them reaches the button
  // beneath.
  coin->raycastTarget = false;
  popup->textCoinsForContinue = UB::AddText("textCoinsForContinue", coins->transform(),
                                            UB::Anchored({0.5f, 0.5f}, {60, 0}, {260, 120}), "50", 72, eng::Color::white());
  popup->textCoinsForContinue->raycastTarget = false;

  // The video button: the "video" icon and the free continue.
  eng::Button* ads = UB::AddButton("ButtonContinue_Ads", p, UB::Anchored({0.5f, 1}, {0, -710}, {620, 150}),
                                   eng::Sprite::Get("button"), UiStyle::Accent(), "", [self] {
                                     if (self) self->Click_Continue_Ads();
                                   });
  if (auto* img = ads->GetComponent<eng::Image>()) img->type = eng::Image::Type::Sliced;
  popup->ButtonContinue_Ads = ads->gameObject();
  eng::Image* icon = UB::AddImage("Icon", ads->transform(), UB::Anchored({0.5f, 0.5f}, {-150, 0}, {100, 100}),
                                  eng::Sprite::Get("video"));
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  // clear of the icon's right edge (-100); a longer word shrinks rather than running into it
  UiStyle::AddLocalizedLabel("Label", ads->transform(), UB::Anchored({0.5f, 0.5f}, {50, 0}, {290, 110}),
                             "Popup_Continue_Free_ID", 56, eng::Color::white())
      ->raycastTarget = false;

  // "No thanks": plain text, appearing after a pause so the offer is read first.
  eng::Button* no = UB::AddButton("ButtonNoThanks", p, UB::Anchored({0.5f, 0}, {0, 90}, {460, 100}), {},
                                  eng::Color(1, 1, 1, 0), "", [self] {
                                    if (self) self->Click_NoThanks();
                                  });
  popup->ButtonNoThanks = no->gameObject();
  UiStyle::AddLocalizedLabel("Label", no->transform(), UB::Stretch(), "Popup_Continue_NoThanks_ID", 46,
                             UiStyle::InkSoft())
      ->raycastTarget = false;

  // In the layout but never offered by these flows.
  eng::Button* result = UB::AddButton("ButtonResult", p, UB::Anchored({0.5f, 0}, {0, 210}, {420, 110}),
                                      eng::Sprite::Get("button"), UiStyle::Warm(), "", [self] {
                                        if (self) self->Click_Result();
                                      });
  popup->ButtonResult = result->gameObject();
  eng::Button* close = UiStyle::AddIconButton("ButtonClose", container->transform(),
                                              UB::Anchored({1, 1}, {-30, -30}, {120, 120}), "close", UiStyle::Danger(),
                                              [self] {
                                                if (self) self->Show_Popup_Result();
                                              });
  popup->ButtonClose = close->gameObject();
  popup->ButtonResult->SetActive(false);
  popup->ButtonClose->SetActive(false);
  popup->ButtonNoThanks->SetActive(false);
  return popup;
}

}  // namespace Kvo
