// The play scene's counters: reset when the scene opens, the replay start, the half-second lock.
#include "core/game_data.h"
#include "play/ctr_game.h"
#include "play/ctr_pool.h"
#include "ui/pool_manager.h"
#include <algorithm>
#include "play/hud_fixture.h"

namespace {

// Checks what the play scene's opening does to state that outlives it and to state of its own.
// PlayManager is filled in before OpenPlay, because the opening reads it: isSaveGameStart chooses
// between a fresh game and the saved stars and score. After that the tests read CtrGame, and move
// the clock with Seconds where a lock or a scene change needs time.
TEST_F(PlayTest, OpeningZeroesTheCountersAndTheScore) {
  PlayManager* pm = PlayManager::Instance();
  // Set to nonzero first, so that the zeros read below can only come from the opening.
  pm->countPlay = pm->countBreakeBrick = pm->countAllClear = pm->countAllStars = pm->countLuckyBonus =
      pm->countHighestCombo = 9;
  pm->score = 999;
  OpenPlay(0);
  for (int v : {pm->countPlay, pm->countBreakeBrick, pm->countAllClear, pm->countAllStars, pm->countLuckyBonus,
                pm->countHighestCombo, pm->score})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(CtrGame::instance()->turnCount, 1);
}

TEST_F(PlayTest, ReplayStartTakesTheSavedScoreAndStars) {
  PlayManager* pm = PlayManager::Instance();
  pm->isSaveGameStart = true;
  GameData::SetSave_Stars(7);
  GameData::SetSave_Score(300);
  OpenPlay(0);
  // The opening uses the flag up, so one request serves one opening.
  EXPECT_FALSE(pm->isSaveGameStart);
  EXPECT_EQ(CtrGame::instance()->turnCount, 7);
  EXPECT_EQ(pm->score, 300);
}

TEST_F(PlayTest, ReplayStartWithNothingSavedStartsFromZero) {
  PlayManager::Instance()->isSaveGameStart = true;
  OpenPlay(0);
  // The turn count is 0 here, not the 1 of a fresh opening: the saved star count is taken as it
  // stands.
  EXPECT_EQ(CtrGame::instance()->turnCount, 0);
  EXPECT_EQ(PlayManager::Instance()->score, 0);
}

TEST_F(PlayTest, LockedForTheFirstHalfSecond) {
  OpenPlay(0);
  CtrGame* game = CtrGame::instance();
  EXPECT_TRUE(game->IsLock());
  Seconds(0.4f);
  EXPECT_TRUE(game->IsLock());
  // 0.4 + 0.15 = 0.55 s, just past the half second.
  Seconds(0.15f);
  EXPECT_FALSE(game->IsLock());
  EXPECT_TRUE(game->isStart);
  // A game over locks the board again, although the start lock has run out.
  game->isGameOver = true;
  EXPECT_TRUE(game->IsLock());
}

TEST_F(PlayTest, OlderContinueIsAllowedOnce) {
  OpenPlay(0);
  CtrGame* game = CtrGame::instance();
  game->Continue();
  EXPECT_TRUE(game->isContinue);
  game->turnCount = 4;
  game->GameOver();  // after a continue: the result scene
  EXPECT_TRUE(game->isGameOver);
  EXPECT_EQ(PlayManager::Instance()->stars, 4);
}

TEST_F(PlayTest, InstancesAreFoundAgainAfterTheSceneChanges) {
  OpenPlay(0);
  CtrUI* first = CtrUI::instance();
  ASSERT_EQ(first, ui);
  ASSERT_NE(CtrGame::instance(), nullptr);
  ASSERT_NE(CtrPool::instance(), nullptr);
  PlayManager::Instance()->LoadScene(Data::scene_home);
  Seconds(1);
  EXPECT_EQ(CtrUI::instance(), nullptr);
  EXPECT_EQ(CtrGame::instance(), nullptr);
  EXPECT_EQ(CtrPool::instance(), nullptr);
}

TEST_F(PlayTest, ComboPoolMakesMoreThanItsTenOnDemand) {
  OpenPlay(0);
  std::vector<eng::GameObject*> taken;
  for (int i = 0; i < 12; ++i) taken.push_back(PoolManager::Spawn(CtrPool::instance()->pComboEffect, {540, 960, 0}));
  for (eng::GameObject* go : taken) {
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->activeSelf());
  }
  // std::unique only drops equal neighbours, so the pointers are sorted first; an unchanged end
  // means that no object was handed out twice.
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(std::unique(taken.begin(), taken.end()), taken.end());
}

}  // namespace
