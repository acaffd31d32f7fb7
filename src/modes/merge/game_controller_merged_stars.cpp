// Star payments on the merge board: the rules decide who pays, the progression layer books it.
#include "board/board_screens.h"
#include "core/play_manager.h"
#include "core/services_rewards.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "modes/merge/game_controller_merged.h"

#include <algorithm>

namespace {
using P = eng::PlayerPrefs;

// Seconds from now until `at` (game time), never below zero.
float Until(float at) { return std::max(0.f, at - eng::Time::time()); }
}  // namespace

void GameController_Merged::PayStars(const DropResult& result) {
  const float start = eng::Time::time();
  for (const MergeEvent& e : result.events) {
    const auto* paid = std::get_if<StarPaidEvent>(&e);
    if (!paid || paid->stars <= 0) continue;
    RecordMultipleStars(paid->stars);
    UpdateGetStars(paid->stars, paid->landTime);
    RunTask(_DeferStarPaid(paid->cell, paid->stars, start + paid->time));
  }
}

// The check has picked its payer: the stars fly off the brick.
eng::Task GameController_Merged::_DeferStarPaid(Vector2Int cell, int stars, float payAt) {
  co_await eng::Delay(Until(payAt));
  RewardsServices::Current().GetItemStars_Game(stars, CellWorldPosition(cell));
  BoardScreens::Current().ShowScoreComment(stars);
}

void GameController_Merged::CheckStarBrickObjects() {
  if (!gameState) return;
  FinishPlayback();
  SyncBoardFromField();
  const int shownTopBefore = gameState->ShownTopScore();
  const DropResult result = Rules().StarCheck(board_, *gameState);
  BeginPlayback(result, shownTopBefore);
  // a check with something to pay or clear holds the switch until its playback is over
  if (IsPlayingBack()) switchClearStarBricks = true;
  P::BeginBatch();
  PayStars(result);
  SaveGame();
  if (!P::CommitBatch()) eng::Debug::LogWarning("[GameController_Merged] The star check could not be stored");
}

void GameController_Merged::RaiseBricksAfterStageLevelUp() {
  SyncBoardFromField();
  for (const Vector2Int& c : PlayTypeSetup::RaiseBricksAfterStageLevelUp(board_.field, numberForStars))
    if (NumberedBrick* brick = field[c].get()) {
      brick->SetNumber(board_.field[c]);
      brick->SetColorIndex(GetColorIndex(board_.field[c]));
      brick->DoMergingAnimation();
    }
}
