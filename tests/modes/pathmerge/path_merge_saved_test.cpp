// Saved games: a game resumes where it stopped; records that cannot resume start a new game
// on the same record; the presets make playable boards under their own game ids.
#include <filesystem>

#include "engine/log.h"
#include "engine/resources.h"
#include "path_merge_fixture.h"

namespace {

class PathMergeSaved : public PathMergeTest {};

TEST_F(PathMergeSaved, ANewGameHasFiveStartingBricksOnDistinctRandomCells) {
  // indexes into the cells left, x outer and y inner; then the three announced numbers
  rng = ScriptedRandom({10, 20, 30, 40, 0, 3, 2, 1});
  GameController* board = MakeBoard(false);
  EXPECT_EQ(Rows(board), ". . . . . . .\n"
                         ". . . . . . .\n"
                         ". . . . 8 . .\n"
                         ". 2 . . . . .\n"
                         ". . . . . . .\n"
                         ". . . . . . 16\n"
                         "32 . . 4 . . .\n");
  EXPECT_EQ(NextNumbers(board), (std::vector<int>{8, 4, 2}));
  const std::vector<std::pair<int, int>> ranges{{0, 49}, {0, 48}, {0, 47}, {0, 46}, {0, 45}, {0, 4}, {0, 4}, {0, 4}};
  EXPECT_EQ(rng.Ranges(), ranges);
  EXPECT_EQ(UserProgress::Current().CurrentGameId(), kSquareId);
  EXPECT_EQ(board->gameState->field, board->Numbers().cells);
  EXPECT_TRUE(eng::PlayerPrefs::HasKey(kSquareId));
}

TEST_F(PathMergeSaved, APlayedGameResumesFromTheStoreWithItsBoardNextBricksScoreAndUndoStep) {
  rng = ScriptedRandom({10, 20, 30, 40, 0, 3, 2, 1, 0, 0, 0, 5, 5, 5});
  GameController* board = MakeBoard(false);
  Move(board, {0, 0}, {0, 1});
  Settle(board);
  board->gameState->SetScore(40);
  board->SaveGame();
  const std::string rows = Rows(board);
  const std::vector<int> next = NextNumbers(board);
  ASSERT_EQ(board->gameState->fieldSaves.size(), 1u);
  eng::Object::Destroy(board->gameObject());
  Frame();

  UserProgress::ResetCurrent();  // read back from the preference store
  rng = ScriptedRandom();
  GameController* resumed = MakeBoard(false);
  EXPECT_EQ(Rows(resumed), rows);
  EXPECT_EQ(NextNumbers(resumed), next);
  EXPECT_EQ(resumed->gameState->Score(), 40);
  EXPECT_EQ(resumed->gameState->TopScore(), 40);
  EXPECT_EQ(resumed->gameState->fieldSaves.size(), 1u);
  EXPECT_TRUE(rng.Ranges().empty()) << "a resumed game draws nothing";
  EXPECT_EQ(UserProgress::Current().CurrentGameId(), kSquareId);
}

TEST_F(PathMergeSaved, RecordsThatCannotResumeStartANewGameOnTheSameRecord) {
  struct Case {
    const char* what;
    std::shared_ptr<GameState> state;
  };
  auto over = Saved({"2 4 .", ". . .", ". . ."}, {1, 2, 4}, 90);
  over->isGameOver = true;
  auto shortField = Saved({"2 4", ". ."}, {1, 2, 4}, 90);
  auto noField = Saved({}, {1, 2, 4}, 90);
  for (auto* s : {over.get(), shortField.get(), noField.get()}) {
    s->topScore = 300;
    s->fieldSaves.push_back(GameSave{5, {1}, {1}});
  }
  const Case cases[] = {{"over", over}, {"wrong size", shortField}, {"no board", noField}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rng = ScriptedRandom({0, 0, 0, 0, 0, 0, 0, 0});
    GameController* board = MakeBoard(false, c.state, {3, 3}, "Case" + std::to_string(n++));
    EXPECT_EQ(Rows(board), "8 . .\n4 32 .\n2 16 .\n");
    EXPECT_EQ(board->gameState->Score(), 0);
    EXPECT_EQ(board->gameState->TopScore(), 300);
    EXPECT_FALSE(board->gameState->IsGameOver());
    EXPECT_TRUE(board->gameState->fieldSaves.empty()) << "the last game's undo steps are gone";
    EXPECT_EQ(board->gameState.get(), c.state.get()) << "the same record";
    EXPECT_EQ(NextNumbers(board), (std::vector<int>{1, 1, 1}));
    eng::Object::Destroy(board->gameObject());
    Frame();
  }
}

TEST_F(PathMergeSaved, AnEmptySavedBoardReceivesTheAnnouncedBricksAtOnce) {
  rng = ScriptedRandom({3, 3, 3, 0, 0, 0});
  GameController* board = MakeBoard(false, Saved({". . .", ". . .", ". . ."}, {2, 4, 1}), {3, 3});
  Settle(board);
  EXPECT_EQ(Rows(board), "1 . .\n4 . .\n2 . .\n");
  EXPECT_EQ(NextNumbers(board), (std::vector<int>{8, 8, 8}));
  EXPECT_EQ(board->gameState->field, board->Numbers().cells);
  EXPECT_EQ(board->gameState->nextBricks, (std::vector<int>{8, 8, 8}));
}

TEST_F(PathMergeSaved, ABoardSavedFullEndsAtOnceInsteadOfWaitingForAMoveThatCannotCome) {
  int overs = 0;
  auto state = Saved({"1 2 1", "2 1 2", "1 2 1"}, {1, 2, 4});
  UserProgress::Current().SetGameState<GameState>(kSquareId, state);
  eng::GameObject* go = eng::PrefabRegistry::Instantiate(PathMergePrefabs::kSquarePath, area->transform());
  go->name = kSquareId;
  auto* board = go->GetComponent<GameController>();
  board->bricksCount = {3, 3};
  board->GameOver.Subscribe([&overs] { ++overs; });
  Frame();
  EXPECT_EQ(overs, 1);
  EXPECT_TRUE(state->IsGameOver());
  EXPECT_TRUE(board->isAnimating);
}

TEST_F(PathMergeSaved, SavedNextNumbersBelowOneAreDrawnAnew) {
  rng = ScriptedRandom({2});
  eng::Debug::BeginCapture();
  GameController* board = MakeBoard(false, Saved({". .", "2 ."}, {4, 0, 8}), {2, 2});
  EXPECT_TRUE(eng::Debug::CapturedContains("[GameController] Saved next bricks below 1"));
  eng::Debug::EndCapture();
  EXPECT_EQ(NextNumbers(board), (std::vector<int>{4, 4, 8}));
}

// What the launcher reads of a preset: the template that makes its board, the grid and the
// coin chance.
struct PresetRecord {
  struct Size {
    int x = 0, y = 0;
    template <class V>
    void Visit(V& v) {
      v("x", x);
      v("y", y);
    }
  };
  std::string templatePath;
  Size bricksCount;
  float coinProbability = -1.f;
  template <class V>
  void Visit(V& v) {
    v("template", templatePath);
    v("bricksCount", bricksCount);
    v("coinProbability", coinProbability);
  }
};

TEST_F(PathMergeSaved, EachPresetMakesAPlayableBoardUnderItsOwnGameId) {
  struct Case {
    std::string id;
    bool hexagonal;
  };
  for (const Case& c : {Case{kSquareId, false}, Case{kHexId, true}}) {
    SCOPED_TRACE(c.id);
    PresetRecord preset;
    ASSERT_TRUE(eng::Resources::LoadRecord("Presets/" + c.id, preset));
    ASSERT_TRUE(eng::PrefabRegistry::Has(preset.templatePath)) << preset.templatePath;
    EXPECT_GE(preset.bricksCount.x, 5);
    EXPECT_GE(preset.bricksCount.y, 5);
    EXPECT_GT(preset.coinProbability, 0.f);
    EXPECT_LT(preset.coinProbability, 1.f);

    // as the launcher does: made from the template, named after the preset, sized from it
    eng::GameObject* go = eng::PrefabRegistry::Instantiate(preset.templatePath, area->transform());
    go->name = c.id;
    auto* board = go->GetComponent<GameController>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(dynamic_cast<GameControllerHexagonal*>(board) != nullptr, c.hexagonal);
    board->bricksCount = {preset.bricksCount.x, preset.bricksCount.y};
    board->coinProbability = preset.coinProbability;
    Frame();
    EXPECT_EQ(board->field.Size(), Vector2Int(preset.bricksCount.x, preset.bricksCount.y));
    EXPECT_EQ(board->EmptyBricks().size(), static_cast<std::size_t>(preset.bricksCount.x * preset.bricksCount.y));
    std::vector<int> numbers = board->Numbers().cells;
    std::erase(numbers, 0);
    EXPECT_EQ(numbers.size(), 5u);
    EXPECT_EQ(board->nextBricks.size(), 3u);
    EXPECT_EQ(UserProgress::Current().CurrentGameId(), c.id);
    EXPECT_TRUE(eng::PlayerPrefs::HasKey(c.id));
    EXPECT_EQ(BaseGameController::Current(), board);
    // the board fits inside the room it was given
    eng::Vector2 corners[4], room[4];
    board->fieldTransform->GetWorldCorners(corners);
    area->rectTransform()->GetWorldCorners(room);
    EXPECT_GE(corners[0].x, room[0].x);
    EXPECT_LE(corners[2].x, room[2].x);
    EXPECT_GE(corners[0].y, room[0].y);
    EXPECT_LE(corners[2].y, room[2].y);
    eng::Object::Destroy(go);
    Frame();
  }
}

}  // namespace
