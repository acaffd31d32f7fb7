/*
 * Carries out the boosters on the live board. The clears get their cells from BoosterCells, or
 * from the caller for Explosion, and pass them to DestroyCells, which empties them through
 * DestroyBrick and returns how many held a brick. The completion travels along and ends up with
 * the last cell. Removing a figure and undoing a move bypass the grid helpers and work on the
 * piece or the GameState.
 */
#include "board/boosters_helper.h"

#include "board/figure_controller.h"
#include "core/game_state.h"
#include "board/next_brick_controller.h"
#include "core/user_progress.h"

void BoostersHelper::DestroyBrick(BrickGrid& grid, Vector2Int cell, Completion completion) {
  NumberedBrick* brick = grid.Contains(cell) ? grid[cell].get() : nullptr;
  if (!brick) {
    if (completion) completion();
    return;
  }
  // The cell is emptied before the animation starts, so a completion already finds it free. The
  // pointer was taken beforehand because the cell no longer gives it.
  grid[cell].reset();
  brick->DoDestroyAnimation(std::move(completion));
}

int BoostersHelper::DestroyCells(BrickGrid& grid, const std::vector<Vector2Int>& cells, Completion completion) {
  // With no cells there is no last one to carry the completion, so it runs here; otherwise the
  // caller would wait forever.
  if (cells.empty()) {
    if (completion) completion();
    return 0;
  }
  int destroyed = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Counted before DestroyBrick empties the cell. A cell listed twice counts once: a cross on a
    // full 5 x 5 board visits 10 cells and returns 9.
    if (IsBrick(grid, cells[i])) ++destroyed;
    // Only the last cell gets the completion, so it runs once. If that cell is empty it runs at
    // once, even while earlier bricks are still animating.
    DestroyBrick(grid, cells[i], i + 1 == cells.size() ? std::move(completion) : Completion{});
  }
  return destroyed;
}

bool BoostersHelper::IsBrick(const BrickGrid& grid, Vector2Int cell) {
  return grid.Contains(cell) && static_cast<bool>(grid[cell]);
}

// The returned function refers to the grid without copying it, so it must not outlive the grid,
// and it sees later changes.
BoosterCells::Occupied BoostersHelper::Occupied(const BrickGrid& grid) {
  return [&grid](Vector2Int c) { return IsBrick(grid, c); };
}

BoosterCells::NumberAt BoostersHelper::NumberAt(const BrickGrid& grid) {
  return [&grid](Vector2Int c) {
    const NumberedBrick* b = grid.Contains(c) ? grid[c].get() : nullptr;
    return b ? b->Number() : 0;
  };
}

// Wraps a completion so that only the first call runs it. The state is shared through a pointer,
// so copies of the wrapper count as one: after any of them has run, the others do nothing.
Completion BoostersHelper::Once(Completion completion) {
  if (!completion) return {};
  auto pending = std::make_shared<Completion>(std::move(completion));
  return [pending] {
    if (!*pending) return;
    // Moved out and cleared before the call, so a completion that calls the wrapper again finds
    // nothing left to run.
    Completion run = std::move(*pending);
    *pending = nullptr;
    run();
  };
}

int ClearBrick::Execute(BrickGrid& grid, Vector2Int cell, Completion completion) {
  return BoostersHelper::DestroyCells(grid, BoosterCells::ClearBrick(grid.Size(), cell), std::move(completion));
}

int ClearNumber::Execute(BrickGrid& grid, int value, Completion completion) {
  // The whole list is built before the first brick goes, so destroying bricks cannot affect which
  // cells match.
  const auto cells =
      BoosterCells::ClearNumber(grid.Size(), value, BoostersHelper::Occupied(grid), BoostersHelper::NumberAt(grid));
  return BoostersHelper::DestroyCells(grid, cells, std::move(completion));
}

int ClearNumbers::Execute(BrickGrid& grid, int maxValue, Completion completion) {
  const auto cells = BoosterCells::ClearNumbers(grid.Size(), maxValue, BoostersHelper::Occupied(grid),
                                                BoostersHelper::NumberAt(grid));
  return BoostersHelper::DestroyCells(grid, cells, std::move(completion));
}

int ClearCrossLines::Execute(BrickGrid& grid, Completion completion) {
  return BoostersHelper::DestroyCells(grid, BoosterCells::ClearCrossLines(grid.Size()), std::move(completion));
}

int ClearHorizontalLines::Execute(BrickGrid& grid, int coordY, int linesCount, Completion completion) {
  return BoostersHelper::DestroyCells(grid, BoosterCells::ClearHorizontalLines(grid.Size(), coordY, linesCount),
                                      std::move(completion));
}

int ClearVerticalLines::Execute(BrickGrid& grid, int coordX, int linesCount, Completion completion) {
  return BoostersHelper::DestroyCells(grid, BoosterCells::ClearVerticalLines(grid.Size(), coordX, linesCount),
                                      std::move(completion));
}

int Explosion::Execute(BrickGrid& grid, const std::vector<Vector2Int>& cells, Completion completion) {
  return BoostersHelper::DestroyCells(grid, cells, std::move(completion));
}

namespace {
// One body for both piece types, which need only a bricks list and ResetPosition. Entries whose
// brick is already gone are skipped, and the list is cleared so that no destroyed brick stays in
// it.
template <class TPiece>
void RemoveBricks(TPiece* piece) {
  if (!piece) return;
  for (eng::Ref<Brick>& b : piece->bricks)
    if (Brick* brick = b.get()) brick->Destroy();
  piece->bricks.clear();
  piece->ResetPosition();
}
}  // namespace

void RemoveFigure::Execute(FigureController* figure) { RemoveBricks(figure); }

void RemoveFigureMerged::Execute(NextBrickController* holder) { RemoveBricks(holder); }

bool UndoBooster::Execute(GameState& gameState, Completion completion) {
  const bool ok = gameState.UndoGameState();
  // The completion runs whether or not the undo succeeded, so callers must take the outcome from
  // the return value. The save comes after it and is also made when the undo returns false.
  if (completion) completion();
  UserProgress& progress = UserProgress::Current();
  progress.SaveGameState(progress.CurrentGameId());
  progress.Save();
  return ok;
}
