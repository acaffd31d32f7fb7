// GameManager: game-services sign-in, the best-stage-level leaderboard and the mirrored ranks.
#include <climits>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "platform/game_services.h"

namespace {

using P = eng::PlayerPrefs;

// A missing key counts as off. LoginComplete is what first sets it to 1, so the rank checks stay
// idle until one sign-in has succeeded.
bool AutoLoginOn() { return P::HasKey("GPGS_auto_login") && P::GetInt("GPGS_auto_login", 0) == 1; }

// Ranks start at 1; 0 means the player has none yet. Anything else from the service is not a
// rank we can keep.
bool PlausibleRank(int64_t rank) { return rank >= 0 && rank <= INT_MAX; }

}  // namespace

void GameManager::LogIn_GameService() {
  // An existing session returns without calling LoginComplete, so this path does not refresh the
  // rank.
  if (platform::GameServices::IsSignedIn()) return;
  eng::Ref<GameManager> self(this);
  platform::GameServices::SignIn([self](bool success) {
    if (GameManager* gm = self.get()) gm->LoginComplete(success);
  });
}

void GameManager::LoginComplete(bool success) {
  if (!success) {
    eng::Debug::Log(" GameServices Login was failed!! ");
    return;
  }
  eng::Debug::Log(" GameServices Login was successful! ");
  // The flag must be set before the rank check below, which returns early while AutoLoginOn is
  // false.
  P::SetInt("GPGS_auto_login", 1);
  P::Save();
  Check_MyRank_Leaderboard_Best_Levels();
}

void GameManager::Check_MyRank_Leaderboard_Best_Levels() {
  // The last known rank is loaded before the sign-in test, so a player who is offline still has
  // it; without a stored rank it is 0.
  myRank_Best_Levels = P::GetInt("myRank_Best_Levels", 0);
  if (!AutoLoginOn() || !platform::GameServices::IsSignedIn()) return;
  // What was last submitted is kept on its own: a rank says nothing about the level behind it.
  const int best = GameData::BestStageLevel();
  eng::Ref<GameManager> self(this);
  // With a best level of 37 and 35 last submitted, the score is sent. Once 37 has been recorded,
  // the next check only asks for the rank. A missing key reads as 0, so a best level of 0 is not
  // submitted.
  if (best > P::GetInt(kSubmittedBestLevelKey, 0)) {
    platform::GameServices::SubmitScore(LeaderboardId(kLeaderboardBestLevels), best,
                                        [self, best](bool success, platform::GameServicesError error) {
                                          GameManager* gm = self.get();
                                          if (!gm) return;
                                          // Recorded only on success, so a failed submission is
                                          // tried again at the next check. The captured best is
                                          // stored rather than the current level, which may have
                                          // risen while the request was under way.
                                          if (success) P::SetInt(kSubmittedBestLevelKey, best);
                                          gm->SubmitComplete_Best_Levels(success, error);
                                        });
  } else {
    platform::GameServices::GetPlayerRank(LeaderboardId(kLeaderboardBestLevels), [self](long long rank) {
      if (GameManager* gm = self.get()) gm->RankLoaded_Best_Levels(rank);
    });
  }
  P::SetInt("GPGS_auto_login", 1);
  P::Save();
}

void GameManager::SubmitComplete_Best_Levels(bool success, platform::GameServicesError error) {
  if (!success) {
    eng::Debug::LogError(std::string("Score failed to submit: ") + platform::GameServicesErrorName(error));
    return;
  }
  // The session can end between the submission and its answer, so it is tested again before the
  // rank is requested.
  if (!platform::GameServices::IsSignedIn()) return;
  eng::Ref<GameManager> self(this);
  platform::GameServices::GetPlayerRank(LeaderboardId(kLeaderboardBestLevels), [self](long long rank) {
    if (GameManager* gm = self.get()) gm->RankLoaded_Best_Levels(rank);
  });
}

// Stores the rank and then asks for the score behind it, which leads to ScoreLoaded_Best_Levels. A
// rank of 0 is accepted and continues the chain; a rejected rank ends it and keeps the old value.
void GameManager::RankLoaded_Best_Levels(int64_t rank) {
  eng::Debug::Log("Rank_Best_Levels: " + std::to_string(rank));
  if (!PlausibleRank(rank)) {
    eng::Debug::LogWarning("[GameManager] Ignored a best-level rank out of range: " + std::to_string(rank));
    return;
  }
  myRank_Best_Levels = static_cast<int>(rank);
  P::SetInt("myRank_Best_Levels", myRank_Best_Levels);
  P::Save();
  if (!platform::GameServices::IsSignedIn()) return;
  eng::Ref<GameManager> self(this);
  platform::GameServices::GetPlayerScore(LeaderboardId(kLeaderboardBestLevels), [self](long long score) {
    if (GameManager* gm = self.get()) gm->ScoreLoaded_Best_Levels(score);
  });
}

void GameManager::ScoreLoaded_Best_Levels(int64_t bestLevel) {
  eng::Debug::Log("Score: " + std::to_string(bestLevel));
  // A reinstall gets its best stage level back from the leaderboard, but only a level the
  // game has: a stray value must not unlock levels that do not exist.
  const int64_t ceiling = Stage_Level_Max > 0 ? Stage_Level_Max : INT_MAX;
  if (bestLevel < 0 || bestLevel > ceiling) {
    eng::Debug::LogWarning("[GameManager] Ignored a best stage level out of range: " + std::to_string(bestLevel));
    return;
  }
  // Progress is only ever raised here. A local 40 against a leaderboard 35 stays 40, while a local
  // 3 against 50 becomes 50. In the second case the submitted level is also raised to 50, so the
  // next check does not send it back.
  if (GameData::BestStageLevel() < bestLevel) GameData::SetBestStageLevel(static_cast<int>(bestLevel));
  // The leaderboard holds it already.
  if (P::GetInt(kSubmittedBestLevelKey, 0) < bestLevel) P::SetInt(kSubmittedBestLevelKey, static_cast<int>(bestLevel));
}

// Unlike the best-level check, this only restores the stored rank and requests nothing from the
// service.
void GameManager::Check_MyRank_Leaderboard_High_Scores() {
  myRank_High_Scores = P::GetInt("myRank_High_Scores", 0);
  if (AutoLoginOn() && platform::GameServices::IsSignedIn()) {
    P::SetInt("GPGS_auto_login", 1);
    P::Save();
  }
}

void GameManager::SubmitComplete_High_Scores(bool success, platform::GameServicesError error) {
  if (!success) eng::Debug::LogError(std::string("Score failed to submit: ") + platform::GameServicesErrorName(error));
}

void GameManager::ScoreLoaded_High_Scores(int64_t score) {
  eng::Debug::Log("Score: " + std::to_string(score));
  if (score < 0 || score > INT_MAX) {
    eng::Debug::LogWarning("[GameManager] Ignored a high score out of range: " + std::to_string(score));
    return;
  }
  // A lower score from the service does not replace a better local one. The range test above must
  // come first, because the cast to int relies on it.
  if (GameData::BestScore() < score) GameData::SetBestScore(static_cast<int>(score));
}

void GameManager::RankLoaded_High_Scores(int64_t rank) {
  eng::Debug::Log("Rank_High_Scores: " + std::to_string(rank));
  if (!PlausibleRank(rank)) {
    eng::Debug::LogWarning("[GameManager] Ignored a high-score rank out of range: " + std::to_string(rank));
    return;
  }
  myRank_High_Scores = static_cast<int>(rank);
  P::SetInt("myRank_High_Scores", myRank_High_Scores);
  P::Save();
}

eng::Task GameManager::_Defer_GetPlayerRank_Best_Levels(float delayTime) {
  co_await eng::Delay(delayTime);
  // Sign-in is tested after the wait and not before it, because the session may begin or end
  // during the delay.
  if (!platform::GameServices::IsSignedIn()) co_return;
  eng::Ref<GameManager> self(this);
  platform::GameServices::GetPlayerRank(LeaderboardId(kLeaderboardBestLevels), [self](long long rank) {
    if (GameManager* gm = self.get()) gm->RankLoaded_Best_Levels(rank);
  });
}

void GameManager::LoadLeaderboardUsersData() { (void)platform::GameServices::IsSignedIn(); }
