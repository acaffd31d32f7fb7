#pragma once
// The path-merge board: tap a brick to pick it up, tap an empty cell to send it there along the
// shortest free way. When it lands in a group of four or more of its number, the others walk
// along the group into it and it takes four times the number; a chain follows when the new
// number touches enough of its own. A move that merges nothing brings the three announced
// bricks onto random free cells, each of which may merge as it lands. The board being full
// ends the game.
//
// The board stays closed to taps and boosters from the move until everything it set off has
// settled, so two moves or a booster never act on bricks that are still on their way.
#include <string>
#include <vector>

#include "board/base_game_controller.h"
#include "core/game_state.h"
#include "board/no_path_warning.h"
#include "board/random_source.h"
#include "core/event.h"
#include "modes/pathmerge/path_merge_rules.h"

class GameController : public BaseGameControllerT<GameState>, public NoPathSource {
 public:
  using CellsCompletion = std::function<void(const std::vector<Vector2Int>&)>;

  // Editor data.
  int bricksToMerge = 4;
  int nextBricksCount = 3;
  eng::Prefab emptyBrickTemplate;
  eng::Ref<eng::RectTransform> nextBricksParent;

  Event<> NoPath;
  Event<>& NoPathEvent() override { return NoPath; }

  // Set by code.
  eng::Ref<NumberedBrick> currentBrick;
  Vector2Int currentBrickCoords{0, 0};
  std::vector<eng::Ref<NumberedBrick>> nextBricks;
  bool isAnimating = false;
  // Every draw of the board goes through this; null means the game's one random source.
  RandomSource* random = nullptr;

  // ---- the base's hooks ----
  void StartGame() override;
  void SaveGame() override;
  void OnLastChanceCompleted() override;
  void OnBoostersComplete() override;
  void OnStarBricksComplete() override;
  void OnClearGame() override;
  // No star bricks here: numbers always show as text, also in sprite-label themes.
  int NumberForStars() const override;

  // ---- the mode ----
  int GetRandomNumber();
  static int GetColorIndex(int number) { return PathMergeRules::GetColorIndex(number); }
  void SpawnEmptyBrick(Vector2Int cell);
  NumberedBrick* SpawnBrick(Vector2Int cell, int number);
  void SpawnStartingBricks();
  // Replaces nextBricks; the given numbers first, random ones for the rest.
  void SpawnNextBricks(const std::vector<int>* numbers = nullptr);
  bool LoadGame();
  bool IsFieldEmpty() const;
  // Places the announced bricks one by one, fresh ones announced at once.
  void SpawnNewBricks(Completion completion);
  void SpawnNewBricks(std::vector<int> numbers, Completion completion);
  void OnNumberedBrickClick(NumberedBrick* brick);
  void OnEmptyBrickClick(Brick* brick, Vector2Int cell);
  void Merge(Vector2Int cell, bool continuous, Completion completion);
  void Merge(std::vector<Vector2Int> cells, bool continuous, Completion completion);
  void AnimateMerge(std::vector<BrickPath> paths, Completion completion);
  void Normalize(CellsCompletion completion);
  void CheckGameOver();

  // The size a brick is drawn at: one cell.
  eng::Vector2 GetCellSize() const override;
  // The board's numbers as they stand (0 = empty).
  Grid<int> Numbers() const;
  // The empty-cell instances, x outer, y inner.
  const std::vector<eng::Ref<Brick>>& EmptyBricks() const { return emptyBricks_; }

  void Start() override;

 protected:
  const char* LogTag() const override { return "GameController"; }
  RandomSource& Rng();
  // Sizes and places a brick object on the grid.
  void DestroyNextBricks();
  void ClearSelection();
  // Sizes the board rectangle and the strip above it to the object's own rectangle.
  void LayoutField();
  // The largest board of the grid's shape inside `room` (bricksCount is at least 1 x 1).
  virtual eng::Vector2 FitField(eng::Vector2 room) const;
  // How far the drawn tiles reach beyond the board on the left and right, in columns.
  virtual float FieldOverhang() const { return 0.f; }
  void EndAnimating();

 private:
  void OnMoveArrived(Vector2Int cell, int number);
  void PlaceNext(std::shared_ptr<std::vector<int>> numbers, Completion completion);
  void DropCoin(NumberedBrick* target);

  std::vector<eng::Ref<Brick>> emptyBricks_;
  // The announced bricks are being placed: merges of landing bricks leave the gate closed.
  bool placing_ = false;
};
