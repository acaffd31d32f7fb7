#include "core/game_manager.h"
#include "core/home_grids_config.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <locale>

#include "core/data.h"
#include "core/game_data.h"
#include "core/last_chance_claim.h"
#include "core/pending_claim.h"
#include "core/play_manager.h"
#include "core/user_progress.h"
#include "core/utility.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/saturating.h"
#include "engine/time.h"
#include "platform/analytics_b.h"
#include "platform/notifications.h"
#include "platform/rating_prompt.h"
#include "platform/rewarded_ads.h"

#if MERGEBOARD_DEVELOPER
#include "core/installation_date.h"
#include "core/pref_keys.h"
#endif

namespace {

// One start-up step. Whatever goes wrong in it is logged, and the steps after it still run:
// a broken service must not leave the player without today's date, the journey keys or the clock.
template <class F>
void Guarded(const char* step, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    eng::Debug::LogError(std::string("[GameManager] Start-up step ") + step + " failed: " + e.what());
  } catch (...) {
    eng::Debug::LogError(std::string("[GameManager] Start-up step ") + step + " failed");
  }
}

// The coin bar does not follow the record by itself: coins paid here must redraw it.
void RefreshCoinBar(int paid) {
  if (paid <= 0 || PlayManager::IsShutDown()) return;
  if (PlayManager* manager = PlayManager::Instance())
    if (manager->commonUI) manager->commonUI->RefreshCoinText();
}

}  // namespace

const char* GameManager::LeaderboardId(int index) {
  return index == kLeaderboardBestLevels ? "BestLevels" : "HighScores";
}

void GameManager::OnEnable() {
  // The home level grid writes the same count when it starts; a board started before any home
  // (the first tutorial, a resumed game) must already find the cap.
  if (Stage_Level_Max <= 0) Stage_Level_Max = HomeGridsConfig::Get().classicLevels;
  InternetConnection = false;
  dateReceived = false;
  switchAddTimeUpdate = false;
  serverTime = eng::DateTime::UtcNow();
  serverTimeBase_ = serverTime;
  serverTimeSeconds_ = 0;
  serverTimeShown_ = serverTime;
}

void GameManager::Start() {
  platform::Notifications::Initialize();
  RunTask(StartupSequence());
  numberForStarExplosion = 0;
  remoteConfigHandler_ = platform::AnalyticsB::OnRemoteConfigsUpdated().Add([] { MyOnRemoteConfigsUpdateFunction(); });
  adsInitializedHandler_ = platform::RewardedAds::OnInitialized().Add([this] { OnAdsInitialized(); });
}

eng::Task GameManager::StartupSequence() {
  co_await eng::Delay(0.2f);
  Guarded("SetSystem", [&] { SetSystem(); });
  Guarded("pending claim", [] { RefreshCoinBar(PendingClaim::SettleLeftOver()); });
  Guarded("last chance", [] { RefreshCoinBar(LastChanceClaim::SettleLeftOver()); });
  Guarded("ads", [] { platform::RewardedAds::Initialize(); });
  Guarded("analytics readiness", [&] {
    firebaseInitialized = false;
    RunTask(FirebaseReadiness());
  });
  switchHomeSceneForLeaderboard = false;
  Guarded("analytics", [] {
    platform::AnalyticsB::Initialize();
    platform::AnalyticsB::SubscribeToAdImpressions();
  });
  ResetAdTimer(true);
  date_DailyChallenge = eng::DateTime::Today();
  go_date_DailyChallenge = eng::DateTime::Today();
  valueDailyChallenge_SpawnProbability_DoubleDice = 15;
  Guarded("CheckInstallationDate", [&] { CheckInstallationDate(); });
  Guarded("Check_Journey_Levels", [&] { Check_Journey_Levels(); });
  Guarded("CheckInternetConnection", [&] { CheckInternetConnection(); });
  ResetAdTimer(false);
  Guarded("notification permission", [&] { CheckPermission_PostNotifications_Android13(); });
  eng::Debug::Log("Start()");
}

void GameManager::SetSystem() {
  if (eng::Time::targetFrameRate() != 60) eng::Time::SetTargetFrameRate(60);
  // The engine tracks one finger and a desktop window never dims, so the touch and sleep
  // settings of a phone have nothing to change here.
  // Every number and date is formatted with the game's invariant helpers; the classic locale
  // keeps any library text the same on every machine as well.
  std::locale::global(std::locale::classic());
  std::string code = Data::GetSystemLanguageLetter();
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  GameData::SetCountryCode(code);
  Get_Previous_Version();
  eng::Debug::Log("SetSystem()");
}

void GameManager::Get_Previous_Version() {
  using P = eng::PlayerPrefs;
  if (!P::HasKey("currentBalance") || P::GetInt("currentBalance", 0) < 0) return;
  const int coins = P::GetInt("currentBalance", 0);
  const int b1 = P::GetInt("currentBooster1", 0);
  const int b2 = P::GetInt("currentBooster2", 0);
  const int b3 = P::GetInt("currentBooster3", 0);

  // The marker and the migrated record land together: a crash can neither migrate twice nor
  // mark the old balance as moved without moving it.
  const bool moved = WriteTogether("the older balance", [&] {
    P::SetInt("currentBalance", -1);
    P::SetInt("currentBooster1", 0);
    P::SetInt("currentBooster2", 0);
    P::SetInt("currentBooster3", 0);
    UserProgress& progress = UserProgress::Current();
    progress.SetCoins(eng::SatAdd(progress.Coins(), coins));
    progress.SetBooster_1(eng::SatAdd(progress.Booster_1(), b1));
    progress.SetBooster_2(eng::SatAdd(progress.Booster_2(), b2));
    progress.SetBooster_3(eng::SatAdd(progress.Booster_3(), b3));
  });
  if (!moved) return;  // still in the old keys; the next start tries again

  Event_GameAnalytics_Boosters_Earned("FirstBooster", static_cast<float>(b1), "RewardInitial", "UpdateVersion");
  Event_GameAnalytics_Boosters_Earned("SecondBooster", static_cast<float>(b2), "RewardInitial", "UpdateVersion");
  Event_GameAnalytics_Boosters_Earned("ThirdBooster", static_cast<float>(b3), "RewardInitial", "UpdateVersion");
  Event_GameAnalytics_Coins_Earned(static_cast<float>(coins), "RewardInitial", "UpdateVersion");
}

bool GameManager::WriteTogether(const char* what, const std::function<void()>& writes) {
  using P = eng::PlayerPrefs;
  UserProgress& progress = UserProgress::Current();
  const UserProgress::Record before = progress.record();
  bool committed = false;
  // A batch that cannot begin (the store busy or failed) would let each write land on its own:
  // the marker without the grant. Nothing is written then.
  if (!P::BeginBatch()) {
    if (P::InBatch()) P::CommitBatch();  // an enclosing batch already failed: give back our level
    eng::Debug::LogError(std::string("[GameManager] Nothing of ") + what +
                         " was saved: the store could not begin its batch; it is tried again at the next start");
    return false;
  }
  try {
    writes();
    committed = P::CommitBatch();
  } catch (const std::exception& e) {
    P::RollbackBatch();
    eng::Debug::LogError(std::string("[GameManager] Saving ") + what + " failed: " + e.what());
  } catch (...) {
    P::RollbackBatch();
    eng::Debug::LogError(std::string("[GameManager] Saving ") + what + " failed");
  }
  if (committed) {
    P::Save();
    return true;
  }
  // The store kept what it had; the record in memory is put back to match it, so no later save
  // writes amounts whose source was never marked as used.
  auto quietly = [](auto&& set) {
    try {
      set();
    } catch (...) {
    }
  };
  quietly([&] { progress.SetCoins(before.coins); });
  quietly([&] { progress.SetBooster_1(before.booster_1); });
  quietly([&] { progress.SetBooster_2(before.booster_2); });
  quietly([&] { progress.SetBooster_3(before.booster_3); });
  eng::Debug::LogError(std::string("[GameManager] Nothing of ") + what + " was saved; it is tried again at the next start");
  return false;
}

void GameManager::CheckInstallationDate() {
  using P = eng::PlayerPrefs;
  if (P::HasKey("InstallationDate")) {
    installationDate_Year = P::GetInt("InstallationDate_Year", 2022);
    installationDate_Month = P::GetInt("InstallationDate_Month", 1);
    installationDate_Day = P::GetInt("InstallationDate_Day", 1);
    return;
  }
  const eng::DateTime now = eng::DateTime::Now();
  P::SetString("InstallationDate", now.ToString());
  P::SetInt("InstallationDate_Year", now.Year());
  P::SetInt("InstallationDate_Month", now.Month());
  P::SetInt("InstallationDate_Day", now.Day());
  P::Save();
}

#if MERGEBOARD_DEVELOPER
void GameManager::SetInstallationDate_Add(int year, int month, int day) { InstallationDate::SetAdd(year, month, day); }

void GameManager::DailyChallenge_Data_Remove_all() {
  using P = eng::PlayerPrefs;
  const int lastYear = eng::DateTime::Now().Year();
  P::BeginBatch();
  for (int y = 2021; y <= lastYear; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= 31; ++d) {
        const std::string key = PrefKeys::DailyChallenge(y, m, d);
        if (P::HasKey(key)) P::SetInt(key, 0);
      }
  P::CommitBatch();
  P::Save();
}
#endif

void GameManager::Check_Journey_Levels() {
  using P = eng::PlayerPrefs;
  if (!P::HasKey("LevelMap_levelForYou")) P::SetInt("LevelMap_levelForYou", 0);
  levelForYou_LevelMapMax = 50;
  P::SetInt("LevelMap_levelMax", 50);
  P::Save();
}

void GameManager::CheckUnlockDailyChallengeMenu() {
  switch_Unlock_DailyChallenge = GameData::BestStageLevel() >= kDailyChallengeUnlockLevel;
}

void GameManager::CheckInternetConnection() {
  InternetConnection = Utility::CheckInternet();
  serverTime = eng::DateTime::UtcNow();
  serverTimeBase_ = serverTime;
  serverTimeSeconds_ = 0;
  serverTimeShown_ = serverTime;
  dateReceived = true;
  switchAddTimeUpdate = true;
  if (OnDateReceived.Count() > 0) OnDateReceived.Invoke();
}

void GameManager::CheckDataLeaderboard() { (void)eng::PlayerPrefs::HasKey("Leaderboard_scoreForYou"); }

void GameManager::Update() {
  if (switchAddTimeUpdate) {
    // Someone set the clock: count on from their value.
    if (!(serverTime == serverTimeShown_)) {
      serverTimeBase_ = serverTime;
      serverTimeSeconds_ = 0;
    }
    serverTimeSeconds_ += eng::Time::deltaTime();
    serverTime = serverTimeBase_.AddSeconds(serverTimeSeconds_);
    serverTimeShown_ = serverTime;
  }
  AdvanceAdTimer(eng::Time::deltaTime());
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused)
    RefreshNotifications();
  else
    platform::Notifications::CancelAll();
}

// Leaving for good releases the analytics app, as the exit popup's confirmation does; the
// reminders were scheduled by the pause that comes first.
void GameManager::OnApplicationQuit() { firebaseInitialized = false; }

void GameManager::OnDisable() {
  connecting = false;
  connected = false;
}

void GameManager::OnDestroy() {
  platform::AnalyticsB::OnRemoteConfigsUpdated().Remove(remoteConfigHandler_);
  platform::RewardedAds::OnInitialized().Remove(adsInitializedHandler_);
  platform::RewardedAds::OnClicked().Remove(adClickedHandler_);
  remoteConfigHandler_ = adsInitializedHandler_ = adClickedHandler_ = 0;
}
