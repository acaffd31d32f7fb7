// The countdown board's flows around the merges: star dice paid and cleared, fixed dice
// consumed, boosters and what follows them, the last chance and the continue, the landing
// spots, the lane and the danger warning.
#include <algorithm>

#include "board/board_screens.h"
#include "board/boosters_controller.h"
#include "board/boosters_helper.h"
#include "board/move_helper.h"
#include "board/panel_setters.h"
#include "board/theme_controller.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/services_rewards.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "modes/countdown/game_controller_countdown.h"

namespace {
using Panel = BoardScreens::Panel;
using board_panels::App;
using board_panels::At;

// Does nothing when there is no SoundManager instance, so callers need no check of their own.
void PlayEffect(const std::string& clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(clip);
}

void SetImage(const eng::Ref<eng::Image>& image, bool on) {
  if (eng::Image* i = image.get()) i->SetEnabled(on);
}

void SetColor(const eng::Ref<eng::Image>& image, eng::Color c) {
  if (eng::Image* i = image.get()) i->color = c;
}
}  // namespace

// ---- fixed dice -----------------------------------------------------------------------------

void GameController_CountDown::ConsumeFixedDie(int face, eng::Vector3 at) {
  // the points and the latch are the player's the moment the merge takes the die
  gameState->SetScore(gameState->score + CountdownRules::kLatchPoints);
  // PlayManager holds its own copy of the score, so it is brought level here. It may be absent,
  // and the score in gameState stands without it.
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  if (IsPlayType(PlayType::DailyChallenge)) {
    count_Latch += 1;
    // Only the flag and the blocker are set at once. LevelComplete_DailyChallenge runs a second
    // later from _Defer_UpdateGetLatches, which reads this flag after its wait.
    if (count_Latch >= goal_Latch) {
      isLevelComplete = true;
      BoardScreens::Current().SetPanelActive(Panel::ScreenBlocker, true);
    }
  }
  RunTask(_Defer_UpdateGetLatches(1, face, at));
}

// Shows the latch on its way and then runs the goal checks of the current mode. The score and the
// daily count were already booked by ConsumeFixedDie, so nothing here may add them again.
eng::Task GameController_CountDown::_Defer_UpdateGetLatches(int getLatches, int numberBlock, eng::Vector3 at) {
  RewardsServices& rewards = RewardsServices::Current();
  GameManager* app = App();
  const int kind = app ? app->goal_Journery : kDefaultJourneyGoalKind;
  if (IsPlayType(PlayType::DailyChallenge)) {
    rewards.GetItemLatch(getLatches, at);
  } else if (IsPlayType(PlayType::Journey)) {
    // The target starts as the die's own place, so a goal slot that is not there still leaves a
    // valid end point.
    eng::Vector3 to = at;
    // For kinds 4 and 5 the face picks the goal slot by its remainder: face 3 goes to slot 3, and
    // a face of 9 would wrap to slot 2.
    if (kind == 4 || kind == 5)
      if (eng::GameObject* goal = At(Goal_Block_Sub, static_cast<std::size_t>(numberBlock % 7)))
        to = goal->transform()->position();
    rewards.GetItemLatch_End(getLatches, at, to);
  }
  // The goal checks wait one second after the item is sent off. State read below this line is the
  // state after the wait, not that of the merge.
  co_await eng::Delay(1.f);
  PlayEffect(SoundList::special_powerup_6);
  switch (static_cast<PlayType>(gameMode)) {
    case PlayType::DailyChallenge:
      if (isLevelComplete) LevelComplete_DailyChallenge();
      Update_Goal_DailyChallenge();
      break;
    case PlayType::Journey:
      CheckWin_Journey(getLatches, numberBlock);
      Update_Goal_Journey();
      CheckWin_Journey_Win();
      break;
    case PlayType::Tutorial:
      Update_Goal_Tutorial();
      CheckWin_Tutorial_Win();
      break;
    case PlayType::Classic:
      break;
  }
}

// ---- star dice ------------------------------------------------------------------------------

void GameController_CountDown::CheckStarBrickObjects() { RunTask(_Defer_CheckStarBrickObjects()); }

// Pays each loose star die on the board, then clears the paid faces. The end of the clearing leads
// to OnStarBricksComplete and from there to another check, so the loop ends only when a scan finds
// no star die.
eng::Task GameController_CountDown::_Defer_CheckStarBrickObjects() {
  struct StarDie {
    Vector2Int cell;
    int face;
    eng::Vector3 at;
  };
  // Cell, face and position are copied out, so the payment below works from one fixed list.
  std::vector<StarDie> stars;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) {
      const NumberedBrick* die = field[{x, y}].get();
      // Dice of the falling piece have not landed and are not paid yet. Fixed dice are left out as
      // well.
      if (!die || OnPiece({x, y}) || die->IsFixed() || !CountdownRules::IsStarFace(die->Number())) continue;
      stars.push_back({{x, y}, die->Number(), die->transform()->position()});
    }
  if (stars.empty()) {
    // The flag falls after a short wait, and this is the only place in these flows that lowers it.
    // _Defer_CheckMergingAfterUsingBooster waits for exactly that.
    co_await eng::Delay(0.01f);
    switchClearStarBricks = false;
    co_return;
  }
  // Raised from here through the clearing and its follow-up, which makes BoosterExecute refuse a
  // booster in the meantime.
  switchClearStarBricks = true;

  // Every star die pays, and all is booked now in one commit: the score, the stars, the records
  // and the board without the paid dice, so a quit before they are cleared never pays them twice.
  int total = 0;
  RewardsServices& rewards = RewardsServices::Current();
  UserProgress& progress = UserProgress::Current();
  {
    eng::PrefsBatch batch("the star payment");
    UserProgress::DeferredSave once(progress);
    std::vector<Vector2Int> paidCells;
    for (const StarDie& s : stars) {
      const int paid = CountdownRules::StarsFor(s.face);
      rewards.GetItemStars_Game(paid, s.at);
      BoardScreens::Current().ShowScoreComment(paid);
      RecordMultipleStars(paid);
      total += paid;
      paidCells.push_back(s.cell);
    }
    // The experience is read before UpdateGetStars runs, so the total is added by hand. With 95 of
    // 100 and a total of 6, the sum of 101 completes the stage.
    if (IsClassic() && progress.Stage_Exp() + total >= max_Stage_Exp) {
      isLevelComplete = true;
      BoardScreens::Current().SetPanelActive(Panel::ScreenBlocker, true);
    }
    gameState->SetScore(gameState->score + total * CountdownRules::kStarPoints);
    UpdateGetStars(total);
    // Taken over after UpdateGetStars, so the game state gets the star count that includes this
    // payment.
    gameState->SetStars(progress.Stars());
    RecomputeSpeed();
    // The paid dice are still in the field at this point, so their cells are named to be left out
    // of the save.
    SaveGameWithout(paidCells);
  }
  Reset_LandingSpot();
  co_await eng::Delay(0.25f);

  // Every die of a paid face goes, in one clearing with one follow-up: two faces cleared apart
  // would run two gravity chains over one board at once.
  std::vector<int> faces;
  // Keeps each face once, in the order first seen: three star dice showing two different faces
  // give a list of two.
  for (const StarDie& s : stars)
    if (std::find(faces.begin(), faces.end(), s.face) == faces.end()) faces.push_back(s.face);
  std::vector<Vector2Int> cells;
  // The cells are collected anew because a quarter of a second has passed since the first scan.
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y)
      if (const NumberedBrick* die = field[{x, y}].get();
          die && std::find(faces.begin(), faces.end(), die->Number()) != faces.end())
        cells.push_back({x, y});
  // The callback can run after the board is gone, so it holds a reference and asks it again
  // instead of keeping the bare pointer.
  eng::Ref<GameController_CountDown> self(this);
  // A count above zero tells BoosterExecute that a follow-up is still open. Each raise needs
  // exactly one matching decrement, or boosters stay refused.
  ++followUps_;
  BoostersHelper::DestroyCells(field, cells, BoostersHelper::Once([self] {
                                 if (GameController_CountDown* board = self.get()) {
                                   // Lowered and raised again inside OnStarBricksComplete within
                                   // the same call, so no booster can slip in between the two
                                   // steps.
                                   --board->followUps_;
                                   board->OnStarBricksComplete();
                                 }
                               }));
  co_await eng::Delay(0.01f);
}

// Waits for the clearing to settle, lets the dice fall and merge, and only then hands over to the
// base class. The follow-up count stays up for the whole chain.
void GameController_CountDown::OnStarBricksComplete() {
  eng::Ref<GameController_CountDown> self(this);
  ++followUps_;
  MoveHelper::DelayedCall(this, kStarClearSettle, [self] {
    GameController_CountDown* board = self.get();
    if (!board) return;
    board->SettleFollowUp([self] {
      if (GameController_CountDown* b = self.get()) {
        --b->followUps_;
        // saved, then the star check again: it clears the flag once nothing is left to pay
        b->BaseGameController::OnStarBricksComplete();
      }
    });
  });
}

// Drops the loose dice into the gaps and merges from the cells they fell into. The callback runs
// once a pass finds no group, and at once if nothing fell. If the board is gone, it does not run
// at all.
void GameController_CountDown::SettleFollowUp(Settled afterwards) {
  eng::Ref<GameController_CountDown> self(this);
  // Raised before the fall starts; Merge lowers it just before it calls the callback.
  isAnimating = true;
  Normalize([self, afterwards](CellList fallen) {
    GameController_CountDown* board = self.get();
    if (!board) return;
    board->Merge(std::move(fallen), afterwards);
  });
}

// ---- boosters -------------------------------------------------------------------------------

void GameController_CountDown::HighlightBoosterTarget(BoosterType type, bool active) {
  // Both values are set even when the highlight goes off. BoosterExecute later reads the type to
  // decide whether a running animation blocks the tap.
  isBoosterSelected = active;
  boosterType = type;
  switch (type) {
    // Undo concerns the board as a whole, so the field is raised; the other listed boosters are
    // aimed at a die, so the dice are lit.
    case BoosterType::Undo: HighlightField(active); break;
    case BoosterType::ClearBrick:
    case BoosterType::ClearNumber:
    case BoosterType::Explosion:
    case BoosterType::ClearHorizontalLine:
    case BoosterType::ClearVerticalLine: HighlightBricks(active); break;
    default: break;
  }
}

void GameController_CountDown::HighlightField(bool active) {
  // Choosing undo raises the animation flag itself. That is why BoosterExecute ignores this flag
  // for undo, which would otherwise block its own tap.
  isAnimating = active;
  if (eng::RectTransform* back = fieldBackGround.get()) SetSortingOrder(back->gameObject(), active);
}

void GameController_CountDown::HighlightBricks(bool active) {
  BaseGameController::HighlightBricks(active);
  // The dice take taps only while a target is being chosen; switching the highlight off makes
  // their tiles ignore pointers again.
  for (const auto& cell : field.cells)
    if (NumberedBrick* die = cell.get())
      if (eng::Image* tile = die->sprite.get()) tile->raycastTarget = active;
}

void GameController_CountDown::BoosterExecute(eng::Component* target) {
  // A booster may not start while dice merge, land or spawn, or while a star payment, a continue
  // or another follow-up is open, since two chains would then change the same field.
  const bool busy = isMerging || isLanding || isSpawnNext || followUps_ > 0 || switchOnContinueGame ||
                    switchClearStarBricks || (isAnimating && boosterType != BoosterType::Undo);
  if (busy) return;
  // the piece holds still from the booster's tap until its follow-up is over
  const std::vector<eng::Ref<NumberedBrick>> before = field.cells;
  isUsingBooster = true;
  BaseGameControllerT::BoosterExecute(target);
  // With the same dice in the same cells and no follow-up open, nothing will come later to lift
  // the hold, so it is lifted here. Otherwise it stays until _Defer_CheckMergingAfterUsingBooster
  // ends.
  if (field.cells == before && !followUps_) isUsingBooster = false;
}

// Runs after the booster's clearing: a settle delay, then fall and merges, then the save, and last
// the base class. Saving before the merges end would store a board in mid-change.
void GameController_CountDown::OnBoostersComplete() {
  eng::Ref<GameController_CountDown> self(this);
  ++followUps_;
  isUsingBooster = true;
  MoveHelper::DelayedCall(this, kBoosterSettle, [self] {
    GameController_CountDown* board = self.get();
    if (!board) return;
    board->SettleFollowUp([self] {
      if (GameController_CountDown* b = self.get()) {
        --b->followUps_;
        b->SaveGame();
        b->BaseGameController::OnBoostersComplete();
      }
    });
  });
}

void GameController_CountDown::CheckMergingAfterUsingBooster() { RunTask(_Defer_CheckMergingAfterUsingBooster()); }

// Follows a booster with up to two star checks while the screen is blocked. The blocker and the
// booster hold are lifted only after the last check has reported its end through
// switchClearStarBricks.
eng::Task GameController_CountDown::_Defer_CheckMergingAfterUsingBooster() {
  BoardScreens& screens = BoardScreens::Current();
  isUsingBooster = true;
  screens.SetPanelActive(Panel::ScreenBlocker, true);
  co_await eng::Delay(1.3f);
  // Read once and kept, because the flag can change during the waits. When set, the first star
  // check starts after 1.8 seconds instead of 1.3.
  const bool longer = switchClearStarBricks_DoubleCheck;
  if (longer) co_await eng::Delay(0.5f);
  CheckStarBrickObjects();
  // Longer than the 0.01 seconds the check takes to lower the flag when it finds no star die, so
  // the wait below does not look too early.
  co_await eng::Delay(0.1f);
  {
    auto settled = eng::WaitUntil([this] { return !switchClearStarBricks; });
    co_await settled;
  }
  // The flags are read again after the wait, as dice may still be moving; one more second lets
  // them come to rest.
  if (switchClearStarBricks || isAnimating) co_await eng::Delay(1.f);
  if (longer) co_await eng::Delay(0.5f);
  // Merges that passed the highest plain face raise this flag in GetMergeNumberUpdate, so the
  // board is searched for star dice a second time.
  if (switchClearStarBricks_DoubleCheck) {
    CheckStarBrickObjects();
    co_await eng::Delay(0.1f);
    auto settled = eng::WaitUntil([this] { return !switchClearStarBricks; });
    co_await settled;
  }
  CheckLandingSpots();
  // A completed level keeps its blocker, so that no tap reaches the board before the level's end
  // is shown.
  if (!isLevelComplete) screens.SetPanelActive(Panel::ScreenBlocker, false);
  isUsingBooster = false;
}

void GameController_CountDown::OnClearGame() {
  // the falling piece is not on the board: its dice go with the board's
  DestroyPieceDice();
}

// ---- last chance and continue ---------------------------------------------------------------

void GameController_CountDown::LastChance(const ::LastChance& lastChance) {
  // a piece still falling rests where it is, or goes when its cell is taken
  for (int i = 0; i < countCurrentBrick && i < 3; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    NumberedBrick* die = currentBrick[k].get();
    const Vector2Int at = currentBrickCoords[k];
    // A die already stored at its own cell has landed and needs nothing. Without this test its
    // cell would count as taken and the die would be destroyed.
    if (!die || (field.Contains(at) && field[at].get() == die)) continue;
    if (field.Contains(at) && !field[at])
      field[at] = currentBrick[k];
    else
      eng::Object::Destroy(die->gameObject());
  }
  // These flags hold the board until ReleaseWithNewPiece lowers them.
  isAnimating = isMerging = isLanding = true;
  isFalling = false;
  // Lowered again in OnLastChanceCompleted, so each kind of last chance has to end there.
  ++followUps_;
  if (lastChance.LastChanceType == LastChanceType::LinesHorizontal) {
    // the top rows, where the danger is
    const int lines = std::clamp(lastChance.LinesCount, 1, bricksCount.y);
    eng::Ref<GameController_CountDown> self(this);
    ClearHorizontalLines::Execute(field, bricksCount.y - lines, lines, BoostersHelper::Once([self] {
                                    if (GameController_CountDown* board = self.get()) board->OnLastChanceCompleted();
                                  }));
    return;
  }
  BaseGameController::LastChance(lastChance);
}

void GameController_CountDown::OnLastChanceCompleted() {
  eng::Ref<GameController_CountDown> self(this);
  SettleFollowUp([self] {
    GameController_CountDown* board = self.get();
    if (!board) return;
    --board->followUps_;
    // Lowered before the new piece is placed, because ReleaseWithNewPiece can end the game again
    // when the piece does not fit.
    board->gameState->isGameOver = false;
    board->gameState->ClearSave();
    board->ReleaseWithNewPiece();
    board->SaveGame();
  });
}

void GameController_CountDown::ReleaseWithNewPiece() {
  // The current count must take the old preview count before a new one is drawn. The other way
  // round, the falling piece would not match the preview the player saw.
  countCurrentBrick = countNextBrick;
  countNextBrick = GetRandomCount_Bricks();
  PlacePieceCells(countCurrentBrick);
  // When the piece cannot be placed the game ends here, and the flags below stay raised so the
  // board does not run on.
  if (!SpawnPieceFromPreview()) {
    GameOverNow();
    return;
  }
  DrawNewPreview();
  ShowNextBricks();
  isBoosterSelected = isFalling = isAnimating = isMerging = isLanding = false;
  isSpawnNext = isSpawnNextHold = false;
  timeSinceMoveDown = 0.f;
  SetImage(LandingLaneImage, false);
  BoardScreens& screens = BoardScreens::Current();
  screens.SetPanelActive(Panel::ScreenBlocker, false);
  screens.GameContinue_LastChanceComplete();
  CheckLandingSpots();
}

void GameController_CountDown::ContinueGame() {
  // A second call during the running continue is dropped; the flag falls near the end of
  // _Defer_ContinueGame.
  if (switchOnContinueGame) return;
  switchOnContinueGame = true;
  BoardScreens& screens = BoardScreens::Current();
  screens.GameContinue_LastChanceComplete();
  screens.ShowCoinGem();
  RunTask(_Defer_ContinueGame());
}

// Clears the upper rows, lets the board settle, then brings in the previewed piece. The board
// stays held until the piece is placed and saved.
eng::Task GameController_CountDown::_Defer_ContinueGame() {
  UserProgress& progress = UserProgress::Current();
  progress.SetGamePhase(1);
  isSpawnNext = true;
  Reset_LandingSpot();
  co_await eng::Delay(1.f);
  PlayEffect(SoundList::sound_common_sfx_get_skinmp3);
  isMerging = isLanding = isAnimating = isBoosterSelected = true;
  isFalling = false;

  // the loose dice of the upper rows go; the lower rows and the fixed dice stay
  std::vector<Vector2Int> cells;
  // Rows 0 to 2 are kept, and the search starts at row 3.
  for (int x = 0; x < field.width; ++x)
    for (int y = 3; y < field.height; ++y)
      if (const NumberedBrick* die = field[{x, y}].get();
          die && !die->IsFixed() && die->Number() <= CountdownRules::kMaxFace)
        cells.push_back({x, y});
  // Must be lowered before the clearing starts. Its callback raises it, and a later reset could
  // wipe that out and leave the wait below without an end.
  continueFollowUpDone_ = false;
  eng::Ref<GameController_CountDown> self(this);
  ++followUps_;
  BoostersHelper::DestroyCells(field, cells, BoostersHelper::Once([self] {
                                 GameController_CountDown* board = self.get();
                                 if (!board) return;
                                 board->SettleFollowUp([self] {
                                   if (GameController_CountDown* b = self.get()) {
                                     --b->followUps_;
                                     b->continueFollowUpDone_ = true;
                                   }
                                 });
                               }));

  // the landed piece rests on the board now; the preview falls next
  for (auto& die : currentBrick) die.reset();
  countCurrentBrick = countNextBrick;
  countNextBrick = GetRandomCount_Bricks();
  PlacePieceCells(countCurrentBrick);
  bool placed = false;
  {
    // The new piece comes in only after falls and merges are over, so its dice do not meet a board
    // that is still changing.
    auto settled = eng::WaitUntil([this] { return continueFollowUpDone_; });
    co_await settled;
  }
  placed = SpawnPieceFromPreview();
  if (placed) {
    DrawNewPreview();
    ShowNextBricks();
  }
  co_await eng::Delay(1.f);
  gameState->isGameOver = false;
  SaveGame();
  co_await eng::Delay(0.5f);
  isBoosterSelected = isFalling = isAnimating = isMerging = isLanding = false;
  timeSinceMoveDown = 0.f;
  SetImage(LandingLaneImage, false);
  BoardScreens::Current().SetPanelActive(Panel::ScreenBlocker, false);
  switchOnContinueGame = false;
  isSpawnNext = false;
  isSpawnNextHold = false;
  CheckLandingSpots();

  // Each mode keeps its own count of continues; the tutorial keeps none.
  if (GameManager* app = App()) switch (static_cast<PlayType>(gameMode)) {
      case PlayType::Classic: app->continue_no += 1; break;
      case PlayType::DailyChallenge: app->continue_no_dailychallenge += 1; break;
      case PlayType::Journey: app->continue_no_journey += 1; break;
      case PlayType::Tutorial: break;
    }
  // every follow-up of the continue is over: boosters count again from here
  progress.SetGamePhase(0);
  SaveGame();
  // The failed placement is remembered until now, so that flags, counters and the save are
  // finished before the game ends again.
  if (!placed) GameOverNow();
}

// ---- tutorial tap catcher -------------------------------------------------------------------

void GameController_CountDown::Click_ScreenBlocker_Tutorial() {
  ProgressionGameController::Click_ScreenBlocker_Tutorial();
  OnTapMove(position_x_Tutorial);
}

// ---- landing spots, the lane and the danger warning -----------------------------------------

void GameController_CountDown::GetFilledBlocksState() {
  // Finds the highest filled row of each column and of the whole board. An empty column and one
  // with a single die in row 0 both give 0; CheckLandingSpot tells them apart.
  topFilledBlocks_y = 0;
  topFilledBlocks_y_Lane_x.fill(0);
  for (int x = 0; x < field.width; ++x) {
    int top = 0;
    for (int y = 0; y < field.height; ++y) {
      const NumberedBrick* die = field[{x, y}].get();
      // The falling piece is not part of the stack, and faces above the largest one do not count
      // towards the height.
      if (!die || OnPiece({x, y}) || die->Number() > CountdownRules::kMaxFace) continue;
      top = std::max(top, y);
      topFilledBlocks_y = std::max(topFilledBlocks_y, y);
    }
    if (x < static_cast<int>(topFilledBlocks_y_Lane_x.size())) topFilledBlocks_y_Lane_x[static_cast<std::size_t>(x)] = top;
  }
  // This only sets the flag and hides the image; showing and fading it is left to Update_Warning.
  switchGameOverCaution = topFilledBlocks_y >= CountdownRules::kWarningRow;
  if (!switchGameOverCaution) SetImage(ImageGameOverCaution, false);
}

// The heights must be fresh before the spots are worked out from them. The column is that of the
// piece's first die.
void GameController_CountDown::CheckLandingSpots() {
  GetFilledBlocksState();
  if (isLevelComplete) return;
  Reset_LandingSpot();
  CheckLandingSpot(currentBrickCoords[0].x);
}

// Clearing the warning marks along with the images also stops Update_Warning from blinking them.
void GameController_CountDown::Reset_LandingSpot() {
  for (std::size_t k = 0; k < 3; ++k) {
    SetImage(LandingSpotImage[k], false);
    warning_LandingSpotImage[k] = false;
  }
}

void GameController_CountDown::ShowSpot(int k, Vector2Int cell, eng::Color color) {
  eng::Image* spot = LandingSpotImage[static_cast<std::size_t>(k)].get();
  if (!spot) return;
  if (eng::RectTransform* rt = spot->rectTransform()) {
    // Both anchors sit in the parent's lower left corner, so the cell position is counted from
    // there.
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->anchoredPosition = CellPosition(cell);
    rt->sizeDelta = GetBrickSize();
  }
  spot->color = color;
  spot->SetEnabled(true);
}

void GameController_CountDown::CheckLandingSpot(int x) {
  if (isSpawnNextHold || x < 0 || x >= field.width) return;
  SetImage(LandingLaneImage, false);
  const int top = x < static_cast<int>(topFilledBlocks_y_Lane_x.size()) ? topFilledBlocks_y_Lane_x[static_cast<std::size_t>(x)] : 0;
  // A top of 0 is ambiguous, so the bottom cell decides: empty means the piece lands in row 0
  // itself.
  const bool empty = top == 0 && !field[{x, 0}];
  const std::vector<CountdownRules::Spot> spots = CountdownRules::LandingSpots(top, empty, countCurrentBrick);
  for (std::size_t k = 0; k < spots.size() && k < 3; ++k) {
    const CountdownRules::Spot& s = spots[k];
    // Cleared first, so a spot that is skipped below does not keep the red mark of an earlier
    // column.
    warning_LandingSpotImage[k] = false;
    // a spot above the board's top has nothing to mark
    if (!s.shown || s.row >= field.height) {
      SetImage(LandingSpotImage[k], false);
      continue;
    }
    ShowSpot(static_cast<int>(k), {x, s.row}, s.red ? eng::Color(1, 0, 0, 1) : eng::Color(1, 1, 1, s.alpha));
    warning_LandingSpotImage[k] = s.red;
  }
}

void GameController_CountDown::UpdateColors_LandingLane(int indexColor) {
  eng::Image* lane = LandingLaneImage.get();
  if (lane) {
    const ThemePreset& theme = *ThemeController::Instance().currentTheme;
    eng::Color c = eng::Color::white();
    // The index is held inside the theme's list: with 5 colours, 9 becomes 4 and -1 becomes 0. A
    // theme without colours leaves the lane white.
    if (!theme.spriteColors.empty())
      c = theme.spriteColors[static_cast<std::size_t>(std::clamp(indexColor, 0, static_cast<int>(theme.spriteColors.size()) - 1))];
    c.a = 1.f;
    lane->color = c;
    if (eng::RectTransform* rt = lane->rectTransform()) {
      const eng::Vector2 cell = GetBrickSize();
      rt->anchorMin = rt->anchorMax = {0.f, 0.f};
      // The lane spans the full board height and is placed at half of it: 8 rows of 100 give a
      // height of 800 and a position of 400.
      rt->anchoredPosition = {CellPosition({currentBrickCoords[0].x, 0}).x, cell.y * static_cast<float>(field.height) * 0.5f};
      rt->sizeDelta = {cell.x, cell.y * static_cast<float>(field.height)};
    }
    lane->SetEnabled(true);
  }
  Reset_LandingLaneImage_Tutorial();
}

void GameController_CountDown::Update_Warning(float dt) {
  if (topFilledBlocks_y >= CountdownRules::kWarningRow && switchGameOverCaution) {
    SetImage(ImageGameOverCaution, true);
    timeWarning_GameOverCaution += dt;
    const float w = timeWarning_GameOverCaution;
    // The opacity rises and falls once a second: 0.2 gives 0.2, 0.5 is the peak, and 0.7 gives
    // 0.3. From 1 on the timer restarts and the last opacity stays for that frame.
    if (w < 0.5f)
      dFadeRatio = w;
    else if (w < 1.f)
      dFadeRatio = 1.f - w;
    else
      timeWarning_GameOverCaution = 0.f;
    SetColor(ImageGameOverCaution, eng::Color(1, 0, 0, dFadeRatio));
  } else if (switchGameOverCaution) {
    timeWarning_GameOverCaution = 0.f;
    SetImage(ImageGameOverCaution, false);
    switchGameOverCaution = false;
  }

  const bool warned = warning_LandingSpotImage[0] || warning_LandingSpotImage[1] || warning_LandingSpotImage[2];
  // The blink timer stands still while a piece spawns or dice merge, and when no spot is marked
  // red.
  if (topFilledBlocks_y < CountdownRules::kWarningRow || isSpawnNext || isSpawnNextHold || isMerging || !warned) return;
  timeWarning_LandingSpot += dt;
  if (timeWarning_LandingSpot <= 0.25f) return;
  // The state flips about every quarter of a second, so a full blink takes about half a second.
  timeWarning_LandingSpot = 0.f;
  switchWarning_LandingSpotImage = !switchWarning_LandingSpotImage;
  const float alpha = switchWarning_LandingSpotImage ? 1.f : 0.f;
  // Only the colour changes here, so a hidden spot stays hidden.
  for (std::size_t k = 0; k < 3; ++k)
    if (warning_LandingSpotImage[k]) SetColor(LandingSpotImage[k], eng::Color(1, 0, 0, alpha));
  SetColor(LandingLaneImage, eng::Color(1, 0, 0, switchWarning_LandingSpotImage ? 0.5f : 0.f));
}
