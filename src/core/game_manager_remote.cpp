// GameManager: remote configuration, the two local notifications and the rating prompt.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/services_rewards.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "platform/analytics_b.h"
#include "platform/localization.h"
#include "platform/notifications.h"
#include "platform/rating_prompt.h"

namespace {

using P = eng::PlayerPrefs;

// A whole number in int range, the whole text and nothing else.
bool ParseWholeNumber(const std::string& text, int& out) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error left by
  // another call would make a good number fail.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // The end pointer must reach the end of the text, which rejects "12abc", where parsing stops at
  // the a. "3000000000" fits a long long but not an int, so the range test catches it before the
  // cast.
  if (errno != 0 || end != text.c_str() + text.size() || v < INT_MIN || v > INT_MAX) return false;
  // strtoll skips leading blanks; the remote value must not have any.
  if (text[0] == ' ' || text[0] == '\t' || text[0] == '\n') return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

// Stores the delivered value first and then applies it to the manager from the preferences. When
// the configuration is not ready, the second half still runs, so the value from an earlier
// delivery, or 0 if there was none, is used.
void GameManager::MyOnRemoteConfigsUpdateFunction() {
  if (platform::AnalyticsB::IsRemoteConfigsReady()) {
    const std::string text = platform::AnalyticsB::GetRemoteConfigsValueAsString("ab_iap_view", "0");
    int value = 0;
    if (!ParseWholeNumber(text, value)) {
      // Keep what the last good delivery set until the next one.
      eng::Debug::LogWarning("[GameManager] RemoteConfigs : ab_iap_view is not a whole number (\"" + text +
                             "\"); the previous values stay");
      // Returning here also skips the update of the manager, so its progression label and cooldown
      // stay as they are.
      return;
    }
    P::SetInt("ab_iap_view", value);
    eng::Debug::Log(std::string(" RemoteConfigs : ab_key =") + "ab_iap_view" + " ab_key_value= " + std::to_string(value));
    P::Save();
  } else {
    eng::Debug::Log(" RemoteConfigs : RemoteConfigs is Not Ready ! ");
  }
  // The callback can come during shutdown or when there is no manager; the value has been saved by
  // then and is picked up by the next call.
  if (IsShutDown()) return;
  if (GameManager* gm = Instance()) gm->Set_GameAnalytics_RemoteConfigs();
}

void GameManager::Set_GameAnalytics_RemoteConfigs() {
  const int value = P::GetInt("ab_iap_view", 0);
  // A stored value of 2 gives the label "ab_iap_view_v2", which SendProgression attaches to each
  // progression event.
  progression3_GameAnalytics = std::string("ab_iap_view") + "_v" + std::to_string(value);
  // The value is handed over but does not influence the cooldown; the call matters because it
  // recomputes the cooldown from the current best stage level.
  Set_AB_Test_CooldownTimes_Ads(value);
}

void GameManager::CheckPermission_PostNotifications_Android13() {
  // Only newer phones ask; the desktop service still keeps a permission, so ask it when missing.
  if (!platform::Notifications::IsPermissionGranted()) platform::Notifications::RequestPermission();
}

int64_t GameManager::DailyRewardReminderDelay(eng::TimeSpan remaining) {
  // The whole time left counts, days included; 10 min 59 s or less is too close to remind.
  const int64_t seconds = remaining.Millis() / eng::TimeSpan::MillisPerSecond;
  // 659 seconds gives -1 and 660 is returned unchanged. Milliseconds are cut off first, so 659,999
  // ms also counts as 659 seconds. A time that has already run out is negative and gives -1 too.
  if (seconds < 11 * 60) return -1;
  return seconds;
}

void GameManager::RefreshNotifications() {
  // Cancelling comes before the early returns, so switching notifications off removes those
  // already scheduled, and repeated calls do not pile up duplicates.
  platform::Notifications::CancelAll();
  if (GameData::NotificationsOff() || !platform::Notifications::IsPermissionGranted()) return;

  using platform::Localization;
  using platform::WordIDs;
  const std::string playTitle = Localization::GetText(WordIDs::Wisp_Notification_Game_Title_ID) + " : " +
                                Localization::GetText(WordIDs::Wisp_Notification_Game_SubTitle_ID);
  const std::string playBody = Localization::GetText(WordIDs::Wisp_Notification_Description_ID);
  platform::Notifications::ScheduleRepeating(playTitle, playBody, kPlayReminderSeconds, kPlayReminderSeconds,
                                             "Opened from Wisp Minimized Notification");

  const std::optional<eng::TimeSpan> remaining = RewardsServices::Current().GetRemainingTimeSpan();
  if (!remaining) return;  // no daily-reward calendar on this run
  const int64_t delay = DailyRewardReminderDelay(*remaining);
  // A negative delay is the "do not remind" answer of DailyRewardReminderDelay; the repeating play
  // reminder scheduled above stays in place.
  if (delay < 0) return;
  platform::Notifications::Schedule(Localization::GetText(WordIDs::Wisp_Notification_Daily_Rewards_Title_ID),
                                    Localization::GetText(WordIDs::Wisp_Notification_Daily_Rewards_Body_ID), delay,
                                    "Opened from Wisp Notification");
}

void GameManager::PermissionGranted(bool hasPermission, const std::string& message) {
  eng::Debug::Log(hasPermission ? std::string("Permission Granted") : message);
}

void GameManager::ForceShowRateGamePopup(float delayTime) { RunTask(_DeferRateGamePopup(delayTime)); }

eng::Task GameManager::_DeferRateGamePopup(float delayTime) {
  co_await eng::Delay(delayTime);
  // The prompt may be answered long after this task has ended. The callback holds its own
  // reference and tests it, so an answer that finds no manager is dropped.
  eng::Ref<GameManager> self(this);
  platform::RatingPrompt::Show([self](platform::RatePopupResult result, const std::string& message) {
    if (GameManager* gm = self.get()) gm->PopupClosedMethod(result, message);
  });
  co_await eng::Delay(0.01f);
}

// Turns the answer into the stored "RateUsPopup" state: 3 for rated, 1 for later, 2 for never. The
// two native results only write to the log and leave the earlier state in place, and message is
// used only for a native failure.
void GameManager::PopupClosedMethod(platform::RatePopupResult result, const std::string& message) {
  using R = platform::RatePopupResult;
  eng::Debug::Log(std::string("Popup Closed-> ButtonPresed: ") + platform::RatePopupResultName(result) + " -> Resume Game");
  switch (result) {
    case R::Rated:
      P::SetInt("RateUsPopup", 3);
      eng::Debug::Log("Send/Yes button was press from in game popup");
      break;
    case R::NotNow:
      P::SetInt("RateUsPopup", 1);
      eng::Debug::Log("Later button was press from in game popup");
      break;
    case R::Never:
      P::SetInt("RateUsPopup", 2);
      eng::Debug::Log("Never button was press from in game popup");
      break;
    case R::NativeShown:
      eng::Debug::Log("Native popup displayed");
      break;
    case R::NativeFailed:
      eng::Debug::Log("Native popup failed to display. Reason " + message);
      break;
  }
  P::Save();
}
