// Saved games: a game resumes where it stopped; records that cannot resume start a new game
// on the same record; the presets make playable boards under their own game ids.
#include <filesystem>

#include "board/game_preset.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "path_merge_fixture.h"

namespace {

// Each board test lets a board start with or without a saved record, then compares its grid,
// announced numbers and record with what is expected. Random draws come from a script, so one list
// settles both cells and numbers, in the order the board asks for them. Records are kept by game
// id in the user progress and the preference store, which is how a second board can take up what
// an earlier one left. The last two tests load presets and start no board.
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
  // The first eight draws build the new game. The move merges nothing, so it uses six more: three
  // for the fresh announced numbers, then three for the cells where the old ones land.
  rng = ScriptedRandom({10, 20, 30, 40, 0, 3, 2, 1, 0, 0, 0, 5, 5, 5});
  GameController* board = MakeBoard(false);
  Move(board, {0, 0}, {0, 1});
  Settle(board);
  board->gameState->SetScore(40);
  // The score was set by hand after the move, so it has to be saved again before the board goes.
  board->SaveGame();
  const std::string rows = Rows(board);
  const std::vector<int> next = NextNumbers(board);
  ASSERT_EQ(board->gameState->fieldSaves.size(), 1u);
  eng::Object::Destroy(board->gameObject());
  Frame();

  UserProgress::ResetCurrent();  // read back from the preference store
  // The script is empty, so a resumed board has no draws to use.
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
  // This board has the right size and free cells, so only the game-over flag keeps it from
  // resuming.
  auto over = Saved({"2 4 .", ". . .", ". . ."}, {1, 2, 4}, 90);
  over->isGameOver = true;
  auto shortField = Saved({"2 4", ". ."}, {1, 2, 4}, 90);
  auto noField = Saved({}, {1, 2, 4}, 90);
  for (auto* s : {over.get(), shortField.get(), noField.get()}) {
    s->topScore = 300;
    // A leftover undo step with a score of 5 and a single cell, which must not survive into the
    // new game.
    s->fieldSaves.push_back(GameSave{5, {1}, {1}});
  }
  const Case cases[] = {{"over", over}, {"wrong size", shortField}, {"no board", noField}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Index 0 takes the first free cell each time, so 2, 4 and 8 fill column 0 upwards and 16 and
    // 32 start column 1. The last three zeros announce 1, 1, 1.
    rng = ScriptedRandom({0, 0, 0, 0, 0, 0, 0, 0});
    // A game id of its own for each case keeps one case's stored record from reaching the next.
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
  // The fresh numbers are drawn before the saved ones land: 3, 3, 3 announces 8, 8, 8. The zeros
  // then put 2, 4 and 1 into the first free cell in turn, filling column 0 from the bottom.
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
  // No two equal numbers touch and no cell is free, so there is neither a merge nor a move left.
  auto state = Saved({"1 2 1", "2 1 2", "1 2 1"}, {1, 2, 4});
  UserProgress::Current().SetGameState<GameState>(kSquareId, state);
  eng::GameObject* go = eng::PrefabRegistry::Instantiate(PathMergePrefabs::kSquarePath, area->transform());
  // The object's name is the game id, so it has to match the key the record was set under.
  go->name = kSquareId;
  auto* board = go->GetComponent<GameController>();
  board->bricksCount = {3, 3};
  // The board is put together by hand because the game ends in its first frame; the listener and
  // the size must be in place before that frame runs.
  board->GameOver.Subscribe([&overs] { ++overs; });
  Frame();
  EXPECT_EQ(overs, 1);
  EXPECT_TRUE(state->IsGameOver());
  // The board stays closed to taps once the game has ended.
  EXPECT_TRUE(board->isAnimating);
}

TEST_F(PathMergeSaved, SavedNextNumbersBelowOneAreDrawnAnew) {
  // A single draw is scripted because only the 0 is replaced: index 2 gives 4, and the saved 4 and
  // 8 keep their places.
  rng = ScriptedRandom({2});
  eng::Debug::BeginCapture();
  GameController* board = MakeBoard(false, Saved({". .", "2 ."}, {4, 0, 8}), {2, 2});
  EXPECT_TRUE(eng::Debug::CapturedContains("[GameController] Saved next bricks below 1"));
  eng::Debug::EndCapture();
  EXPECT_EQ(NextNumbers(board), (std::vector<int>{4, 4, 8}));
}

TEST_F(PathMergeSaved, ThePresetsNameTheRegisteredBoardsWithTheirSizeCoinsAndBoosters) {
  struct Case {
    std::string id, templatePath;
    Vector2Int size;
  };
  for (const Case& c : {Case{kSquareId, PathMergePrefabs::kSquarePath, {7, 7}},
                        Case{kHexId, PathMergePrefabs::kHexagonalPath, {7, 6}}}) {
    SCOPED_TRACE(c.id);
    eng::Debug::BeginCapture();
    std::shared_ptr<GamePreset> preset = GamePreset::Load(c.id);
    // Ending the capture before the first ASSERT matters, since a failed ASSERT leaves the test at
    // once and would leave the capture running.
    const auto complaints = eng::Debug::EndCapture();
    ASSERT_TRUE(preset);
    EXPECT_TRUE(complaints.empty()) << complaints.front().second;
    EXPECT_EQ(preset->gameTemplate, c.templatePath);
    EXPECT_TRUE(eng::PrefabRegistry::Has(preset->gameTemplate));
    EXPECT_EQ(preset->bricksCount, c.size);
    EXPECT_FLOAT_EQ(preset->coinProbability, 0.08f);
    EXPECT_EQ(preset->BoosterConfigs().size(), 3u);
  }
}

TEST_F(PathMergeSaved, ACoinChanceOutsideZeroToOneIsKeptInsideWithALogLine) {
  TempDir data{"mb-presets"};
  data.Write("Presets/Greedy.json", R"({"template": "Boards/GameController", "coinProbability": 3.5})");
  data.Write("Presets/Stingy.json", R"({"template": "Boards/GameController", "coinProbability": -1})");
  // The resource root is shared by the whole process, so it is put back before the ASSERT below
  // can leave the test; otherwise later tests would look for their presets in the temporary
  // folder.
  const std::filesystem::path root = eng::Resources::Root();
  eng::Resources::SetRoot(data.Path());
  eng::Debug::BeginCapture();
  auto greedy = GamePreset::Load("Greedy");
  auto stingy = GamePreset::Load("Stingy");
  EXPECT_TRUE(eng::Debug::CapturedContains("[GamePreset] Greedy: coin probability outside 0 to 1; 1 is used"));
  EXPECT_TRUE(eng::Debug::CapturedContains("[GamePreset] Stingy: coin probability outside 0 to 1; 0 is used"));
  eng::Debug::EndCapture();
  eng::Resources::SetRoot(root);
  ASSERT_TRUE(greedy && stingy);
  EXPECT_EQ(greedy->coinProbability, 1.f);
  EXPECT_EQ(stingy->coinProbability, 0.f);
}

}  // namespace
