// The carousel's last chance on a board whose clear is animated: the path-merge board's centre
// explosion takes its bricks a moment after it starts, so the price is held in a note until the
// board is saved cleared.
#include "art/effect_library.h"
#include "board/game_selector.h"
#include "core/data.h"
#include "core/last_chance_claim.h"
#include "core/user_progress.h"
#include "engine/json_record.h"
#include "home/boards_scene.h"
#include "home_fixture.h"
#include "modes/merge/merge_board_prefab.h"
#include "modes/pathmerge/game_controller.h"
#include "modes/pathmerge/path_merge_prefabs.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"

namespace {

class BoardsLastChance : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    art::EffectLibrary::RegisterStandardEffects();
    RegisterMergeBoardPrefab();
    RegisterPathMergePrefabs();
    eng::SceneManager::Register(Data::scene_boards, [] { BuildBoardsScene(); });
  }

  GameController* OpenSquarePage() {
    StartHome();
    UntilHomeSettled();
    Tap("Btn_Boards");
    for (int i = 0; i < 300 && Scene() != Data::scene_boards; ++i) engine->StepFrames(1);
    engine->StepSeconds(1.f);
    selector = eng::Object::FindObjectOfType<GameSelector>();
    if (!selector) return nullptr;
    for (int i = 0; i < selector->gamePresetsList->Count(); ++i) {
      if (const GamePreset* p = selector->CurrentPreset(); p && p->name == "PathMerge_Square") break;
      Tap("Btn_Boards_Next");
    }
    engine->StepFrames(2);
    return dynamic_cast<GameController*>(selector->currentGame.get());
  }
  void TapCell(GameController* board, Vector2Int c) {
    const Brick* cell = board->EmptyBricks()[static_cast<std::size_t>(c.x * board->field.height + c.y)].get();
    eng::Input::QueueTap(eng::Input::ScreenToCanvas(cell->transform()->position()));
    while (!eng::Input::QueueIdle()) engine->StepFrames(1);
    engine->StepFrames(1);
  }

  // What the overlay's coin bar shows (it does not follow the record by itself).
  static int BarCoins() {
    CommonUI* ui = CtrHome::Overlay();
    return ui && ui->_CoinGem ? ui->_CoinGem->ShownCoin() : -1;
  }

  GameSelector* selector = nullptr;
};

TEST_F(BoardsLastChance, TheExplosionsPriceIsHeldInANoteUntilTheBoardIsSavedCleared) {
  UserProgress::Current().SetCoins(500);
  // two cells from full with no four equal neighbours anywhere
  GameState saved;
  Grid<int> g(7, 7, 0);
  const int numbers[] = {2, 4, 8, 16};
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 7; ++y) g[{x, y}] = numbers[(x + 2 * y) % 4];
  g[{5, 0}] = 0;
  g[{6, 0}] = 0;
  saved.field = g.cells;
  saved.nextBricks = {1, 1, 1};
  eng::PlayerPrefs::SetString("PathMerge_Square", eng::Json::ToString(saved));

  GameController* board = OpenSquarePage();
  ASSERT_NE(board, nullptr);
  TapCell(board, {4, 0});
  TapCell(board, {5, 0});
  engine->StepSeconds(4.f);
  ASSERT_TRUE(board->gameState->IsGameOver());
  ASSERT_TRUE(Shown("Btn_Boards_LastChance"));

  ASSERT_EQ(BarCoins(), 500);
  Tap("Btn_Boards_LastChance");
  // paid at once, and the coin bar says so; the bricks still stand, so the note holds the price
  EXPECT_EQ(UserProgress::Current().Coins(), 400);
  EXPECT_EQ(BarCoins(), 400);
  ASSERT_TRUE(LastChanceClaim::Current());
  EXPECT_EQ(LastChanceClaim::Current()->game, "PathMerge_Square");
  EXPECT_EQ(LastChanceClaim::Current()->coins, 100);

  engine->StepSeconds(2.f);
  EXPECT_FALSE(board->gameState->IsGameOver());
  for (int x = 2; x <= 4; ++x)
    for (int y = 2; y <= 4; ++y) EXPECT_EQ((board->Numbers()[{x, y}]), 0) << x << "," << y;
  EXPECT_FALSE(LastChanceClaim::Current());
  GameState stored;
  ASSERT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString("PathMerge_Square"), stored));
  EXPECT_FALSE(stored.isGameOver);
  EXPECT_EQ(UserProgress::Current().Coins(), 400);
}

TEST_F(BoardsLastChance, APageLeftBeforeTheExplosionEndsGivesThePriceBack) {
  UserProgress::Current().SetCoins(500);
  GameState saved;
  Grid<int> g(7, 7, 0);
  const int numbers[] = {2, 4, 8, 16};
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 7; ++y) g[{x, y}] = numbers[(x + 2 * y) % 4];
  g[{5, 0}] = 0;
  g[{6, 0}] = 0;
  saved.field = g.cells;
  saved.nextBricks = {1, 1, 1};
  eng::PlayerPrefs::SetString("PathMerge_Square", eng::Json::ToString(saved));

  GameController* board = OpenSquarePage();
  ASSERT_NE(board, nullptr);
  TapCell(board, {4, 0});
  TapCell(board, {5, 0});
  engine->StepSeconds(4.f);
  ASSERT_TRUE(Shown("Btn_Boards_LastChance"));
  Tap("Btn_Boards_LastChance");
  ASSERT_EQ(UserProgress::Current().Coins(), 400);
  Tap("Btn_Boards_Next");  // away before the bricks go
  engine->StepFrames(2);
  EXPECT_EQ(UserProgress::Current().Coins(), 500);
  EXPECT_EQ(BarCoins(), 500);
  EXPECT_FALSE(LastChanceClaim::Current());
}

}  // namespace
