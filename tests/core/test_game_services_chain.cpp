// Sign-in, the best-stage-level submission chain and the mirrored ranks.
#include "app_state_fixture.h"
#include "core/game_data.h"
#include "platform/game_services.h"

namespace {

using P = eng::PlayerPrefs;
using platform::GameServices;

// Drives GameManager's leaderboard calls against the local service and checks both ends: the
// player's row on the board and the values mirrored into PlayerPrefs. Sign-in and submission
// answer through callbacks, so a test has to step frames before it can expect a result.
class GameServicesChainTest : public AppStateTest {
 protected:
  GameManager* gm = nullptr;
  void SetUp() override {
    AppStateTest::SetUp();
    gm = StartedManager();
  }
  // The player's score on a board of the local service, or -1 when none.
  static long long BoardScore(const std::string& id) {
    // A board without a player row ends in the same -1 as an unknown board. The tests submit
    // positive levels only, so -1 cannot be mistaken for a real score.
    for (const auto& board : GameServices::Boards())
      if (board.id == id)
        for (const auto& row : board.rows)
          if (row.isPlayer) return row.score;
    return -1;
  }
  // Ten frames leave room for the whole chain, in which the submission and the rank and score
  // reads follow the sign-in.
  void SignInAndSettle() {
    gm->LogIn_GameService();
    engine->StepFrames(10);
  }
};

TEST_F(GameServicesChainTest, FirstSignInSubmitsTheBestLevelThenReadsRankAndScore) {
  GameData::SetBestStageLevel(7);
  eng::Debug::BeginCapture();
  SignInAndSettle();
  EXPECT_TRUE(eng::Debug::CapturedContains(" GameServices Login was successful! "));
  EXPECT_TRUE(eng::Debug::CapturedContains("Rank_Best_Levels: 1"));
  EXPECT_TRUE(eng::Debug::CapturedContains("Score: 7"));
  eng::Debug::EndCapture();
  EXPECT_EQ(P::GetInt("GPGS_auto_login"), 1);
  EXPECT_EQ(BoardScore(GameManager::LeaderboardId(GameManager::kLeaderboardBestLevels)), 7);
  // The rank lives in the manager's field and in the store, and both have to be updated together.
  EXPECT_EQ(gm->myRank_Best_Levels, 1);
  EXPECT_EQ(P::GetInt("myRank_Best_Levels"), 1);
  EXPECT_EQ(P::GetInt(GameManager::kSubmittedBestLevelKey), 7);
}

TEST_F(GameServicesChainTest, AHigherLevelOnTheLeaderboardComesBackAfterAReinstall) {
  // An earlier install left 12 on the board.
  GameServices::SignIn([](bool) {});
  engine->StepFrames(2);
  // Sent straight to the service, past GameManager, so the board holds 12 while the store has no
  // record of a submitted level, as after a reinstall.
  GameServices::SubmitScore(GameManager::LeaderboardId(GameManager::kLeaderboardBestLevels), 12, [](bool, auto) {});
  engine->StepFrames(2);

  GameData::SetBestStageLevel(7);
  // The chain runs only with this flag set; a signed-in service alone does not start it.
  P::SetInt("GPGS_auto_login", 1);
  gm->Check_MyRank_Leaderboard_Best_Levels();
  engine->StepFrames(10);
  // The score read back (12) is above the local best (7), so the local best is raised. Recording
  // 12 as submitted as well keeps the recovered level from counting as a new one.
  EXPECT_EQ(GameData::BestStageLevel(), 12);
  EXPECT_EQ(P::GetInt(GameManager::kSubmittedBestLevelKey), 12);
}

TEST_F(GameServicesChainTest, TheLevelIsSubmittedWheneverItPassesTheLastSubmittedOne) {
  GameData::SetBestStageLevel(20);
  P::SetInt("myRank_Best_Levels", 30);  // a rank above the level used to block the submission
  SignInAndSettle();
  EXPECT_EQ(BoardScore(GameManager::LeaderboardId(GameManager::kLeaderboardBestLevels)), 20);
  EXPECT_EQ(P::GetInt(GameManager::kSubmittedBestLevelKey), 20);

  // Nothing new to send: only the rank and the score are refreshed.
  eng::Debug::BeginCapture();
  // Best level and last submitted level are both 20 here, so nothing passes the comparison, yet
  // the rank must still be read.
  gm->Check_MyRank_Leaderboard_Best_Levels();
  engine->StepFrames(10);
  EXPECT_TRUE(eng::Debug::CapturedContains("Rank_Best_Levels: 1"));
  eng::Debug::EndCapture();

  // 21 is above the recorded 20, so this call submits again and moves the record on to 21.
  GameData::SetBestStageLevel(21);
  gm->Check_MyRank_Leaderboard_Best_Levels();
  engine->StepFrames(10);
  EXPECT_EQ(BoardScore(GameManager::LeaderboardId(GameManager::kLeaderboardBestLevels)), 21);
  EXPECT_EQ(P::GetInt(GameManager::kSubmittedBestLevelKey), 21);
}

TEST_F(GameServicesChainTest, WithoutAutomaticSignInTheChainDoesNothing) {
  // Signs in without the manager, which leaves GPGS_auto_login unset. That separates the stored
  // consent flag from the service's own signed-in state.
  GameServices::SignIn([](bool) {});
  engine->StepFrames(2);
  GameData::SetBestStageLevel(9);
  P::SetInt("myRank_Best_Levels", 4);
  gm->Check_MyRank_Leaderboard_Best_Levels();
  engine->StepFrames(10);
  // The stored rank still reaches the field; it is the service part of the chain that stays idle.
  EXPECT_EQ(gm->myRank_Best_Levels, 4);
  EXPECT_EQ(BoardScore(GameManager::LeaderboardId(GameManager::kLeaderboardBestLevels)), -1);
  EXPECT_FALSE(P::HasKey("GPGS_auto_login"));
}

TEST_F(GameServicesChainTest, AFailedSignInChangesNothing) {
  eng::Settings::Override("gameservices.sign_in", "false");
  // Set beforehand to show that a failed sign-in does not clear the flag either.
  P::SetInt("GPGS_auto_login", 1);
  eng::Debug::BeginCapture();
  SignInAndSettle();
  EXPECT_TRUE(eng::Debug::CapturedContains(" GameServices Login was failed!! "));
  eng::Debug::EndCapture();
  EXPECT_EQ(P::GetInt("GPGS_auto_login"), 1);
  EXPECT_FALSE(P::HasKey("myRank_Best_Levels"));
}

TEST_F(GameServicesChainTest, ValuesOutOfRangeFromTheServiceAreIgnored) {
  P::SetInt("myRank_Best_Levels", 3);
  gm->myRank_Best_Levels = 3;
  eng::Debug::BeginCapture();
  // The 64-bit values must be checked before they are narrowed: 1 << 40 cut to 32 bits would be 0
  // and no longer look out of range.
  for (int64_t rank : {int64_t{-5}, int64_t{1} << 40}) gm->RankLoaded_Best_Levels(rank);
  gm->RankLoaded_High_Scores(-1);
  EXPECT_TRUE(eng::Debug::CapturedContains("[GameManager] Ignored a best-level rank out of range: -5"));
  eng::Debug::EndCapture();
  EXPECT_EQ(gm->myRank_Best_Levels, 3);
  EXPECT_EQ(P::GetInt("myRank_Best_Levels"), 3);
  EXPECT_FALSE(P::HasKey("myRank_High_Scores"));

  GameData::SetBestStageLevel(5);
  // The maximum is itself a valid level: 201 is refused below, while 200 is accepted and raises
  // the best level from 5.
  gm->Stage_Level_Max = 200;
  for (int64_t level : {int64_t{-1}, int64_t{201}, int64_t{1} << 33}) gm->ScoreLoaded_Best_Levels(level);
  EXPECT_EQ(GameData::BestStageLevel(), 5);
  gm->ScoreLoaded_Best_Levels(200);
  EXPECT_EQ(GameData::BestStageLevel(), 200);
  gm->ScoreLoaded_Best_Levels(150);  // never lowered
  EXPECT_EQ(GameData::BestStageLevel(), 200);
}

TEST_F(GameServicesChainTest, HighScoreRankIsReadFromTheStore) {
  P::SetInt("myRank_High_Scores", 17);
  // No frames are stepped in this test: the stored rank is copied to the field within the call,
  // and the loaded handlers are called directly.
  gm->Check_MyRank_Leaderboard_High_Scores();
  EXPECT_EQ(gm->myRank_High_Scores, 17);
  gm->RankLoaded_High_Scores(4);
  EXPECT_EQ(P::GetInt("myRank_High_Scores"), 4);
  GameData::SetBestScore(900);
  gm->ScoreLoaded_High_Scores(1200);
  EXPECT_EQ(GameData::BestScore(), 1200);
}

}  // namespace
