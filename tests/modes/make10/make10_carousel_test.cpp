// The make-ten board as the player meets it: the home screen's Boards button, the carousel's
// page of the board, a figure dragged onto the grid with the finger, the score line and the
// board's booster buttons.
#include "art/effect_library.h"
#include <algorithm>

#include "board/booster_button.h"
#include "board/game_selector.h"
#include "core/user_progress.h"
#include "core/data.h"
#include "engine/json_record.h"
#include "home/boards_scene.h"
#include "home/home_fixture.h"
#include "modes/make10/game_controller_make10.h"
#include "modes/make10/make10_prefabs.h"
#include "modes/merge/merge_board_prefab.h"
#include "modes/pathmerge/path_merge_prefabs.h"

namespace {

class Make10Carousel : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    art::EffectLibrary::RegisterStandardEffects();
    RegisterMergeBoardPrefab();
    RegisterPathMergePrefabs();
    RegisterMake10Prefabs();
    eng::SceneManager::Register(Data::scene_boards, [] { BuildBoardsScene(); });
  }

  // Home, the Boards button, then Next until the make-ten page shows.
  GameController_Make10* OpenMake10Page() {
    StartHome();
    UntilHomeSettled();
    Tap("Btn_Boards");
    for (int i = 0; i < 300 && Scene() != Data::scene_boards; ++i) engine->StepFrames(1);
    engine->StepSeconds(1.f);  // the loader lets go
    selector = eng::Object::FindObjectOfType<GameSelector>();
    if (!selector) return nullptr;
    for (int i = 0; i < selector->gamePresetsList->Count(); ++i) {
      if (const GamePreset* p = selector->CurrentPreset(); p && p->name == "Make10") break;
      Tap("Btn_Boards_Next");
    }
    engine->StepFrames(2);
    return dynamic_cast<GameController_Make10*>(selector->currentGame.get());
  }

  static eng::Vector2 CanvasOf(const eng::Transform* t) { return eng::Input::ScreenToCanvas(t->position()); }
  void TapAt(eng::Vector2 p) {
    eng::Input::QueueTap(p);
    while (!eng::Input::QueueIdle()) engine->StepFrames(1);
    engine->StepFrames(1);
  }
  // The page's booster button of this kind.
  BoosterButton* Button(BoosterType type) const {
    for (const eng::Ref<BoosterButton>& b : selector->boosters)
      if (b && b->Preset() && b->Preset()->Type == type) return b.get();
    return nullptr;
  }
  // A finger on the middle of a cell moves the lifted figure's lowest brick over it.
  static eng::Vector2 FingerFor(GameController_Make10* board, int slot, Vector2Int c) {
    eng::Vector2 corners[4];
    board->fieldTransform->GetWorldCorners(corners);
    const eng::Vector2 cell = board->GetWorldBrickSize();
    eng::Vector2 finger = eng::Input::ScreenToCanvas({corners[0].x + (c.x + 0.5f) * cell.x, corners[0].y + (c.y + 0.5f) * cell.y});
    finger.y += board->figureControllers[static_cast<std::size_t>(slot)]->verticalOffset * board->transform()->lossyScale().y;
    return finger;
  }
  void DragFigure(GameController_Make10* board, int slot, Vector2Int c) {
    eng::Input::QueueDrag(CanvasOf(board->figureControllers[static_cast<std::size_t>(slot)]->transform()), FingerFor(board, slot, c),
                          0.5f);
    while (!eng::Input::QueueIdle()) engine->StepFrames(1);
    engine->StepSeconds(0.5f);
  }
  // A saved game on an empty grid whose three slots hold a single brick of this number.
  static GameStateMake10 SinglesOf(int number) {
    GameStateMake10 saved;
    saved.field.assign(36, 0);
    saved.figures = {0, 0, 0};
    saved.figureStates = {{{number}}, {{number}}, {{number}}};
    saved.figureRotations = {0, 0, 0};
    return saved;
  }
  static GameStateMake10 Stored() {
    GameStateMake10 stored;
    EXPECT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString("Make10", ""), stored));
    return stored;
  }

  GameSelector* selector = nullptr;
};

TEST_F(Make10Carousel, TheBoardIsReachedFromHomeAndAFigureDraggedWithTheFingerLands) {
  eng::PlayerPrefs::SetString("Make10", eng::Json::ToString(SinglesOf(3)));

  GameController_Make10* board = OpenMake10Page();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(eng::GameObject::Find("BoardName")->GetComponent<eng::Text>()->text, "Make10");
  EXPECT_EQ(eng::GameObject::Find("BoardScore")->GetComponent<eng::Text>()->text, "Score 0   Best score 0");

  // the single 3 of the first slot onto the middle of the grid
  DragFigure(board, 0, {2, 2});
  EXPECT_EQ((board->Numbers()[{2, 2}]), 3);
  EXPECT_EQ(board->figures, (std::vector<int>{-1, 0, 0}));
  EXPECT_EQ(eng::GameObject::Find("BoardScore")->GetComponent<eng::Text>()->text, "Score 1   Best score 1");
  EXPECT_EQ(Stored().field[2 * 6 + 2], 3);
}

TEST_F(Make10Carousel, TheUndoButtonTakesBackADropAndTheRemoveButtonThrowsAFigureAway) {
  UserProgress::Current().SetBooster_3(2);
  // a game under way, begun with the preset's three undo steps
  eng::PlayerPrefs::SetString("Make10", eng::Json::ToString(SinglesOf(3)));
  UserProgress::Current().AddItemsPurchased("Make10Booster_Undo", 3);
  GameController_Make10* board = OpenMake10Page();
  ASSERT_NE(board, nullptr);
  BoosterButton* undo = Button(BoosterType::Undo);
  BoosterButton* remove = Button(BoosterType::RemoveFigure);
  ASSERT_NE(undo, nullptr);
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(undo->countText->text, "3");
  EXPECT_EQ(remove->countText->text, "2") << "the player's third booster";

  const std::vector<int> dealt = board->figures;
  DragFigure(board, 0, {0, 0});
  ASSERT_EQ(board->figures[0], -1);
  ASSERT_GT(board->gameState->Score(), 0);

  // undo: the button, then a tap on the lifted board
  TapAt(CanvasOf(undo->transform()));
  ASSERT_TRUE(board->isBoosterSelected);
  TapAt(CanvasOf(board->EmptyBricks()[3 * 6 + 3]->transform()));
  engine->StepSeconds(0.5f);
  EXPECT_FALSE(board->isBoosterSelected);
  EXPECT_EQ(board->figures, dealt);
  EXPECT_EQ(Stored().field, std::vector<int>(36, 0));
  EXPECT_EQ(Stored().score, 0);
  EXPECT_EQ(undo->countText->text, "2");

  // remove-figure: the button, then a tap on the second figure
  TapAt(CanvasOf(remove->transform()));
  ASSERT_TRUE(board->isBoosterSelected);
  TapAt(CanvasOf(board->figureControllers[1]->transform()));
  engine->StepSeconds(0.5f);
  EXPECT_EQ(board->figures[1], -1);
  EXPECT_TRUE(board->figureControllers[1]->bricks.empty());
  EXPECT_EQ(Stored().figures[1], -1);
  EXPECT_EQ(UserProgress::Current().Booster_3(), 1);
  EXPECT_EQ(remove->countText->text, "1");
}

TEST_F(Make10Carousel, ANewGameStartsWithThePresetsUndoSteps) {
  GameController_Make10* board = OpenMake10Page();
  ASSERT_NE(board, nullptr);
  BoosterButton* undo = Button(BoosterType::Undo);
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->countText->text, "3");
  EXPECT_EQ(UserProgress::Current().GetItemsPurchasedCount("Make10Booster_Undo"), 3);
}

// A game saved before the board's undo had a stock of the game's own holds no undo units; read
// cold from the store, it gets the preset's three when its page shows. A game that used its
// undos up, or still has some, keeps what it has.
struct OldSave {
  const char* name;
  int unitsHeld;      // the game's own undo units in the store
  bool usedBefore;    // an applied use left its payment record
  int unitsShown;
};

class Make10OldSave : public Make10Carousel, public ::testing::WithParamInterface<OldSave> {};

TEST_P(Make10OldSave, TheUndoStockOfAResumedGameIsWhatTheGameHadOrTheStartCount) {
  const OldSave& c = GetParam();
  UserProgress::Record progress;
  progress.stage_level = 1;
  progress.purchasedItems.assign(static_cast<std::size_t>(c.unitsHeld), "Make10Booster_Undo");
  if (c.usedBefore) progress.purchaseInProgress.push_back({"Make10Booster_Undo", 0});
  eng::PlayerPrefs::SetString(UserProgress::kKey, eng::Json::ToString(progress));
  eng::PlayerPrefs::SetString("Make10", eng::Json::ToString(SinglesOf(3)));
  UserProgress::ResetCurrent();  // what a new start of the game reads

  GameController_Make10* board = OpenMake10Page();
  ASSERT_NE(board, nullptr);
  BoosterButton* undo = Button(BoosterType::Undo);
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(BoostersController::UsableStock(*undo->Preset()), c.unitsShown);
  if (c.unitsShown > 0) EXPECT_EQ(undo->countText->text, std::to_string(c.unitsShown));
  UserProgress::Record stored;
  ASSERT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(UserProgress::kKey, ""), stored));
  EXPECT_EQ(std::count(stored.purchasedItems.begin(), stored.purchasedItems.end(), "Make10Booster_Undo"), c.unitsShown);
  if (c.unitsShown == 0) return;

  // and the undo takes back a drop of the resumed game
  DragFigure(board, 0, {0, 0});
  ASSERT_EQ(board->figures[0], -1);
  TapAt(CanvasOf(undo->transform()));
  ASSERT_TRUE(board->isBoosterSelected);
  TapAt(CanvasOf(board->EmptyBricks()[3 * 6 + 3]->transform()));
  engine->StepSeconds(0.5f);
  EXPECT_EQ(board->figures, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(BoostersController::UsableStock(*undo->Preset()), c.unitsShown - 1);
}

INSTANTIATE_TEST_SUITE_P(Saves, Make10OldSave,
                         ::testing::Values(OldSave{"SavedBeforeTheStock", 0, false, 3},
                                           OldSave{"UsedUp", 0, true, 0}, OldSave{"TwoLeft", 2, true, 2}),
                         [](const ::testing::TestParamInfo<OldSave>& info) { return std::string(info.param.name); });

}  // namespace
