#pragma once
// The make-ten board: numbered figures wait below the grid and are dragged onto free cells.
// A row or column whose numbers add up to the target walks into one of its bricks, which
// shows the target, pays a coin and a point and goes. The sum of every row and column stands
// beside it. Used figures are dealt anew once all are used; no figure fitting anywhere ends
// the game.
//
// The board takes no drop and no booster while a check chain runs, so one line is never
// merged (and paid) by two chains at once.
#include <optional>
#include <string>
#include <vector>

#include "board/brick_pool.h"
#include "board/figure_controller.h"
#include "board/figure_slots_board.h"
#include "modes/make10/game_state_make10.h"
#include "modes/make10/make10_rules.h"
#include "modes/make10/number_counter.h"

class GameController_Make10 : public FigureSlotsBoardT<GameStateMake10> {
 public:
  static constexpr float kCheckDelay = 0.25f;
  static constexpr float kAfterWalkDelay = 0.1f;

  // Editor data.
  eng::Ref<eng::RectTransform> numbersParent;
  eng::Prefab numberCounterPrefab;
  int minValue = 1;
  int maxValue = 6;
  int maxNumber = 10;

  // Set by code.
  std::vector<eng::Ref<NumberCounter>> rawNumbers;     // per row, index y
  std::vector<eng::Ref<NumberCounter>> columnNumbers;  // per column, index x

  // ---- the base's hooks ----
  void StartGame() override;
  void SaveGame() override;
  void OnLastChanceCompleted() override;
  void OnBoostersComplete() override;
  void OnFigureRemoved(FigureController* figure) override;
  void OnClearGame() override;
  // No star bricks here: numbers always show as text, also in sprite-label themes.
  int NumberForStars() const override;

  // ---- the mode ----
  static int GetColorIndex(int number) { return number - 1; }
  virtual bool LoadGame();
  void SpawnNumbersText();
  void UpdateCounters();
  void SpawnNewFigures();
  void SpawnFigure(FigureController* slot, int figureIndex, float rotation, const std::vector<int>* indexes = nullptr);
  NumberedBrick* SpawnBrick(Vector2Int coords, int number);
  // The release of a dragged figure: it lands when every brick is over a free cell.
  void FigureOnPointerUp(FigureController* slot) override;
  // Lands the slot's figure on these cells (one per brick, in the slot's order); false, and
  // nothing changes, when the board is busy or a cell is outside or taken.
  bool PlaceFigure(FigureController* slot, const std::vector<Vector2Int>& coords);
  bool IsCanPlaceFigure(int x, int y, FigureController* slot) const;
  // The cells a slot's figure would take with its lowest-left brick on (x, y).
  std::vector<Vector2Int> FigureCells(int x, int y, FigureController* slot) const;
  void CheckGameOver();

  // The board's numbers as they stand (0 = empty).
  Grid<int> Numbers() const;

  void Start() override;

 protected:
  const char* LogTag() const override { return "GameController_Make10"; }
  void LayoutField();
  void ClearBoard();
  // After a drop: the placed cells' lines first, then the whole board, until no line makes it.
  void CheckLines(std::vector<Vector2Int> placed, Completion completion);
  void CheckBoard(Completion completion);
  void Merge(const Make10Rules::MergeChoice& choice, Completion completion);
  void AnimateMerge(std::vector<BrickPath> paths, Completion completion);
  void GetCoin(eng::Vector3 worldPosition);
  void AfterDrop();
  // A merged brick waits for the next deal instead of going.
  void Recycle(NumberedBrick* brick);

 private:
  bool started_ = false;
  // a merge of this drop has stored the board (with the drop in it) since the drop
  bool savedSinceDrop_ = false;
  // merged bricks, dealt again as figure bricks
  BrickPool spare_;
};
