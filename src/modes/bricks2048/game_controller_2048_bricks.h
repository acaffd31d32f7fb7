#pragma once
// The falling powers-of-two board: one numbered brick at a time falls down the columns; the
// player steers it a column left or right, taps a column to send it there and lets go (or
// presses down) to drop it fast. The landed brick gathers every brick of its number joined to
// it; they slide into it and it takes its number times the power of two closest to the group's
// size. Bricks above the emptied cells fall, and new groups merge in turn. The game ends when a
// settled landing leaves the top cell of the middle column taken.
//
// The board keeps its game in a GameState2048Bricks record, written after every step. While a
// landing settles (isAnimating) nothing falls and no input or booster tap acts; every chain of
// animations belongs to the game it was started in, so a restart or an undo drops it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/base_game_controller.h"
#include "board/brick_pool.h"
#include "board/game_state_2048_bricks.h"
#include "board/random_source.h"
#include "modes/bricks2048/bricks2048_rules.h"

class GameController_2048Bricks : public BaseGameControllerT<GameState2048Bricks> {
 public:
  using CellsCompletion = std::function<void(const std::vector<Vector2Int>&)>;
  static constexpr float kEvenColumnAlpha = 0.2f;
  static constexpr float kOddColumnAlpha = 0.55f;

  // A brick sliding into its group's target and the cells it still has to pass.
  // Editor data.
  float speed = 1.f;       // rows per second of the normal fall
  float fallSpeed = 30.f;  // rows per second of the fast fall
  eng::Ref<eng::RectTransform> fieldBackGround;  // lifted over the blocker while the undo waits
  eng::Ref<eng::RectTransform> nextBrickPoint;
  eng::Ref<eng::RectTransform> columnsParent;
  eng::Prefab columnPrefab;
  bool spawnColumns = true;

  // Set by code.
  eng::Ref<NumberedBrick> nextBrick;
  eng::Ref<NumberedBrick> currentBrick;
  Vector2Int currentBrickCoords{0, 0};
  float timeSinceMoveDown = 0.f;
  bool isFalling = false;
  bool isAnimating = false;
  // Every draw of the board goes through this; null means the game's one random source.
  RandomSource* random = nullptr;

  // A landing settling, the game over, or the armed undo waiting for its tap.
  bool IsAnimating() const { return isAnimating || fieldHighlighted_; }
  Vector2Int SpawnCell() const { return Bricks2048Rules::SpawnCell(field.Size()); }
  // The falling brick; one with a fresh number at currentBrickCoords when there is none.
  NumberedBrick* CurrentBrick();

  // ---- the base's hooks ----
  void StartGame() override;
  void SaveGame() override;
  void LastChance(const ::LastChance& lastChance) override;
  void OnLastChanceCompleted() override;
  void HighlightBoosterTarget(BoosterType type, bool active) override;
  void HighlightField(bool active) override;
  void HighlightBricks(bool active) override;
  // Only the newest snapshot is ever restored (the restart after an undo clears the lists), so
  // the record keeps just that one instead of growing with every landing.
  void SaveGameState() override;
  // A booster that cleared cells holds the board until the bricks above have fallen in.
  void BoosterExecute(eng::Component* target) override;
  void OnBoostersComplete() override;
  void OnClearGame() override;
  // No star bricks here: numbers always show as text, in every theme.
  int NumberForStars() const override;

  // ---- the mode ----
  bool LoadGame();
  void OnLeft();
  void OnRight();
  void OnDown();
  void OnTapMove(int value);
  void Move(int value);
  void MoveHorizontally(int value) { Move(currentBrickCoords.x + value); }
  void MoveDown();
  void Merge(std::vector<Vector2Int> toMerge, std::function<void()> onComplete);
  void AnimateMerge(std::vector<BrickPath> brickPaths, std::function<void()> onComplete);
  void Normalize(CellsCompletion onComplete);

  NumberedBrick* SpawnBrick(Vector2Int coords, int number);
  int GetRandomNumber();
  static int GetColorIndex(int number) { return Bricks2048Rules::GetColorIndex(number); }
  // The board's numbers as they stand (0 = empty); the falling brick is not in them.
  Grid<int> Numbers() const;
  const std::vector<eng::Ref<eng::GameObject>>& Columns() const { return columns_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  const char* LogTag() const override { return "GameController_2048Bricks"; }
  RandomSource& Rng();
  // Sizes the board, its background and the preview to the object's own rectangle.
  void LayoutField();
  void SpawnColumns();
  void SpawnNextBrick();
  void SetPreviewNumber(int number);
  void SpawnStartingBricks();
  void PlaceOnGrid(NumberedBrick* brick, Vector2Int cell) const;
  void DestroyBricks();
  // After a landing's merges: the game over, or the next brick (a saved falling number when
  // given, else the preview's, which then draws anew).
  void AfterLanding(int savedCurrent = 0);
  // A resumed board that is not at rest (saved in the middle of a landing) settles first.
  void SettleResumedBoard();
  void EndGame();
  void DropCoin(NumberedBrick* target);
  void OnBrickClick(NumberedBrick* brick);
  // Whether a chain of the game numbered `generation` may still act.
  bool Current(int generation) const { return generation == generation_; }

  std::vector<eng::Ref<eng::GameObject>> columns_;
  std::vector<EventToken> inputTokens_;
  bool fieldHighlighted_ = false;
  int generation_ = 0;
  // the bricks that walked into a merge, for the next bricks to come
  BrickPool spare_;
};
