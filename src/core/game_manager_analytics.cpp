// GameManager: every analytics report of the game. The first service takes named events once
// its readiness check has answered yes; the second takes progression, resource and ad events.
// What a declined consent forbids is dropped by the services themselves.
#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

#include "core/game_manager.h"
#include "engine/format.h"
#include "platform/analytics_a.h"
#include "platform/analytics_b.h"

namespace {

// The number becomes part of the event name itself, so two different values give two different
// event names rather than one event with a parameter. The value is padded to the requested width
// through Format::Pad. The suffix separates variants of one event: item 7 uses the prefix
// "get_item_" both times and ends in "_coins" or "_ads".
std::string Numbered(const char* prefix, int value, int digits, const char* suffix = "") {
  return std::string(prefix) + eng::Format::Pad(value, digits) + suffix;
}

// Takes its own copy, so the caller's string keeps its case; SendAdEvent relies on this to leave
// advertiser untouched. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which a plain char can hold for bytes above 127.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// Opens the gate that SendFirebase and the parameter events test. It closes the gate, waits for a
// check already under way, runs its own check only if there is still no connection, and opens the
// gate again on success. Events sent while this task is waiting are dropped, not queued.
eng::Task GameManager::FirebaseReadiness() {
  firebaseInitialized = false;
  // Awaiters that own a callable stay in locals: g++ 12 may destroy a temporary inside a
  // co_await expression twice.
  auto idle = eng::WaitUntil([this] { return !connecting; });
  // Two overlapping runs must not both start a check. The second one waits here, and if the first
  // ended with connected true it skips the block below and goes straight to opening the gate. If
  // the first one failed, the second asks again.
  co_await idle;
  if (!connected) {
    connecting = true;
    // The optional stays empty until the callback writes to it, which is how the wait below tells
    // "no answer yet" from a negative answer. It is shared with the callback, so a late answer
    // still has valid memory to write to even if this coroutine has been destroyed.
    auto answer = std::make_shared<std::optional<platform::DependencyStatus>>();
    platform::AnalyticsA::CheckAndFixDependenciesAsync([answer](platform::DependencyStatus status) { *answer = status; });
    auto answered = eng::WaitUntil([answer] { return answer->has_value(); });
    co_await answered;
    // Every status other than Available counts as not connected, so a later run repeats the check.
    // There is no suspension between this line and the clearing of connecting, so a run waiting on
    // that flag finds the result already in place.
    connected = **answer == platform::DependencyStatus::Available;
    connecting = false;
  }
  // On failure the flag keeps the false set at the top, and events go on being dropped until
  // another run of this task succeeds.
  if (connected) firebaseInitialized = true;
}

// Common exit for the events that carry a name and no parameters. Before readiness the event is
// lost without a log line, so a caller that needs an early event counted has to send it after
// FirebaseReadiness has finished.
void GameManager::SendFirebase(const std::string& name) {
  if (!firebaseInitialized) return;
  platform::AnalyticsA::LogEvent(name);
}

void GameManager::LogEvent_FirebaseAnalytics_EventConsentBegin() { SendFirebase("consent_begin"); }
void GameManager::LogEvent_FirebaseAnalytics_EventConsentComplete() { SendFirebase("consent_complete"); }
void GameManager::LogEvent_FirebaseAnalytics_EventTutorialBegin() { SendFirebase(platform::AnalyticsA::EventTutorialBegin); }
void GameManager::LogEvent_FirebaseAnalytics_EventTutorialComplete() {
  SendFirebase(platform::AnalyticsA::EventTutorialComplete);
}
void GameManager::LogEvent_FirebaseAnalytics_first_game_play() { SendFirebase("first_game_play"); }
// The mode is read from game_mode at the moment of the call, so game_mode has to be set before the
// click is reported, or the event names the previous mode.
void GameManager::LogEvent_FirebaseAnalytics_click_home_play_mode() {
  SendFirebase(Numbered("click_home_play_mode_", game_mode, 2));
}
void GameManager::LogEvent_FirebaseAnalytics_click_home_play_mode_menu() {
  SendFirebase(Numbered("click_home_play_mode_menu", game_mode, 2));
}
// Each distinct n_play yields an event name of its own. The prefix and the width together form the
// name, so changing either one splits the counts into old and new names.
void GameManager::LogEvent_FirebaseAnalytics_Event_level_play(int n_play) { SendFirebase(Numbered("level_play_", n_play, 6)); }
void GameManager::LogEvent_FirebaseAnalytics_Event_level_play_1st(int no) { SendFirebase(Numbered("level_play_1st_lv", no, 3)); }
void GameManager::LogEvent_FirebaseAnalytics_Event_level_play_2nd(int no) { SendFirebase(Numbered("level_play_2nd_lv", no, 3)); }
void GameManager::LogEvent_FirebaseAnalytics_Event_level_play_type(int n_type) {
  SendFirebase(Numbered("level_play_type", n_type, 2));
}
void GameManager::LogEvent_FirebaseAnalytics_EventCountPlayGame(int no) { SendFirebase(Numbered("count_playgame_", no, 4)); }
void GameManager::LogEvent_FirebaseAnalytics_EventContinueGame_Coins() { SendFirebase("continue_game_coins"); }
void GameManager::LogEvent_FirebaseAnalytics_EventContinueGame_Ads() { SendFirebase("continue_game_ads"); }
void GameManager::LogEvent_FirebaseAnalytics_EventPlayDailyChallenge() { SendFirebase("play_daily_challenge"); }
void GameManager::LogEvent_FirebaseAnalytics_EventPlayDailyChallenge_Ads() { SendFirebase("play_daily_challenge_ads"); }
void GameManager::LogEvent_FirebaseAnalytics_EventGetDailyReward(int day) { SendFirebase(Numbered("get_dayilyreward_", day, 4)); }
void GameManager::LogEvent_FirebaseAnalytics_EventGetDailySpin(int spin) { SendFirebase(Numbered("get_dayilyspin_", spin, 2)); }

// Events with parameters cannot go through SendFirebase, which takes only a name, so this method
// and the other two that build a parameter list repeat the readiness check themselves. A new event
// of this kind needs the same check.
void GameManager::LogEvent_FirebaseAnalytics_EventEarnVirtualCurrency(int value, const std::string& currencyName) {
  if (!firebaseInitialized) return;
  platform::AnalyticsA::LogEvent(platform::AnalyticsA::EventEarnVirtualCurrency,
                                 std::vector<platform::AnalyticsParam>{{platform::AnalyticsA::ParameterValue, value},
                                  {platform::AnalyticsA::ParameterVirtualCurrencyName, currencyName}});
}

// The item name says what the currency was spent on, and the currency name says what was given up.
// Record_GameAnalytics_item_use fills them with the placement and the used item, in that order.
void GameManager::LogEvent_FirebaseAnalytics_EventSpendVirtualCurrency(const std::string& itemName, int value,
                                                                      const std::string& currencyName) {
  if (!firebaseInitialized) return;
  platform::AnalyticsA::LogEvent(platform::AnalyticsA::EventSpendVirtualCurrency,
                                 std::vector<platform::AnalyticsParam>{{platform::AnalyticsA::ParameterItemName, itemName},
                                  {platform::AnalyticsA::ParameterValue, value},
                                  {platform::AnalyticsA::ParameterVirtualCurrencyName, currencyName}});
}

void GameManager::LogEvent_FirebaseAnalytics_EventAppOpen() { SendFirebase(platform::AnalyticsA::EventAppOpen); }
void GameManager::LogEvent_FirebaseAnalytics_privacy_agree() { SendFirebase("privacy_agree"); }
void GameManager::LogEvent_FirebaseAnalytics_EventLogin() { SendFirebase(platform::AnalyticsA::EventLogin); }
void GameManager::LogEvent_FirebaseAnalytics_EventTutorial_step(int step_no) { SendFirebase(Numbered("tutorial_step_", step_no, 2)); }
void GameManager::LogEvent_FirebaseAnalytics_EventTutorial_skip_step(int step_no) {
  // A skipped step also counts the one it jumps over.
  SendFirebase(Numbered("tutorial_skip_step_", step_no, 2));
  // For step_no 3 the two events carry 3 and 4. Callers should therefore report a skip once and
  // not report the following step as skipped as well.
  SendFirebase(Numbered("tutorial_skip_step_", step_no + 1, 2));
}
void GameManager::LogEvent_FirebaseAnalytics_EventTutorial_skip_total() { SendFirebase("tutorial_skip_total"); }
void GameManager::LogEvent_FirebaseAnalytics_click_home_menu_bottom(int indexMenu) {
  SendFirebase(Numbered("click_home_menu_bottom_", indexMenu, 2));
}
void GameManager::LogEvent_FirebaseAnalytics_Event_level_play_1st_star(int no) {
  SendFirebase(Numbered("level_play_1st_star_", no, 2));
}
void GameManager::LogEvent_FirebaseAnalytics_Event_level_play_2nd_star(int no) {
  SendFirebase(Numbered("level_play_2nd_star_", no, 2));
}
void GameManager::LogEvent_FirebaseAnalytics_EventViewItemList() { SendFirebase(platform::AnalyticsA::EventViewItemList); }
void GameManager::LogEvent_FirebaseAnalytics_EventSelect_menu(int menu_no) { SendFirebase(Numbered("select_menu_", menu_no, 2)); }

// The character travels as text, "character_" plus the padded index, while the level stays a
// number. Unlike the numbered events, all level-ups share one event name and differ only in their
// parameters.
void GameManager::LogEvent_FirebaseAnalytics_EventLevelUp(int indexCharacter, int levelCharacter) {
  if (!firebaseInitialized) return;
  platform::AnalyticsA::LogEvent(platform::AnalyticsA::EventLevelUp,
                                 std::vector<platform::AnalyticsParam>{{platform::AnalyticsA::ParameterCharacter, Numbered("character_", indexCharacter, 4)},
                                  {platform::AnalyticsA::ParameterLevel, levelCharacter}});
}

// The play number is written without padding and the score is padded to a width of 8, so play_n 3
// gives a name that begins with "play_3_score_". Each pair of play number and score is a separate
// event name.
void GameManager::LogEvent_FirebaseAnalytics_EventPlay_n_Score(int play_n, int score) {
  SendFirebase("play_" + std::to_string(play_n) + Numbered("_score_", score, 8));
}
void GameManager::LogEvent_FirebaseAnalytics_EventDailyReward_day_n(int day_n) {
  SendFirebase(Numbered("daily_reward_day_", day_n, 5));
}
void GameManager::LogEvent_FirebaseAnalytics_EventUseItem(int indexItem) { SendFirebase(Numbered("use_item_", indexItem, 3)); }
void GameManager::LogEvent_FirebaseAnalytics_EventGetItem_Coins(int indexItem) {
  SendFirebase(Numbered("get_item_", indexItem, 3, "_coins"));
}
void GameManager::LogEvent_FirebaseAnalytics_EventGetItem_Ads(int indexItem) {
  SendFirebase(Numbered("get_item_", indexItem, 3, "_ads"));
}
void GameManager::LogEvent_FirebaseAnalytics_EventContinueGame(int countNo) {
  SendFirebase(Numbered("continue_game_", countNo, 4));
}
void GameManager::LogEvent_FirebaseAnalytics_EventRestartGame_Ads() { SendFirebase("restart_game_ads"); }
void GameManager::LogEvent_FirebaseAnalytics_EventStageLevel(int no) { SendFirebase(Numbered("stagelevel_", no, 4)); }

void GameManager::Record_GameAnalytics_level_play(int64_t level_type, int level_no, int64_t playtime_,
                                                  const std::string& clear_result, int clear_grade, int64_t clear_point,
                                                  int64_t continue_no_) {
  // Only the grade and the level are counted; the rest of the result is not sent.
  (void)level_type, (void)playtime_, (void)clear_result, (void)clear_point, (void)continue_no_;
  // Grade and level go out under the same "count_playgame_" prefix, so a result with grade 3 on
  // level 12 sends two events, one ending in the padded 3 and one in the padded 12.
  LogEvent_FirebaseAnalytics_EventCountPlayGame(clear_grade);
  // The name has room for four digits: level 9999 is still sent, while level 10000 and above send
  // only the grade event.
  if (level_no < 10000) LogEvent_FirebaseAnalytics_EventCountPlayGame(level_no);
}

void GameManager::Record_GameAnalytics_item_earn_buy(const std::string& itemname, int itemcount, int itemown,
                                                     const std::string& placement) {
  (void)itemown, (void)placement;
  // The item is reported as if it were a currency: its count becomes the value and its name the
  // currency name. The number the player owns afterwards is not part of the event.
  LogEvent_FirebaseAnalytics_EventEarnVirtualCurrency(itemcount, itemname);
}
void GameManager::Record_GameAnalytics_item_earn(const std::string& itemname, int itemcount, int itemown,
                                                 const std::string& placement) {
  // Items that were earned, bought or granted for an ad end in the same event with the same
  // parameters, so the reports cannot tell them apart. The separate methods only keep the call
  // sites distinct.
  Record_GameAnalytics_item_earn_buy(itemname, itemcount, itemown, placement);
}
void GameManager::Record_GameAnalytics_item_earn_ad(const std::string& itemname, int itemcount, int itemown,
                                                    const std::string& placement) {
  Record_GameAnalytics_item_earn_buy(itemname, itemcount, itemown, placement);
}
void GameManager::Record_GameAnalytics_item_use(const std::string& itemname, int itemcount, int itemown,
                                                const std::string& placement) {
  (void)itemown;
  // The argument order changes here: the placement takes the item-name slot and the item takes the
  // currency slot. Two units used at a placement are thus reported as spending 2 of that item on
  // that placement. Swapping the two strings would still compile, since both are std::string.
  LogEvent_FirebaseAnalytics_EventSpendVirtualCurrency(placement, itemcount, itemname);
}

// --- the second service ------------------------------------------------------------------------

void GameManager::SendProgression(int status, int gameMode, int level, int score, bool withScore) {
  // The status arrives as a plain int and is turned back into the service's enum, so callers must
  // pass a value cast from platform::ProgressionStatus, as the three wrappers below do.
  const auto s = static_cast<platform::ProgressionStatus>(status);
  const std::string p1 = Numbered("GameMode", gameMode, 2);
  const std::string p2 = Numbered("Level", level, 4);
  // The score needs its own overload because passing 0 would report a real score of zero. The
  // third progression part is the label built by Set_GameAnalytics_RemoteConfigs, so an event sent
  // before that call carries whatever label was there earlier.
  if (withScore)
    platform::AnalyticsB::AddProgressionEvent(s, p1, p2, progression3_GameAnalytics, score);
  else
    platform::AnalyticsB::AddProgressionEvent(s, p1, p2, progression3_GameAnalytics);
}

// The score parameter has no effect for a start or a fail, because withScore is false; only the
// complete event hands its score to the service.
void GameManager::Event_GameAnalytics_NewProgressionEvent_Start(int gameMode, int level, int score) {
  SendProgression(static_cast<int>(platform::ProgressionStatus::Start), gameMode, level, score, false);
}
void GameManager::Event_GameAnalytics_NewProgressionEvent_Complete(int gameMode, int level, int score) {
  SendProgression(static_cast<int>(platform::ProgressionStatus::Complete), gameMode, level, score, true);
}
void GameManager::Event_GameAnalytics_NewProgressionEvent_Fail(int gameMode, int level, int score) {
  SendProgression(static_cast<int>(platform::ProgressionStatus::Fail), gameMode, level, score, false);
}

// The strings are taken by value on purpose: the coroutine is suspended for a second, and by then
// references to the caller's strings could be dangling. Turning these parameters into const
// references would break the event after the delay.
eng::Task GameManager::_DeferResourceEvent(int flow, std::string currency, float amount, std::string itemType,
                                           std::string itemId) {
  co_await eng::Delay(1.f);
  platform::AnalyticsB::AddResourceEvent(static_cast<platform::ResourceFlowType>(flow), currency, amount, itemType, itemId);
}

// Returns at once and leaves the sending to the task, so the event goes out about one second after
// the grant. Earned and spent amounts are both passed on unchanged; the direction is given by the
// flow type, Source or Sink, and not by the sign.
void GameManager::Event_GameAnalytics_Coins_Earned(float amountFloat, const std::string& itemTypeString,
                                                   const std::string& itemIdString) {
  RunTask(_DeferResourceEvent(static_cast<int>(platform::ResourceFlowType::Source), "Coins", amountFloat, itemTypeString,
                              itemIdString));
}
void GameManager::Event_GameAnalytics_Coins_Spent(float amountFloat, const std::string& itemTypeString,
                                                  const std::string& itemIdString) {
  RunTask(_DeferResourceEvent(static_cast<int>(platform::ResourceFlowType::Sink), "Coins", amountFloat, itemTypeString,
                              itemIdString));
}
// Differs from the coin version only in that the caller names the currency. Get_Initial_Rewards,
// for example, reports its three boosters as three separate currencies, so each needs its own
// call.
void GameManager::Event_GameAnalytics_Boosters_Earned(const std::string& currencyString, float amountFloat,
                                                      const std::string& itemTypeString, const std::string& itemIdString) {
  RunTask(_DeferResourceEvent(static_cast<int>(platform::ResourceFlowType::Source), currencyString, amountFloat,
                              itemTypeString, itemIdString));
}
void GameManager::Event_GameAnalytics_Boosters_Spent(const std::string& currencyString, float amountFloat,
                                                     const std::string& itemTypeString, const std::string& itemIdString) {
  RunTask(_DeferResourceEvent(static_cast<int>(platform::ResourceFlowType::Sink), currencyString, amountFloat,
                              itemTypeString, itemIdString));
}

// ShowRewardedVideo calls this before it starts the video. The click handler added in
// OnAdsInitialized receives no placement and reads AD_PLACEMENT_OR_UNIT_ID instead, so a click
// during the video is credited to the placement stored here.
void GameManager::Record_RV_Placement(const std::string& placementString) {
  AD_PLACEMENT_OR_UNIT_ID = placementString;
  placement_Reward_Ads = placementString;
}

void GameManager::SendAdEvent(int action, const std::string& placement) {
  // The ad type is fixed to rewarded video and the advertiser name is lowered on a copy, so
  // differences in letter case do not split the reports of one network.
  platform::AnalyticsB::AddAdEvent(static_cast<platform::AdAction>(action), platform::AdType::RewardedVideo,
                                   Lower(advertiser), placement);
}

// ShowRewardedVideo sends this from the completion callback, whether or not the video was watched
// to the end. The placement may then be the request's completionPlacement, which replaces the one
// stored at the start.
void GameManager::Record_GameAnalytics_ad_rewarded_shown(const std::string& placement) {
  AD_PLACEMENT_OR_UNIT_ID = placement;
  SendAdEvent(static_cast<int>(platform::AdAction::Show), placement);
}
// Within ShowRewardedVideo this is sent only when no video is available and the request asked for
// it through reportNotReady. No video starts in that case, so no shown or earned event follows.
void GameManager::Record_GameAnalytics_ad_rewarded_shown_failed(const std::string& placement) {
  AD_PLACEMENT_OR_UNIT_ID = placement;
  SendAdEvent(static_cast<int>(platform::AdAction::FailedShow), placement);
}
void GameManager::Record_GameAnalytics_ad_rewarded_earned(const std::string& placement) {
  AD_PLACEMENT_OR_UNIT_ID = placement;
  SendAdEvent(static_cast<int>(platform::AdAction::RewardReceived), placement);
  // Reporting a reward also restarts the ad timer: the elapsed time returns to 0 and both coin-ad
  // switches go off. A request with reportEarned off skips this method, and with it the restart,
  // even though its grant has run.
  Reset_CooldownTimes_Ads();
}

// Kept for the screens that call them; the game reports nothing here.
void GameManager::Event_GameAnalytics_Continue_Used(const std::string&, const std::string&) {}
void GameManager::Event_GameAnalytics_Booster_Used(const std::string&, const std::string&, const std::string&) {}
void GameManager::Event_GameAnalytics_ResultStart(int, int, int) {}
void GameManager::Event_GameAnalytics_ResultComplete(int, int, int) {}
void GameManager::Event_GameAnalytics_Tutorial_Button_Ok() {}
void GameManager::Event_GameAnalytics_Tutorial_Button_Replay() {}
void GameManager::Event_GameAnalytics_Tutorial_Button_Skip() {}
// Calling this or its siblings below neither sends the earned event nor restarts the ad timer;
// Record_GameAnalytics_ad_rewarded_earned does both.
void GameManager::Record_GameAnalytics_ad_rewarded_earned_Calssic_Stage_Continue(int) {}
void GameManager::Record_GameAnalytics_ad_rewarded_earned_Calssic_Stage_Complete(int) {}
void GameManager::Record_GameAnalytics_ad_rewarded_earned_DailyChallenge_Stage_Continue(int) {}
void GameManager::Record_GameAnalytics_ad_rewarded_earned_DailyChallenge_Complete(int) {}
void GameManager::Record_GameAnalytics_ad_rewarded_earned_DailyChallenge_Result(int) {}
void GameManager::Record_GameAnalytics_ad_rewarded_earned_Journey_Stage_Continue(int) {}
void GameManager::Record_GameAnalytics_ad_rewarded_earned_Journey_Stage_Complete(int) {}
void GameManager::Record_GameAnalytics_ad_rewarded_earned_Journey_Stage_Result(int) {}
void GameManager::Record_GameAnalytics_worldquest_completed(int, int, int) {}
void GameManager::Record_GameAnalytics_dailymission_completed(int, int, int) {}
