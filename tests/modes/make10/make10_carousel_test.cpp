// The make-ten board as the player meets it: the home screen's Boards button, the carousel's
// page of the board, a figure dragged onto the grid with the finger, the score line and the
// board's booster buttons.
#include "art/effect_library.h"
#include "board/game_selector.h"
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

  GameSelector* selector = nullptr;
};

TEST_F(Make10Carousel, TheBoardIsReachedFromHomeAndAFigureDraggedWithTheFingerLands) {
  GameStateMake10 saved;
  saved.field.assign(36, 0);
  saved.figures = {0, 0, 0};
  saved.figureStates = {{{3}}, {{3}}, {{3}}};
  saved.figureRotations = {0, 0, 0};
  eng::PlayerPrefs::SetString("Make10", eng::Json::ToString(saved));

  GameController_Make10* board = OpenMake10Page();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(eng::GameObject::Find("BoardName")->GetComponent<eng::Text>()->text, "Make10");
  EXPECT_EQ(eng::GameObject::Find("BoardScore")->GetComponent<eng::Text>()->text, "Score 0   Best score 0");

  // the single 3 of the first slot onto the middle of the grid: finger below the cell
  FigureController* slot = board->figureControllers[0].get();
  eng::Vector2 corners[4];
  board->fieldTransform->GetWorldCorners(corners);
  const eng::Vector2 cell = board->GetWorldBrickSize();
  eng::Vector2 finger =
      eng::Input::ScreenToCanvas({corners[0].x + 2.5f * cell.x, corners[0].y + 2.5f * cell.y});
  finger.y += slot->verticalOffset * board->transform()->lossyScale().y;
  eng::Input::QueueDrag(CanvasOf(slot->transform()), finger, 0.5f);
  while (!eng::Input::QueueIdle()) engine->StepFrames(1);
  engine->StepSeconds(0.5f);

  EXPECT_EQ((board->Numbers()[{2, 2}]), 3);
  EXPECT_EQ(board->figures, (std::vector<int>{-1, 0, 0}));
  EXPECT_EQ(eng::GameObject::Find("BoardScore")->GetComponent<eng::Text>()->text, "Score 1   Best score 1");
  GameStateMake10 stored;
  ASSERT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString("Make10", ""), stored));
  EXPECT_EQ(stored.field[2 * 6 + 2], 3);
}

}  // namespace
