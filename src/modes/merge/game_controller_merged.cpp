/*
 * Connects the player's taps and drops to MergeRules and keeps two pictures of the board together:
 * the numbers in board_ and the brick objects in `field`. Start builds the rules, the grid and the
 * handlers, then StartGame resumes a saved game or deals a new one. A drop goes through
 * OnNextBrickPointerUp, which copies `field` into board_, lets the rules settle it, moves the
 * piece's bricks onto the grid, starts the playback and saves. During playback `field` lags behind
 * board_, so StartGame, LoadGame, ContinueGame and BoosterExecute call FinishPlayback before they
 * touch either.
 */
#include "modes/merge/game_controller_merged.h"

#include <algorithm>

#include "board/boosters_controller.h"
#include "board/boosters_helper.h"
#include "board/engine_random_source.h"
#include "board/move_helper.h"
#include "board/scene_instance.h"
#include "board/theme_controller.h"
#include "core/data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "engine/tween_shortcuts.h"
#include "board/board_screens.h"

namespace {
void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
  if (eng::GameObject* g = go.get())
    if (g->activeSelf() != active) g->SetActive(active);
}

GameManager* App() { return GameManager::Instance(); }

// The handler holds a Ref instead of the raw pointer, so a tap that comes after the board is gone
// finds null and does nothing.
template <class T>
void Subscribe(Brick* brick, T* board) {
  eng::Ref<T> self(board);
  brick->PointerClick.Subscribe([self](Brick* b) {
    if (T* c = self.get()) c->OnHighlightedTargetClick(b);
  });
}
}  // namespace

GameController_Merged* GameController_Merged::instance() { return CachedSceneInstance<GameController_Merged>(); }

// numberForStars can change after Start has built the rules, so each access through here passes
// the current value on. Go through this method, not rules_, wherever the star number matters.
MergeRules& GameController_Merged::Rules() {
  rules_.SetNumberForStars(numberForStars);
  return rules_;
}

RandomSource& GameController_Merged::Random() const {
  return random_ ? *random_ : static_cast<RandomSource&>(EngineRandomSource::Instance());
}

// The pointer is not owned: the source must outlive its use here or be replaced with null first.
void GameController_Merged::SetRandomSource(RandomSource* random) { random_ = random; }

std::string GameController_Merged::GameId() const { return gameObject()->name; }

// ---- board set-up -------------------------------------------------------------------------

void GameController_Merged::Start() {
  BoardScreens::Current().Open_ScreenTapToPlay();
  GameManager* app = App();
  ReadPlayType();

  MergeRulesConfig config;
  config.bricksCount = bricksCount;
  config.bricksToMerge = bricksToMerge;
  config.nextBrickMaxCount = nextBrickMaxCount;
  config.numberForStars = numberForStars;
  config.moveDuration = moveDuration;
  rules_ = MergeRules(config);
  board_ = rules_.NewBoard();

  AllocateField();
  LayOutNextBrickHolder();
  for (int x = 0; x < bricksCount.x; ++x)
    for (int y = 0; y < bricksCount.y; ++y) SpawnEmptyBrick({x, y});

  // Has to come before the lines below and StartGame, which read gameState without a null check.
  LoadOrCreateGameState();

  if (NextBrickController* holder = nextBrickController.get()) {
    eng::Ref<GameController_Merged> self(this);
    holder->PointerClick.Subscribe([self](NextBrickController* h) {
      if (GameController_Merged* c = self.get()) c->OnNextBrickClick(h);
    });
    holder->PointerUp.Subscribe([self](NextBrickController* h) {
      if (GameController_Merged* c = self.get()) c->OnNextBrickPointerUp(h);
    });
  }

  // Restored ahead of StartGame because a resumed classic game returns from it early and keeps
  // these values; a new game sets score and stars back to 0 there.
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  if (app) app->continue_no = gameState->countContinue;
  UserProgress& progress = UserProgress::Current();
  progress.SetStars(gameState->stars);
  progress.SetGamePhase(0);

  StartGame();

  BoardScreens::Current().ShowCoinGem();
  if (app) app->LogEvent_FirebaseAnalytics_Event_level_play_type(gameMode);
}

void GameController_Merged::LayOutNextBrickHolder() {
  NextBrickController* holder = nextBrickController.get();
  eng::RectTransform* rt = holder ? holder->rectTransform() : nullptr;
  if (!rt) return;
  const eng::Vector2 cell = GetBrickSize();
  // room for a pair side by side, or turned upright, which the holder's graphic catches
  rt->sizeDelta = {cell.x * 2.f + 2.f * OffsetBetweenNextBricks, cell.y * 2.f + 2.f * OffsetBetweenNextBricks};
  // held a little more than a cell above the finger, so the piece stays in sight
  holder->verticalOffset = cell.y * 1.1f;
  holder->offset = {0.f, holder->verticalOffset};  // whichever of the two starts first
}

void GameController_Merged::OnDestroy() {
  // the saved state outlives the scene: the next one shows its whole score
  ShowAllScore();
  BaseGameControllerT::OnDestroy();
}

void GameController_Merged::OnEnable() {
  // a playback stopped by a deactivation shows its end, so the bricks match the board
  if (IsPlayingBack()) FinishPlayback();
}

void GameController_Merged::StartGame() {
  // The order matters: the playback is brought to its end while its bricks still exist, the
  // held-back points are shown, and only then are the bricks and numbers thrown away.
  FinishPlayback();
  ShowAllScore();
  ClearBoardView();
  DestroyNextBricks();
  board_ = Rules().NewBoard();

  GameManager* app = App();
  GameData::SetDarkModeOff(false);
  if (app) app->skin_theme = 0;
  ThemeController::Instance().SetCurrentTheme(0);

  if (IsClassic()) {
    // A resumed game may already be past the stored best: with a best of 500 and a saved score of
    // 620, the top score starts at 620.
    gameState->SetTopScore(std::max(GameData::BestScore(), gameState->score));
    if (LoadGame()) return;
  }

  MergeRules::NewGame(*gameState);
  if (PlayManager* play = PlayManager::Instance()) play->score = 0;
  UserProgress& progress = UserProgress::Current();
  progress.SetStars(0);

  SetUpPlayTypeGame();

  SetInitialStateGameMode();
  SetStateGameMode();
  SpawnNextBricks();
  SetStartBoosters();
  // Saved only once the piece is dealt, because LoadGame does not resume a board that was stored
  // without one.
  SaveGame();
}

bool GameController_Merged::LoadGame() {
  if (!gameState) return false;
  FinishPlayback();
  ClearBoardView();
  DestroyNextBricks();
  // Fills board_ from the saved state; the bricks are then built from board_, so the view has to
  // be cleared before this point.
  const LoadGameResult loaded = Rules().LoadGame(*gameState, board_, Random());
  // a saved board without its piece keeps its bricks and a new game starts over them
  SpawnBoardView(true);
  if (!loaded.resumed) return false;
  ShowNextBricks(board_.nextBricks);
  SetStateGameMode();
  return true;
}

void GameController_Merged::SaveGame() {
  if (!gameState) return;
  // At rest the brick objects are read back, as boosters change them directly. During playback
  // they still show the move half done, while board_ already holds its result, so copying them
  // would store a wrong board.
  if (!IsPlayingBack()) SyncBoardFromField();
  MergeRules::WriteBoard(board_, *gameState);
  if (GameManager* app = App()) gameState->countContinue = app->continue_no;
  gameState->stars = UserProgress::Current().Stars();
  UserProgress::Current().SaveGameState(GameId());
}

void GameController_Merged::SyncBoardFromField() {
  if (board_.field.Size() != field.Size()) board_.field = Grid<int>(field.width, field.height, 0);
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) {
      const NumberedBrick* brick = field[{x, y}].get();
      // An empty or dead reference counts as 0, so a brick that was destroyed leaves a free cell.
      board_.field[{x, y}] = brick ? brick->Number() : 0;
    }
}

// ---- bricks -------------------------------------------------------------------------------

NumberedBrick* GameController_Merged::MakeBrick(eng::Transform* parent, int number) {
  // Gives null without a template or parent, or when the template has no NumberedBrick, in which
  // case the useless copy is destroyed again. Callers must check for null, and they set the
  // anchors, the position and whether the brick takes touches.
  if (!brickTemplate || !parent) return nullptr;
  eng::GameObject* go = eng::GameObject::Instantiate(brickTemplate, parent);
  auto* brick = go ? go->GetComponent<NumberedBrick>() : nullptr;
  if (!brick) {
    eng::Debug::LogError("[GameController_Merged] The brick template has no NumberedBrick");
    if (go) eng::Object::Destroy(go);
    return nullptr;
  }
  if (eng::RectTransform* rt = brick->Rect()) rt->sizeDelta = GetBrickSize();
  brick->moveDuration = moveDuration;
  brick->SetNumber(number);
  brick->SetColorIndex(GetColorIndex(number));
  Subscribe(brick, this);
  return brick;
}

// Expects a free cell: an earlier brick there would lose its place in `field` without being
// destroyed. board_ is not touched, so a number that is new to it arrives with the next
// SyncBoardFromField.
void GameController_Merged::SpawnBrick(Vector2Int cell, int number) {
  if (!field.Contains(cell)) return;
  NumberedBrick* brick = MakeBrick(fieldTransform.get(), number);
  if (!brick) return;
  eng::RectTransform* rt = brick->Rect();
  rt->anchorMin = rt->anchorMax = {0.f, 0.f};
  rt->anchoredPosition = GetBrickPosition({static_cast<float>(cell.x), static_cast<float>(cell.y)});
  // on the board the brick takes its own taps (the boosters aim at it)
  if (eng::Image* image = brick->sprite.get()) image->raycastTarget = true;
  field[cell] = brick;
}

// The empty brick is not entered in `field`, so it never counts as a number and clearing the grid
// of bricks does not reach it.
void GameController_Merged::SpawnEmptyBrick(Vector2Int cell) {
  eng::RectTransform* parent = fieldTransform.get();
  if (!emptyBrickTemplate || !parent) return;
  eng::GameObject* go = eng::GameObject::Instantiate(emptyBrickTemplate, parent);
  if (!go) return;
  if (eng::RectTransform* rt = go->rectTransform()) {
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->anchoredPosition = GetBrickPosition({static_cast<float>(cell.x), static_cast<float>(cell.y)});
    rt->sizeDelta = GetBrickSize();
  }
  if (Brick* brick = go->GetComponent<Brick>()) Subscribe(brick, this);
}

void GameController_Merged::ClearBoardView() { UndoBooster::ClearGame(field); }

// Only adds bricks, so `field` has to be empty beforehand.
void GameController_Merged::SpawnBoardView(bool popIn) {
  int order = 0;
  for (int x = 0; x < board_.field.width; ++x)
    for (int y = 0; y < board_.field.height; ++y) {
      const int n = board_.field[{x, y}];
      if (n <= 0) continue;
      SpawnBrick({x, y}, n);
      // The order counts occupied cells, not grid places, so a sparse board pops in without
      // pauses: the third brick starts after 0.04 seconds.
      if (popIn)
        if (NumberedBrick* brick = field[{x, y}].get()) PopIn(brick, 0.02f * static_cast<float>(order++));
    }
}

void GameController_Merged::PopIn(NumberedBrick* brick, float delay) {
  eng::Transform* t = brick ? brick->transform() : nullptr;
  if (!t) return;
  // Shrunk at once, not when the delay ends, so the brick stays unseen while it waits its turn.
  t->SetLocalScale({0.f, 0.f, 1.f});
  eng::DOScale(t, 1.f, kPopInTime).SetEase(eng::Ease::OutBack).SetDelay(delay);
}

int GameController_Merged::GetRandomNumber() { return Rules().GetRandomNumber(Random()); }

// Being const, it cannot go through Rules(), which writes to rules_; it sets the current star
// number on a copy instead.
int GameController_Merged::GetMergeNumberUpdate(int baseNumber, int mergedBlocks) const {
  MergeRules rules(rules_.Config());
  rules.SetNumberForStars(numberForStars);
  return rules.GetMergeNumberUpdate(baseNumber, mergedBlocks);
}

// Answers for the numbers in board_, so a change made only to the brick objects counts after
// SyncBoardFromField.
bool GameController_Merged::IsCanPlaceBricks(int count) const { return rules_.IsCanPlaceBricks(board_.field, count); }

bool GameController_Merged::IsCanPlaceBricks(int x, int y, int count) const {
  return rules_.IsCanPlaceBricks(board_.field, x, y, count);
}

// ---- the next piece -----------------------------------------------------------------------

void GameController_Merged::SpawnNextBricks(const std::vector<int>* saved) {
  Rules().SpawnNextBricks(board_, Random(), saved);
  ShowNextBricks(board_.nextBricks);
}

// Removes only the shown bricks. board_.nextBricks must stay as it is, because ShowNextBricks
// receives a reference to that list and calls this before reading it.
void GameController_Merged::DestroyNextBricks() {
  NextBrickController* holder = nextBrickController.get();
  if (!holder) return;
  for (const eng::Ref<Brick>& b : holder->bricks)
    if (Brick* brick = b.get()) eng::Object::Destroy(brick->gameObject());
  holder->bricks.clear();
}

void GameController_Merged::ShowNextBricks(const std::vector<int>& numbers) {
  NextBrickController* holder = nextBrickController.get();
  if (!holder) return;
  holder->ResetPosition();
  DestroyNextBricks();
  const int count = static_cast<int>(numbers.size());
  for (int i = 0; i < count; ++i) {
    NumberedBrick* brick = MakeBrick(holder->transform(), numbers[static_cast<std::size_t>(i)]);
    if (!brick) continue;
    eng::RectTransform* rt = brick->Rect();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = MergeRules::NextBrickPosition(i, count, rt->sizeDelta.x, rt->pivot.x);
    // the holder takes the touches while the brick is part of the piece
    if (eng::Image* image = brick->sprite.get()) image->raycastTarget = false;
    holder->bricks.push_back(brick);
    PopIn(brick, 0.06f * static_cast<float>(i));
  }
  // The animator belongs to a pair; a single brick hides it.
  SetActive(nextBrickAnimator, count > 1);
}

void GameController_Merged::OnNextBrickClick(NextBrickController* holder) {
  // While a booster is being aimed, a tap on the piece picks it as the target.
  if (isBoosterSelected) {
    OnHighlightedTargetClick(holder);
    return;
  }
  if (!isAnimating) PlaySound(SoundId::Click);
}

void GameController_Merged::OnNextBrickPointerUp(NextBrickController* holder) {
  // A release during playback is ignored, because the sync below would copy half-played bricks
  // over the settled numbers.
  if (!holder || !gameState || IsPlayingBack()) return;
  std::vector<Vector2Int> cells;
  if (!TryGetCoords(holder->bricks, cells)) return;
  // A brick that ShowNextBricks could not make leaves the holder short of the piece. Cells and
  // numbers would then no longer pair up, so the drop is refused before anything changes.
  if (cells.size() != board_.nextBricks.size()) {
    eng::Debug::LogWarning("[GameController_Merged] The piece on screen does not match the board's piece");
    return;
  }
  SyncBoardFromField();
  // Read before Drop, which receives gameState and may raise the top score; the playback needs the
  // value the player still sees.
  const int shownTopBefore = gameState->ShownTopScore();
  // From here on board_ describes the board after every merge and holds the following piece, while
  // holder->bricks still contains the dropped one.
  const DropResult result = Rules().Drop(board_, *gameState, cells, Random());
  if (!result.placed) return;

  PlaySound(SoundId::Landing);
  eng::RectTransform* parent = fieldTransform.get();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    auto* brick = dynamic_cast<NumberedBrick*>(holder->bricks[i].get());
    if (!brick) continue;
    eng::Transform* t = brick->transform();
    // A pop-in or move still running would go on writing over the scale and position set below.
    eng::Tweens::Kill(t);
    MoveHelper::Stop(t);
    t->SetParent(parent, false);
    t->SetLocalRotation(0.f);
    t->SetLocalScale(eng::Vector3::one());
    eng::RectTransform* rt = brick->Rect();
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->anchoredPosition = GetBrickPosition({static_cast<float>(cells[i].x), static_cast<float>(cells[i].y)});
    rt->sizeDelta = GetBrickSize();
    if (eng::Image* image = brick->sprite.get()) image->raycastTarget = true;
    field[cells[i]] = brick;
    brick->DoLandingAnimation();
  }
  holder->ResetBricksRotation();
  // Only the references go. The objects now belong to the grid, and DestroyNextBricks would
  // destroy them if they were still listed here.
  holder->bricks.clear();
  SetActive(nextBrickAnimator, false);

  if (result.starBrickMade) switchClearStarBricks_DoubleCheck = true;
  // Started before SaveGame on purpose: with a playback running, SaveGame skips the sync and
  // writes board_. Saved earlier, the bricks just laid down, not yet merged, would replace the
  // settled numbers.
  BeginPlayback(result, shownTopBefore);
  // the stars and the board are stored together: one commit, and never one without the other
  eng::PlayerPrefs::BeginBatch();
  {
    // The inner block ends ahead of CommitBatch, so the deferred save still falls into the batch.
    UserProgress::DeferredSave once(UserProgress::Current());
    PayStars(result);
    SaveGame();
  }
  if (!eng::PlayerPrefs::CommitBatch())
    eng::Debug::LogWarning("[GameController_Merged] The move could not be stored");
}

void GameController_Merged::CheckGameOver() {
  if (!gameState) return;
  // Looks at the settled board and the piece already dealt for it; one free place is enough to
  // play on.
  if (IsCanPlaceBricks(static_cast<int>(board_.nextBricks.size()))) return;
  gameState->isGameOver = true;
  UserProgress::Current().SaveGameState(GameId());
  OnGameOver();
  // The tutorial loads the play scene instead of offering a continue.
  if (IsPlayType(PlayType::Tutorial)) {
    if (PlayManager* play = PlayManager::Instance()) play->LoadScene(Data::scene_play);
    return;
  }
  OpenContinueOffer();
}

// ---- continue -----------------------------------------------------------------------------

void GameController_Merged::ContinueGame() {
  if (!gameState) return;
  FinishPlayback();
  isMerging = false;
  isAnimating = false;
  // Left set, this flag would send the next tap on the piece to the booster instead of the normal
  // click.
  isBoosterSelected = false;
  isUsingBooster = false;
  isTapToPlay = false;
  isPopup = false;

  // The rules choose the lines to clear from board_, so it first takes over what the brick objects
  // show.
  SyncBoardFromField();
  const ContinueResult result = Rules().ContinueGame(board_, *gameState, Random());
  if (GameManager* app = App()) {
    app->continue_no = gameState->countContinue;
    if (IsPlayType(PlayType::DailyChallenge)) app->continue_no_dailychallenge += 1;
    if (IsPlayType(PlayType::Journey)) app->continue_no_journey += 1;
  }

  // the same cells on the bricks; each clear ends in OnLastChanceCompleted
  eng::Ref<GameController_Merged> self(this);
  auto done = [self] {
    if (GameController_Merged* c = self.get()) c->OnLastChanceCompleted();
  };
  // These three calls must name the lines that the rules emptied in board_, or the two boards
  // would part and the next sync would bring numbers back. With bricksCount.y at 5, the first one
  // names row 3. `done` is handed to each of them, so OnLastChanceCompleted may run several times;
  // it clears the same flag and stores the current board again.
  ClearHorizontalLines::Execute(field, bricksCount.y - 2, 1, done);
  ClearHorizontalLines::Execute(field, result.y, 1, done);
  ClearVerticalLines::Execute(field, result.x, 1, done);
  // saved with the cleared board at once, so a kill now never brings back a stuck board
  SaveGame();
  OnGameContinue();

  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundList::sound_play_sfx_allclearbonus0);
  BoardScreens& screens = BoardScreens::Current();
  screens.ShowCoinGem();
  screens.UpdateBoosters();
  screens.GameContinue_LastChanceComplete();
  screens.SetPanelActive(BoardScreens::Panel::ScreenBlocker, false);
}

void GameController_Merged::LastChance(const ::LastChance& lastChance) {
  // Brings `field` level with board_ before the base class takes over.
  FinishPlayback();
  BaseGameControllerT::LastChance(lastChance);
}

void GameController_Merged::OnLastChanceCompleted() {
  if (!gameState) return;
  gameState->isGameOver = false;
  // SaveGame comes after ClearSave so that the state is filled again from the current board before
  // it is stored.
  gameState->ClearSave();
  SaveGame();
}

// ---- boosters -----------------------------------------------------------------------------

void GameController_Merged::HighlightFigures(bool active) {
  NextBrickController* holder = nextBrickController.get();
  if (!holder) return;
  holder->SetIsBlocked(active);
  SetSortingOrder(holder->gameObject(), active);
}

void GameController_Merged::BoosterExecute(eng::Component* target) {
  FinishPlayback();
  BoostersController& boosters = BoostersController::Instance();
  // This booster aims at the piece, not at a brick on the grid, so it is settled here; the others
  // go to the base class.
  if (boosterType == BoosterType::RemoveFigure) {
    // Cleared ahead of the checks, so the selection ends whether or not the target is valid.
    isBoosterSelected = false;
    auto* holder = dynamic_cast<NextBrickController*>(target);
    // A target other than this board's own holder, or a piece that is already gone, is reported as
    // a booster not carried out, and nothing changes.
    if (!holder || holder != nextBrickController.get() || board_.nextBricks.empty()) {
      boosters.OnBoosterProceeded(false);
      return;
    }
    {
      // the fresh piece and the game's own count of the booster: one commit
      eng::PrefsBatch batch("the booster use");
      RemoveFigureMerged::Execute(holder);
      // Emptied before OnFigureRemoved, which deals the new piece into board_ and shows it. That
      // override ignores its argument, hence the null.
      board_.nextBricks.clear();
      OnFigureRemoved(nullptr);
      // the fresh piece is kept at once, or a reload would bring the removed one back
      SaveGame();
      boosters.OnBoosterProceeded(true);
    }
    OnBoostersComplete();
    return;
  }
  // the undo puts the taken-back board back as it was, in every play type
  BaseGameControllerT::BoosterExecute(target);
}

void GameController_Merged::RestoreAfterUndo() {
  ShowAllScore();
  // Rebuilds board_ from gameState, which must already be back at the earlier move; the old bricks
  // have to be gone too, since SpawnBoardView only adds.
  const LoadGameResult loaded = Rules().LoadGame(*gameState, board_, Random());
  SpawnBoardView(false);
  // A state stored without a piece gets a fresh one, so the player is not left with an empty
  // holder.
  if (loaded.resumed)
    ShowNextBricks(board_.nextBricks);
  else
    SpawnNextBricks();
  gameState->StateUpdate.Invoke();
  // PlayManager keeps its own copy of the score, which would otherwise still show the points of
  // the move taken back.
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  SaveGame();
}

void GameController_Merged::OnFigureRemoved(FigureController*) { SpawnNextBricks(); }

void GameController_Merged::OnClearGame() {
  DestroyNextBricks();
  if (NextBrickController* holder = nextBrickController.get()) holder->ResetBricksRotation();
}
