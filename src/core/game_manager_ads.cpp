// GameManager: the rewarded-ad timer and switches, the rewarded-video protocol, consent and the
// first-run grant.
#include <memory>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/saturating.h"
#include "platform/analytics_b.h"
#include "platform/rewarded_ads.h"

int GameManager::CooldownForBestStageLevel(int bestStageLevel) {
  if (bestStageLevel <= 10) return 300;
  if (bestStageLevel <= 20) return 240;
  return 180;
}

void GameManager::Set_AB_Test_CooldownTimes_Ads(int ab_key_value) {
  (void)ab_key_value;  // the cooldown follows the best stage level only
  ab_CooldownTime_Ads = CooldownForBestStageLevel(GameData::BestStageLevel());
  cooldownTimes_Ads_Reward_Ad_Coins = ab_CooldownTime_Ads;
}

void GameManager::ResetAdTimer(bool withRatio) {
  cooldownTimes_Ads = 0;
  if (withRatio) ads_rewards_ratio = 2;
  cooldownTimes_Ads_Reward_Ad_Coins = ab_CooldownTime_Ads;
  switch_Reward_Ads_Reward_Ad_Coins = false;
  switch_Show_Reward_Ad_Coins = false;
}

void GameManager::Reset_CooldownTimes_Ads() { ResetAdTimer(false); }

#if MERGEBOARD_DEVELOPER
void GameManager::Reset_CooldownTimes_Ads_Set(float secTime) {
  ResetAdTimer(false);
  cooldownTimes_Ads = secTime;
}
#endif

void GameManager::AdvanceAdTimer(float dt) {
  const float c = static_cast<float>(cooldownTimes_Ads_Reward_Ad_Coins);
  // Well past the threshold (a pushed-back or developer-set timer) it rests until the next reset.
  if (cooldownTimes_Ads > c + 10) return;
  if (cooldownTimes_Ads <= c) cooldownTimes_Ads += dt;
  if (!switch_Reward_Ads_Reward_Ad_Coins && cooldownTimes_Ads >= c) switch_Reward_Ads_Reward_Ad_Coins = true;
}

void GameManager::Delay_Switch_Ads_playing_false() { RunTask(_DeferSwitchAdsPlayingFalse()); }

void GameManager::Reset_switch_Ads_playing() { RunTask(_DeferSwitchAdsPlayingFalse()); }

eng::Task GameManager::_DeferSwitchAdsPlayingFalse() {
  co_await eng::Delay(2.f);
  switch_Ads_playing = false;
  co_await eng::Delay(0.01f);
}

bool GameManager::ShowRewardedVideo(RewardedVideo request) {
  if (!platform::RewardedAds::IsRewardedVideoAvailable()) {
    if (request.reportNotReady) Record_GameAnalytics_ad_rewarded_shown_failed(request.placement);
    return false;
  }
  switch_Ads_playing = true;
  Record_RV_Placement(request.placement);
  const std::string placement = request.placement;
  auto shared = std::make_shared<RewardedVideo>(std::move(request));
  eng::Ref<GameManager> self(this);
  platform::RewardedAds::ShowRewardedVideo(placement, [self, shared](bool watched) {
    GameManager* gm = self.get();
    if (!gm) return;
    const std::string& reported = shared->completionPlacement.empty() ? shared->placement : shared->completionPlacement;
    gm->Record_GameAnalytics_ad_rewarded_shown(reported);
    if (watched) {
      if (shared->grant) shared->grant();
      if (shared->reportEarned) gm->Record_GameAnalytics_ad_rewarded_earned(reported);
    }
    gm->Delay_Switch_Ads_playing_false();
    if (shared->finished) shared->finished(watched);
  });
  return true;
}

void GameManager::OnAdsInitialized() {
  if (adClickedHandler_) return;
  adClickedHandler_ = platform::RewardedAds::OnClicked().Add([this](const platform::AdInfo&) {
    SendAdEvent(static_cast<int>(platform::AdAction::Clicked), AD_PLACEMENT_OR_UNIT_ID);
  });
}

// The grant and the answer are one write: a crash between them can neither lose the grant nor
// give it twice. When the write fails the question is simply asked again at the next start.
void GameManager::SetConsentStatus_True() {
  WriteTogether("the consent answer", [this] {
    Get_Initial_Rewards();
    eng::PlayerPrefs::SetInt("consentVerified", 1);
    eng::PlayerPrefs::SetInt("consentAllowed", 1);
  });
}

void GameManager::SetConsentStatus_False() {
  WriteTogether("the consent answer", [this] {
    Get_Initial_Rewards();
    eng::PlayerPrefs::SetInt("consentVerified", 1);
    eng::PlayerPrefs::SetInt("consentAllowed", 0);
  });
}

void GameManager::Get_Initial_Rewards() {
  if (eng::PlayerPrefs::HasKey("consentVerified")) return;
  // Added, not set: a balance moved in from an older save before the answer stays the player's.
  UserProgress& progress = UserProgress::Current();
  progress.SetCoins(eng::SatAdd(progress.Coins(), kInitialCoins));
  progress.SetBooster_1(eng::SatAdd(progress.Booster_1(), kInitialBoosters));
  progress.SetBooster_2(eng::SatAdd(progress.Booster_2(), kInitialBoosters));
  progress.SetBooster_3(eng::SatAdd(progress.Booster_3(), kInitialBoosters));
  Event_GameAnalytics_Boosters_Earned("FirstBooster", kInitialBoosters, "RewardInitial", "Installation");
  Event_GameAnalytics_Boosters_Earned("SecondBooster", kInitialBoosters, "RewardInitial", "Installation");
  Event_GameAnalytics_Boosters_Earned("ThirdBooster", kInitialBoosters, "RewardInitial", "Installation");
  Event_GameAnalytics_Coins_Earned(kInitialCoins, "RewardInitial", "Installation");
}
