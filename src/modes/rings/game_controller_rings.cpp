/*
 * Runs the rings board, where a piece of rings is dropped into a cell and lines or a cell of one
 * colour are cleared. The game itself lives in board_ and next_ and is judged by RingsRules; the
 * ring cells in `field` only show it. Drop settles and saves a whole turn in those values before a
 * coroutine plays it on screen, so the screen always runs behind the data. isAnimating keeps a
 * second drop out until EndDrop, and a raised epoch_ makes coroutines of an abandoned turn stop at
 * their next check. Start must have run before StartGame does anything.
 */
#include "modes/rings/game_controller_rings.h"

#include <algorithm>
#include <cmath>

#include "board/board_screens.h"
#include "board/boosters_controller.h"
#include "board/engine_random_source.h"
#include "board/move_helper.h"
#include "board/panel_setters.h"
#include "board/theme_controller.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/pref_keys.h"
#include "core/services_rewards.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/effects.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/sprite.h"
#include "engine/tween_ui.h"
#include "engine/ui_builder.h"
#include "platform/haptics.h"

namespace {
using Panel = BoardScreens::Panel;
using board_panels::App;
using RingCell = RingsRules::Cell;

// The share of the room left free at each edge: 2 % on both sides leaves 96 % for the cells.
constexpr float kMargin = 0.02f;
// The side of the piece at rest, in canvas pixels.
constexpr float kPieceRestSide = 170.f;

// Cells are written in the board's own index order, and RestoreFrom reads them back by the same
// index, so the order must not change on one side alone.
std::vector<RingState> ToRecord(const RingsRules::Board& board) {
  std::vector<RingState> out;
  out.reserve(board.cells.size());
  for (const RingCell& c : board.cells) out.push_back({std::vector<int>(c.begin(), c.end())});
  return out;
}

// The length is checked before copying because the cell has a fixed number of slots. When the
// colours turn out invalid `out` has already been overwritten, so callers must drop it on false.
bool FromRecord(const std::vector<int>& values, int colors, RingCell& out) {
  if (values.size() != static_cast<std::size_t>(RingsRules::kSlots)) return false;
  std::copy(values.begin(), values.end(), out.begin());
  return RingsRules::IsValid(out, colors);
}

void PlayEffect(const std::string& clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(clip);
}
}  // namespace

// ---- set-up ----

void GameController_Rings::RegisterLineVfx() {
  // An effect already registered under this name is kept, so a game can bring its own line effect
  // and later boards do not register twice.
  if (eng::PrefabRegistry::Has(kLineVfx)) return;
  eng::Effects::Register(kLineVfx, eng::Prefab{kLineVfx, [](eng::Transform* parent) {
                                                 using UB = eng::UIBuilder;
                                                 eng::GameObject* go = UB::CreateObject(
                                                     kLineVfx, parent, UB::Anchored({0.5f, 0.5f}, {0, 0}, {40, 400}));
                                                 eng::Image* image = go->AddComponent<eng::Image>();
                                                 image->sprite = eng::Sprite::Get("rounded_tile");
                                                 image->raycastTarget = false;
                                                 return go;
                                               }},
                         kLineVfxLifetime);
}

void GameController_Rings::Awake() {
  BaseGameControllerT<GameStateRings, ProgressionGameController>::Awake();
  RegisterLineVfx();
  // Set after the base class's Awake, so the values of this mode are the ones that stand.
  max_Stage_Exp = kStageExp;
  goalStars_Daily = kDailyStarsForLatch;
}

// A source assigned to the board takes the place of the engine's; the draws of pieces and of the
// continue column go through here.
RandomSource& GameController_Rings::Rng() { return random ? *random : EngineRandomSource::Instance(); }

// Gives null outside the field, for a cell that was not made or is gone, and for a brick of
// another type. Callers rely on this and skip such cells.
RingsController* GameController_Rings::CellAt(Vector2Int c) const {
  if (!field.Contains(c)) return nullptr;
  return dynamic_cast<RingsController*>(field[c].get());
}

// The order matters: the board size is settled before the field and board_ are allocated, the
// field is laid out before bricks take their size from it, and the saved state is loaded before
// StartGame reads it.
void GameController_Rings::Start() {
  // rings have no star number: its badge stays hidden
  if (eng::Image* badge = imageStarNumberBlock.get()) badge->gameObject()->SetActive(false);
  // With the references dropped, nothing that goes through them can bring the badge back.
  imageStarNumberBlock.reset();
  textStarNumberBlock.reset();
  BoardScreens::Current().Open_ScreenTapToPlay();
  ReadPlayType();
  // the line rules are those of a square board, the set-ups need three cells a side
  if (bricksCount.x != bricksCount.y || bricksCount.x < kDefaultSide || bricksCount.x > kMaxSide) {
    eng::Debug::LogWarning("[GameController_Rings] A board of " + std::to_string(bricksCount.x) + " x " +
                           std::to_string(bricksCount.y) + " cells is not played; 3 x 3 is");
    bricksCount = {kDefaultSide, kDefaultSide};
  }
  // Missing weights are filled in: four weights for six colours get two more of 1. The list is
  // never shortened.
  if (static_cast<int>(colorsProbabilities.size()) < colorsCount) {
    eng::Debug::LogWarning("[GameController_Rings] " + std::to_string(colorsProbabilities.size()) +
                           " colour weights for " + std::to_string(colorsCount) + " colours; the rest weigh 1");
    colorsProbabilities.resize(static_cast<std::size_t>(colorsCount), 1.f);
  }
  AllocateField();
  board_ = RingsRules::Board(bricksCount.x, bricksCount.y, RingsRules::kEmptyCell);
  LayoutField();
  // The empty cells are made once, before the ring cells, and so lie beneath them. They are not
  // part of `field`, which is why ClearBoardView leaves them alone when a new game starts.
  emptyBricks_.clear();
  for (int x = 0; x < bricksCount.x; ++x)
    for (int y = 0; y < bricksCount.y; ++y) SpawnEmptyBrick({x, y});

  LoadOrCreateGameState();
  GameManager* app = App();
  // The score and the continue count are also kept in the managers, so both are brought in line
  // with the loaded record here.
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  if (app) app->continue_no = gameState->countContinue;
  UserProgress& progress = UserProgress::Current();
  progress.SetStars(gameState->stars);
  progress.SetGamePhase(0);

  // StartGame returns at once until this is set, so a call that comes too early cannot touch a
  // board that is not yet laid out.
  started_ = true;
  StartGame();

  BoardScreens& screens = BoardScreens::Current();
  screens.ShowCoinGem();
  if (!IsPlayType(PlayType::Tutorial)) screens.CheckAdsBanner();
  if (app) app->LogEvent_FirebaseAnalytics_Event_level_play_type(gameMode);
}

// Finds the largest square cell that fits the root. For a root of 1000 x 1500 and 3 x 3 cells the
// room is 960 x 1440, the cell is min(320, 480) = 320 and the board 960 x 960; the resting piece
// is scaled by 170 / 320, about 0.53, and held 288 above the finger.
void GameController_Rings::LayoutField() {
  eng::RectTransform* board = fieldTransform.get();
  eng::RectTransform* root = rectTransform();
  if (!board || !root) return;
  // a square grid in the board area; the piece rests below it, between the goal pills
  const eng::Vector2 room = root->size() * (1.f - 2.f * kMargin);
  // A root that has no size yet leaves everything as it was; going on would divide by a cell size
  // of zero below.
  if (room.x <= 0.f || room.y <= 0.f) return;
  const float cell = std::min(room.x / bricksCount.x, room.y / bricksCount.y);
  board->anchorMin = board->anchorMax = {0.5f, 0.5f};
  board->pivot = {0.5f, 0.5f};
  board->sizeDelta = {cell * bricksCount.x, cell * bricksCount.y};
  board->anchoredPosition = {0.f, 0.f};
  if (eng::RectTransform* area = nextRingParent.get()) {
    area->sizeDelta = {cell, cell};
    // Capped at 1, so on small cells the piece rests at its full size instead of being enlarged.
    nextRingRestScale = std::min(1.f, kPieceRestSide / cell);
  }
  nextRingVerticalOffset = cell * 0.9f;  // held above the finger, where the player sees it
}

// Anchoring to the lower left corner makes the position count from there, whatever size the field
// has.
void GameController_Rings::PlaceOnGrid(eng::RectTransform* rt, Vector2Int cell) const {
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = {0.f, 0.f};
  rt->anchoredPosition = GetBrickPosition({static_cast<float>(cell.x), static_cast<float>(cell.y)});
  rt->sizeDelta = GetBrickSize();
}

void GameController_Rings::SpawnEmptyBrick(Vector2Int coords) {
  if (!emptyBrickPrefab || !fieldTransform) return;
  eng::GameObject* go = eng::GameObject::Instantiate(emptyBrickPrefab, fieldTransform.get());
  auto* brick = go ? go->GetComponent<Brick>() : nullptr;
  // An object without a Brick is destroyed again, so a wrong template leaves no stray objects on
  // the field.
  if (!brick) {
    if (go) eng::Object::Destroy(go);
    return;
  }
  PlaceOnGrid(brick->Rect(), coords);
  emptyBricks_.push_back(brick);
}

// Creates the view of one cell without any rings; ShowBoard paints it later. When the template is
// missing or wrong the entry in `field` stays empty, and the game goes on in board_ without
// showing that cell.
void GameController_Rings::SpawnRingBrick(Vector2Int coords) {
  if (!brickPrefab || !fieldTransform) return;
  eng::GameObject* go = eng::GameObject::Instantiate(brickPrefab, fieldTransform.get());
  auto* cell = go ? go->GetComponent<RingsController>() : nullptr;
  if (!cell) {
    eng::Debug::LogWarning("[GameController_Rings] The cell template holds no ring cell");
    if (go) eng::Object::Destroy(go);
    return;
  }
  PlaceOnGrid(cell->Rect(), coords);
  // The handler holds a checked reference rather than `this`, since a click may still come in when
  // the board is gone.
  eng::Ref<GameController_Rings> self(this);
  cell->PointerClick.Subscribe([self](Brick* b) {
    if (auto* board = self.get())
      if (!board->isAnimating) board->OnHighlightedTargetClick(b);
  });
  field[coords] = cell;
}

void GameController_Rings::SpawnRingBricks() {
  // The old cells have to go first: writing new ones over them would leave the old objects on
  // screen with nothing pointing to them.
  ClearBoardView();
  for (int x = 0; x < bricksCount.x; ++x)
    for (int y = 0; y < bricksCount.y; ++y) SpawnRingBrick({x, y});
}

void GameController_Rings::ClearBoardView() {
  // Only the entries are emptied; the field keeps its size, so SpawnRingBrick can fill it again at
  // once.
  for (eng::Ref<NumberedBrick>& b : field.cells) {
    if (NumberedBrick* brick = b.get()) eng::Object::Destroy(brick->gameObject());
    b.reset();
  }
}

void GameController_Rings::ShowBoard() {
  // Copies one way, from board_ to the views. It must follow SpawnRingBricks, or there is nothing
  // to paint.
  for (int x = 0; x < board_.width; ++x)
    for (int y = 0; y < board_.height; ++y)
      if (RingsController* cell = CellAt({x, y})) cell->SetState(board_[{x, y}]);
}

// ---- games ----

void GameController_Rings::StartGame() {
  // Starts a game: resumes the saved one in classic play if it can be restored, and otherwise sets
  // up a new one.
  if (!started_ || !gameState) return;
  // The coroutines of the previous turn see the new epoch and stop without reaching EndDrop, so
  // isAnimating has to be reset here.
  ++epoch_;
  isAnimating = false;
  gameState->ShowAllScore();
  DestroyNextRing();
  SpawnRingBricks();
  // Emptied before loading as well, because RestoreFrom takes the expected size from board_ and a
  // new game builds on an empty one.
  board_ = RingsRules::Board(bricksCount.x, bricksCount.y, RingsRules::kEmptyCell);

  // Only classic play resumes a saved board; the other play types begin anew each time.
  if (IsClassic()) {
    gameState->SetTopScore(std::max(GameData::BestScore(), gameState->score));
    if (LoadGame()) return;
  }

  // a new game; the undo steps of the last one stay in the record
  gameState->SetScore(0);
  if (PlayManager* play = PlayManager::Instance()) play->score = 0;
  UserProgress& progress = UserProgress::Current();
  progress.SetStars(0);
  gameState->SetIsGameOver(false);
  currentColor = 0;

  // The set-up may put rings into board_, so it comes before ShowBoard. OnScoreUpdate then fixes
  // the colours and weights that SpawnNextRing draws from, and SaveGame comes after the draw so
  // that the record holds the piece the player sees.
  SetUpPlayTypeGame();
  ShowBoard();
  OnScoreUpdate();
  SpawnNextRing(false);
  SetStartBoosters();
  SaveGame();
  SetInitialStateGameMode();
  SetStateGameMode();
}

// Reads a record into local copies and takes them over only after every check has passed. On false
// board_, next_ and the colour count are as they were, so the caller can go on with a new game.
bool GameController_Rings::RestoreFrom(const GameStateRings& state, bool logRefusal) {
  auto refuse = [&](const std::string& why) {
    if (logRefusal)
      eng::Debug::LogWarning("[GameController_Rings] The saved game of '" + gameObject()->name + "' " + why +
                             "; a new game starts");
    return false;
  };
  const std::size_t cells = board_.cells.size();
  // An empty record is simply no saved game and gets no warning; any other wrong number of cells
  // is reported.
  if (state.rings.size() != cells) return state.rings.empty() ? false : refuse("does not fit the board");
  if (state.colors <= 0 || state.colors > colorsCount) return refuse("has " + std::to_string(state.colors) + " colours");
  RingsRules::Board board(board_.width, board_.height, RingsRules::kEmptyCell);
  for (std::size_t i = 0; i < cells; ++i)
    if (!FromRecord(state.rings[i].State, colorsCount, board.cells[i])) return refuse("holds a cell it cannot have");
  RingCell next = RingsRules::kEmptyCell;
  // An empty piece is refused too, since Drop accepts none and the game could not go on.
  if (!FromRecord(state.nextRing, colorsCount, next) || RingsRules::IsEmpty(next))
    return refuse("holds no next piece");
  // a cell of one colour that was never cleared goes now
  for (RingCell& c : board.cells)
    if (RingsRules::IsFullSameColor(c)) {
      // The colour is copied because the loops below also empty this very cell; comparing with
      // c[0] itself would go wrong as soon as that slot is cleared.
      const int color = c[0];
      for (RingCell& other : board.cells)
        for (int& s : other)
          if (s == color) s = RingsRules::kEmpty;
    }
  board_ = std::move(board);
  next_ = next;
  currentColorsCount = state.colors;
  // Needs the colour count set on the line before. The count comes from the record here, not from
  // the score.
  GetProbabilities();
  ShowBoard();
  // True shows next_ as it was saved; a new draw would let the player change the piece by
  // reloading.
  SpawnNextRing(true);
  return true;
}

bool GameController_Rings::LoadGame() {
  // A finished game is not resumed. False sends StartGame on to a new one.
  if (!gameState || gameState->IsGameOver()) return false;
  if (!RestoreFrom(*gameState, true)) return false;
  SetStateGameMode();
  // a board saved full whose end was never shown ends now
  if (!RingsRules::FitsAnywhere(board_, next_)) CheckGameOver();
  return true;
}

// Writes the board, the piece, the colours and the counters into the record and saves it under the
// object's name, so two boards need different names to keep separate games.
void GameController_Rings::SaveGame() {
  if (!gameState) return;
  // The codes are stored next to the full rings; RestoreFrom reads the rings, not the codes.
  std::vector<int> codes;
  codes.reserve(board_.cells.size());
  for (const RingCell& c : board_.cells) codes.push_back(RingsRules::Code(c));
  gameState->SetField(codes);
  gameState->SetColors(currentColorsCount);
  gameState->SetRings(ToRecord(board_));
  if (GameManager* app = App()) gameState->SetCountContinue(app->continue_no);
  gameState->SetStars(UserProgress::Current().Stars());
  // An empty piece is not written, because RestoreFrom would refuse the whole record for it.
  if (!RingsRules::IsEmpty(next_)) gameState->SetNextRings(std::vector<int>(next_.begin(), next_.end()));
  UserProgress::Current().SaveGameState(gameObject()->name);
}

// ---- colours and the next piece ----

void GameController_Rings::OnScoreUpdate() {
  // The number of colours follows from the score, so this must run after each change of score that
  // is to count for the next draw. The weights are rebuilt with it to match the new count.
  currentColorsCount = RingsRules::ColorsCount(gameState ? gameState->score : 0, scoresForUpgrade, startColorsCount,
                                               colorsCount);
  GetProbabilities();
}

void GameController_Rings::GetProbabilities() {
  // The two lists run in parallel: entry i of each belongs to colour i. A colour without a weight
  // of its own weighs 1.
  colorsIndexes.clear();
  probabilities.clear();
  for (int c = 0; c < currentColorsCount; ++c) {
    colorsIndexes.push_back(c);
    probabilities.push_back(c < static_cast<int>(colorsProbabilities.size()) ? colorsProbabilities[static_cast<std::size_t>(c)]
                                                                           : 1.f);
  }
}

void GameController_Rings::DestroyNextRing() {
  // The reference is dropped at once, so an empty nextRing means that no piece is on show.
  // ContinueGame and LastChance test exactly that.
  if (NextRingController* piece = nextRing.get()) piece->Clear();
  nextRing.reset();
}

// Replaces the piece on show. With `loaded` it displays next_ as already decided, otherwise it
// decides a new one. Without a usable template `piece` stays null, but next_ is still drawn, so
// the data stays complete.
void GameController_Rings::SpawnNextRing(bool loaded) {
  DestroyNextRing();
  NextRingController* piece = nullptr;
  if (nextRingPrefab && nextRingParent) {
    eng::GameObject* go = eng::GameObject::Instantiate(nextRingPrefab, nextRingParent.get());
    piece = go ? go->GetComponent<NextRingController>() : nullptr;
    if (!piece) {
      eng::Debug::LogWarning("[GameController_Rings] The next piece template holds no piece");
      if (go) eng::Object::Destroy(go);
    }
  }
  if (piece) {
    if (eng::RectTransform* rt = piece->rectTransform()) {
      rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
      rt->anchoredPosition = {0.f, 0.f};
      const eng::Vector2 size = GetBrickSize();
      // If the board has no size yet the template's own size is kept, not replaced by zero.
      if (size.x > 0.f) rt->sizeDelta = size;
    }
    piece->verticalOffset = nextRingVerticalOffset;
    // its resting size below the board, taken as its home scale when it starts
    piece->transform()->SetLocalScale({nextRingRestScale, nextRingRestScale, 1.f});
    piece->Init(brickPrefab);
    eng::Ref<GameController_Rings> self(this);
    piece->PointerDown.Subscribe([self](NextRingController* ring) {
      auto* board = self.get();
      if (!board) return;
      // While a booster is waiting for its target, pressing the piece chooses it, which is how
      // RemoveFigure gets its target. Otherwise the press begins a drag and lights the cells that
      // can take the piece.
      if (board->isBoosterSelected)
        board->OnHighlightedTargetClick(ring);
      else
        board->HighlightField(ring, true);
    });
    piece->PointerUp.Subscribe([self](NextRingController* ring) {
      if (auto* board = self.get()) board->RingOnPointerUp(ring);
    });
    nextRing = piece;
  }
  if (loaded) {
    // the caller's piece (a load, the end of a drop) as it was decided
    if (piece)
      for (int i = 0; i < RingsRules::kSlots; ++i) piece->SetState(i, next_[static_cast<std::size_t>(i)]);
  } else if (IsPlayType(PlayType::Tutorial)) {
    SetTutorialNextRing(piece);
  } else {
    SetNextRing(piece);
  }
}

// Decides next_ first and paints it only when a piece is given. Drop passes null, because the new
// piece is saved with the turn but shown only when the animation is over.
void GameController_Rings::SetNextRing(NextRingController* ring) {
  next_ = RingsRules::DrawPiece(board_, currentColorsCount, probabilities, Rng());
  if (ring)
    for (int i = 0; i < RingsRules::kSlots; ++i) ring->SetState(i, next_[static_cast<std::size_t>(i)]);
}

void GameController_Rings::SetTutorialNextRing(NextRingController* ring) {
  // The tutorial gives the same piece every turn and makes no draw.
  next_ = RingsRules::kTutorialPiece;
  if (ring) ring->SetState(RingsRules::kBig, RingsRules::kTutorialPiece[RingsRules::kBig]);
}

// ---- the drop ----

void GameController_Rings::HighlightField(NextRingController* ring, bool value) {
  // Fitting is judged on board_ and next_, not on the views. Switching off goes over all cells
  // without asking, so none stays lit when the board has changed in between.
  for (int x = 0; x < board_.width; ++x)
    for (int y = 0; y < board_.height; ++y) {
      RingsController* cell = CellAt({x, y});
      if (!cell) continue;
      if (!value)
        cell->Highlight(false);
      else if (ring && !isAnimating && RingsRules::CanMerge(board_[{x, y}], next_))
        cell->Highlight(true);
    }
}

void GameController_Rings::RingOnPointerUp(NextRingController* ring) {
  // Done before any check, so the lights go out even when the release leads to no drop.
  HighlightField(ring, false);
  // A release from a piece that has been replaced in the meantime is ignored.
  if (!ring || ring != nextRing.get()) return;
  eng::RectTransform* rt = ring->rectTransform();
  if (!rt) return;
  // Position and pivot together give the cell under the piece; coordinates outside the board are
  // turned down in Drop.
  Drop(BrickPositionToCoords(rt->position(), rt->pivot));
}

// Plays one turn. It returns false and changes nothing while an animation runs, after the game is
// over, off the board or when the piece does not fit. On true the turn is already settled and
// saved, and only the animation is still to come.
bool GameController_Rings::Drop(Vector2Int coords) {
  if (isAnimating || !gameState || gameState->IsGameOver() || !board_.Contains(coords)) return false;
  if (!RingsRules::CanMerge(board_[coords], next_) || RingsRules::IsEmpty(next_)) return false;
  // Read before the score changes, because the new score can raise the top score and the counter
  // should still show the old one until the points are seen.
  const int shownTopBefore = gameState->ShownTopScore();
  RingsRules::DropResult result;
  bool gameOver = false;
  {
    // the board, the points, the stars and their records, the next piece: one commit
    eng::PrefsBatch batch("the drop");
    UserProgress::DeferredSave once(UserProgress::Current());
    // Comes before the rules touch board_, so the stored step is the position before this drop,
    // the one undo goes back to.
    SaveGameState();
    result = RingsRules::Drop(board_, coords, next_, currentColorsCount, currentColor);
    currentColor = result.currentColor;
    const int before = gameState->score;
    int score = before;
    if (!result.lines.empty()) {
      score += result.lineScore;
      gameState->SetScore(score);
      OnScoreUpdate();
    }
    const int stars = static_cast<int>(result.starCells.size());
    if (stars > 0) {
      // Each star adds 100 on top of the line points. From 500 with lines worth 30 and two stars
      // the score goes to 530 and then 730, and 230 points are held back from the counter.
      gameState->SetScore(score + stars * 100);
      UpdateGetStars(stars, kStarLandDelay);
      RecordMultipleStars(stars);
    }
    // the points reach the counters when the player sees them earned
    gameState->HoldBackScore(gameState->score - before, shownTopBefore);
    if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
    // Drawn after the lines are cleared and the colours updated, so the new piece suits the board
    // the player will see. next_ changes here; the dropped piece lives on in result.piece.
    if (IsPlayType(PlayType::Tutorial))
      SetTutorialNextRing(nullptr);
    else
      SetNextRing(nullptr);
    // Has to follow the draw, as it asks whether the new piece still finds a place.
    gameOver = !RingsRules::FitsAnywhere(board_, next_);
    // Saved with the turn, so a game closed during the animation is not resumed as if it could go
    // on.
    if (gameOver) gameState->SetIsGameOver(true);
    SaveGame();
  }
  isAnimating = true;
  // The result is moved into the coroutine and the epoch handed over by value, so a later turn
  // cannot change what this one shows.
  RunTask(_Defer_ShowDrop(std::move(result), gameOver, epoch_));
  return true;
}

void GameController_Rings::ResetGetStars() {
  for (int x = 0; x < board_.width; ++x)
    for (int y = 0; y < board_.height; ++y)
      if (RingsController* cell = CellAt({x, y})) cell->ResetScales();
}

// Shows a turn that Drop has already settled, working from the result alone; no rule is decided
// here. After each wait it checks the epoch and leaves quietly if a new game, an undo or a
// continue has taken over.
eng::Task GameController_Rings::_Defer_ShowDrop(RingsRules::DropResult result, bool gameOver, int epoch) {
  auto current = [this, epoch] { return epoch == epoch_; };
  if (!result.starCells.empty()) RunTask(_Defer_ShowStars(result.starCells, epoch));
  ResetGetStars();
  DestroyNextRing();
  // Uses result.piece because next_ already holds the piece that comes after it.
  if (RingsController* cell = CellAt(result.cell)) cell->Merge(result.piece);
  PlaySound(SoundId::Landing);

  if (result.oneColor) {
    for (const RingsRules::ClearedRing& r : result.oneColorRings)
      if (r.slot == RingsRules::kSmall)
        if (RingsController* cell = CellAt(r.cell)) cell->Effect_Rotate_ScaleUp_SmallRing();
    // The cells are told which colour to clear, so rings of other colours in them stay.
    for (Vector2Int c : result.oneColor->cells)
      if (RingsController* cell = CellAt(c)) cell->Clear(result.oneColor->color);
    PlaySound(SoundId::Merging);
    platform::Haptics::PlayEmphasis(1.f, 0.f);
  }

  co_await eng::Delay(kLineCheckDelay);
  if (!current()) co_return;
  for (const RingsRules::ClearedRing& r : result.lineRings) {
    RingsController* cell = CellAt(r.cell);
    if (!cell) continue;
    if (r.slot == RingsRules::kSmall) cell->Effect_Rotate_ScaleUp_SmallRing();
    if (r.slot == RingsRules::kMiddle) cell->Effect_ScaleUp_MiddleRing();
    if (r.slot == RingsRules::kBig) cell->Effect_ScaleUp_BigRing();
  }

  // The delay constants are moments counted from the drop, so each wait is the difference to the
  // moment before.
  co_await eng::Delay(kScoreDelay - kLineCheckDelay);
  if (!current()) co_return;
  BoardScreens& screens = BoardScreens::Current();
  const int lines = static_cast<int>(result.lines.size());
  if (lines > 0) {
    for (const RingsRules::Line& line : result.lines)
      for (int color : line.colors)
        for (Vector2Int c : line.cells)
          if (RingsController* cell = CellAt(c)) cell->Clear(color);
    screens.SetComboCount(lines);
    // One line only sets the combo count; the effect and the comment need two or more.
    if (lines >= 2) {
      eng::RectTransform* at = comboTransform ? comboTransform.get() : fieldTransform.get();
      if (at) screens.ShowComboEffect(at->position());
      screens.ShowComboComment();
    }
    // Releases only the points of the lines; those for stars are shown when the stars land.
    gameState->ShowHeldScore(result.lineScore);

    co_await eng::Delay(kLineEffectDelay - kScoreDelay);
    if (!current()) co_return;
    for (const RingsRules::Line& line : result.lines) CreateLine(line);
    PlaySound(SoundId::Merging);
  }

  // The turn ends at a fixed moment that depends on whether there were lines. What has passed so
  // far is subtracted, and the max keeps the wait from going negative if the constants are
  // changed.
  const float end = lines > 0 ? kNextAfterLines : kNextAfterNoLine;
  const float shown = lines > 0 ? kLineEffectDelay : kScoreDelay;
  co_await eng::Delay(std::max(0.f, end - shown));
  if (current()) EndDrop(gameOver);
}

// Runs beside _Defer_ShowDrop with its own copy of the cells, so neither waits for the other.
eng::Task GameController_Rings::_Defer_ShowStars(std::vector<Vector2Int> starCells, int epoch) {
  // the stars were paid with the drop; here they fly from their cells and land
  co_await eng::Delay(kStarFlightDelay);
  if (epoch != epoch_) co_return;
  BoardScreens& screens = BoardScreens::Current();
  RewardsServices& rewards = RewardsServices::Current();
  for (Vector2Int c : starCells) {
    rewards.GetItemStars_Game(1, CellWorldPosition(c));
    screens.ShowScoreComment(1);
  }
  const int stars = static_cast<int>(starCells.size());
  // Several stars get one more effect at the middle cell, which is {1, 1} on a 3 x 3 board.
  if (stars > 1) rewards.GetItemStars_Multiple(stars, CellWorldPosition({board_.width / 2, board_.height / 2}));
  co_await eng::Delay(kStarLandDelay - kStarFlightDelay);
  // Shows whatever is still held back, so the counter matches the true score from here on.
  if (epoch == epoch_ && gameState) gameState->ShowAllScore();
}

void GameController_Rings::EndDrop(bool gameOver) {
  // When a new game or a continue has already freed the board there is nothing left to end.
  if (!isAnimating) return;
  isAnimating = false;
  // Passes true because the piece was drawn and saved in Drop; a second draw would show another
  // piece than the record holds.
  SpawnNextRing(true);
  if (gameOver) CheckGameOver();
}

void GameController_Rings::CreateLine(const RingsRules::Line& line) {
  // Makes sure that cells[1] below exists and that there is a colour to tint with.
  if (line.cells.size() < 2 || line.colors.empty()) return;
  eng::RectTransform* parent = lineParent ? lineParent.get() : fieldTransform.get();
  if (!parent) return;
  // The second cell is the middle of a line of three.
  const Vector2Int middle = line.cells[1];
  eng::GameObject* vfx = eng::Effects::SpawnAt(kLineVfx, parent, CellWorldPosition(middle));
  if (!vfx) return;
  const eng::Vector3 from = CellWorldPosition(line.cells.front());
  const eng::Vector3 to = CellWorldPosition(line.cells.back());
  // The effect stands upright when not rotated, hence the 90 degrees taken off: a vertical line
  // going up gives 90 - 90 = 0, a horizontal one from left to right gives -90.
  const float angle = std::atan2(to.y - from.y, to.x - from.x) * 180.f / 3.14159265f - 90.f;
  vfx->transform()->SetLocalRotation(angle);
  if (eng::RectTransform* rt = vfx->rectTransform()) {
    const eng::Vector2 size = fieldTransform ? fieldTransform->size() : eng::Vector2{};
    // As long as the field's diagonal, so it crosses the board in every direction: about 1358 on a
    // field of 960 x 960. The width is 16 % of a cell.
    rt->sizeDelta = {GetBrickSize().x * 0.16f, std::sqrt(size.x * size.x + size.y * size.y)};
    vfx->transform()->SetPosition(CellWorldPosition(middle));
  }
  if (auto* image = vfx->GetComponent<eng::Image>()) {
    const std::vector<eng::Color>& colors = RingsController::RingColors(*ThemeController::Instance().currentTheme);
    // A line that matched in several colours takes the first. The index is checked because the
    // theme may offer fewer colours than the rules use.
    const int c = line.colors.front();
    if (c >= 0 && c < static_cast<int>(colors.size())) image->color = colors[static_cast<std::size_t>(c)];
    eng::DOFade(image, 0.f, kLineVfxLifetime).SetEase(eng::Ease::InQuad);
  }
  // An effect registered elsewhere may have no lifetime; it is then destroyed here, or the lines
  // would pile up on the field.
  if (eng::Effects::Lifetime(kLineVfx) <= 0.f) eng::Object::Destroy(vfx, kLineVfxLifetime);
}

// ---- game over, continue, last chance ----

void GameController_Rings::CheckGameOver() {
  if (!gameState) return;
  // Asked again rather than taken from the caller, so the game does not end when the piece does
  // fit.
  if (RingsRules::FitsAnywhere(board_, next_)) return;
  // Marked and saved before the end screens open, so closing the game at that point does not bring
  // the lost board back.
  gameState->SetIsGameOver(true);
  UserProgress::Current().SaveGameState(gameObject()->name);
  OnGameOver();
  OpenContinueOffer();
}

// Empties only the views; the cells must be cleared in board_ by the caller, or the two no longer
// agree.
void GameController_Rings::ClearCells(const std::vector<Vector2Int>& cells) {
  for (Vector2Int c : cells)
    if (RingsController* cell = CellAt(c)) cell->Clear();
}

// Takes up a lost game by clearing one random column, which gives the waiting piece room. The
// piece itself stays the same.
void GameController_Rings::ContinueGame() {
  if (!gameState) return;
  ++epoch_;
  isAnimating = false;
  isBoosterSelected = false;
  isUsingBooster = false;
  isPopup = false;
  gameState->ShowAllScore();
  // The upper bound is left out, so the columns are 0 to width - 1.
  const int column = Rng().Range(0, board_.width);
  ClearCells(RingsRules::ClearColumn(board_, column));
  PlayEffect(SoundList::sound_play_sfx_allclearbonus0);
  gameState->SetIsGameOver(false);
  gameState->SetCountContinue(gameState->CountContinue() + 1);
  if (GameManager* app = App()) {
    // SaveGame copies this count back into the record, so it has to be brought up to date before
    // the save below, or the increase would be lost.
    app->continue_no = gameState->CountContinue();
    if (IsPlayType(PlayType::DailyChallenge)) app->continue_no_dailychallenge += 1;
    if (IsPlayType(PlayType::Journey)) app->continue_no_journey += 1;
  }
  // A turn cut short by the new epoch has already removed its piece without spawning the next; the
  // decided one is shown then.
  if (!nextRing) SpawnNextRing(true);
  SaveGame();
  OnGameContinue();
  BoardScreens& screens = BoardScreens::Current();
  screens.ShowCoinGem();
  screens.UpdateBoosters();
  screens.GameContinue_LastChanceComplete();
  screens.SetPanelActive(Panel::ScreenBlocker, false);
}

// Clears what the chosen last chance covers, first in board_ and then on screen, and lets the game
// go on. The clears are centred on the middle cell.
void GameController_Rings::LastChance(const ::LastChance& lastChance) {
  if (!gameState) return;
  ++epoch_;
  isAnimating = false;
  // Integer division: 3 cells a side give index 1, 4 give index 2.
  const Vector2Int middle{board_.width / 2, board_.height / 2};
  std::vector<Vector2Int> cleared;
  auto add = [&cleared](std::vector<Vector2Int> more) { cleared.insert(cleared.end(), more.begin(), more.end()); };
  switch (lastChance.LastChanceType) {
    case LastChanceType::Numbers:
      // ring cells carry no numbers: the cross is cleared, so the last chance is never spent on nothing
      eng::Debug::LogWarning("[GameController_Rings] No numbered last chance on rings; the middle cross is cleared");
      [[fallthrough]];
    case LastChanceType::CrossLines:
      add(RingsRules::ClearRow(board_, middle.y));
      add(RingsRules::ClearColumn(board_, middle.x));
      break;
    case LastChanceType::LinesHorizontal: add(RingsRules::ClearRow(board_, middle.y)); break;
    case LastChanceType::LinesVertical: add(RingsRules::ClearColumn(board_, middle.x)); break;
    case LastChanceType::Explosion:
      // Only a cell that really held something is passed on to the view.
      if (RingsRules::ClearCell(board_, middle)) cleared.push_back(middle);
      break;
  }
  ClearCells(cleared);
  if (!nextRing) SpawnNextRing(true);
  OnLastChanceCompleted();
}

void GameController_Rings::OnLastChanceCompleted() {
  if (!gameState) return;
  // The flag is taken back before saving, since LoadGame does not resume a record marked as over.
  gameState->SetIsGameOver(false);
  gameState->ClearSave();
  SaveGame();
}

// ---- boosters ----

void GameController_Rings::HighlightBricks(bool active) {
  for (int x = 0; x < board_.width; ++x)
    for (int y = 0; y < board_.height; ++y)
      if (RingsController* cell = CellAt({x, y})) {
        // Skipped only when raising. Lowering goes over every cell, because one that was raised
        // while full may have been emptied by the booster since.
        if (active && RingsRules::IsEmpty(board_[{x, y}])) continue;  // nothing there to clear
        SetSortingOrder(cell->gameObject(), active);
      }
}

void GameController_Rings::HighlightFigures(bool active) {
  if (NextRingController* piece = nextRing.get()) SetSortingOrder(piece->gameObject(), active);
}

void GameController_Rings::OnClearGame() { DestroyNextRing(); }

void GameController_Rings::CheckMergingAfterUsingBooster() {
  // no star brick stays on a rings board after a booster: the board is free again at once
  isUsingBooster = false;
  // On a completed level the blocker stays, so the board under the end screen takes no taps.
  if (!isLevelComplete) BoardScreens::Current().SetPanelActive(Panel::ScreenBlocker, false);
}

// Carries out a booster and charges for it in one batch, so the record never holds one without the
// other. `change` runs at once, before this returns.
void GameController_Rings::BoosterActed(BoosterType type, const std::function<void()>& change) {
  {
    // the cleared board and the stock it cost: one commit
    eng::PrefsBatch batch("the booster use");
    change();
    ChargeBooster(type);
    BoostersController::Instance().OnBoosterProceeded(true);
  }
  // The booster is finished only after the clearing has been seen. The board may be gone by then,
  // so the delayed call checks its reference.
  eng::Ref<GameController_Rings> self(this);
  MoveHelper::DelayedCall(this, RingsController::kClearDelay, [self] {
    if (auto* board = self.get()) board->OnBoostersComplete();
  });
}

// Turns the booster and its target into a list of filled cells, which are then cleared together at
// the end. Undo and RemoveFigure act on their own and return early. Every way out reports to the
// boosters controller whether something was done.
void GameController_Rings::BoosterExecute(eng::Component* target) {
  const BoosterType type = boosterType;
  isBoosterSelected = false;
  BoostersController& boosters = BoostersController::Instance();
  if (!gameState || isAnimating) {
    boosters.OnBoosterProceeded(false);
    return;
  }
  auto* cell = dynamic_cast<RingsController*>(target);
  // The target may be the piece or nothing at all; {-1, -1} then fails the Contains check, and the
  // cell boosters find nothing to clear.
  const Vector2Int at = cell ? GetCoords(cell) : Vector2Int{-1, -1};
  const bool onCell = cell && board_.Contains(at);
  std::vector<Vector2Int> cells;
  switch (type) {
    case BoosterType::Undo: {
      eng::PrefsBatch batch("the booster use");
      const bool undone = gameState->UndoGameState();
      if (undone) {
        // Stops star flights and delayed steps of the turn being taken back, so they cannot write
        // to the restored board.
        ++epoch_;
        DestroyNextRing();
        SpawnRingBricks();
        // the step before the last drop comes back in every play type
        if (!RestoreFrom(*gameState, true)) StartGame();
        // The managers and the record are set to the restored score before SaveGame, so all of
        // them tell of the same step.
        gameState->SetScore(gameState->score);
        if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
        SaveGame();
        UserProgress::Current().Save();
      }
      boosters.OnBoosterProceeded(undone);
      return;
    }
    case BoosterType::ClearBrick:
      if (onCell && !RingsRules::IsEmpty(board_[at])) cells.push_back(at);
      break;
    case BoosterType::Explosion: {
      // Acts on the middle cell wherever the player tapped, {1, 1} on a 3 x 3 board.
      const Vector2Int middle{board_.width / 2, board_.height / 2};
      if (!RingsRules::IsEmpty(board_[middle])) cells.push_back(middle);
      break;
    }
    case BoosterType::ClearHorizontalLine:
      // Only filled cells are collected, so a tap on an empty row leaves the list empty and costs
      // nothing.
      if (onCell)
        for (int x = 0; x < board_.width; ++x)
          if (!RingsRules::IsEmpty(board_[{x, at.y}])) cells.push_back({x, at.y});
      break;
    case BoosterType::ClearVerticalLine:
      if (onCell)
        for (int y = 0; y < board_.height; ++y)
          if (!RingsRules::IsEmpty(board_[{at.x, y}])) cells.push_back({at.x, y});
      break;
    case BoosterType::RemoveFigure: {
      auto* piece = dynamic_cast<NextRingController*>(target);
      // Only the piece now on show can be removed; one already replaced ends as "nothing done".
      if (!piece || piece != nextRing.get()) break;
      BoosterActed(type, [this] { SpawnNextRing(false); });
      return;
    }
    case BoosterType::ClearNumber:
      // ring cells hold colours, not numbers: the booster has nothing to clear here
      eng::Debug::LogError("[Rings] The clear-number booster has nothing to clear on ring cells; nothing is used");
      break;
  }
  if (cells.empty()) {
    // nothing to act on: nothing changes and nothing is charged
    boosters.OnBoosterProceeded(false);
    return;
  }
  // The list is captured by value. board_ is cleared before the views, so both agree when the
  // batch ends.
  BoosterActed(type, [this, cells] {
    for (Vector2Int c : cells) RingsRules::ClearCell(board_, c);
    ClearCells(cells);
  });
}

// ---- play types ----

void GameController_Rings::SpawnStartingBricks_DailyChallenge_Fixed() {
  GameManager* app = App();
  // The goal depends on the day of the month of the chosen challenge; without a game manager
  // today's date is used.
  const int day = app ? app->date_DailyChallenge.Day() : eng::DateTime::Today().Day();
  count_Latch = 0;
  goal_Latch = RingsRules::DailyGoal(day);
  Update_Goal_DailyChallenge();
}

void GameController_Rings::SpawnStartingBricks_Journey() {
  // a journey level on rings asks for stars: two more each level, at most what a board can give
  GameManager* app = App();
  const int level = app ? std::max(1, app->level_Journery) : 1;
  if (app) app->goal_Journery = 1;
  // Level 1 asks for 6 stars and level 5 for 14; from level 28 on, where 4 + 56 = 60, the goal no
  // longer grows.
  goal_Star = std::min(4 + 2 * level, 60);
  count_Star = 0;
  Update_Goal_Journey();
}

void GameController_Rings::SpawnStartingBricks_Tutorial() {
  // Written to board_ only, as StartGame shows the board afterwards. Both cells exist because
  // Start allows no side under three.
  RingsRules::Merge(board_[{0, 0}], RingsRules::kTutorialCell00);
  RingsRules::Merge(board_[{2, 0}], RingsRules::kTutorialCell20);
  count_Star = 0;
  goal_Star = kTutorialGoalStars;
  Update_Goal_Tutorial();
  // The begin event is sent only as long as the tutorial has not been completed; replaying it
  // later is not counted.
  if (!eng::PlayerPrefs::HasKey(PrefKeys::kCompleteTheTutorial))
    if (GameManager* app = App()) app->LogEvent_FirebaseAnalytics_EventTutorialBegin();
}

StageRules GameController_Rings::StageRulesFor(int stageLevel, int stageExp) const {
  StageRules rules;
  rules.stageLevel = std::max(1, stageLevel);
  // Brings any stored experience into one stage: 1250 becomes 250, a negative value becomes 0, and
  // the remainder by kStageExp keeps it below a full stage.
  rules.stageExp = stageExp >= 1000 ? stageExp % 1000 : stageExp;
  rules.stageExp = std::max(0, rules.stageExp) % kStageExp;
  rules.max_Stage_Exp = kStageExp;
  rules.numberForStars = numberForStars;
  return rules;
}

void GameController_Rings::SetStateGameMode() {
  BoardScreens& screens = BoardScreens::Current();
  using Caption = BoardScreens::Caption;
  // Everything is hidden first and each play type then turns on its own parts, so nothing stays
  // behind from the mode before.
  for (Panel p : {Panel::Panel_Star, Panel::Panel_dayMMMMd, Panel::Panel_Rank, Panel::Panel_Best})
    screens.SetPanelActive(p, false);
  for (Caption c : {Caption::textCurrentLevel, Caption::textCurrentLevel_Daily, Caption::textCurrentLevel_Journey})
    screens.SetCaptionActive(c, false);
  switch (static_cast<PlayType>(gameMode)) {
    case PlayType::DailyChallenge:
      screens.SetCaptionActive(Caption::textCurrentLevel_Daily, true);
      screens.SetPanelActive(Panel::Panel_dayMMMMd, true);
      board_panels::SetActive(Goal_Latch, true);
      Update_Goal_DailyChallenge();
      break;
    case PlayType::Journey:
      screens.SetCaptionActive(Caption::textCurrentLevel_Journey, true);
      break;
    case PlayType::Tutorial:
      break;
    case PlayType::Classic: {
      screens.SetPanelActive(Panel::Panel_Best, true);
      if (ProgressBar* bar = Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(true);
      UserProgress& progress = UserProgress::Current();
      // Runs before the experience and level are read, so the bar and the dice show the values
      // after any correction.
      CheckExpMax();
      stage_Exp = progress.Stage_Exp();
      SetDiceImages_Goal(progress.Stage_Level());
      RunTask(ProgressBar_Gauge_HorizontalBar_SetText(kStageBarDelay));
      // The cast keeps the fraction; whole-number division would give an empty bar until the stage
      // is full.
      RunTask(ProgressBar_Gauge_HorizontalBar_Delay(static_cast<float>(progress.Stage_Exp()) / kStageExp, kStageBarDelay));
      break;
    }
  }
}
