/*
 * Shows one granted reward and pays it, singly or doubled after a rewarded video. OnShowing reads
 * the reward's index from GameManager and fills in picture, amount and buttons. Both claim paths
 * end in Pay, which saves the coins and the reward's mark together before it shows anything, then
 * clears the index and hides the popup. isClick blocks a second claim while one is under way, and
 * showing_ ties a video to the showing that started it.
 */
#include "rewards/reward_granted_popup.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/services_home.h"
#include "core/services_rewards.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/ui_builder.h"
#include "core/services_home.h"
#include "platform/localization.h"
#include "platform/rewarded_ads.h"
#include "rewards/reward_support.h"
#include "rewards/reward_tables.h"
#include "ui/ui_style.h"

namespace Kvo {

namespace {
using P = eng::PlayerPrefs;
using UB = eng::UIBuilder;

void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The level is padded to five digits and the chest number is joined on outside the placeholder:
// level 7, chest 1 gives "JourneyLevel_00007_Reward_1".
std::string ChestKey(int level, int chest) {
  return eng::Format::Csharp("JourneyLevel_{0:00000}_Reward_" + std::to_string(chest), level);
}
}  // namespace

// Maps a reward index from 1 to 8 to its picture slot, ad placement stem, analytics item type and
// the item ids for a plain and a video claim. Indexes 1 to 6 use one id for both claims, while the
// two day-7 rewards tell them apart.
RewardGrantedPopup::Entry RewardGrantedPopup::EntryOf(int index) {
  switch (index) {
    case 1: return {0, "dailychallenge_trophy_1", "RewardBoxDailyChallenge", "TrophyBronze", "TrophyBronze"};
    case 2: return {0, "dailychallenge_trophy_2", "RewardBoxDailyChallenge", "TrophySilver", "TrophySilver"};
    case 3: return {1, "dailychallenge_trophy_3", "RewardBoxDailyChallenge", "TrophyGold", "TrophyGold"};
    case 4: return {0, "journey_giftbox_1", "RewardBoxJourney", "JourneyReward1", "JourneyReward1"};
    case 5: return {1, "journey_giftbox_2", "RewardBoxJourney", "JourneyReward2", "JourneyReward2"};
    case 6: return {2, "journey_progresschest", "ProgressChestJourney", "JourneyProgressChest", "JourneyProgressChest"};
    case 7: return {3, "dailyrewards_day7_2x", "DailyRewardDay7", "DailyRewardDay7_1x", "DailyRewardDay7_2x"};
    case 8: return {3, "dailyrewards_day7_4x", "DailyRewardDay7", "DailyRewardDay7_2x", "DailyRewardDay7_4x"};
    default: return {};
  }
}

std::string RewardGrantedPopup::RewardMonth() {
  // The challenge's own month wins, so the mark belongs to the month being played; today's month
  // is used only when the service gives none.
  const std::string month = HomeServices::Current().DailyChallengeTimerMonth();
  if (!month.empty()) return month;
  return eng::DateTime::Today().ToString("yyyyMM");
}

void RewardGrantedPopup::OnShowing(const PopupData& inData) {
  Popup::OnShowing(inData);
  // A new number makes a video callback from an earlier showing fail its check in
  // Click_Claim_Coins_Ads.
  ++showing_;
  isClick = false;
  claimAlready = false;
  CheckAmountOfCoins();
  CheckButtons();
}

void RewardGrantedPopup::CheckAmountOfCoins() {
  GameManager* gm = GameManager::Instance();
  amountOfCoins = 0;
  indexReward = gm ? gm->indexReward_Granted : 0;
  // The month is fixed when the popup opens, so a claim made after the month turns still marks the
  // month that was shown.
  month_ = RewardMonth();
  // The same popup object can be shown again, so pictures left on by an earlier reward are cleared
  // first.
  for (auto& picture : imageReward) SetActive(picture, false);
  if (text1More) text1More->gameObject()->SetActive(false);
  const Entry e = EntryOf(indexReward);
  // An index without an entry keeps the amount at 0 and shows no picture.
  if (e.picture >= 0) {
    amountOfCoins = RewardTables::GrantedCoins(indexReward);
    SetActive(imageReward[static_cast<size_t>(e.picture)], true);
    placement_reward = e.stem;
    placement_RV = "RV_" + e.stem;
  }
  if (textAmountOfCoins) {
    // Index 8 is presented as two equal halves: an amount of 200 reads "2x 100". Payment still
    // uses the whole amount.
    if (indexReward == 8) {
      textAmountOfCoins->text = "2x " + std::to_string(amountOfCoins / 2);
      if (text1More) text1More->gameObject()->SetActive(true);
    } else {
      textAmountOfCoins->text = std::to_string(amountOfCoins);
    }
  }
  if (textAmountOfCoins_Ads) textAmountOfCoins_Ads->text = platform::Localization::GetText("Ads_2x_Reward_ID");
}

void RewardGrantedPopup::CheckButtons() {
  SetActive(ButtonClaim_Ads, true);
  // The plain claim is offered whether or not a video is ready, so the reward never depends on an
  // ad.
  SetActive(ButtonClaim, true);
  SetActive(ButtonClose, false);
  if (platform::RewardedAds::IsRewardedVideoAvailable()) return;
  SetActive(ButtonClaim_Ads, false);
  // The video button stays hidden until a later check finds a video.
  RunTask(_Defer_CheckButtons(0.25f));
}

// Looks again for a video after about 0.26 s. Index 8 gets up to four looks, 0.25 s apart, so the
// last comes at about 1.01 s; other rewards get one.
eng::Task RewardGrantedPopup::_Defer_CheckButtons(float delayTime) {
  co_await eng::Delay(0.01f);
  for (int check = 0; check < 4; ++check) {
    co_await eng::Delay(delayTime);
    const bool available = platform::RewardedAds::IsRewardedVideoAvailable();
    SetActive(ButtonClaim_Ads, available);
    GameManager* gm = GameManager::Instance();
    // Pay resets indexReward_Granted to 0, so a claim also ends the polling.
    if (available || !gm || gm->indexReward_Granted != 8) co_return;
  }
}

eng::Task RewardGrantedPopup::_Defer_Update_ShowCoins(float delayTime) {
  co_await eng::Delay(delayTime);
  rewards::ShowCoinBar();
  co_await eng::Delay(0.01f);
}

// Returns false when the save fails, before any display, analytics or hiding, so the popup stays
// open and the caller can allow another try. `paid` is the full sum, already doubled for a video.
bool RewardGrantedPopup::Pay(int paid, const std::string& itemId) {
  // The balance and the reward's mark change inside one SaveClaim call; splitting them could leave
  // coins paid with the reward still open, or the reverse.
  const bool saved = rewards::SaveClaim("the granted reward", [&] {
    UserProgress& progress = UserProgress::Current();
    progress.SetCoins(rewards::SaturatingAdd(progress.Coins(), paid));
    Check_GrantedReward();
  });
  if (!saved) return false;
  rewards::ShowCoinBar();
  if (paid > 0) RewardsServices::Current().FlyCoins(paid, RewardsServices::Origin());
  // Asks for the coin bar once more, one second after the payment.
  RunTask(_Defer_Update_ShowCoins(1));
  // Claiming index 6 lowers the stored chest progress, so the home slider is refreshed after the
  // save.
  if (indexReward == 6) HomeServices::Current().Check_Slider_Progress_Chest_Journey();
  GameManager* gm = GameManager::Instance();
  if (gm) {
    gm->Event_GameAnalytics_Coins_Earned(static_cast<float>(paid), EntryOf(indexReward).itemType, itemId);
    // With the index cleared, the reward no longer counts as waiting to be granted. Analytics
    // above uses this popup's own copy, indexReward.
    gm->indexReward_Granted = 0;
  }
  Check_RateGamePopup();
  Hide(false);
  return true;
}

void RewardGrantedPopup::Click_Claim_Coins() {
  if (!isClick) {
    // Set before paying, so a second tap cannot pay again. It is released only when the save
    // failed, which lets the player retry.
    isClick = true;
    if (!Pay(amountOfCoins, EntryOf(indexReward).itemPlain)) isClick = false;
  }
  rewards::Haptic();
}

void RewardGrantedPopup::Click_Claim_Coins_Ads() {
  // isClick stays set while the video runs, so neither button can start another claim in the
  // meantime.
  if (claimAlready || isClick) return;
  isClick = true;
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    isClick = false;
    return;
  }
  GameManager::RewardedVideo video;
  video.placement = placement_RV;
  video.reportEarned = false;  // reported with the payment below
  // The callback may come after the popup has been destroyed, so it holds a Ref to test rather
  // than a bare pointer.
  eng::Ref<RewardGrantedPopup> self(this);
  const int showing = showing_;
  video.finished = [self, showing](bool watched) {
    RewardGrantedPopup* popup = self.get();
    // Only the showing that asked for this video is paid by it.
    if (!popup || popup->showing_ != showing || popup->state == State::Hidden) return;
    popup->CompleteMethod(watched);
  };
  // If no video starts, the lock is released and the plain claim works again.
  if (!gm->ShowRewardedVideo(std::move(video))) isClick = false;
  rewards::Haptic();
}

// Ends a video claim. A video not watched to the end pays nothing and only releases the lock,
// leaving the popup open for either button.
void RewardGrantedPopup::CompleteMethod(bool completed) {
  GameManager* gm = GameManager::Instance();
  if (!completed || !gm) {
    isClick = false;
    eng::Debug::Log("Rewarded ad was skipped. The user should NOT be rewarded.");
    return;
  }
  if (claimAlready) return;
  gm->Record_GameAnalytics_ad_rewarded_earned(placement_RV);
  gm->ads_rewards_ratio = 2;
  // With the ratio of 2, a reward of 100 coins pays 200.
  const int paid = gm->ads_rewards_ratio * amountOfCoins;
  // The claim counts as done only once Pay has saved it; after a failed save the player can try
  // again.
  if (Pay(paid, EntryOf(indexReward).itemVideo)) claimAlready = true;
  isClick = false;
  eng::Debug::Log("Rewarded ad has completed. The user should be rewarded now.");
}

// Runs inside the claim's batch: the mark lands with the coins or not at all.
void RewardGrantedPopup::Check_GrantedReward() {
  GameManager* gm = GameManager::Instance();
  const int level = gm ? gm->levelReward_Granted : 0;
  switch (indexReward) {
    case 1:
    case 2:
    case 3:
      // Index 2 writes "reward_2_Month_" followed by the month kept in month_. Of the three
      // trophies, only bronze asks for the rating popup.
      P::SetInt("reward_" + std::to_string(indexReward) + "_Month_" + month_, 1);
      if (indexReward == 1) switchForRate = true;
      break;
    case 4:
    case 5: {
      // Index 4 becomes chest 1 and index 5 chest 2.
      const std::string key = ChestKey(level, indexReward - 3);
      // Only a key that exists and still holds 0 is marked; a missing key is not created, and one
      // already set is left alone.
      if (P::HasKey(key) && P::GetInt(key, 0) == 0) {
        P::SetInt(key, 1);
        // The first chest asks for a rating at levels 4, 54, 104 and so on.
        if (indexReward == 4) switchForRate = level % 50 == 4;
      }
      break;
    }
    case 6:
      // Ten steps are taken off instead of resetting to zero, so surplus progress carries over: 13
      // leaves 3, while 7 is held at 0.
      P::SetInt("progress_Chest_Journey", std::max(0, P::GetInt("progress_Chest_Journey", 0) - 10));
      break;
    case 7:
    case 8:
      // Both day-7 rewards share one pending key, and removing it in the batch ends the pending
      // state together with the payment.
      P::DeleteKey(kPendingDay7Key);
      break;
    default:
      amountOfCoins = 0;
      break;
  }
}

// Goes on only if the reward just marked asked for a rating and the stored answer is 0 or 1; a
// missing answer reads as 0.
void RewardGrantedPopup::Check_RateGamePopup() {
  if (!switchForRate) return;
  const int answer = P::GetInt("RateUsPopup", 0);
  if (answer != 0 && answer != 1) return;
  if (GameManager* gm = GameManager::Instance()) gm->ForceShowRateGamePopup(1);
}

// Builds the widget tree under `parent` and returns the popup still inactive. Texts and pictures
// that depend on the reward are filled in later by OnShowing.
RewardGrantedPopup* RewardGrantedPopup::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_RewardGranted", parent, UB::Stretch());
  // Switched off before anything is added, so a half-built popup is not seen.
  root->SetActive(false);
  UiStyle::AddDimmer(root->transform());
  eng::GameObject* container = UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 20}, {860, 1040}));
  eng::Image* panel = UiStyle::AddPanel("Panel", container->transform(), UB::Stretch());
  auto* popup = root->AddComponent<RewardGrantedPopup>();
  popup->animType = AnimType::Zoom;
  popup->animDuration = 0.3f;
  popup->animCurve = ZoomCurve();
  // Only the container is animated; the dimmer is its sibling under the root and stays out of the
  // zoom.
  popup->animContainer = container->rectTransform();
  // The reward is paid by a claim; the back key does not throw it away.
  popup->canAndroidBackClosePopup = false;

  popup->textHeader = UiStyle::AddLocalizedLabel("Header", panel->transform(), UB::Anchored({0.5f, 1}, {0, -100}, {760, 110}),
                                                 "Popup_Reward_Granted_Title_ID", 72, UiStyle::Ink());
  popup->textMessage = UiStyle::AddLocalizedLabel("Message", panel->transform(), UB::Anchored({0.5f, 1}, {0, -190}, {760, 70}),
                                                  "Popup_Reward_Granted_Message_ID", 40, UiStyle::InkSoft());
  // The order must match the picture slots in EntryOf: 0 for the lesser trophies and first gift
  // box, 1 for gold and the second box, 2 for the progress chest, 3 for day 7.
  const char* pictures[4] = {"gift", "chest_closed", "chest_open", "crown"};
  for (size_t i = 0; i < 4; ++i) {
    eng::Image* glow = UB::AddImage(std::string("Reward_") + std::to_string(i), panel->transform(),
                                    UB::Anchored({0.5f, 1}, {0, -410}, {330, 330}), eng::Sprite::Get("circle_soft"),
                                    eng::Color(1.f, 0.86f, 0.35f, 0.55f));
    glow->raycastTarget = false;
    eng::Image* pic = UB::AddImage("Picture", glow->transform(), UB::Stretch(50, 50, 50, 50), eng::Sprite::Get(pictures[i]));
    pic->preserveAspect = true;
    pic->raycastTarget = false;
    // The glow is the picture's parent, so switching this one object shows or hides both.
    popup->imageReward[i] = glow->gameObject();
  }
  eng::GameObject* amount = UB::CreateObject("Amount", panel->transform(), UB::Anchored({0.5f, 1}, {0, -640}, {440, 110}));
  eng::Image* coin = UB::AddImage("Coin", amount->transform(), UB::Anchored({0, 0.5f}, {50, 0}, {96, 96}), eng::Sprite::Get("coin"));
  coin->preserveAspect = true;
  coin->raycastTarget = false;
  popup->textAmountOfCoins = UiStyle::AddLabel("Text", amount->transform(), UB::Anchored({0, 0.5f}, {280, 0}, {320, 110}), "0", 84,
                                               UiStyle::Gold(), eng::TextAnchor::MiddleLeft);
  popup->text1More = UiStyle::AddLocalizedLabel("Text1More", panel->transform(), UB::Anchored({0.5f, 1}, {0, -720}, {760, 56}),
                                                "Popup_Reward_Granted_1More_ID", 34, UiStyle::InkSoft());

  // The button handlers capture this Ref and test it, so a press after the popup is gone does
  // nothing.
  eng::Ref<RewardGrantedPopup> self(popup);
  eng::Button* ads = UiStyle::AddPillButton("ButtonClaim_Ads", panel->transform(), UB::Anchored({0.5f, 0}, {-190, 120}, {340, 140}),
                                            UiStyle::Accent(), "", false, [self] {
                                              if (self) self->Click_Claim_Coins_Ads();
                                            }, 40);
  eng::Image* video = UB::AddImage("Video", ads->transform(), UB::Anchored({0, 0.5f}, {58, 0}, {70, 70}), eng::Sprite::Get("video"));
  video->preserveAspect = true;
  video->raycastTarget = false;
  popup->textAmountOfCoins_Ads = UiStyle::AddLabel("Text", ads->transform(), UB::Stretch(100, 20, 10, 10), "", 40,
                                                   eng::Color::white());
  popup->ButtonClaim_Ads = ads->gameObject();
  eng::Button* claim = UiStyle::AddPillButton("ButtonClaim", panel->transform(), UB::Anchored({0.5f, 0}, {190, 120}, {340, 140}),
                                              UiStyle::Warm(), "Popup_Reward_Granted_Claim_ID", true, [self] {
                                                if (self) self->Click_Claim_Coins();
                                              });
  popup->ButtonClaim = claim->gameObject();
  eng::Button* close = UiStyle::AddIconButton("ButtonClose", container->transform(), UB::Anchored({1, 1}, {-30, -30}, {120, 120}),
                                              "close", UiStyle::Danger(), [self] {
                                                if (self) self->Hide(true);
                                              });
  popup->ButtonClose = close->gameObject();
  // CheckButtons keeps the close button hidden too, which leaves claiming as the way out of the
  // popup.
  close->gameObject()->SetActive(false);
  return popup;
}

}  // namespace Kvo
