/*
 * Runs the popup that closes a finished board, from its opening to the coin pay-out and the trip
 * home. Enabling it resets the look and, if the board reports a complete level, fills the layout
 * of the play type, books progress and starts delayed tasks for the buttons, bars and trophies. A
 * plain claim or a watched video ends in the same pay-out, which books the coins first and only
 * then plays the flight, closes the popup and loads the home scene. The play type and the coin
 * amount set at opening steer the later steps, and many steps check the play type or an object
 * again after a wait.
 */
#include "play/popup_game_complete.h"

#include <algorithm>
#include <string>

#include "board/base_game_controller.h"
#include "core/data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/pending_claim.h"
#include "core/play_manager.h"
#include "core/services_rewards.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/effects.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/saturating.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"
#include "platform/game_services.h"
#include "platform/haptics.h"
#include "platform/localization.h"
#include "platform/rewarded_ads.h"
#include "play/ctr_ui.h"
#include "play/game_complete_rules.h"
#include "play/hud_overlay.h"
#include "ui/common_ui.h"
#include "ui/ui_style.h"

namespace {

using UB = eng::UIBuilder;
using LevelCompleteRules::AmountCoins;
constexpr int kClassic = ContinueRules::kClassic, kDaily = ContinueRules::kDailyChallenge,
              kJourney = ContinueRules::kJourney, kTutorial = ContinueRules::kTutorial;

void Haptic() { platform::Haptics::PlayEmphasis(1, 0); }

void SetShown(const eng::Ref<eng::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

void ScaleNow(const eng::Ref<eng::GameObject>& go, float s) {
  if (go) go->transform()->SetLocalScale({s, s, 1});
}

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// The staged reveal of a button: from nothing to full size.
void Grow(const eng::Ref<eng::GameObject>& go) {
  if (!go) return;
  go->SetActive(true);
  eng::Transform* t = go->transform();
  // The scale is keyed on the transform here, in Blink and in StopTweens, so each of them can end
  // what another began.
  eng::Tweens::Kill(t);
  t->SetLocalScale({0, 0, 1});
  eng::DOScale(t, 1.f, PopupGameComplete::kButtonPopTime).SetEase(eng::Ease::OutCubic);
}

// Hidden and shown again: the button blinks to say the tap was heard.
void Blink(const eng::Ref<eng::GameObject>& go) {
  if (!go) return;
  go->SetActive(false);
  go->SetActive(true);
  eng::Tweens::Kill(go->transform());
  // A killed tween leaves the scale wherever it had got to, perhaps half grown, so the punch
  // starts again from full size.
  go->transform()->SetLocalScale({1, 1, 1});
  eng::DOPunchScale(go->transform(), {0.12f, 0.12f, 0}, 0.3f, 6);
}

BaseGameController* Board() { return BaseGameController::Current(); }

bool InPlayScene() {
  PlayManager* pm = PlayManager::Instance();
  return pm && pm->sceneType == SceneType::Play;
}

// A missing mark counts as x = 0, so the marker then goes to its anchor.
float MarkX(const eng::Ref<eng::Image>& mark) {
  return mark ? mark->rectTransform()->anchoredPosition.x : 0.f;
}

// The bar fills and the marker glides there instead of jumping.
void AnimateBar(eng::Image* fill, eng::RectTransform* marker, float fillAmount, float markerX) {
  if (fill) {
    // The tween is keyed on the image, so an earlier fill still running ends here and the two
    // never write the same value in turn.
    eng::Tweens::Kill(fill);
    eng::Tween::To(fill, [fill] { return fill->fillAmount; }, [fill](float f) { fill->fillAmount = f; }, fillAmount, 0.5f)
        .SetEase(eng::Ease::OutCubic);
  }
  if (marker) {
    eng::Tweens::Kill(marker);
    eng::DOAnchorPosX(marker, markerX, 0.5f).SetEase(eng::Ease::OutCubic);
  }
}

void PlaceMarker(eng::RectTransform* marker, float x) {
  if (!marker) return;
  // A glide still running would move the marker off the place set below.
  eng::Tweens::Kill(marker);
  marker->anchoredPosition.x = x;
}

}  // namespace

// ---- opening ----------------------------------------------------------------------------------

void PopupGameComplete::OnEnable() {
  // The reset comes before the check of the board: when no level is complete the popup stays at
  // alpha 0 with its buttons at scale 0.
  UIReset();
  BaseGameController* board = Board();
  if (board && board->IsLevelComplete()) {
    Open();
    RunTask(_Defer_SetImageBackgroundColor(kBackgroundDelay));
  }
}

void PopupGameComplete::OnDisable() { StopTweens(); }

void PopupGameComplete::StopTweens() {
  // The fade is keyed on the canvas group and the buttons' growth on their transforms, so both
  // kinds of target have to be named.
  if (canvasGroup) eng::Tweens::Kill(canvasGroup.get());
  for (const auto* b : {&buttonClaimCoins, &buttonClaimCoins_Ads, &buttonHome, &buttonNextLevel_Classic,
                        &buttonNextLevel_DailyChallenge, &buttonNextLevel_Journey, &buttonStart_AfterTutorial,
                        &btnNoThanks})
    if (*b) eng::Tweens::Kill((*b)->transform());
}

void PopupGameComplete::UIReset() {
  opened_ = false;
  if (canvasGroup) canvasGroup->alpha = 0;
  for (const auto* b : {&btnNoThanks, &buttonClaimCoins, &buttonClaimCoins_Ads, &buttonHome, &buttonNextLevel_Classic,
                        &buttonNextLevel_DailyChallenge, &buttonNextLevel_Journey, &buttonStart_AfterTutorial})
    ScaleNow(*b, 0);
  SetShown(panel_Reward_Coins, false);
}

void PopupGameComplete::Open() {
  GameManager* gm = GameManager::Instance();
  UserProgress& progress = UserProgress::Current();
  // Without a game manager the popup behaves as Classic.
  gameMode = gm ? gm->game_mode : kClassic;
  // Cleared at each opening, so a claim or a video from the last level doesn't count against this
  // one.
  claimAlready = false;
  videoRunning_ = false;
  opened_ = true;
  CheckIndexShopItems();
  // Needs gameMode set above, because the amount depends on the play type.
  Check_Get_Coins();

  // All layouts go off before one goes on, so the layout of an earlier opening can't stay visible
  // beside the new one. An unknown play type is logged and gets none.
  for (const auto* layout : {&Popup_Game_Complete_Classic, &Popup_Game_Complete_DailyChallenge,
                             &Popup_Game_Complete_Journey, &Popup_Game_Complete_Tutorial})
    SetShown(*layout, false);
  switch (gameMode) {
    case kClassic: SetShown(Popup_Game_Complete_Classic, true); break;
    case kDaily: SetShown(Popup_Game_Complete_DailyChallenge, true); break;
    case kJourney: SetShown(Popup_Game_Complete_Journey, true); break;
    case kTutorial: SetShown(Popup_Game_Complete_Tutorial, true); break;
    default: eng::Debug::LogWarning("[PopupGameComplete] Unknown play type " + std::to_string(gameMode)); break;
  }
  SetShown(panel_Stars, gameMode == kClassic || gameMode == kJourney);
  StartCoroutine(_Defer_CheckButtons(0.01f));

  if (gameMode == kJourney) {
    SetShown(panel_Reward_Coins, true);
    levelLevelMap = gm ? gm->level_Journery : 0;
    using namespace LevelCompleteRules;
    {
      // the level booked and its claim opened in one commit
      eng::PrefsBatch batch("the journey level");
      eng::PlayerPrefs::SetInt(kProgressChestJourney, eng::PlayerPrefs::GetInt(kProgressChestJourney, 0) + 1);
      const std::string key = CompleteJourneyLevelKey(levelLevelMap);
      // Counts the clears of this one level, so a replay raises it again. The reached level below
      // only moves up: with 9 reached, clearing 7 or 9 leaves it at 9, and clearing 10 makes it
      // 10.
      eng::PlayerPrefs::SetInt(key, eng::PlayerPrefs::GetInt(key, 0) + 1);
      // The level map plays the level after the one reached: clearing a level reaches it.
      if (levelLevelMap > eng::PlayerPrefs::GetInt(kLevelForYou, 0)) eng::PlayerPrefs::SetInt(kLevelForYou, levelLevelMap);
      // From here the coins are owed. PayOut settles this claim when the player takes them, with
      // or without the video.
      PendingClaim::Open({PendingClaim::kJourney, AmountCoins(kJourney, 0, 0), progress.Stars_Journey()});
    }
    eng::PlayerPrefs::Save();
    SetText(textLevel_Journey,
            platform::Localization::GetText("Panel_CHALLENGE_ID") + " Lv." + std::to_string(levelLevelMap));
    // After level 12 this reads "Play Challenge Lv.13", the level OnClick_Play_Journey_Next sets
    // up.
    SetText(textNextLevel_Journey, "Play Challenge Lv." + std::to_string(levelLevelMap + 1));
    SetText(textNumberOfstars_ThisStage, "+ " + std::to_string(progress.Stars_Journey()));
    if (gm) gm->CheckUnlockDailyChallengeMenu();
  } else if (gameMode == kDaily) {
    SetShown(panel_Reward_Coins, true);
    const eng::DateTime date = gm ? gm->date_DailyChallenge : eng::DateTime::Today();
    // The month name is part of a text key and only the day and year are added as they are: 5
    // March 2024 looks up "Daily_Month_March_ID" and appends " 5, 2024".
    SetText(textLevel_DailyChallenge, platform::Localization::GetText("Panel_DAILY_CHALLENGE_ID") + "\n" +
                                          platform::Localization::GetText("Daily_Month_" + date.ToString("MMMM") + "_ID") +
                                          date.ToString(" d") + ", " + date.ToString("yyyy"));
    CheckNumberOfThropy_ThisMonth();
    if (gm) gm->CheckUnlockDailyChallengeMenu();
  } else if (gameMode == kClassic) {
    const int s = progress.Stage_Level();
    // The stage has already moved on when the popup opens, so the level just cleared is one below:
    // with stage 8 current the popup says Lv.7.
    const std::string level = "Lv." + std::to_string(s - 1);
    SetText(textLevel_Classic, level);
    SetText(textPopupUnlocked_Classic, "OPENED");
    SetText(textPopupNewDice_Classic, "GIFT BOX!");
    SetShown(panel_Reward_Coins, true);
    SetText(textPopupPanel_Title, level);
    // the stage's stars went with its claim; the new stage counts from 0
    const std::optional<PendingClaim::Claim> claim = PendingClaim::Current();
    // Only a claim opened by Classic holds this stage's stars; with none, or one from another play
    // type, the live count is shown.
    const int stars = claim && claim->source == PendingClaim::kClassic ? claim->stars : progress.Stars_ThisStage();
    SetText(textNumberOfstars_ThisStage, "+ " + std::to_string(stars));
    // The maximum keeps the best level from falling. It is stored before the bar's delayed task
    // and the unlock checks below read it.
    GameData::SetBestStageLevel(std::max(GameData::BestStageLevel(), s));
    ProgressBar_Classic(0);
    if (gm) gm->CheckUnlockDailyChallengeMenu();
    SetDiceImages_Goal(s - 1);

    const int b = GameData::BestStageLevel();
    // Only the flag is written at best level 5, and only once; no toast is shown from here.
    if (b == 5 && eng::PlayerPrefs::GetInt("setToast_UnlockedDailyChallenge", 0) == 0) {
      eng::PlayerPrefs::SetInt("setToast_UnlockedDailyChallenge", 1);
      eng::PlayerPrefs::Save();
    }
    // True at 6, 11, 16 and so on, the first level after each block of five. The lower bound keeps
    // level 1 out, which also leaves a remainder of 1.
    if (b >= 6 && b % 5 == 1) {
      eng::PlayerPrefs::SetInt("setToast_UnlockedNewChallenge", 1);
      eng::PlayerPrefs::Save();
      ShowToast("InternalNotification_Unlock_NewChallenge_ID");
    }
    if (b >= 1) {
      // The flag is stored before the toast, so later openings skip it.
      if (eng::PlayerPrefs::GetInt("setToast_UnlockedLeaderboard_Best_Levels", 0) == 0) {
        eng::PlayerPrefs::SetInt("setToast_UnlockedLeaderboard_Best_Levels", 1);
        eng::PlayerPrefs::Save();
        ShowToast("InternalNotification_Unlock_Leaderboard_Best_Levels_ID");
      }
      Set_GPGS_auto_login();
    }
  }

  // Clears what an earlier opening left. A trophy started above shows its image only after the
  // flight time, so it still appears after this reset.
  Reset_Trophy_Objects();
  gameObject()->SetActive(true);
  if (canvasGroup) {
    // The lambdas hold a bare pointer. The tween is keyed on the same canvas group, so StopTweens
    // ends it when the popup is disabled.
    eng::CanvasGroup* cg = canvasGroup.get();
    eng::Tweens::Kill(cg);
    eng::Tween::To(cg, [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 1.f, kFadeTime)
        .SetEase(eng::Ease::OutCubic);
  }
  if (eng::RectTransform* panel = panelContainer.get()) {
    eng::Tweens::Kill(panel);
    // Starts small, and OutBack carries the panel a little past full size before it settles at 1.
    panel->SetLocalScale({0.6f, 0.6f, 1});
    eng::DOScale(panel, 1.f, 0.35f).SetEase(eng::Ease::OutBack);
  }
  if (effectsLayer && eng::Effects::Has("ConfettiVFX")) eng::Effects::Spawn("ConfettiVFX", effectsLayer.get());
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundList::sound_play_sfx_made_number);
  if (CtrUI* ui = CtrUI::instance()) SetShown(ui->ScreenBlocker, false);
}

void PopupGameComplete::CheckIndexShopItems() {
  for (const eng::Ref<eng::GameObject>& panel : PopupPanel) SetShown(panel, false);
}

void PopupGameComplete::Check_Get_Coins() {
  // Runs at opening and again just before a plain claim is paid. The video path multiplies the
  // amount already stored.
  amountCoins = AmountCoins(gameMode, UserProgress::Current().Stage_Level(), amountCoins);
  SetText(textRewardCoins, std::to_string(amountCoins));
}

void PopupGameComplete::SetDiceImages_Goal(int stageLevel) {
  (void)stageLevel;
  // The stage level has no effect: the first gift box is the one shown, whatever was cleared.
  for (const eng::Ref<eng::GameObject>& box : GiftBox) SetShown(box, false);
  if (!GiftBox.empty()) SetShown(GiftBox[0], true);
}

void PopupGameComplete::Set_GPGS_auto_login() {
  // The first call with a signed-in player only stores 1. Later calls find the 1 and ask for the
  // leaderboard rank, while a stored value other than 1 ends the method early.
  if (!platform::GameServices::IsSignedIn()) return;
  if (eng::PlayerPrefs::HasKey("GPGS_auto_login")) {
    if (eng::PlayerPrefs::GetInt("GPGS_auto_login") != 1) return;
    eng::PlayerPrefs::SetInt("GPGS_auto_login", 1);
    eng::PlayerPrefs::Save();
    if (GameManager* gm = GameManager::Instance()) gm->Check_MyRank_Leaderboard_Best_Levels();
  } else {
    eng::PlayerPrefs::SetInt("GPGS_auto_login", 1);
    eng::PlayerPrefs::Save();
  }
}

void PopupGameComplete::ShowToast(const std::string& key) {
  PlayManager* pm = PlayManager::Instance();
  // With no play manager or no overlay the toast is dropped.
  if (CommonUI* overlay = pm ? pm->GetCommonUI<CommonUI>() : nullptr)
    overlay->SetToast(platform::Localization::GetText(key), kToastTime);
}

std::string PopupGameComplete::ItemId() const {
  GameManager* gm = GameManager::Instance();
  // The day falls back to 0 without a game manager. The id labels the coins in the analytics
  // event.
  return LevelCompleteRules::ItemId(gameMode, UserProgress::Current().Stage_Level(),
                                    gm ? gm->date_DailyChallenge.Day() : 0, levelLevelMap);
}

// ---- buttons ------------------------------------------------------------------------------------

eng::Task PopupGameComplete::_Defer_CheckButtons(float delay) {
  // The waits add up to the moment of the first button: 0.01 + 0.75 + 0.85 + 0.5 = 2.11 s after
  // opening in Classic, and 1.36 s in the other play types.
  co_await eng::Delay(delay);
  if (gameMode == kClassic) co_await eng::Delay(0.75f);
  co_await eng::Delay(0.85f);
  bool ready = platform::RewardedAds::IsRewardedVideoAvailable();
  co_await eng::Delay(0.5f);

  GameManager* gm = GameManager::Instance();
  // Stored in the manager because CompleteMethod reads the ratio back from there. The caption and
  // the pay-out then agree: 50 coins are offered as 100.
  if (gm) gm->ads_rewards_ratio = 2;
  const int ratio = gm ? gm->ads_rewards_ratio : 2;
  SetText(textRewardCoins, std::to_string(amountCoins));
  SetText(textButtonClaimCoins, std::to_string(amountCoins));
  SetText(textButtonClaimCoins_Ads, std::to_string(amountCoins * ratio));

  // The buttons wait inactive until Grow turns one on. Home and the next-level buttons get no Grow
  // here, so they stay hidden.
  for (const auto* b : {&buttonClaimCoins, &buttonClaimCoins_Ads, &buttonHome, &buttonNextLevel_Classic,
                        &buttonNextLevel_DailyChallenge, &buttonNextLevel_Journey, &buttonStart_AfterTutorial})
    SetShown(*b, false);

  if (gameMode == kTutorial) {
    Grow(buttonStart_AfterTutorial);
  } else {
    // Once a claim is made there is nothing left to offer.
    if (!claimAlready) Grow(buttonClaimCoins);
    co_await eng::Delay(0.2f);
    // A video that wasn't ready at the first look gets a second chance 0.2 s or more later.
    if (!ready) ready = platform::RewardedAds::IsRewardedVideoAvailable();
    co_await eng::Delay(0.35f);
    // The claim is checked again because 0.55 s have passed since the plain button appeared, time
    // enough for the player to have taken the coins.
    if (ready && !claimAlready) Grow(buttonClaimCoins_Ads);
  }
  co_await eng::Delay(0.25f);
  // The growth has to end before the scale is set, or a tween still running would overwrite it on
  // its next step.
  StopTweens();
  // The reveal ends on full size whatever the frame timing was.
  for (const auto* b : {&buttonClaimCoins, &buttonClaimCoins_Ads, &buttonStart_AfterTutorial})
    if (*b && (*b)->activeSelf()) ScaleNow(*b, 1);
}

void PopupGameComplete::Click_Get_Coins() {
  if (!CanClaim()) return;
  // Set before paying. It also keeps _Defer_CheckButtons from bringing up another claim button
  // while the pay-out runs.
  claimAlready = true;
  Check_Get_Coins();
  Claim_Get_Coins();
  Haptic();
}

void PopupGameComplete::Claim_Get_Coins() {
  Check_Get_Coins();
  PayOut(amountCoins);
}

void PopupGameComplete::Click_Get_Coins_Ads() {
  if (!CanClaim()) return;
  // Checked at the tap, since the video that was ready when the button grew may be gone. Nothing
  // blinks in that case.
  if (!platform::RewardedAds::IsRewardedVideoAvailable()) return;
  Blink(buttonClaimCoins_Ads);
  GameManager* gm = GameManager::Instance();
  const std::string placement = LevelCompleteRules::VideoPlacement(gameMode);
  // With no manager or no placement for this play type no video starts, but the tap is still
  // answered by the blink and the haptic.
  if (!gm || placement.empty()) {
    Haptic();
    return;
  }
  GameManager::RewardedVideo video;
  video.placement = placement;
  video.completionPlacement = LevelCompleteRules::EventPlacement(gameMode);
  // The video can outlast the popup, so the callback holds a reference it can test instead of a
  // bare this.
  eng::Ref<PopupGameComplete> self(this);
  video.finished = [self](bool watched) {
    if (!self) return;
    switch (self->gameMode) {
      case kJourney: self->CompleteMethod_Journey(watched); break;
      case kDaily: self->CompleteMethod_DailyChallenge(watched); break;
      default: self->CompleteMethod_Classic(watched); break;
    }
  };
  // The protocol reports shown and earned, and clears the ad switch 2 s after the video.
  if (gm->ShowRewardedVideo(std::move(video))) videoRunning_ = true;
  Haptic();
}

void PopupGameComplete::CompleteMethod(bool completed) {
  // One started video gives at most one result. A repeated callback finds the flag cleared, and so
  // does a late one after the popup has been opened again.
  if (!videoRunning_) return;
  videoRunning_ = false;
  if (!completed) {
    // No coins: the plain claim and another video stay on offer.
    Blink(buttonClaimCoins_Ads);
    return;
  }
  SetShown(panel_Reward_Coins, false);
  claimAlready = true;
  GameManager* gm = GameManager::Instance();
  // The floor of 1 means a ratio of 0 or less still pays the plain amount: 50 coins pay 100 at
  // ratio 2 and 50 at ratio 0.
  const int ratio = std::max(gm ? gm->ads_rewards_ratio : 2, 1);
  PayOut(ratio * amountCoins);
}

void PopupGameComplete::Click_Start_Game_After_Tutorial() {
  if (CtrUI* ui = CtrUI::instance()) ui->OnClick_Start_AfterTutorial();
}

// ---- pay-out -----------------------------------------------------------------------------------

void PopupGameComplete::PayOut(int amount) {
  // the flight shows what was paid, doubled or not, so the counter counts it all up
  coinsPaid_ = std::max(amount, 0);
  // Booked now, so leaving the scene during the flight loses nothing; the level's open claim is
  // closed in the same commit, so it is never paid again at the next start.
  const bool opensClaim = gameMode == kClassic || gameMode == kDaily || gameMode == kJourney;
  // Settle gets both the coins to pay and the amount the claim was opened for, for example 100 and
  // 50 after a video. If it returns false the coins are added directly below, so only one of the
  // two routes pays. An amount of 0 or less adds nothing.
  if (!PendingClaim::Settle(std::max(amount, 0), opensClaim ? amountCoins : 0) && amount > 0) {
    UserProgress& progress = UserProgress::Current();
    // The saturating add stops at the limit, so a huge balance can't wrap round to a negative one.
    progress.SetCoins(eng::SatAdd(progress.Coins(), amount));
  }
  RunTask(_Defer_UpdateGetCoins(amount));
}

eng::Task PopupGameComplete::_Defer_UpdateGetCoins(int amount) {
  co_await eng::Delay(0.1f);
  // Reports the amount paid, so a claim doubled by a video is reported doubled.
  if (gameMode >= kClassic && gameMode <= kJourney)
    if (GameManager* gm = GameManager::Instance())
      gm->Event_GameAnalytics_Coins_Earned(static_cast<float>(amount), "GameComplete", ItemId());
  co_await eng::Delay(0.1f);
  if (amount > 0)
    if (CtrUI* ui = CtrUI::instance()) ui->ShowCoinGrant();
  // Each play type closes in its own way. The default branch, which the tutorial takes, goes
  // straight to the play UI.
  switch (gameMode) {
    case kClassic: Close_Popup_Classic(); break;
    case kDaily: Close_Popup_DailyChallenge(); break;
    case kJourney: Close_Popup_Journey(); break;
    default:
      if (CtrUI* ui = CtrUI::instance()) ui->ClosePopup_Game_Complete(amount);
      break;
  }
  // Gives the coin flight time to be seen, because loading the home scene ends it. The tutorial
  // doesn't go home from here.
  co_await eng::Delay(kHomeDelay);
  if (gameMode != kTutorial) {
    SetShown(buttonClaimCoins, false);
    SetShown(buttonClaimCoins_Ads, false);
    Load_Classic_Next_Home();
  }
}

void PopupGameComplete::Close_Popup_Classic() {
  if (!InPlayScene()) return;
  BaseGameController* board = Board();
  // The board is uncovered before the popup closes, and only then told to move on to the next
  // stage.
  if (board) board->SetPopupCovered(false);
  if (CtrUI* ui = CtrUI::instance()) ui->ClosePopup_Game_Complete(coinsPaid_);
  // PopupBoardLink can make the same call when the popup hides; the board acts once per stage-up,
  // so both may come.
  if (board && board->IsLevelComplete()) board->OnLevelCompletePopupHidden();
}

void PopupGameComplete::Close_Popup_DailyChallenge() {
  if (InPlayScene() && gameMode == kDaily) FlyCoinsAndClearClaims();
}

void PopupGameComplete::Close_Popup_Journey() {
  if (InPlayScene() && gameMode == kJourney) FlyCoinsAndClearClaims();
}

void PopupGameComplete::FlyCoinsAndClearClaims() {
  // The coins were booked in PayOut, so this only shows them, and a pay-out of 0 shows no flight.
  // The coin bar follows a second later.
  if (coinsPaid_ > 0) {
    RewardsServices::Current().GetItemCoins_Game(coinsPaid_, RewardsServices::Origin());
    RunTask(_Defer_CoinBar(1.f));
  }
  BaseGameController* board = Board();
  if (board && board->IsLevelComplete()) {
    SetShown(panel_Reward_Coins, false);
    SetShown(buttonClaimCoins, false);
    SetShown(buttonClaimCoins_Ads, false);
  }
}

eng::Task PopupGameComplete::_Defer_CoinBar(float delay) {
  co_await eng::Delay(delay);
  // Asked after the wait, since the overlay may have gone by then.
  if (HudOverlay::HasOverlay()) HudOverlay::ShowCoinBar();
}

void PopupGameComplete::Load_Classic_Next_Home() {
  // The board has to learn that it is being left while it still exists, so this comes before the
  // scene load.
  if (BaseGameController* board = Board()) board->SetGoingHome(true);
  // A finished board is never resumed: the next game of this play type starts fresh.
  CtrUI::MarkSavedGameOver();
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home);
}

// ---- the next level without going home (no flow offers these buttons) ------------------------

void PopupGameComplete::Click_NextLevel_Classic() { Close_Popup_Classic(); }

void PopupGameComplete::OnClick_Play_DailyChallenge_Next() {
  if (GameManager* gm = GameManager::Instance()) {
    // The date was picked by CheckNumberOfThropy_ThisMonth when the popup opened. The play scene
    // is loaded again, so the manager must hold the new date first.
    gm->date_DailyChallenge = nextDate_DailyChallenge_Selected;
    gm->dayMM_DailyChallenge = nextDate_DailyChallenge_Selected.ToString("MMMM d");
  }
  CtrUI::MarkSavedGameOver();
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_play);
}

void PopupGameComplete::OnClick_Play_Journey_Next() {
  GameManager* gm = GameManager::Instance();
  const int levelMax = gm ? gm->levelForYou_LevelMapMax : 0;
  PlayManager* pm = PlayManager::Instance();
  // With a highest level of 40, clearing 39 goes on to 40 and clearing 40 goes home. Without a
  // manager the limit is 0, which also leads home.
  if (gm && levelLevelMap + 1 <= levelMax) {
    // The caption names the level after this one; that is the level played.
    gm->level_Journery = levelLevelMap + 1;
    CtrUI::MarkSavedGameOver();
    if (pm) pm->LoadScene(Data::scene_play);
  } else {
    if (BaseGameController* board = Board()) board->SetGoingHome(true);
    CtrUI::MarkSavedGameOver();
    if (pm) pm->LoadScene(Data::scene_home);
  }
}

// ---- background -------------------------------------------------------------------------------

eng::Task PopupGameComplete::_Defer_SetImageBackgroundColor(float delay) {
  if (imageBackground) imageBackground->color = eng::Color(0, 0, 0, 0);
  co_await eng::Delay(delay);
  // Ten steps of 0.1 s raise the alpha from 0 to 0.45 in steps of 0.05, and the line after the
  // loop sets the final 0.5. The image is tested after each wait because it may be gone.
  for (int i = 0; i < 10; ++i) {
    co_await eng::Delay(0.1f);
    if (imageBackground) imageBackground->color = eng::Color(0, 0, 0, i * 0.05f);
  }
  if (imageBackground) imageBackground->color = eng::Color(0, 0, 0, 0.5f);
}

// ---- Classic block bar ------------------------------------------------------------------------

void PopupGameComplete::ProgressBar_Classic(float barValue) {
  (void)barValue;
  if (gameMode != kClassic) return;
  StartCoroutine(_Defer_ProgressBar_Classic(kBarDelay));
}

eng::Task PopupGameComplete::_Defer_ProgressBar_Classic(float delay) {
  co_await eng::Delay(delay);
  // The popup may have been opened again for another play type during the wait.
  if (gameMode != kClassic) co_return;
  const int c = ClassicBlockBar::Steps(GameData::BestStageLevel());
  SetText(dayMax_Classic, std::to_string(ClassicBlockBar::kBlockSize));
  SetText(dayCompleted_Classic, std::to_string(c));
  // The marker is put on the first mark and the fill on 0, so the bar runs from the start each
  // time instead of from its last position.
  PlaceMarker(position_dayCompleted_Classic.get(), MarkX(imageCompleted_Classic[0]));
  // A full block also shows its reward picture and effect, before the bar has finished filling.
  if (c == ClassicBlockBar::kBlockSize) {
    SetShown(ImageClassicReward_1, true);
    SetShown(EffectClassicReward_1, true);
  }
  if (eng::Image* fill = imageProgressbar_Completed_Classic.get()) fill->fillAmount = 0;
  AnimateBar(imageProgressbar_Completed_Classic.get(), position_dayCompleted_Classic.get(), ClassicBlockBar::Fill(c),
             MarkX(imageCompleted_Classic[static_cast<size_t>(ClassicBlockBar::MarkIndex(c))]));
}

// ---- month trophies and bar -------------------------------------------------------------------

void PopupGameComplete::CheckNumberOfThropy_ThisMonth() {
  using namespace MonthTrophies;
  GameManager* gm = GameManager::Instance();
  // The month is that of the board played, which can be an earlier one than today's.
  const eng::DateTime played = gm ? gm->date_DailyChallenge : eng::DateTime::Today();
  const eng::DateTime today = eng::DateTime::Today();
  const MonthCount month = Count(played, today);
  numberOfDays_Month = month.days;
  numberOfDaysCompleted_Month = month.won;
  numberOfDaysEnabled_Month += month.enabled;

  // A tier alone doesn't give a trophy: ReachesThreshold has to hold for the same counts too. The
  // keys below are written either way.
  const Trophy trophy = TrophyFor(month.won, month.days);
  if (trophy != Trophy::None && ReachesThreshold(month.won, month.days))
    StartCoroutine(_Update_Show_Trophy(static_cast<int>(trophy)));
  WriteTrophyKeys(trophy, played.Year(), played.Month());

  eng::DateTime next;
  // If no date is found, the date picked earlier and the button's caption stay as they are.
  if (PickNextDate(played, today, next)) {
    nextDate_DailyChallenge_Selected = next;
    SetText(textNextLevel_DailyChallenge, "Play " + next.ToString("MMMM d"));
  }
  ProgressBar_DailyChallenge(0);
}

void PopupGameComplete::ProgressBar_DailyChallenge(float barValue) {
  (void)barValue;
  if (gameMode != kDaily) return;
  StartCoroutine(_Defer_ProgressBar_DailyChallenge(kBarDelay));
}

eng::Task PopupGameComplete::_Defer_ProgressBar_DailyChallenge(float delay) {
  co_await eng::Delay(delay);
  if (gameMode != kDaily) co_return;
  const int w = numberOfDaysCompleted_Month, n = numberOfDays_Month;
  SetText(dayMax_DailyChallenge, std::to_string(n));
  SetText(dayCompleted_DailyChallenge, std::to_string(w));
  const float marks[4] = {MarkX(imageCompleted_DailyChallenge[0]), MarkX(imageCompleted_DailyChallenge[1]),
                          MarkX(imageCompleted_DailyChallenge[2]), MarkX(imageCompleted_DailyChallenge[3])};
  PlaceMarker(position_dayCompleted_DailyChallenge.get(), marks[0]);
  const MonthTrophies::BarState bar = MonthTrophies::MonthBar(w, n, marks);
  // With nothing to show, the marker stays on the first mark and the fill isn't touched.
  if (!bar.changed) co_return;
  if (eng::Image* fill = imageProgressbar_Completed_DailyChallenge.get()) fill->fillAmount = 0;
  AnimateBar(imageProgressbar_Completed_DailyChallenge.get(), position_dayCompleted_DailyChallenge.get(), bar.fill,
             bar.markerX);
}

// The numbers are 3 for gold, 2 for silver and 1 for bronze. CheckNumberOfThropy_ThisMonth casts
// its Trophy value to the same numbers, so the enum must keep to them.
void PopupGameComplete::Show_Trophy_Gold() { StartCoroutine(_Update_Show_Trophy(3)); }
void PopupGameComplete::Show_Trophy_Silver() { StartCoroutine(_Update_Show_Trophy(2)); }
void PopupGameComplete::Show_Trophy_Bronze() { StartCoroutine(_Update_Show_Trophy(1)); }

eng::Task PopupGameComplete::_Update_Show_Trophy(int kind) {
  // The reward is given before the wait, so the popup's own trophy picture comes up once the
  // flight has had its time.
  RewardsServices& rewards = RewardsServices::Current();
  if (kind == 3)
    rewards.GetItemTrophy_Gold(1, RewardsServices::Origin());
  else if (kind == 2)
    rewards.GetItemTrophy_Silver(1, RewardsServices::Origin());
  else
    rewards.GetItemTrophy_Bronze(1, RewardsServices::Origin());
  co_await eng::Delay(kTrophyFlightTime);
  const eng::Ref<eng::GameObject>& image = kind == 3 ? ImageTrophy_Gold : kind == 2 ? ImageTrophy_Silver : ImageTrophy_Bronze;
  if (image) {
    // The day's picture gives way only if there is a trophy image to replace it.
    SetShown(ImageDayWon, false);
    image->SetActive(true);
    image->transform()->SetLocalScale({0.3f, 0.3f, 1});
    eng::DOScale(image->transform(), 1.f, 0.4f).SetEase(eng::Ease::OutBack);
  }
  // The effects add up: bronze shows the first, silver the first two and gold all three.
  SetShown(EffectTrophy_1, true);
  if (kind >= 2) SetShown(EffectTrophy_2, true);
  if (kind >= 3) SetShown(EffectTrophy_3, true);
}

void PopupGameComplete::Reset_Trophy_Objects() {
  for (const auto* go : {&ImageTrophy_Gold, &ImageTrophy_Silver, &ImageTrophy_Bronze, &EffectTrophy_1, &EffectTrophy_2,
                         &EffectTrophy_3})
    SetShown(*go, false);
  SetShown(ImageDayWon, true);
}
