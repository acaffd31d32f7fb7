// The 1010 board in the real play scene, made by its launcher from the Classic preset: the
// booster row the player sees, and the undo and the figure-removing booster used through it
// with the finger, each charged from the stock its kind draws on.
#include "block1010_fixture.h"
#include "board/boosters_controller.h"
#include "board/game_preset.h"
#include "board/game_starter.h"
#include "core/user_progress.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "platform/platform.h"
#include "play/play_scene.h"

namespace {

class Block1010PlayScene : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    RegisterBlock1010Prefabs();
    GameManager::Instance()->game_mode = 0;
  }

  // "3_Play" whose launcher plays the 1010 Classic preset, past its tap-to-play screen; the
  // board starts with the scripted draws.
  GameController1010* Play() {
    eng::SceneManager::Register("3_Play_1010", [] {
      BuildPlayScene();
      auto presets = std::make_shared<GamePresetsList>();
      presets->presets = {GamePreset::Load("Block1010_Classic")};
      eng::Object::FindObjectOfType<GameStarter>()->gamePresetsList = presets;
    });
    eng::SceneManager::LoadScene("3_Play_1010");
    Frame();
    starter = eng::Object::FindObjectOfType<GameStarter>();
    board = starter ? dynamic_cast<GameController1010*>(starter->currentGame.get()) : nullptr;
    if (!board) return nullptr;
    board->random = &rng;
    Frame(2);
    for (int i = 0; i < 10 && (board->isTapToPlay || !board->TakesDrops()); ++i) TapAt({540, 1040});
    return board;
  }

  void TapAt(eng::Vector2 canvasPoint) {
    eng::Input::QueueTap(canvasPoint);
    while (!eng::Input::QueueIdle()) Frame();
    Frame();
  }
  static eng::Vector2 Centre(eng::Transform* t) {
    eng::Vector2 corners[4];
    static_cast<eng::RectTransform*>(t)->GetWorldCorners(corners);
    return eng::Input::ScreenToCanvas((corners[0] + corners[2]) * 0.5f);
  }
  void TapBooster(BoosterType type) {
    for (const eng::Ref<BoosterButton>& b : starter->boosters)
      if (b && b->Preset()->Type == type) {
        TapAt(Centre(b->transform()));
        Seconds(0.2f);
        return;
      }
    ADD_FAILURE() << "no button of booster " << static_cast<int>(type);
  }
  FigureController* Slot(int i) const { return board->figureControllers[static_cast<std::size_t>(i)].get(); }
  eng::Vector2 CellCentre(Vector2Int c) const {
    eng::Vector2 corners[4];
    board->fieldTransform->GetWorldCorners(corners);
    const eng::Vector2 cell = board->GetWorldBrickSize();
    return eng::Input::ScreenToCanvas({corners[0].x + cell.x * (c.x + 0.5f), corners[0].y + cell.y * (c.y + 0.5f)});
  }
  // Slot i's one-brick figure dragged onto `cell` by the finger.
  void Drag(int slot, Vector2Int cell) {
    const eng::Vector2 home = eng::Input::ScreenToCanvas(Slot(slot)->transform()->position());
    eng::Vector2 target = CellCentre(cell);
    target.y += Slot(slot)->verticalOffset;
    eng::Input::InjectPointerDown(home);
    Frame();
    eng::Input::InjectPointerMove({home.x + 20, home.y - 30});
    Frame();
    eng::Input::InjectPointerMove(target);
    Seconds(0.2f);
    eng::Input::InjectPointerUp(target);
    Frame();
  }
  void Settle() {
    Frame();
    for (int i = 0; i < 600 && (board->isAnimating || !board->TakesDrops()); ++i) Frame();
    Seconds(0.5f);
  }
  int GameStock(BoosterType type) const {
    for (const BoosterConfig& c : BoostersController::Instance().configs)
      if (c.booster && c.booster->Type == type) return BoostersController::UsableStock(*c.booster);
    return -1;
  }

  GameStarter* starter = nullptr;
  GameController1010* board = nullptr;
  ScriptedRandom rng;
};

// Nine starting bricks down column 0 and up column 1 (numbers 0, 1, 0, ...), then single-brick
// figures numbered 2 in every slot.
void DealNewGame(ScriptedRandom& rng) {
  for (int i = 0; i < 9; ++i) {
    rng.Push(0);
    rng.Push(i % 2);
  }
  for (int slot = 0; slot < 3; ++slot) {
    rng.Push(0);
    rng.Push(0);
    rng.Push(2);
  }
}

TEST_F(Block1010PlayScene, TheRowOffersTheUndoBombHammerAndFigureRemoverSideBySideOnTheTray) {
  DealNewGame(rng);
  ASSERT_NE(Play(), nullptr);
  const std::vector<BoosterType> offered{BoosterType::Undo, BoosterType::Explosion, BoosterType::ClearBrick,
                                         BoosterType::RemoveFigure};
  ASSERT_EQ(starter->boosters.size(), offered.size());
  // on the booster tray, which the tutorial hides with them
  eng::GameObject* tray = eng::GameObject::Find("Boosters_Panel");
  ASSERT_NE(tray, nullptr);
  eng::Vector2 edges[4];
  tray->rectTransform()->GetWorldCorners(edges);
  const float trayLeft = eng::Input::ScreenToCanvas(edges[0]).x, trayRight = eng::Input::ScreenToCanvas(edges[2]).x;
  float right = trayLeft;
  for (std::size_t i = 0; i < offered.size(); ++i) {
    BoosterButton* b = starter->boosters[i].get();
    SCOPED_TRACE(i);
    EXPECT_EQ(b->Preset()->Type, offered[i]);
    ASSERT_TRUE(b->icon && b->icon->sprite);
    eng::Vector2 corners[4];
    b->GetComponent<eng::RectTransform>()->GetWorldCorners(corners);
    const eng::Vector2 left = eng::Input::ScreenToCanvas(corners[0]), top = eng::Input::ScreenToCanvas(corners[2]);
    EXPECT_LE(top.x, trayRight);
    EXPECT_GE(left.x, right) << "overlaps the button before it";
    right = top.x;
  }
  // the undo's stock is the game's own, three a new game
  EXPECT_EQ(GameStock(BoosterType::Undo), 3);
}

TEST_F(Block1010PlayScene, TheUndoButtonTakesBackADropAndSpendsOneOfTheGamesThree) {
  DealNewGame(rng);
  ASSERT_NE(Play(), nullptr);
  const std::vector<int> dealt = board->Numbers().cells;
  Drag(0, {5, 5});
  Settle();
  ASSERT_TRUE(Slot(0)->bricks.empty());
  ASSERT_EQ(board->Numbers()[(Vector2Int{5, 5})], 2);

  TapBooster(BoosterType::Undo);
  TapAt(CellCentre({4, 4}));  // the undo takes the board
  Settle();
  EXPECT_EQ(board->Numbers().cells, dealt);
  ASSERT_EQ(Slot(0)->bricks.size(), 1u);
  EXPECT_EQ(board->gameState->Score(), 0);
  EXPECT_EQ(GameStock(BoosterType::Undo), 2);
  GameState1010 stored;
  ASSERT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString("Block1010_Classic", ""), stored));
  EXPECT_EQ(stored.figures, (std::vector<int>{0, 0, 0}));
}

TEST_F(Block1010PlayScene, TheFigureRemoverSwapsTheTappedFigureAndSpendsTheThirdBooster) {
  UserProgress::Current().SetBooster_3(2);
  DealNewGame(rng);
  ASSERT_NE(Play(), nullptr);
  // the slot's next figure: the bar of four, turned upright
  rng.Push(3);
  rng.Push(1);
  rng.Push(0);
  TapBooster(BoosterType::RemoveFigure);
  TapAt(Centre(Slot(1)->transform()));
  Settle();
  EXPECT_EQ(Slot(1)->bricks.size(), 4u);
  EXPECT_EQ(Slot(0)->bricks.size(), 1u);
  EXPECT_EQ(Slot(2)->bricks.size(), 1u);
  EXPECT_EQ(UserProgress::Current().Booster_3(), 1);
  // the stock and the new figure are what the store holds
  UserProgress::Record progress;
  ASSERT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(UserProgress::kKey, ""), progress));
  EXPECT_EQ(progress.booster_3, 1);
  GameState1010 stored;
  ASSERT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString("Block1010_Classic", ""), stored));
  EXPECT_EQ(stored.figures, (std::vector<int>{0, 3, 0}));
}

// A Classic game saved before the 1010 presets offered the undo: read cold, it resumes with the
// preset's three undo steps rather than none until its next new game.
TEST_F(Block1010PlayScene, AGameSavedBeforeTheUndoWasOfferedResumesWithItsThree) {
  GameState1010 saved;
  saved.field.assign(64, 0);
  saved.field[0] = 2;  // a 1 at (0, 0), stored as number + 1
  saved.figures = {0, 0, 0};
  saved.figureIndexes = {2, 2, 2};
  saved.figureRotations = {0, 0, 0};
  eng::PlayerPrefs::SetString("Block1010_Classic", eng::Json::ToString(saved));
  UserProgress::Record progress;
  progress.stage_level = 1;
  eng::PlayerPrefs::SetString(UserProgress::kKey, eng::Json::ToString(progress));
  UserProgress::ResetCurrent();

  ASSERT_NE(Play(), nullptr);
  ASSERT_EQ(board->Numbers()[(Vector2Int{0, 0})], 1) << "the saved game resumed";
  EXPECT_EQ(GameStock(BoosterType::Undo), 3);
  Drag(0, {5, 5});
  Settle();
  TapBooster(BoosterType::Undo);
  TapAt(CellCentre({4, 4}));
  Settle();
  EXPECT_EQ(board->Numbers()[(Vector2Int{5, 5})], Block1010Rules::kEmpty);
  EXPECT_EQ(GameStock(BoosterType::Undo), 2);
}

}  // namespace
