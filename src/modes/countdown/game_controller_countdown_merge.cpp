// The countdown board's merges: groups of touching equal faces walk into their target, which
// counts up; loose dice fall into the freed cells and the cells involved are checked again until
// a check finds nothing. Pieces of two and three dice settle their upper dice first.
#include <algorithm>

#include "board/board_screens.h"
#include "board/move_helper.h"
#include "board/wave_algorithm.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/user_progress.h"
#include "modes/countdown/game_controller_countdown.h"

namespace {
void Append(std::vector<Vector2Int>& to, const std::vector<Vector2Int>& more) { to.insert(to.end(), more.begin(), more.end()); }
}  // namespace

// The state of one pass: every cell of its merged groups, and the groups still walking.
struct GameController_CountDown::Pass {
  CellList newCoords;
  // Raised for each group in RunPass and lowered in Arrive. The group that brings it to zero
  // carries the pass on.
  int animationsLeft = 0;
};

int GameController_CountDown::GetMergeNumberUpdate(int baseNumber, int mergedBlocks) {
  const int face = CountdownRules::MergedFace(baseNumber, mergedBlocks);
  // A face past the highest plain one announces a star payment. The first flag keeps boosters out,
  // the second asks the booster flow for longer waits and another star check.
  if (face > CountdownRules::kHighestPlainFace) {
    switchClearStarBricks = true;
    switchClearStarBricks_DoubleCheck = true;
  }
  return face;
}

int GameController_CountDown::GetMergeScoreUpdate(int blockNumber, int mergedBlocks,
                                                  eng::RectTransform* rectParent_addScore) {
  const int base = CountdownRules::MergePoints(blockNumber, mergedBlocks);
  // Without points there is no popup and the combo is not applied. Otherwise a base of 10 at combo
  // 3 shows and returns 30.
  if (base <= 0) return base;
  const int points = base * comboCount_;
  BoardScreens::Current().ShowAddScore(rectParent_addScore, points);
  return points;
}

void GameController_CountDown::UpdateCombo() {
  BoardScreens& screens = BoardScreens::Current();
  if (comboCount_ >= 2) {
    // The fallback spot is the middle column, two rows down from the board's height: a board of 5
    // by 8 gives column 2, row 6.
    eng::Vector3 at = CellWorldPosition({bricksCount.x / 2, bricksCount.y - 2});
    if (const eng::Image* area = ImageGameOverArea.get()) at = area->transform()->position();
    screens.ShowComboEffect(at);
    screens.ShowComboComment();
  }
  if (IsPlayType(PlayType::Journey)) {
    CheckWin_Journey_Win();
  } else if (IsClassic()) {
    // the stage gauge shows the experience again; nothing of the record changed, so nothing is written
    UserProgress::Current().ProgressUpdate.Invoke();
  }
}

// Repeats passes until one finds no group. Each pass hands the cells it changed to the next
// through the callback, so this returns while dice are still walking.
void GameController_CountDown::Merge(CellList toMerge, Settled onComplete) {
  isAnimating = true;
  eng::Ref<GameController_CountDown> self(this);
  const bool found = RunPass(toMerge, Arrival::EachGroup, [self, onComplete](CellList next) {
    if (GameController_CountDown* board = self.get()) board->Merge(std::move(next), onComplete);
  });
  if (found) return;
  // Lowered before the callback, which may start a new animation and raise the flag again.
  isAnimating = false;
  if (onComplete) onComplete();
}

// The upper cells are checked until they yield nothing, and only then the lower ones. After a
// lower merge the upper list is tried again, since the fall may have brought new neighbours
// together.
void GameController_CountDown::Merge_Two(CellList lower, CellList upper, Settled onComplete) {
  isAnimating = true;
  eng::Ref<GameController_CountDown> self(this);
  if (RunPass(upper, Arrival::LastGroupOnly, [self, lower, onComplete](CellList next) {
        if (GameController_CountDown* board = self.get()) board->Merge_Two(lower, std::move(next), onComplete);
      }))
    return;
  if (RunPass(lower, Arrival::EachGroup, [self, upper, onComplete](CellList next) {
        if (GameController_CountDown* board = self.get()) board->Merge_Two(std::move(next), upper, onComplete);
      }))
    return;
  isAnimating = false;
  if (onComplete) onComplete();
}

// The same scheme with three lists: each merge starts over from the top, so the bottom is reached
// only when the top and middle find nothing.
void GameController_CountDown::Merge_Three(CellList bottom, CellList middle, CellList top, Settled onComplete) {
  isAnimating = true;
  eng::Ref<GameController_CountDown> self(this);
  if (RunPass(top, Arrival::LastGroupOnly, [self, bottom, middle, onComplete](CellList next) {
        if (GameController_CountDown* board = self.get()) board->Merge_Three(bottom, middle, std::move(next), onComplete);
      }))
    return;
  if (RunPass(middle, Arrival::LastGroupOnly, [self, bottom, top, onComplete](CellList next) {
        if (GameController_CountDown* board = self.get()) board->Merge_Three(bottom, std::move(next), top, onComplete);
      }))
    return;
  if (RunPass(bottom, Arrival::EachGroup, [self, middle, top, onComplete](CellList next) {
        if (GameController_CountDown* board = self.get()) board->Merge_Three(std::move(next), middle, top, onComplete);
      }))
    return;
  isAnimating = false;
  if (onComplete) onComplete();
}

// Merges the groups around the given cells and returns true if there was one. In that case the
// next step is called later by Arrive; on false it is not called, and the caller has to finish.
bool GameController_CountDown::RunPass(const CellList& toMerge, Arrival arrival, std::function<void(CellList)> next) {
  auto pass = std::make_shared<Pass>();
  auto neighbours = [this](Vector2Int c) { return GetAdjacentCoords(c); };
  for (const Vector2Int& b : toMerge) {
    // An earlier group of the same pass may have emptied this cell, so listed cells are not sure
    // to hold a die.
    if (!field.Contains(b) || !field[b]) continue;
    eng::Ref<NumberedBrick> target = field[b];
    const int face = target->Number();
    auto sameFace = [face](const eng::Ref<NumberedBrick>& die) { return die && die->Number() == face; };
    const CellList area = WaveAlgorithm::GetArea(field, b, neighbours, sameFace);
    if (area.size() < 2) continue;
    // The target's cell is included, so the next pass checks its new face against its neighbours.
    Append(pass->newCoords, area);

    std::vector<BrickPath> paths;
    // Entry 0 is the target, so walking starts at 1. Paths run through dice of the same face,
    // which is why the field must stay filled until all of them are found.
    for (std::size_t i = 1; i < area.size(); ++i) {
      const Vector2Int c = area[i];
      if (!field[c]) continue;
      CellList path = WaveAlgorithm::GetPath(field, c, b, neighbours, sameFace);
      if (!path.empty()) path.erase(path.begin());
      // A die without a path moves straight to the target, so that it still arrives and is
      // recycled.
      if (path.empty()) path.push_back(b);
      paths.push_back({field[c], std::move(path)});
      if (field[c]->IsFixed()) ConsumeFixedDie(face, field[c]->transform()->position());
    }
    // The cells are freed before the walk begins. The dice live on through the references in the
    // paths.
    for (std::size_t i = 1; i < area.size(); ++i) field[area[i]].reset();

    // The combo counts groups, not passes: two groups in one pass raise it twice.
    comboCount_ = CountdownRules::NextCombo(comboCount_);
    BoardScreens::Current().SetComboCount(comboCount_);
    UpdateCombo();

    pass->animationsLeft += 1;
    const int areaSize = static_cast<int>(area.size());
    eng::Ref<GameController_CountDown> self(this);
    AnimateMerge(std::move(paths), [self, pass, target, areaSize, arrival, next] {
      if (GameController_CountDown* board = self.get()) board->Arrive(pass, target, areaSize, arrival, next);
    });
  }
  return !pass->newCoords.empty();
}

void GameController_CountDown::Arrive(const std::shared_ptr<Pass>& pass, eng::Ref<NumberedBrick> target, int areaSize,
                                      Arrival arrival, std::function<void(CellList)> next) {
  // Groups with longer walks arrive later, so the last one here is the last to arrive, not the
  // last one found.
  pass->animationsLeft -= 1;
  const bool last = pass->animationsLeft <= 0;
  // Every target takes its new face when its group arrives, in both forms: a target whose
  // partner dice are gone never keeps its old face. Only the last group of the pass scores.
  int newFace = 0;
  if (NumberedBrick* die = target.get()) {
    if (arrival == Arrival::EachGroup || last) PlaySound(SoundId::Merging);
    newFace = GetMergeNumberUpdate(die->Number(), areaSize);
    die->SetNumber(newFace);
    die->SetColorIndex(GetColorIndex(newFace));
  }
  // Earlier groups stop after changing their face; falling dice must wait until no group is
  // walking.
  if (!last) return;

  eng::Ref<GameController_CountDown> self(this);
  // The next check gets the merged cells and those that dice fell into, because either can have
  // new equal neighbours.
  auto chain = [self, pass, next] {
    GameController_CountDown* board = self.get();
    if (!board) return;
    board->Normalize([pass, next](CellList fallen) {
      CellList cells = pass->newCoords;
      Append(cells, fallen);
      if (next) next(std::move(cells));
    });
  };
  // If the target is gone there is no score, but the chain below still runs, so the pass does not
  // get stuck. The points are worked out from the new face.
  if (NumberedBrick* die = target.get()) {
    die->DoMergingAnimation();
    const int points = GetMergeScoreUpdate(newFace, areaSize, die->Rect());
    if (points > 0) gameState->SetScore(gameState->score + points);
    if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
    RunTask(ProgressBar_Goal_Score_Gauge_HorizontalBar_Delay(0.01f));
  }
  MoveHelper::DelayedCall(this, NumberedBrick::kAnimationDelay, chain);
}

// Moves the dice one step per call and calls itself after each step. With paths of 3 and 1, the
// first die walks alone twice, then both take the last step together and are recycled on the
// fourth call.
void GameController_CountDown::AnimateMerge(std::vector<BrickPath> paths, Settled onComplete) {
  std::stable_sort(paths.begin(), paths.end(),
                   [](const BrickPath& a, const BrickPath& b) { return a.path.size() > b.path.size(); });
  const std::size_t longest = paths.empty() ? 0 : paths.front().path.size();
  if (longest == 0) {
    for (const BrickPath& p : paths)
      if (NumberedBrick* die = p.brick.get()) Recycle(die);
    if (onComplete) onComplete();
    return;
  }
  // the farthest dice step first, until all are as far; then they all step together
  for (BrickPath& p : paths) {
    if (p.path.size() != longest) continue;
    const Vector2Int cell = p.path.front();
    p.path.erase(p.path.begin());
    if (NumberedBrick* die = p.brick.get()) die->DoLocalMove(CellPosition(cell));
  }
  eng::Ref<GameController_CountDown> self(this);
  MoveHelper::DelayedCall(this, moveDuration, [self, paths = std::move(paths), onComplete]() mutable {
    if (GameController_CountDown* board = self.get()) board->AnimateMerge(std::move(paths), std::move(onComplete));
  });
}

// Drops each loose die as far as it goes and reports the cells reached. Fixed dice stay put and
// hold up what lies above them. Columns are read from the bottom, so dice at rows 2 and 4 of an
// otherwise empty column end at 0 and 1.
void GameController_CountDown::Normalize(std::function<void(CellList)> onComplete) {
  CellList normalized;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) {
      NumberedBrick* die = field[{x, y}].get();
      if (!die || die->IsFixed()) continue;
      int to = y;
      while (to > 0 && !field[{x, to - 1}]) --to;
      if (to == y) continue;
      // The field changes at once and the picture follows, so the dice above already see the freed
      // cell.
      field[{x, to}] = field[{x, y}];
      field[{x, y}].reset();
      normalized.push_back({x, to});
      die->DoLocalMove(CellPosition({x, to}), [ref = eng::Ref<NumberedBrick>(die)] {
        if (NumberedBrick* d = ref.get()) d->DoLandingAnimation();
      });
    }
  // With nothing to move the callback runs immediately, inside this call, with an empty list.
  if (normalized.empty()) {
    if (onComplete) onComplete({});
    return;
  }
  // every fall lasts one move, whatever its length: the first mover lands with the others
  eng::Ref<GameController_CountDown> self(this);
  MoveHelper::DelayedCall(this, moveDuration, [self, normalized, onComplete] {
    GameController_CountDown* board = self.get();
    if (!board) return;
    board->PlaySound(SoundId::Landing);
    // The landing animation gets its time before the next check. The callback runs without a look
    // at the board, so callers test their own reference.
    MoveHelper::DelayedCall(board, NumberedBrick::kAnimationDelay, [normalized, onComplete] {
      if (onComplete) onComplete(normalized);
    });
  });
}
