// Both boards in the real play scene, made by its launcher from their presets: the board the
// preset names, its size and coin chance, the booster row, a move by taps, and the launcher's
// reaction to the end of a game. With MB_SHOTS set the screens are written there as PNG files.
#include <cstdlib>
#include <filesystem>

#include "board/game_preset.h"
#include "board/game_starter.h"
#include "core/game_manager.h"
#include "engine/paths.h"
#include "engine/scene_manager.h"
#include "path_merge_fixture.h"
#include "platform/platform.h"
#include "play/play_scene.h"

namespace {

class PathMergePlayScene : public PathMergeTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(eng::Paths::SetDataDir(dir.Path()));
    platform::ResetAll();
    PathMergeTest::SetUp();
  }
  void TearDown() override {
    PathMergeTest::TearDown();
    platform::ResetAll();
    eng::Paths::Reset();
  }

  // "3_Play" whose launcher plays the preset of that game id, past the launcher's start; the
  // board starts in the next frame with these draws.
  GameController* Play(const std::string& gameId) {
    eng::SceneManager::Register("3_Play_PathMerge", [gameId] {
      BuildPlayScene();
      auto presets = std::make_shared<GamePresetsList>();
      presets->presets = {GamePreset::Load(gameId)};
      eng::Object::FindObjectOfType<GameStarter>()->gamePresetsList = presets;
    });
    GameManager::Instance()->game_mode = 0;
    eng::SceneManager::LoadScene("3_Play_PathMerge");
    Frame();
    starter = eng::Object::FindObjectOfType<GameStarter>();
    auto* board = starter ? dynamic_cast<GameController*>(starter->currentGame.get()) : nullptr;
    if (board) board->random = &rng;
    Frame(2);
    return board;
  }

  void Shot(const std::string& name) {
    ASSERT_TRUE(eng::Display::RenderFrame());
    if (const char* folder = std::getenv("MB_SHOTS")) {
      ASSERT_TRUE(eng::Display::SavePng((std::filesystem::path(folder) / (name + ".png")).string()));
    }
  }

  GameStarter* starter = nullptr;
};

TEST_F(PathMergePlayScene, EachPresetPlaysItsOwnBoardInThePlayScene) {
  struct Case {
    std::string id;
    bool hexagonal;
    Vector2Int size;
  };
  for (const Case& c : {Case{kSquareId, false, {7, 7}}, Case{kHexId, true, {7, 6}}}) {
    SCOPED_TRACE(c.id);
    // starting cells 0, 10, 20, 30, 40 of those left; announced 1, 2, 4
    rng = ScriptedRandom({0, 9, 18, 27, 36, 0, 1, 2});
    GameController* board = Play(c.id);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(dynamic_cast<GameControllerHexagonal*>(board) != nullptr, c.hexagonal);
    EXPECT_EQ(board->gameObject()->name, c.id);
    EXPECT_EQ(UserProgress::Current().CurrentGameId(), c.id);
    EXPECT_EQ(board->field.Size(), c.size);
    EXPECT_FLOAT_EQ(board->coinProbability, 0.08f);
    EXPECT_EQ(starter->boosters.size(), 3u);
    EXPECT_EQ(BaseGameController::Current(), board);
    ASSERT_TRUE(board->fieldAnimator);
    EXPECT_EQ(board->fieldAnimator->CurrentClip(), GameStarter::kBig);
    std::vector<int> numbers = board->Numbers().cells;
    std::erase(numbers, 0);
    EXPECT_EQ(numbers, (std::vector<int>{2, 4, 8, 16, 32}));
    EXPECT_EQ(NextNumbers(board), (std::vector<int>{1, 2, 4}));
    // the board sits inside the scene's board panel
    eng::Vector2 field[4], area[4];
    board->fieldTransform->GetWorldCorners(field);
    starter->boardParent->GetWorldCorners(area);
    EXPECT_GE(field[0].x, area[0].x - 0.5f);
    EXPECT_LE(field[2].x, area[2].x + 0.5f);
    EXPECT_GE(field[0].y, area[0].y - 0.5f);
    EXPECT_LE(field[2].y, area[2].y + 0.5f);
    Seconds(0.5f);
    Shot("play_" + c.id);

    // taps on the screen move a brick: the 2 at (0, 0) goes to (0, 1) and the announced land
    rng = ScriptedRandom({0, 0, 0, 40, 30, 20}, {});
    Tap(board, {0, 0});
    Seconds(0.3f);
    Shot("play_" + c.id + "_picked");
    Tap(board, {0, 1});
    Settle(board);
    EXPECT_EQ(board->Numbers()[Vector2Int(0, 1)], 2);
    numbers = board->Numbers().cells;
    std::erase(numbers, 0);
    EXPECT_EQ(numbers.size(), 8u);
    EXPECT_EQ(board->gameState->Score(), 0);
    EXPECT_TRUE(eng::PlayerPrefs::HasKey(c.id));
    Shot("play_" + c.id + "_moved");
  }
}

TEST_F(PathMergePlayScene, TheEndOfAGameCoversTheBoardAndFreezesTheBoosters) {
  auto state = Saved({"1 2 1 2 1 2 1", "2 1 2 1 2 1 2", "1 2 1 2 1 2 1", "2 1 2 1 2 1 2", "1 2 1 2 1 2 1",
                      "2 1 2 1 2 1 2", "4 . 1 2 1 2 1"},
                     {8, 8, 8});
  UserProgress::Current().SetGameState<GameState>(kSquareId, state);
  GameController* board = Play(kSquareId);
  ASSERT_NE(board, nullptr);
  ASSERT_FALSE(starter->fieldBlocker->activeSelf());
  rng = ScriptedRandom({0, 0, 0, 0});
  Tap(board, {0, 0});
  Tap(board, {1, 0});
  Seconds(2.f);
  EXPECT_TRUE(state->IsGameOver());
  EXPECT_TRUE(starter->fieldBlocker->activeSelf());
  Shot("play_game_over");
}

}  // namespace
