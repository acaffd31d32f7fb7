// The falling board in play: the opening, steering by keys and touches, the fall clock, the
// merges and their cascade, coins, the game over, saving and resuming, the undo, and the down
// key with a booster armed.
#include <algorithm>
#include <gtest/gtest.h>

#include "bricks2048_fixture.h"
#include "engine/log.h"

namespace {

TEST_F(Bricks2048Test, ANewGameOpensWithEveryPowerOnceInTheBottomRow) {
  // the falling number, five picks of the opening row, the preview's number
  for (int v : {2, 4, 0, 2, 1, 0, 3}) rng.Push(v);
  Board* board = MakeBoard(nullptr);
  EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . .",
                               "32 2 16 8 4"}));
  EXPECT_EQ(Falling(board), 4);
  EXPECT_EQ(board->currentBrickCoords, (Vector2Int{2, 6}));
  EXPECT_EQ(Preview(board), 8);
  EXPECT_TRUE(rng.Errors().empty());
  const GameState2048Bricks stored = Stored();
  EXPECT_EQ(stored.score, 0);
  EXPECT_FALSE(stored.isGameOver);
  EXPECT_EQ(stored.currentBrick, 4);
  EXPECT_EQ(stored.nextBrick, 8);
  EXPECT_EQ(stored.field.size(), 35u);
  EXPECT_EQ(stored.field[2 * 7 + 0], 16);  // column 2, row 0
}

TEST_F(Bricks2048Test, KeysAndColumnTapsSteerTheBrickAlongFreeCells) {
  Board* board = MakeBoard({". . . . .", ". . . . .", "4 . . . .", "2 8 . . 16"}, 4, 2);
  ASSERT_EQ(board->currentBrickCoords, (Vector2Int{2, 3}));
  struct Step {
    const char* what;
    int expectedColumn;
  };
  auto key = [&](eng::KeyCode k) {
    eng::Input::InjectKeyDown(k);
    Frame();
    eng::Input::InjectKeyUp(k);
    Frame();
  };
  key(eng::KeyCode::LeftArrow);
  EXPECT_EQ(board->currentBrickCoords.x, 1);
  key(eng::KeyCode::LeftArrow);
  key(eng::KeyCode::LeftArrow);  // the board's edge
  EXPECT_EQ(board->currentBrickCoords.x, 0);
  key(eng::KeyCode::RightArrow);
  EXPECT_EQ(board->currentBrickCoords.x, 1);

  // a press on a column strip sends it there, a drag over the strips follows the finger
  eng::Input::InjectPointerDown(CanvasOfColumn(board, 4));
  Frame();
  EXPECT_EQ(board->currentBrickCoords.x, 4);
  eng::Input::InjectPointerMove(CanvasOfColumn(board, 3));
  Frame();
  EXPECT_EQ(board->currentBrickCoords.x, 3);
  EXPECT_FALSE(board->isFalling);
  // lifting the finger drops it fast
  eng::Input::InjectPointerUp(CanvasOfColumn(board, 3));
  Frame();
  EXPECT_TRUE(board->isFalling);
  Settle(board);
  EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", "4 . . . .", "2 8 . 4 16"}));
}

TEST_F(Bricks2048Test, ATapBehindATakenCellOfTheRowLeavesTheBrickAndTheReleaseStillDropsIt) {
  Board* board = MakeBoard({". . . . .", ". 8 . . .", ". 4 . . .", "2 16 . . 32"}, 4, 2);
  board->MoveDown();  // into row 2, beside the 8
  ASSERT_EQ(board->currentBrickCoords, (Vector2Int{2, 2}));
  eng::Input::InjectPointerDown(CanvasOfColumn(board, 0));
  Frame();
  EXPECT_EQ(board->currentBrickCoords.x, 2);
  eng::Input::InjectPointerUp(CanvasOfColumn(board, 0));
  Frame();
  EXPECT_TRUE(board->isFalling);
  Settle(board);
  EXPECT_EQ(Rows(board), Text({". . . . .", ". 8 . . .", ". 4 . . .", "2 16 4 . 32"}));
}

TEST_F(Bricks2048Test, TheFallClockStepsARowAtTheNormalAndTheFastSpeed) {
  Board* board = MakeBoard({". . . . .", ". . . . .", ". . . . .", ". . . . .", "2 4 . 8 16"}, 4, 2);
  board->speed = 2.f;  // a row every half second
  Seconds(0.45f);
  EXPECT_EQ(board->currentBrickCoords.y, 4);
  Seconds(0.1f);
  EXPECT_EQ(board->currentBrickCoords.y, 3);
  EXPECT_EQ(Stored().CurrentBrickCoords(), (Vector2Int{2, 3})) << "every row is saved";
  board->fallSpeed = 20.f;
  board->OnDown();  // one row at once, then one every twentieth of a second
  EXPECT_EQ(board->currentBrickCoords.y, 2);
  Seconds(0.06f);
  EXPECT_EQ(board->currentBrickCoords.y, 1);
  // steering waits for the landing
  board->OnLeft();
  EXPECT_EQ(board->currentBrickCoords.x, 2);
}

struct MergeCase {
  const char* name;
  std::vector<std::string> rows;
  int falling;
  int column;
  std::vector<std::string> after;
  int score;
};

class Bricks2048Merges : public Bricks2048Test, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(Bricks2048Merges, TheLandedBrickTakesItsNumberTimesThePowerClosestToTheGroup) {
  const MergeCase& c = GetParam();
  Board* board = MakeBoard(c.rows, c.falling, 2, 100);
  Drop(board, c.column);
  std::string after;
  for (const std::string& r : c.after) after += r + "\n";
  EXPECT_EQ(Rows(board), after);
  EXPECT_EQ(board->gameState->Score(), 100 + c.score);
  EXPECT_EQ(Stored().score, 100 + c.score);
  // the next brick takes the preview's number
  EXPECT_EQ(Falling(board), 2);
  EXPECT_EQ(board->currentBrickCoords, board->SpawnCell());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Bricks2048Merges,
    ::testing::Values(
        MergeCase{"TwoFours", {". . . . .", ". . . . .", ". . . . .", "2 4 . 32 16"}, 4, 2,
                  {". . . . .", ". . . . .", ". . . . .", "2 . 8 32 16"}, 8},
        MergeCase{"FourTwos", {". . . . .", ". . . . .", ". 2 . . .", "4 2 2 16 ."}, 2, 2,
                  {". . . . .", ". . . . .", ". . . . .", "4 . 8 16 ."}, 8},
        MergeCase{"FiveTwosTimesFour", {". . . . .", ". . . . .", "2 2 . . .", "4 2 2 32 ."}, 2, 2,
                  {". . . . .", ". . . . .", ". . . . .", "4 . 8 32 ."}, 8},
        MergeCase{"SevenTwosTimesEight", {". . . . .", "2 . . . .", "2 2 . . .", "2 2 2 64 ."}, 2, 2,
                  {". . . . .", ". . . . .", ". . . . .", ". . 16 64 ."}, 16},
        MergeCase{"EightTwosTimesEight", {". . . . .", "2 2 . . .", "2 2 . . .", "2 2 2 64 ."}, 2, 2,
                  {". . . . .", ". . . . .", ". . . . .", ". . 16 64 ."}, 16},
        // the bricks above the emptied cell fall; the grown brick then touches an equal one
        // and takes it in
        MergeCase{"Cascade", {". . . . .", ". . . . .", ". 8 . . .", "2 4 . . 32"}, 4, 2,
                  {". . . . .", ". . . . .", ". . . . .", "2 . 16 . 32"}, 24},
        // landed in the spawn cell, the grown brick falls out of it and down the column,
        // taking each equal brick it meets: the game goes on
        MergeCase{"ChainOutOfTheSpawnCell", {". . . . .", ". . 4 . .", ". . 8 . .", "2 4 16 8 2"}, 4, 2,
                  {". . . . .", ". . . . .", ". . . . .", "2 4 32 8 2"}, 8 + 16 + 32},
        MergeCase{"NoEqualNeighbour", {". . . . .", ". . . . .", ". . . . .", "2 8 . 32 16"}, 4, 2,
                  {". . . . .", ". . . . .", ". . . . .", "2 8 4 32 16"}, 0}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// Two groups in one step: only the target of the group whose slide ends last grows and scores;
// the other's bricks vanish into an unchanged target.
TEST_F(Bricks2048Test, OfTwoGroupsInOneStepOnlyTheLastToArriveGrows) {
  Board* board = MakeBoard({". . . . .", ". . . . .", "4 . . . .", "4 . 2 2 2"}, 16, 2);
  board->Merge({{0, 1}, {2, 0}}, [] {});
  Settle(board);
  EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . .", "4 . 8 . ."}));
  EXPECT_EQ(board->gameState->Score(), 8);
}

// The brick that slid into the merge is the next one to fall: made again from the template it
// would look and behave the same, so none is made. It steers, carries the preview's number, sits
// in its cell's size and takes no touch (the column strips under it do).
TEST_F(Bricks2048Test, TheBrickThatSlidIntoAMergeFallsNextAsANewOneWould) {
  Board* board = MakeBoard({". . . . .", ". . . . .", ". . . . .", "2 4 . 32 16"}, 4, 2);
  std::vector<eng::Ref<NumberedBrick>> before;
  for (const eng::Ref<NumberedBrick>& b : board->field.cells)
    if (b) before.push_back(b);
  before.push_back(board->currentBrick);
  Drop(board, 2);
  ASSERT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . .", "2 . 8 32 16"}));
  NumberedBrick* next = board->currentBrick.get();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(std::any_of(before.begin(), before.end(), [next](const eng::Ref<NumberedBrick>& b) { return b.get() == next; }));
  EXPECT_EQ(next->label->text, "2");
  EXPECT_EQ(next->transform()->localScale(), eng::Vector3::one());
  EXPECT_EQ(next->Rect()->sizeDelta, board->field[Vector2Int(2, 0)]->Rect()->sizeDelta);
  EXPECT_FALSE(next->sprite->raycastTarget);
  const eng::Vector2 column = CanvasOfColumn(board, 4);
  for (const eng::RaycastResult& hit : eng::EventSystem::RaycastAll(column))
    EXPECT_FALSE(hit.gameObject->transform()->IsChildOf(next->transform())) << hit.gameObject->name;
  Drop(board, 4);
  EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . 2", "2 . 8 32 16"}));
}

TEST_F(Bricks2048Test, AMergeDropsACoinBelowTheCoinChanceAndStoresItWithTheBoard) {
  struct Case {
    float draw;
    int coins;
  } cases[] = {{0.49f, 1}, {0.5f, 0}, {0.9f, 0}};
  for (const Case& c : cases) {
    UserProgress::Current().SetCoins(10);
    Board* board = MakeBoard({". . . . .", ". . . . .", ". . . . .", "2 4 . 32 16"}, 4, 2);
    board->coinProbability = 0.5f;
    ScriptedRandom draws({1}, {c.draw});
    board->random = &draws;
    Drop(board, 2);
    EXPECT_EQ(UserProgress::Current().Coins(), 10 + c.coins) << c.draw;
    EXPECT_NE(eng::PlayerPrefs::GetString("UserProgress").find("\"coins\":" + std::to_string(10 + c.coins)),
              std::string::npos);
    EXPECT_EQ(Stored().score, 8);
    eng::Object::DestroyImmediate(board->gameObject());
  }
}

// A game stopped right after a coin was paid resumes from the board the coin was paid for:
// the landed brick does not fall (and pay) again, and the preview's number comes in.
TEST_F(Bricks2048Test, AGameStoppedAtItsCoinResumesAfterTheMergeItPaidFor) {
  UserProgress::Current().SetCoins(3);
  Board* board = MakeBoard({". . . . .", ". . . . .", ". . . . .", "2 4 . 32 16"}, 4, 8);
  board->coinProbability = 1.f;
  std::string atCoin;
  UserProgress::Current().ProgressUpdate.Subscribe([&atCoin] {
    if (atCoin.empty()) atCoin = eng::PlayerPrefs::GetString(kId, "");
  });
  Drop(board, 2);
  ASSERT_FALSE(atCoin.empty());
  eng::Object::Destroy(board->gameObject());
  Frame();
  eng::PlayerPrefs::SetString(kId, atCoin);  // what the store held when the game stopped
  UserProgress::ResetCurrent();
  EXPECT_EQ(UserProgress::Current().Coins(), 4);

  board = MakeBoard(nullptr, {5, 4});
  Settle(board);
  EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . .", "2 . 8 32 16"}));
  EXPECT_EQ(UserProgress::Current().Coins(), 4);
  EXPECT_EQ(Falling(board), 8);
  EXPECT_EQ(board->gameState->Score(), 8);
}

TEST_F(Bricks2048Test, ALandingThatLeavesTheSpawnCellTakenEndsTheGame) {
  struct Case {
    std::vector<std::string> rows;
    int column;
    bool over;
  } cases[] = {
      {{". . . . .", ". . 2 . .", ". . 8 . .", "2 4 16 8 2"}, 2, true},
      // a full column beside the middle one is no end
      {{"8 . . . .", "2 . . . .", "4 . 8 . .", "2 4 16 8 2"}, 1, false},
  };
  for (const Case& c : cases) {
    Board* board = MakeBoard(c.rows, 4, 2);
    int overs = 0;
    board->GameOver.Subscribe([&overs] { ++overs; });
    Drop(board, c.column);
    EXPECT_EQ(overs, c.over ? 1 : 0);
    EXPECT_EQ(Stored().isGameOver, c.over);
    EXPECT_EQ(board->IsAnimating(), c.over);
    if (c.over) {
      EXPECT_EQ(board->currentBrick.get(), nullptr);
      const std::string rows = Rows(board);
      board->OnDown();
      Seconds(1.f);
      EXPECT_EQ(Rows(board), rows) << "the board stays frozen";
    }
    eng::Object::DestroyImmediate(board->gameObject());
  }
}

TEST_F(Bricks2048Test, AResumedGameHasItsBoardAndItsFallingNumberBackAtTheSpawnCell) {
  Board* board = MakeBoard({". . . . .", ". . . . .", ". . . . .", "2 8 . 32 16"}, 4, 16, 40);
  rng.Push(3);  // the preview after the landing
  board->OnRight();
  board->MoveDown();  // the 4 stands a row lower and a column right when the game is left
  Drop(board, 2);
  ASSERT_EQ(Falling(board), 16);
  board->OnLeft();
  board->MoveDown();
  eng::Object::Destroy(board->gameObject());
  Frame();
  UserProgress::ResetCurrent();

  board = MakeBoard(nullptr, {5, 4});
  EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . .", "2 8 4 32 16"}));
  EXPECT_EQ(Falling(board), 16);
  EXPECT_EQ(board->currentBrickCoords, (Vector2Int{2, 3}));
  EXPECT_EQ(Preview(board), 8);
  EXPECT_EQ(board->gameState->Score(), 40);
}

TEST_F(Bricks2048Test, AnUnusableRecordStartsANewGame) {
  struct Case {
    const char* what;
    std::shared_ptr<GameState2048Bricks> saved;
  } cases[] = {
      {"ended", [] {
         auto s = Saved({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . .", "2 . . . ."}, 4, 2);
         s->isGameOver = true;
         return s;
       }()},
      {"another size", Saved({". . . .", "2 4 8 16"}, 4, 2)},
      {"no board", std::make_shared<GameState2048Bricks>()},
  };
  for (const Case& c : cases) {
    for (int v : {1, 0, 0, 0, 0, 0, 1}) rng.Push(v);
    c.saved->score = 99;
    eng::Debug::BeginCapture();
    Board* board = MakeBoard(c.saved);
    eng::Debug::EndCapture();
    EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . .",
                                 "2 4 8 16 32"}))
        << c.what;
    EXPECT_EQ(board->gameState->Score(), 0) << c.what;
    EXPECT_FALSE(Stored().isGameOver);
    eng::Object::DestroyImmediate(board->gameObject());
  }
}

TEST_F(Bricks2048Test, TheUndoRestoresTheBoardBeforeTheLastLandingOnce) {
  Board* board = MakeBoard({". . . . .", ". . . . .", ". . . . .", "2 4 . 32 16"}, 4, 8, 10);
  rng.Push(1);
  Drop(board, 2);
  ASSERT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . .", "2 . 8 32 16"}));
  ASSERT_EQ(board->gameState->Score(), 18);

  // the armed undo takes the board itself: the down key (or the release of a touch) fires it
  board->HighlightBoosterTarget(BoosterType::Undo, true);
  EXPECT_TRUE(board->IsAnimating());
  board->OnDown();
  board->HighlightBoosterTarget(BoosterType::Undo, false);  // the launcher disarms it
  Frame();
  EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . .", "2 4 . 32 16"}));
  EXPECT_EQ(board->gameState->Score(), 10);
  EXPECT_EQ(Falling(board), 4);
  EXPECT_EQ(board->currentBrickCoords, board->SpawnCell());
  EXPECT_FALSE(board->IsAnimating());

  // nothing left to undo: the board stays as it is
  board->HighlightBoosterTarget(BoosterType::Undo, true);
  board->OnDown();
  board->HighlightBoosterTarget(BoosterType::Undo, false);
  Frame();
  EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . .", "2 4 . 32 16"}));
  EXPECT_FALSE(Stored().fieldSaves.size() > 0);
}

// The down key reaches an armed booster only when it is the undo; any other booster stays armed
// for its brick, nothing is charged, and its disarming gives the board back.
TEST_F(Bricks2048Test, TheDownKeyLeavesABrickBoosterArmedAndTheBoardPlayable) {
  const BoosterType kinds[] = {BoosterType::ClearBrick, BoosterType::ClearNumber, BoosterType::Explosion,
                               BoosterType::ClearHorizontalLine};
  for (BoosterType kind : kinds) {
    Board* board = MakeBoard({". . . . .", ". . . . .", ". . . . .", "2 4 . 32 16"}, 4, 2);
    UserProgress::Current().SetBooster_1(3);
    UserProgress::Current().SetBooster_2(3);
    board->HighlightBoosterTarget(kind, true);
    board->OnDown();
    Settle(board);
    EXPECT_TRUE(board->isBoosterSelected);
    EXPECT_FALSE(board->isFalling);
    EXPECT_EQ(board->currentBrickCoords, board->SpawnCell());
    EXPECT_EQ(UserProgress::Current().Booster_1(), 3);
    EXPECT_EQ(UserProgress::Current().Booster_2(), 3);
    board->HighlightBoosterTarget(kind, false);
    EXPECT_FALSE(board->IsAnimating());
    Drop(board, 2);
    EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . .", "2 . 8 32 16"}));
    eng::Object::DestroyImmediate(board->gameObject());
  }
}

TEST_F(Bricks2048Test, DisarmingTheUndoLetsTheBrickFallAgain) {
  Board* board = MakeBoard({". . . . .", ". . . . .", ". . . . .", ". . . . .", "2 4 . 32 16"}, 4, 2);
  board->speed = 2.f;
  board->HighlightBoosterTarget(BoosterType::Undo, true);
  Seconds(1.f);
  EXPECT_EQ(board->currentBrickCoords.y, 4) << "no fall while the undo waits";
  board->HighlightBoosterTarget(BoosterType::Undo, false);
  Seconds(0.55f);
  EXPECT_EQ(board->currentBrickCoords.y, 3);
}

// A booster on a brick: the bricks above the cleared cell fall and merge, and the game is saved.
TEST_F(Bricks2048Test, ABrickBoosterSettlesTheBoardAfterwards) {
  Board* board = MakeBoard({". . . . .", ". 4 . . .", ". 8 . . .", "2 4 16 . ."}, 16, 2);
  UserProgress::Current().SetBooster_2(2);
  board->HighlightBoosterTarget(BoosterType::ClearBrick, true);
  board->field[{1, 1}]->OnPointerClick(*std::make_unique<eng::PointerEventData>());
  Settle(board);
  EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . .", "2 8 16 . ."}));
  EXPECT_EQ(UserProgress::Current().Booster_2(), 1);
  EXPECT_EQ(Stored().field, board->gameState->field);
  EXPECT_FALSE(board->IsAnimating());
}

}  // namespace

namespace {

// After the game over the last chance clears part of the board, the rest falls, and the next
// brick comes in; one that leaves the spawn cell taken ends the game again.
TEST_F(Bricks2048Test, TheLastChanceClearsByItsKindAndTheGameGoesOnWhenTheSpawnCellIsFree) {
  struct Case {
    const char* what;
    ::LastChance lastChance;
    std::vector<std::string> after;
    bool overAgain;
  } cases[] = {
      {"numbers up to 4", {LastChanceType::Numbers, 4, 1},
       {". . . . .", ". . . . .", ". . 8 . .", ". . 16 . .", ". . 32 8 16"}, false},
      {"the top two rows", {LastChanceType::LinesHorizontal, 4, 2},
       {". . . . .", ". . . . .", ". . 8 . .", ". . 16 . .", "2 4 32 8 16"}, false},
      {"the middle column", {LastChanceType::LinesVertical, 4, 1},
       {". . . . .", ". . . . .", ". . . . .", ". . . . .", "2 4 . 8 16"}, false},
      {"the explosion", {LastChanceType::Explosion, 4, 1},
       {". . . . .", ". . . . .", ". . . . .", ". . 4 . .", "2 4 32 8 16"}, false},
      {"the cross", {LastChanceType::CrossLines, 4, 1},
       {". . . . .", ". . . . .", ". . . . .", ". . . . .", "2 4 . 8 16"}, false},
      {"nothing up to 1", {LastChanceType::Numbers, 1, 1},
       {". . 4 . .", ". . 2 . .", ". . 8 . .", ". . 16 . .", "2 4 32 8 16"}, true},
  };
  for (const Case& c : cases) {
    Board* board = MakeBoard({". . . . .", ". . 2 . .", ". . 8 . .", ". . 16 . .", "2 4 32 8 16"}, 4, 8);
    int overs = 0;
    board->GameOver.Subscribe([&overs] { ++overs; });
    board->OnDown();
    Settle(board);
    ASSERT_EQ(overs, 1) << c.what;
    board->LastChance(c.lastChance);
    Settle(board);
    std::string after;
    for (const std::string& r : c.after) after += r + "\n";
    EXPECT_EQ(Rows(board), after) << c.what;
    EXPECT_EQ(overs, c.overAgain ? 2 : 1) << c.what;
    EXPECT_EQ(Stored().isGameOver, c.overAgain) << c.what;
    EXPECT_EQ(board->IsAnimating(), c.overAgain) << c.what;
    if (!c.overAgain) EXPECT_EQ(Falling(board), 8) << c.what;
    eng::Object::DestroyImmediate(board->gameObject());
  }
}

// While the game's time stands still (a popup, the paused carousel) the brick takes no steer.
TEST_F(Bricks2048Test, NoSteeringWhileTheGamesTimeStandsStill) {
  Board* board = MakeBoard({". . . . .", ". . . . .", ". . . . .", "2 4 . 32 16"}, 4, 8);
  eng::Time::SetTimeScale(0.f);
  board->OnLeft();
  board->OnTapMove(0);
  board->OnDown();
  EXPECT_EQ(board->currentBrickCoords, board->SpawnCell());
  EXPECT_FALSE(board->isFalling);
  eng::Time::SetTimeScale(1.f);
  board->OnLeft();
  EXPECT_EQ(board->currentBrickCoords.x, 1);
}

}  // namespace
