// The falling board as the player meets it: the home screen's Boards button, the carousel's
// page of the board, the brick steered by the arrow keys and by a finger on the columns, the
// score line, the undo button fired by the down key, and the game over with its restart and its
// last chance bought for coins.
#include "art/effect_library.h"
#include "board/booster_button.h"
#include "board/game_over_ads.h"
#include "board/game_selector.h"
#include "core/data.h"
#include "core/last_chance_claim.h"
#include "core/user_progress.h"
#include "engine/json_record.h"
#include "home/boards_scene.h"
#include "home/home_fixture.h"
#include "modes/bricks2048/bricks2048_prefabs.h"
#include "modes/bricks2048/game_controller_2048_bricks.h"
#include "modes/merge/merge_board_prefab.h"
#include "modes/pathmerge/path_merge_prefabs.h"
#include "support/board_text.h"

namespace {

// Plays the falling board through the real home and boards scenes, with a saved game in
// PlayerPrefs as the starting point. A test writes its record with SaveGame, then OpenPage walks
// to the board's page and sets `selector`, which Button reads without a check, so that order must
// hold. Key and TapAt push input through the engine's queue, and Settle waits for the landing to
// play out. Results are read from the board's numbers, the canvas texts and the records in the
// store. The parameterized test at the end starts from a half-finished purchase instead.
class Bricks2048Carousel : public HomeTest {
 protected:
  static inline const std::string kId = "Bricks2048";

  // Merge and path merge boards are registered too, because OpenPage leafs through the presets
  // until it meets kId.
  void SetUp() override {
    HomeTest::SetUp();
    art::EffectLibrary::RegisterStandardEffects();
    RegisterMergeBoardPrefab();
    RegisterPathMergePrefabs();
    RegisterBricks2048Prefabs();
    eng::SceneManager::Register(Data::scene_boards, [] { BuildBoardsScene(); });
  }

  // Home, the Boards button, then Next until the falling board's page shows.
  GameController_2048Bricks* OpenPage() {
    StartHome();
    UntilHomeSettled();
    Tap("Btn_Boards");
    // The wait is capped at 300 frames, so a scene that never loads ends in a failed test instead
    // of a hang.
    for (int i = 0; i < 300 && Scene() != Data::scene_boards; ++i) engine->StepFrames(1);
    engine->StepSeconds(1.f);  // the loader lets go
    selector = eng::Object::FindObjectOfType<GameSelector>();
    if (!selector) return nullptr;
    // One tap per preset at the most, which is enough to go through the whole list once.
    for (int i = 0; i < selector->gamePresetsList->Count(); ++i) {
      if (const GamePreset* p = selector->CurrentPreset(); p && p->name == kId) break;
      Tap("Btn_Boards_Next");
    }
    engine->StepFrames(2);
    // The cast gives null when another mode's board is showing, so callers assert on the result
    // before they use it.
    auto* board = dynamic_cast<GameController_2048Bricks*>(selector->currentGame.get());
    if (board) board->speed = 0.f;  // the brick moves only when the test moves it
    return board;
  }

  // Taps are queued in canvas coordinates while a transform's position is in screen coordinates,
  // hence the conversion.
  static eng::Vector2 CanvasOf(const eng::Transform* t) { return eng::Input::ScreenToCanvas(t->position()); }
  // Runs frames until the queue is empty, then one more, so the effect of the tap can be checked
  // on return.
  void TapAt(eng::Vector2 p) {
    eng::Input::QueueTap(p);
    while (!eng::Input::QueueIdle()) engine->StepFrames(1);
    engine->StepFrames(1);
  }
  void Key(eng::KeyCode key) {
    eng::Input::QueueKey(key);
    while (!eng::Input::QueueIdle()) engine->StepFrames(1);
    engine->StepFrames(1);
  }
  // The first frame lets a queued move begin; without it both flags could still be false and the
  // wait would end at once. A lost board keeps reporting that it is animating, so after a game
  // over the 600-frame cap is what ends the loop.
  void Settle(GameController_2048Bricks* board) {
    engine->StepFrames(1);
    for (int i = 0; i < 600 && (board->IsAnimating() || board->isFalling); ++i) engine->StepFrames(1);
    engine->StepFrames(2);
  }
  BoosterButton* Button(BoosterType type) const {
    for (const eng::Ref<BoosterButton>& b : selector->boosters)
      if (b && b->Preset() && b->Preset()->Type == type) return b.get();
    return nullptr;
  }
  static std::string Rows(const GameController_2048Bricks* board) { return BoardToRows(board->Numbers()); }
  // Ends every row with a newline, the last one included, to match what BoardToRows gives.
  static std::string Text(std::initializer_list<std::string> rows) {
    std::string out;
    for (const std::string& r : rows) out += r + "\n";
    return out;
  }
  static std::string ScoreLine() { return eng::GameObject::Find("BoardScore")->GetComponent<eng::Text>()->text; }

  // A game under way on the preset's 5 x 7 board.
  static void SaveGame(const std::vector<std::string>& rows, int current, int next) {
    // Score and the game-over flag keep their defaults. The record goes under kId, and it has to
    // be there before OpenPage starts the board.
    GameState2048Bricks saved;
    saved.field = BoardFromRows(rows).cells;
    saved.currentBrick = current;
    saved.nextBrick = next;
    eng::PlayerPrefs::SetString(kId, eng::Json::ToString(saved));
  }

  GameSelector* selector = nullptr;
};

// Rows are written top first, so the last string is y = 0. Its gap at x = 2 lies under the spawn
// column: a 4 dropped straight down lands beside the 4 at x = 1.
const std::vector<std::string> kSeven = {". . . . .", ". . . . .", ". . . . .", ". . . . .",
                                         ". . . . .", ". . . . .", "2 4 . 32 16"};

TEST_F(Bricks2048Carousel, TheBoardIsReachedFromHomeAndSteeredByKeysAndByTheFinger) {
  SaveGame(kSeven, 4, 8);
  GameController_2048Bricks* board = OpenPage();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(eng::GameObject::Find("BoardName")->GetComponent<eng::Text>()->text, "Falling bricks");
  // The spawn cell of a 5 x 7 board: the middle column 5 / 2 = 2 and the top row 7 - 1 = 6.
  ASSERT_EQ(board->currentBrickCoords, (Vector2Int{2, 6}));

  Key(eng::KeyCode::LeftArrow);
  EXPECT_EQ(board->currentBrickCoords.x, 1);
  Key(eng::KeyCode::RightArrow);
  Key(eng::KeyCode::RightArrow);
  EXPECT_EQ(board->currentBrickCoords.x, 3);

  // a tap on the middle column: the brick goes there and drops; 4 beside 4 makes 8
  TapAt(CanvasOf(board->Columns()[2]->transform()));
  Settle(board);
  // The merged brick stays where the falling one landed, x = 2, and the 4 at x = 1 moves into it,
  // leaving a gap.
  EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . .",
                               "2 . 8 32 16"}));
  // The merge adds the number it makes, 0 + 8.
  EXPECT_EQ(ScoreLine(), "Score 8   Best score 8");
}

TEST_F(Bricks2048Carousel, TheUndoButtonThenTheDownKeyTakesBackTheLastLanding) {
  SaveGame(kSeven, 4, 8);
  // The undo is put in stock under the game id joined to the booster's name, before the page
  // opens.
  UserProgress::Current().AddItemsPurchased(kId + "Booster_Undo", 1);
  GameController_2048Bricks* board = OpenPage();
  ASSERT_NE(board, nullptr);
  BoosterButton* undo = Button(BoosterType::Undo);
  ASSERT_NE(undo, nullptr);

  Key(eng::KeyCode::DownArrow);
  Settle(board);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  ASSERT_EQ((board->Numbers()[{2, 0}]), 8);

  // The tap just arms the booster; the next down key fires it instead of dropping the brick.
  TapAt(CanvasOf(undo->transform()));
  ASSERT_TRUE(board->isBoosterSelected);
  Key(eng::KeyCode::DownArrow);
  engine->StepSeconds(0.5f);
  EXPECT_FALSE(board->isBoosterSelected);
  EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . .",
                               "2 4 . 32 16"}));
  // The 4 that had landed is falling again, not the 8 that followed it.
  EXPECT_EQ(board->currentBrick->Number(), 4);
  // Read back from the store, to show that the undo was saved as well: the score returns from 8 to
  // 0.
  GameState2048Bricks stored;
  ASSERT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(kId, ""), stored));
  EXPECT_EQ(stored.score, 0);
  EXPECT_EQ(stored.field, BoardFromRows(kSeven).cells);

  // the board plays on
  Key(eng::KeyCode::LeftArrow);
  EXPECT_EQ(board->currentBrickCoords.x, 1);
}

TEST_F(Bricks2048Carousel, AFullMiddleColumnEndsTheGameAndTheRestartOpensANewOne) {
  // The middle column is filled up to y = 5 with a 2 on top. The falling 4 can't merge with it and
  // comes to rest in the spawn cell, y = 6, which ends the game.
  SaveGame({". . . . .", ". . 2 . .", ". . 8 . .", ". . 16 . .", ". . 4 . .", ". . 8 . .", "2 4 32 8 16"}, 4, 8);
  GameController_2048Bricks* board = OpenPage();
  ASSERT_NE(board, nullptr);
  Key(eng::KeyCode::DownArrow);
  Settle(board);
  eng::GameObject* over = eng::GameObject::Find("GameOver");
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE(over->activeInHierarchy());

  Tap("Btn_Boards_Restart");
  engine->StepFrames(3);
  // The board is fetched again from the selector, as the restart may have replaced the one in
  // `board`.
  auto* fresh = dynamic_cast<GameController_2048Bricks*>(selector->currentGame.get());
  ASSERT_NE(fresh, nullptr);
  const Grid<int> numbers = fresh->Numbers();
  std::vector<int> bottom;
  for (int x = 0; x < 5; ++x) bottom.push_back(numbers[{x, 0}]);
  // The opening row holds the powers 2 to 32 in a drawn order, so they are sorted before the
  // comparison.
  std::sort(bottom.begin(), bottom.end());
  EXPECT_EQ(bottom, (std::vector<int>{2, 4, 8, 16, 32}));
  EXPECT_EQ(ScoreLine(), "Score 0   Best score 0");
}

// The landing that fills the spawn cell: the 4 lands on the 2 at the top of the middle column.
const std::vector<std::string> kLosing = {". . . . .", ". . 2 . .", ". . 8 . .", ". . 16 . .",
                                          ". . 4 . .", ". . 8 . .", "2 4 32 8 16"};

TEST_F(Bricks2048Carousel, TheGameOverPanelsLastChanceClearsTheTopRowsForItsCoinsAndTheGameGoesOn) {
  UserProgress::Current().SetCoins(250);
  SaveGame(kLosing, 4, 8);
  GameController_2048Bricks* board = OpenPage();
  ASSERT_NE(board, nullptr);
  Key(eng::KeyCode::DownArrow);
  Settle(board);
  ASSERT_TRUE(Shown("GameOver"));
  ASSERT_TRUE(Shown("Btn_Boards_LastChance"));
  EXPECT_EQ(eng::GameObject::Find("Price")->GetComponent<eng::Text>()->text, "100");

  Tap("Btn_Boards_LastChance");
  engine->StepSeconds(0.5f);
  Settle(board);
  EXPECT_FALSE(Shown("GameOver"));
  EXPECT_FALSE(Shown("FieldBlocker"));
  // 250 - 100 = 150.
  EXPECT_EQ(UserProgress::Current().Coins(), 150);
  // the two top rows went; the preview's 8 falls from the spawn cell
  EXPECT_EQ(Rows(board), Text({". . . . .", ". . . . .", ". . 8 . .", ". . 16 . .", ". . 4 . .", ". . 8 . .",
                               "2 4 32 8 16"}));
  ASSERT_TRUE(board->currentBrick);
  EXPECT_EQ(board->currentBrick->Number(), 8);
  GameState2048Bricks stored;
  ASSERT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(kId, ""), stored));
  EXPECT_FALSE(stored.isGameOver);
  EXPECT_FALSE(LastChanceClaim::Current()) << "the paid last chance is done";
  // The payment must be in the stored progress too, not just in memory.
  UserProgress::Record progress;
  ASSERT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(UserProgress::kKey, ""), progress));
  EXPECT_EQ(progress.coins, 150);
}

TEST_F(Bricks2048Carousel, WithTooFewCoinsTheLastChanceSaysSoAndTakesNothing) {
  // One coin short of the price of 100.
  UserProgress::Current().SetCoins(99);
  SaveGame(kLosing, 4, 8);
  GameController_2048Bricks* board = OpenPage();
  ASSERT_NE(board, nullptr);
  Key(eng::KeyCode::DownArrow);
  Settle(board);
  ASSERT_TRUE(Shown("GameOver"));
  EXPECT_FALSE(Shown("Btn_Boards_LastChance"));
  EXPECT_TRUE(Shown("NotEnough"));
  auto* panel = eng::Object::FindObjectOfType<GameOverAds>();
  ASSERT_NE(panel, nullptr);
  // The button is hidden and can't be tapped, so its handler is called directly to show that it
  // checks the coins itself.
  panel->OnLastChanceClick();  // as a tap on the button would
  engine->StepSeconds(1.f);
  EXPECT_TRUE(Shown("GameOver"));
  EXPECT_EQ(UserProgress::Current().Coins(), 99);
  EXPECT_TRUE(board->gameState->IsGameOver());
  EXPECT_FALSE(LastChanceClaim::Current());
}

// A last chance paid for and cut short (the game stopped before its board was saved cleared):
// read cold at the carousel's next start, its coins come back; one whose board was saved
// cleared keeps its price.
struct CutShort {
  // Becomes the suffix of the test's name, so it may hold letters, digits and underscores and must
  // be unique.
  const char* name;
  // The isGameOver flag of the saved record; true means the cleared board was never stored.
  bool boardSavedOver;
  int coinsAfter;
};

class Bricks2048LastChanceCutShort : public Bricks2048Carousel, public ::testing::WithParamInterface<CutShort> {};

TEST_P(Bricks2048LastChanceCutShort, TheNextStartGivesBackTheCoinsOfALastChanceItsBoardNeverGot) {
  const CutShort& c = GetParam();
  UserProgress::Record progress;
  progress.stage_level = 1;
  // What is left of 250 coins once the 100 for the last chance are paid.
  progress.coins = 150;
  eng::PlayerPrefs::SetString(UserProgress::kKey, eng::Json::ToString(progress));
  GameState2048Bricks saved;
  // Both cases save the same full field; the flag alone tells them apart.
  saved.field = BoardFromRows(kLosing).cells;
  saved.currentBrick = 4;
  saved.nextBrick = 8;
  saved.isGameOver = c.boardSavedOver;
  eng::PlayerPrefs::SetString(kId, eng::Json::ToString(saved));
  LastChanceClaim::Open({kId, 100});
  // Drops the progress held in memory, so the next Current() has to read the record written above.
  // It must come after that write.
  UserProgress::ResetCurrent();

  ASSERT_NE(OpenPage(), nullptr);
  EXPECT_EQ(UserProgress::Current().Coins(), c.coinsAfter);
  // The claim is closed in both cases, so a later start can't pay the coins back again.
  EXPECT_FALSE(LastChanceClaim::Current());
  UserProgress::Record stored;
  ASSERT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(UserProgress::kKey, ""), stored));
  EXPECT_EQ(stored.coins, c.coinsAfter);
}

// With the board still saved as over, 150 + 100 = 250; with it saved as cleared, the 150 stay.
INSTANTIATE_TEST_SUITE_P(Stops, Bricks2048LastChanceCutShort,
                         ::testing::Values(CutShort{"BeforeTheBoardWasSaved", true, 250},
                                           CutShort{"AfterTheBoardWasSaved", false, 150}),
                         [](const ::testing::TestParamInfo<CutShort>& info) { return std::string(info.param.name); });

}  // namespace
