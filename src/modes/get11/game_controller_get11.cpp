/*
 * Runs a board where a tap merges a group of equal bricks into the tapped cell, then lets bricks
 * fall, refills the gaps and tests for game over. Get11Rules works out these steps on plain number
 * grids, and the code here applies them to the field and animates them, one stage starting the
 * next through callbacks. isAnimating and several counters keep taps out meanwhile. chainEpoch_ is
 * copied when a stage starts and compared when it resumes, so work left from a replaced game ends
 * quietly. Field cells change before their animations finish, which lets saves record the settled
 * board.
 */
#include "modes/get11/game_controller_get11.h"

#include <algorithm>

#include "board/board_screens.h"
#include "board/boosters_controller.h"
#include "board/boosters_helper.h"
#include "board/engine_random_source.h"
#include "board/scene_instance.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace {
using Panel = BoardScreens::Panel;

GameManager* App() { return GameManager::Instance(); }

eng::Vector2 CellF(Vector2Int c) { return {static_cast<float>(c.x), static_cast<float>(c.y)}; }
}  // namespace

GameController_Get11* GameController_Get11::instance() { return CachedSceneInstance<GameController_Get11>(); }

// An assigned source takes the place of the engine's. It then decides the starting bricks, the
// refills and the lines a continue clears.
RandomSource& GameController_Get11::Rng() { return random ? *random : EngineRandomSource::Instance(); }

// The object's name doubles as the id the game state is saved under, so renaming the object
// changes where its progress is kept.
std::string GameController_Get11::GameId() const { return gameObject()->name; }

// ---- start ----------------------------------------------------------------------------------

void GameController_Get11::Start() {
  BoardScreens& screens = BoardScreens::Current();
  screens.Open_ScreenTapToPlay();
  // Play type, field and game state must be ready in this order before anything below, since
  // gameState is used without a test from here on.
  ReadPlayType();
  AllocateField();
  LoadOrCreateGameState();

  GameManager* app = App();
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  // SaveGame later copies the continue count and the stars back from these shared places. Without
  // this hand-over the next save would overwrite the stored values with whatever was there.
  if (app) app->continue_no = gameState->countContinue;
  UserProgress& progress = UserProgress::Current();
  progress.SetStars(gameState->stars);
  progress.SetGamePhase(0);

  // StartGame returns at once until this is set, so an earlier call cannot touch a field or state
  // that does not exist yet.
  started_ = true;
  StartGame();

  screens.ShowCoinGem();
  if (!IsPlayType(PlayType::Tutorial)) screens.CheckAdsBanner();
  if (app) app->LogEvent_FirebaseAnalytics_Event_level_play_type(gameMode);
}

void GameController_Get11::OnDestroy() { BaseGameControllerT::OnDestroy(); }

void GameController_Get11::StartGame() {
  if (!started_ || !gameState) return;
  // what an older game still had running acts on nothing from here
  ++chainEpoch_;
  // Chains dropped by the new epoch leave without lowering their counters. Left above zero, these
  // would keep IsBusy true and the new board would take no tap.
  followUps_ = starChecks_ = starClears_ = lastChances_ = 0;
  switchClearStarBricks = switchClearStarBricks_DoubleCheck = false;
  isAnimating = false;
  isMerging = false;

  if (IsClassic()) {
    // Classic alone resumes a saved board. The other play types start a new one each time.
    gameState->SetTopScore(GameData::BestScore());
    if (LoadGame()) return;
  }

  // the new board, its score, its stars and its goals: one commit
  eng::PrefsBatch batch("the new game");
  UserProgress::DeferredSave once(UserProgress::Current());
  ClearBoard();
  gameState->SetScore(0);
  if (PlayManager* play = PlayManager::Instance()) play->score = 0;
  UserProgress& progress = UserProgress::Current();
  progress.SetStars(0);
  gameState->SetIsGameOver(false);
  // the undo steps of the last game belong to it
  gameState->ClearSave();

  SetUpPlayTypeGame();

  // Fills only cells that are still empty, so it has to come after the set-up of the play type,
  // whose bricks it would otherwise get in the way of.
  SpawnStartingBricks();
  SetStartBoosters();
  SaveGame();
  SetInitialStateGameMode();
  SetStateGameMode();
}

// Rebuilds the saved board and returns true, or returns false to make StartGame build a new one. A
// finished game is not resumed.
bool GameController_Get11::LoadGame() {
  if (!gameState || gameState->isGameOver) return false;
  Grid<int> saved;
  if (!Get11Rules::ReadField(gameState->GetField(), bricksCount, saved)) {
    // An empty field simply means nothing was saved, so only a board that is present but
    // unreadable is worth a warning.
    if (!gameState->field.empty())
      eng::Debug::LogWarning("[GameController_Get11] The saved board of '" + GameId() +
                             "' does not fit the grid; a new game starts");
    return false;
  }
  ClearBoard();
  for (int x = 0; x < saved.width; ++x)
    for (int y = 0; y < saved.height; ++y)
      if (const int n = saved[{x, y}]; n > 0) SpawnBrick({x, y}, n);
  SetStateGameMode();
  // Star bricks left on a saved board were never paid (a payment takes them off in the same
  // commit): they are paid now. A full board without a move ends now.
  if (AnyStarBrick())
    CheckStarBrickObjects();
  else if (Get11Rules::RefillCells(Numbers()).empty())
    CheckGameOver();
  // Still true when the test above has just ended the game: the board was restored and must not be
  // replaced.
  return true;
}

// Gathers what lives outside the game state, namely bricks, continue count and stars, and stores
// it. The score needs no copy because it is kept in gameState itself.
void GameController_Get11::SaveGame() {
  if (!gameState) return;
  gameState->SetField(Numbers().cells);
  if (GameManager* app = App()) gameState->countContinue = app->continue_no;
  gameState->stars = UserProgress::Current().Stars();
  UserProgress::Current().SaveGameState(GameId());
}

// Gives the rules a picture of the board with the same cell order as the field. Bricks walking
// into a merge have already left the field, so their cells read as empty though they are still
// visible.
Grid<int> GameController_Get11::Numbers() const {
  Grid<int> numbers(field.width, field.height, Get11Rules::kEmpty);
  for (std::size_t i = 0; i < field.cells.size(); ++i)
    if (const NumberedBrick* b = field.cells[i].get()) numbers.cells[i] = b->Number();
  return numbers;
}

// The test for taps and boosters: a running chain, a completed level or a finished game refuses
// them all.
bool GameController_Get11::IsBusy() const {
  return isAnimating || followUps_ > 0 || starChecks_ > 0 || starClears_ > 0 || isLevelComplete ||
         (gameState && gameState->isGameOver);
}

bool GameController_Get11::IsChainRunning() const {
  const bool over = gameState && gameState->isGameOver;
  // Differs from IsBusy in two ways. A finished game keeps isAnimating set just to hold the board,
  // so that does not count as a chain, while a pending last chance does.
  return followUps_ > 0 || starChecks_ > 0 || starClears_ > 0 || lastChances_ > 0 || (isAnimating && !over);
}

bool GameController_Get11::AnyStarBrick() const {
  for (const eng::Ref<NumberedBrick>& b : field.cells)
    if (const NumberedBrick* brick = b.get())
      if (!brick->IsFixed() && Get11Rules::IsStarBrick(brick->Number(), numberForStars)) return true;
  return false;
}

// ---- bricks ---------------------------------------------------------------------------------

void GameController_Get11::ClearBoard() { UndoBooster::ClearGame(field); }

void GameController_Get11::Place(NumberedBrick* brick, eng::Vector2 cell) const {
  eng::RectTransform* rt = brick ? brick->Rect() : nullptr;
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = {0.f, 0.f};
  rt->sizeDelta = GetBrickSize();
  rt->anchoredPosition = GetBrickPosition(cell);
}

// Puts a brick into the cell and the field, taking a spare one before creating a new one. Nothing
// happens outside the grid or without a template.
void GameController_Get11::SpawnBrick(Vector2Int coords, int number) {
  if (!field.Contains(coords) || !brickTemplate || !fieldTransform) return;
  NumberedBrick* brick = spare_.Take(fieldTransform.get());
  // Remembers whether the brick is new, because only a new one is subscribed below. A second
  // subscription on a reused brick would run OnClick twice for one tap.
  const bool made = !brick;
  if (made) {
    eng::GameObject* go = eng::GameObject::Instantiate(brickTemplate, fieldTransform.get());
    brick = go ? go->GetComponent<NumberedBrick>() : nullptr;
    if (!brick) {
      eng::Debug::LogError("[GameController_Get11] The brick template holds no numbered brick");
      if (go) eng::Object::Destroy(go);
      return;
    }
  }
  Place(brick, CellF(coords));
  brick->moveDuration = moveDuration;
  brick->SetNumber(number);
  brick->SetColorIndex(GetColorIndex(number));
  // the brick takes its own taps
  if (eng::Image* image = brick->sprite.get()) image->raycastTarget = true;
  field[coords] = brick;
  // a pooled brick still reports to this board
  if (!made) return;
  eng::Ref<GameController_Get11> self(this);
  brick->PointerClick.Subscribe([self](Brick* b) {
    if (GameController_Get11* board = self.get()) board->OnClick(b);
  });
}

void GameController_Get11::Recycle(NumberedBrick* brick) { spare_.Put(brick); }

void GameController_Get11::SpawnStartingBricks() {
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) {
      if (field[{x, y}]) continue;
      // Drawn one brick at a time, so each draw sees the numbers placed before it.
      SpawnBrick({x, y}, GetRandomNumber());
    }
}

int GameController_Get11::GetRandomNumber() { return Get11Rules::GetRandomNumber(Numbers(), Rng()); }

int GameController_Get11::GetMergeNumberUpdate(int baseNumber, int mergedBlocks) const {
  return Get11Rules::GetMergeNumberUpdate(baseNumber, mergedBlocks, numberForStars);
}

// ---- the tap --------------------------------------------------------------------------------

void GameController_Get11::OnClick(Brick* brick) {
  eng::Debug::Log(" OnClick(Brick brick) ");
  // Comes before the busy test: with a booster selected, a tap names its target and never merges.
  if (isBoosterSelected) {
    OnHighlightedTargetClick(brick);
    return;
  }
  if (IsBusy() || !brick) return;
  // The cell is looked up by the brick's address. A brick that has left the field matches nothing
  // and its tap is dropped.
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y)
      if (field[{x, y}].get() == brick) {
        Tap({x, y});
        return;
      }
}

// Starts the chain of merge, refill and game-over test. True means the tap was accepted, which
// includes a lone brick that merges with nothing.
bool GameController_Get11::Tap(Vector2Int cell) {
  if (isBoosterSelected || IsBusy() || !field.Contains(cell) || !field[cell]) return false;
  // Tells Merge that this is a player's move, for which it stores the state before changing the
  // board.
  isMerging = true;
  eng::Ref<GameController_Get11> self(this);
  const int epoch = chainEpoch_;
  Merge(cell, [self, epoch] {
    GameController_Get11* board = self.get();
    if (!board || board->chainEpoch_ != epoch) return;
    board->SpawnNewBricks([self, epoch] {
      if (GameController_Get11* b = self.get(); b && b->chainEpoch_ == epoch) b->CheckGameOver();
    });
  });
  return true;
}

void GameController_Get11::Merge(Vector2Int tapped, Completion onComplete) {
  isAnimating = true;
  // One snapshot serves both the group and the paths, so emptying cells below cannot change
  // either.
  const Grid<int> numbers = Numbers();
  const std::vector<Vector2Int> group = Get11Rules::Group(numbers, tapped);
  if (group.size() < 2) {
    // a lone brick: nothing merges, the refill and the game-over test still run
    isAnimating = false;
    isMerging = false;
    if (onComplete) onComplete();
    return;
  }
  if (isMerging) {
    // Must run while the whole group is still on the field. After the loop below, the stored board
    // would have holes.
    SaveGameState();
    isMerging = false;
  }
  const std::vector<std::vector<Vector2Int>> walks = Get11Rules::MergePaths(numbers, group);
  std::vector<BrickPath> paths;
  // Starts at 1 because the first brick stays as the one that grows. Paths exist only for the
  // others, hence i - 1: a group of 4 uses walks 0 to 2.
  for (std::size_t i = 1; i < group.size(); ++i) {
    paths.push_back({field[group[i]], walks[i - 1]});
    // the cell is free now; its brick shows until it has walked in
    field[group[i]].reset();
  }
  eng::Ref<GameController_Get11> self(this);
  const int epoch = chainEpoch_;
  const int k = static_cast<int>(group.size());
  AnimateMerge(std::move(paths), [self, epoch, tapped, k, onComplete] {
    if (GameController_Get11* board = self.get(); board && board->chainEpoch_ == epoch)
      board->OnMerged(tapped, k, onComplete);
  });
}

// Moves the bricks one cell per round, and only those with the longest path left, so that all
// arrive together. With paths of 3, 2 and 1 cells, the first round moves one brick, the second two
// and the third all three. Each round calls this method again with the shortened paths.
void GameController_Get11::AnimateMerge(std::vector<BrickPath> paths, Completion onComplete) {
  std::stable_sort(paths.begin(), paths.end(),
                   [](const BrickPath& a, const BrickPath& b) { return a.path.size() > b.path.size(); });
  // The list is sorted longest first, so an empty first path means every brick has arrived and can
  // go back to the pool.
  if (paths.empty() || paths.front().path.empty()) {
    for (const BrickPath& p : paths)
      if (NumberedBrick* brick = p.brick.get()) Recycle(brick);
    if (onComplete) onComplete();
    return;
  }
  const std::size_t longest = paths.front().path.size();
  auto moving = std::make_shared<int>(0);
  auto shared = std::make_shared<std::vector<BrickPath>>(std::move(paths));
  eng::Ref<GameController_Get11> self(this);
  // Collected before any move starts, since the number of moves has to be known for the countdown.
  std::vector<std::pair<NumberedBrick*, eng::Vector2>> steps;
  for (BrickPath& p : *shared) {
    if (p.path.size() < longest) continue;
    const Vector2Int next = p.path.front();
    // The path is shortened even if its brick no longer exists. Otherwise it would stay the
    // longest and the rounds would never end.
    p.path.erase(p.path.begin());
    if (NumberedBrick* brick = p.brick.get()) steps.push_back({brick, GetBrickPosition(CellF(next))});
  }
  if (steps.empty()) {
    // every brick of the step is gone: the rest walks on
    AnimateMerge(std::move(*shared), std::move(onComplete));
    return;
  }
  *moving = static_cast<int>(steps.size());
  // The counter is already set here, so a move that completes at once cannot start the next round
  // too early. The last move to finish starts it.
  for (auto& [brick, to] : steps)
    brick->DoLocalMove(to, [self, moving, shared, onComplete] {
      if (--*moving > 0) return;
      if (GameController_Get11* board = self.get()) board->AnimateMerge(std::move(*shared), onComplete);
    });
}

// Gives the remaining brick its new number and score, then hands over to gravity. The epoch is
// taken again here because the pulse and the fall both end later.
void GameController_Get11::OnMerged(Vector2Int tapped, int groupSize, Completion onComplete) {
  PlaySound(SoundId::Merging);
  eng::Ref<GameController_Get11> self(this);
  const int epoch = chainEpoch_;
  // gravity and the follow-up, once the merging brick has had its moment
  auto then = [self, epoch, onComplete] {
    GameController_Get11* board = self.get();
    if (!board || board->chainEpoch_ != epoch) return;
    board->Normalize([self, epoch, onComplete](std::vector<Vector2Int>) {
      GameController_Get11* b = self.get();
      if (!b || b->chainEpoch_ != epoch) return;
      b->isAnimating = false;
      b->isMerging = false;
      if (onComplete) onComplete();
    });
    // The follow-up runs beside the fall and the refill, not after them, and its own count keeps
    // the board busy.
    board->RunTask(board->_Defer_UpdateNextBrickObjects());
  };
  NumberedBrick* brick = field.Contains(tapped) ? field[tapped].get() : nullptr;
  // If the brick has vanished there is nothing to score, but the gaps must still be closed and
  // refilled.
  if (!brick) {
    then();
    return;
  }
  const int n = brick->Number();
  const int made = GetMergeNumberUpdate(n, groupSize);
  // Raised before the follow-up starts, because that task waits for switchClearStarBricks to drop
  // before it saves and frees the board.
  if (Get11Rules::IsStarBrick(made, numberForStars)) switchClearStarBricks = switchClearStarBricks_DoubleCheck = true;
  brick->SetNumber(made);
  brick->SetColorIndex(GetColorIndex(made));
  // over its neighbours while it pulses
  spare_.Raise(brick->transform());
  // Scored on the number just made, not on the one that was tapped.
  gameState->SetScore(gameState->Score() + Get11Rules::MergeScore(made, groupSize));
  brick->DoMergingAnimation(then);
}

// Applies gravity to the field and animates it. The callback gets the cells bricks landed in, or
// an empty list straight away when nothing fell.
void GameController_Get11::Normalize(std::function<void(std::vector<Vector2Int>)> onComplete) {
  Grid<int> numbers = Numbers();
  const std::vector<Get11Rules::Fall> falls = Get11Rules::Normalize(numbers);
  std::vector<Vector2Int> moved;
  NumberedBrick* first = nullptr;
  // Kept in the order of the list, since a fall can end in a cell an earlier one has emptied. With
  // a gap on row 0, the brick on row 1 moves to 0 before the one on row 2 moves to 1.
  for (const Get11Rules::Fall& f : falls) {
    eng::Ref<NumberedBrick> brick = field[f.from];
    field[f.from].reset();
    field[f.to] = brick;
    moved.push_back(f.to);
    if (!first) first = brick.get();
  }
  if (!first) {
    if (onComplete) onComplete({});
    return;
  }
  for (const Vector2Int& to : moved) {
    NumberedBrick* brick = field[to].get();
    if (!brick) continue;
    eng::Ref<NumberedBrick> ref(brick);
    Completion landed;
    // Just one brick carries the callback, so the chain goes on once and not once per fallen
    // brick.
    if (brick == first) landed = [moved, onComplete] {
      if (onComplete) onComplete(moved);
    };
    brick->DoLocalMove(GetBrickPosition(CellF(to)), [ref, landed] {
      if (NumberedBrick* b = ref.get()) b->DoLandingAnimation(landed);
    });
  }
}

// Fills the empty cells and lets the new bricks fall in from their start positions. With nothing
// to fill, the callback runs at once and the board is saved after it.
void GameController_Get11::SpawnNewBricks(Completion onComplete) {
  isAnimating = true;
  Grid<int> numbers = Numbers();
  const std::vector<Get11Rules::Spawn> spawns = Get11Rules::Refill(numbers, Rng());
  if (spawns.empty()) {
    isAnimating = false;
    if (onComplete) onComplete();
    SaveGame();
    return;
  }
  eng::Ref<GameController_Get11> self(this);
  const int epoch = chainEpoch_;
  bool firstSpawned = false;
  for (const Get11Rules::Spawn& s : spawns) {
    SpawnBrick(s.cell, s.number);
    NumberedBrick* brick = field[s.cell].get();
    if (!brick) continue;
    // The brick already belongs to its final cell in the field. Only its picture is moved back to
    // the start of the fall.
    Place(brick, CellF(s.from));
    Completion landed;
    // As with gravity, the first brick alone reports the landing, so the callback runs once.
    if (!firstSpawned) {
      firstSpawned = true;
      landed = [self, epoch, onComplete] {
        GameController_Get11* board = self.get();
        if (!board || board->chainEpoch_ != epoch) return;
        board->isAnimating = false;
        if (onComplete) onComplete();
      };
    }
    eng::Ref<NumberedBrick> ref(brick);
    brick->DoLocalMove(GetBrickPosition(CellF(s.cell)), [ref, landed] {
      if (NumberedBrick* b = ref.get()) b->DoLandingAnimation(landed);
    });
  }
  // Saved while the bricks are still falling. The field holds their final cells, so leaving the
  // game now loses nothing of the refill.
  SaveGame();
  if (!firstSpawned) {
    // no brick could be made: the chain goes on rather than hold the board
    isAnimating = false;
    if (onComplete) onComplete();
  }
}

void GameController_Get11::CheckGameOver() {
  // A game already over is not ended twice, so the continue offer opens once.
  if (!gameState || gameState->isGameOver) return;
  // star bricks still to be paid leave room behind them; their chain tests again
  if (AnyStarBrick()) return;
  const Grid<int> numbers = Numbers();
  // The game ends only on a full board without a move. A cell still to be refilled could bring
  // one.
  if (!Get11Rules::RefillCells(numbers).empty() || Get11Rules::HasMove(numbers)) return;
  // Stays set after the method returns and holds the board until a continue or a new game clears
  // it.
  isAnimating = true;
  // Set before the save, so that LoadGame refuses this board if the game is closed during the
  // offer.
  gameState->isGameOver = true;
  UserProgress::Current().SaveGameState(GameId());
  OnGameOver();
  OpenContinueOffer();
}

// The shared ending of boosters, continues and star clears: gravity, then refill, then the
// caller's step. The board is held throughout, and a change of epoch drops the rest, including
// that step.
void GameController_Get11::Settle(Completion then) {
  isAnimating = true;
  eng::Ref<GameController_Get11> self(this);
  const int epoch = chainEpoch_;
  Normalize([self, epoch, then](std::vector<Vector2Int>) {
    GameController_Get11* board = self.get();
    if (!board || board->chainEpoch_ != epoch) return;
    board->SpawnNewBricks([self, epoch, then] {
      GameController_Get11* b = self.get();
      if (!b || b->chainEpoch_ != epoch) return;
      b->isAnimating = false;
      if (then) then();
    });
  });
}

// ---- the follow-up after a merge -------------------------------------------------------------

eng::Task GameController_Get11::_Defer_UpdateNextBrickObjects() {
  // Taken before the first wait, so a game replaced during either wait is noticed on waking.
  const int epoch = chainEpoch_;
  ++followUps_;
  BoardScreens::Current().SetPanelActive(Panel::ScreenBlocker, true);
  co_await eng::Delay(kFollowUpDelay);
  if (epoch != chainEpoch_) co_return;
  CheckStarBrickObjects();
  {
    // Passes at once unless the flag is up, as it is after a merge that made a star brick. The
    // save below then waits for the star clear.
    auto settled = eng::WaitUntil([this] { return !switchClearStarBricks; });
    co_await settled;
  }
  if (epoch != chainEpoch_) co_return;
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  SaveGame();
  // a finished level or game keeps the board held for its popup
  if (!isLevelComplete && !gameState->isGameOver) BoardScreens::Current().SetPanelActive(Panel::ScreenBlocker, false);
  // Lowered before the last delay, so that this tail no longer blocks taps.
  --followUps_;
  if (!isGoingHome) co_await eng::Delay(kFollowUpTail);
}

// ---- continue, last chance, boosters --------------------------------------------------------

void GameController_Get11::ContinueGame() {
  // Reopens a finished game: one fixed row, one random row and one random column are cleared, then
  // the board settles as after a last chance.
  if (!gameState) return;
  isAnimating = false;
  isMerging = false;
  isBoosterSelected = false;
  isUsingBooster = false;
  isTapToPlay = false;
  isPopup = false;
  gameState->isGameOver = false;
  gameState->countContinue += 1;
  if (GameManager* app = App()) {
    // SaveGame copies this value back into the game state, so without the update here the save
    // below would undo the increase.
    app->continue_no = gameState->countContinue;
    // the next continue of this play type is priced as the next one
    if (IsPlayType(PlayType::DailyChallenge)) app->continue_no_dailychallenge += 1;
    if (IsPlayType(PlayType::Journey)) app->continue_no_journey += 1;
  }

  // The lower bound of 1 keeps the range from being empty. The random row may match the fixed one,
  // in which case fewer cells are cleared.
  const int x = Rng().Range(0, std::max(1, bricksCount.x));
  const int y = Rng().Range(0, std::max(1, bricksCount.y));
  // The three clears end in one settle: one gravity, one refill, one game-over test, and none
  // of them before the board is saved with all three lines gone.
  eng::Ref<GameController_Get11> self(this);
  // Counts the clears still running. If all three finish inside their calls, it reaches 0 while
  // starting is still true, and the check after the save completes the continue. If any finishes
  // later, the last callback does it. Either way completion runs once and after the save.
  auto left = std::make_shared<int>(3);
  auto starting = std::make_shared<bool>(true);
  auto done = [self, left, starting] {
    if (--*left > 0 || *starting) return;
    if (GameController_Get11* board = self.get()) board->OnLastChanceCompleted();
  };
  // Counts as a running chain until OnLastChanceCompleted lowers it.
  ++lastChances_;
  ClearHorizontalLines::Execute(field, bricksCount.y - 2, 1, done);
  ClearHorizontalLines::Execute(field, y, 1, done);
  ClearVerticalLines::Execute(field, x, 1, done);
  isAnimating = true;
  SaveGame();
  OnGameContinue();
  *starting = false;
  if (*left <= 0) OnLastChanceCompleted();

  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundList::sound_play_sfx_allclearbonus0);
  BoardScreens& screens = BoardScreens::Current();
  screens.ShowCoinGem();
  screens.UpdateBoosters();
  screens.GameContinue_LastChanceComplete();
  screens.SetPanelActive(Panel::ScreenBlocker, false);
}

// Counted before the base class starts the clear, so a clear that finishes at once finds a count
// to lower.
void GameController_Get11::LastChance(const ::LastChance& lastChance) {
  ++lastChances_;
  BaseGameControllerT::LastChance(lastChance);
}

void GameController_Get11::OnLastChanceCompleted() {
  if (lastChances_ > 0) --lastChances_;
  if (!gameState) return;
  gameState->isGameOver = false;
  // Drops the undo steps, so an undo cannot lead back to the board from before the continue.
  gameState->ClearSave();
  SaveGame();
  // a continue is no booster: nothing is charged and no booster follow-up runs
  eng::Ref<GameController_Get11> self(this);
  Settle([self] {
    if (GameController_Get11* board = self.get()) board->CheckGameOver();
  });
}

void GameController_Get11::HighlightField(bool active) {
  eng::RectTransform* rt = fieldTransform.get();
  eng::Transform* parent = rt ? rt->parent() : nullptr;
  if (parent) SetSortingOrder(parent->gameObject(), active);
}

// Bricks have no highlight of their own here: the whole field is raised with them.
void GameController_Get11::HighlightBricks(bool active) { HighlightField(active); }

void GameController_Get11::BoosterExecute(eng::Component* target) {
  BoostersController& boosters = BoostersController::Instance();
  if (IsBusy()) {
    // the board is moving: the booster waits for the next time it is used
    isBoosterSelected = false;
    boosters.OnBoosterProceeded(false);
    return;
  }
  if (boosterType == BoosterType::Undo) {
    // the taken-back board is put back as it was, in every play type
    BaseGameControllerT::BoosterExecute(target);
    return;
  }
  // Taken before the booster runs, to tell afterwards whether it changed the board.
  const Grid<int> before = Numbers();
  BaseGameControllerT::BoosterExecute(target);
  // the booster has started on the board: no tap until its settle is over
  if (Numbers() != before) isAnimating = true;
}

// Rebuilds the bricks from the field text in gameState, then passes the score on, informs the
// listeners and saves. Nothing falls or refills, so no settle is needed.
void GameController_Get11::RestoreAfterUndo() {
  ClearBoard();
  Grid<int> saved;
  if (Get11Rules::ReadField(gameState->GetField(), bricksCount, saved))
    for (int x = 0; x < saved.width; ++x)
      for (int y = 0; y < saved.height; ++y)
        if (const int n = saved[{x, y}]; n > 0) SpawnBrick({x, y}, n);
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  gameState->StateUpdate.Invoke();
  SaveGame();
}

void GameController_Get11::OnClearGame() {
  // Callbacks still waiting compare against the old number and stop, so none of them acts on the
  // cleared field.
  ++chainEpoch_;
  isAnimating = false;
  isMerging = false;
}

void GameController_Get11::OnBoostersComplete() {
  eng::Ref<GameController_Get11> self(this);
  // The base class finishes the booster only after the refill has landed. The game-over test comes
  // last because a booster can leave a board without a move.
  Settle([self] {
    GameController_Get11* board = self.get();
    if (!board) return;
    board->ProgressionGameController::OnBoostersComplete();
    board->CheckGameOver();
  });
}

void GameController_Get11::OnStarBricksComplete() { RunTask(_Defer_OnStarBricksComplete(kAfterStarClearDelay)); }

eng::Task GameController_Get11::_Defer_OnStarBricksComplete(float delay) {
  // Taken before the delay, so a game started during it is not settled by the old clear.
  const int epoch = chainEpoch_;
  co_await eng::Delay(delay);
  if (epoch != chainEpoch_) co_return;
  eng::Ref<GameController_Get11> self(this);
  Settle([self, epoch] {
    GameController_Get11* board = self.get();
    if (!board || board->chainEpoch_ != epoch) return;
    // the refill has just saved the board; look once more (it finds none: a refill draws no
    // star brick)
    board->CheckStarBrickObjects();
    // Lowered after the second look, so this clear still counts as busy while the board is checked
    // again.
    --board->starClears_;
    board->CheckGameOver();
  });
}
