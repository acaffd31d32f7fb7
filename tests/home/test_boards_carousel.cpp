// The carousel of every board, reached from the home screen: one page per board, a locked board
// behind its price, the path-merge board played to its game over and restarted, and the choice
// that makes the home screen's play buttons start a board's presets.
#include "art/effect_library.h"
#include <array>

#include "board/board_list.h"
#include "board/booster_button.h"
#include "board/boosters_controller.h"
#include "board/game_ids.h"
#include "board/game_selector.h"
#include "core/data.h"
#include "core/pref_keys.h"
#include "engine/json_record.h"
#include "engine/text.h"
#include "home/boards_scene.h"
#include "store/store_scenes.h"
#include "ui/popup.h"
#include "ui/popup_manager.h"
#include "home_fixture.h"
#include "modes/block1010/block1010_prefabs.h"
#include "modes/bricks2048/bricks2048_prefabs.h"
#include "modes/countdown/countdown_prefabs.h"
#include "modes/get11/game_controller_get11.h"
#include "modes/get11/get11_prefabs.h"
#include "modes/make10/make10_prefabs.h"
#include "modes/merge/merge_board_prefab.h"
#include "modes/pathmerge/game_controller.h"
#include "modes/pathmerge/path_merge_prefabs.h"
#include "modes/rings/rings_prefabs.h"

namespace {

class BoardsCarousel : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    art::EffectLibrary::RegisterStandardEffects();
    RegisterMergeBoardPrefab();
    RegisterPathMergePrefabs();
    RegisterMake10Prefabs();
    RegisterGet11Prefabs();
    RegisterBlock1010Prefabs();
    RegisterCountdownPrefabs();
    RegisterRingsPrefabs();
    RegisterBricks2048Prefabs();
    eng::SceneManager::Register(Data::scene_boards, [] {
      BuildBoardsScene();
      AddStoreToBoardsScene();
    });
  }

  GameSelector* OpenCarousel() {
    StartHome();
    UntilHomeSettled();
    Tap("Btn_Boards");
    UntilScene(Data::scene_boards);
    EXPECT_EQ(Scene(), Data::scene_boards);
    engine->StepSeconds(1.f);  // the loader lets go
    return eng::Object::FindObjectOfType<GameSelector>();
  }

  // The popup of this id is on screen (shown or still opening).
  static bool PopupOpen(const char* id) {
    Kvo::PopupManager* m = Kvo::PopupManager::Current();
    Kvo::Popup* p = m ? m->GetPopupById(id) : nullptr;
    return p && p->gameObject()->activeInHierarchy() &&
           (p->state == Kvo::Popup::State::Shown || p->state == Kvo::Popup::State::Showing);
  }
  void CloseTopPopup() {
    ASSERT_TRUE(Kvo::PopupManager::Current()->CloseActivePopup());
    engine->StepSeconds(1.f);
  }

  // The scene loader fades out first.
  void UntilScene(const std::string& name) {
    for (int i = 0; i < 300 && Scene() != name; ++i) engine->StepFrames(1);
  }

  std::string PageBoard(GameSelector* s) {
    const GamePreset* p = s->CurrentPreset();
    return p ? p->name : "";
  }

  // Canvas pixels of a path-merge cell's centre.
  static eng::Vector2 CellAt(GameController* board, Vector2Int c) {
    const Brick* cell = board->EmptyBricks()[static_cast<std::size_t>(c.x * board->field.height + c.y)].get();
    return eng::Input::ScreenToCanvas(cell->transform()->position());
  }
  void TapAt(eng::Vector2 p) {
    eng::Input::QueueTap(p);
    while (!eng::Input::QueueIdle()) engine->StepFrames(1);
    engine->StepFrames(1);
  }
};

TEST_F(BoardsCarousel, TheHomeScreenOpensOnePagePerBoardAndTheBackButtonGoesHome) {
  GameSelector* s = OpenCarousel();
  ASSERT_NE(s, nullptr);
  const BoardList boards = BoardList::Load();
  ASSERT_EQ(s->gamePresetsList->Count(), static_cast<int>(boards.boards.size()));
  std::vector<std::string> pages;
  for (int i = 0; i < s->gamePresetsList->Count(); ++i) {
    pages.push_back(PageBoard(s));
    EXPECT_NE(s->currentGame.get(), nullptr) << PageBoard(s);
    // each page names its board in words, never by its text key
    eng::GameObject* name = eng::GameObject::Find("BoardName");
    ASSERT_NE(name, nullptr);
    const std::string shown = name->GetComponent<eng::Text>()->text;
    EXPECT_FALSE(shown.empty()) << PageBoard(s);
    EXPECT_EQ(shown.find("_ID"), std::string::npos) << PageBoard(s) << ": " << shown;
    Tap("Btn_Boards_Next");
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"Merged_Classic", "PathMerge_Square", "PathMerge_Hex", "Make10", "Get11_Classic",
                                             "CountDown_Classic", "Rings_Classic", "Bricks2048",
                                             "Block1010_Classic"}));
  EXPECT_EQ(PageBoard(s), "Merged_Classic");  // round again
  Tap("Btn_Boards_Home");
  UntilScene(Data::scene_home);
  EXPECT_EQ(Scene(), Data::scene_home);
}

TEST_F(BoardsCarousel, OnlyThePageShownHasItsDotLit) {
  GameSelector* s = OpenCarousel();
  ASSERT_NE(s, nullptr);
  ASSERT_GT(s->toggles.size(), 1u);
  for (std::size_t page = 0; page < s->toggles.size(); ++page) {
    SCOPED_TRACE(page);
    for (std::size_t i = 0; i < s->toggles.size(); ++i)
      EXPECT_EQ(s->toggles[i]->graphic->color.a, i == page ? 1.f : 0.f) << "dot " << i;
    Tap("Btn_Boards_Next");
  }
}

TEST_F(BoardsCarousel, APricedBoardIsLockedUntilBoughtAndOnlyBoardsWithPlayTypesCanBeChosen) {
  UserProgress::Current().SetCoins(1000);
  GameSelector* s = OpenCarousel();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(Shown("Btn_Boards_Choose"));  // the merge board plays in four play types
  Tap("Btn_Boards_Next");
  EXPECT_EQ(PageBoard(s), "PathMerge_Square");
  EXPECT_FALSE(Shown("Btn_Boards_Choose"));
  EXPECT_FALSE(Shown("FieldBlocker"));
  Tap("Btn_Boards_Next");
  ASSERT_EQ(PageBoard(s), "PathMerge_Hex");
  EXPECT_FALSE(s->IsUnlocked());
  EXPECT_TRUE(Shown("FieldBlocker"));
  EXPECT_TRUE(Shown("Btn_Boards_Buy"));
  Tap("Btn_Boards_Buy");
  EXPECT_TRUE(s->IsUnlocked());
  EXPECT_EQ(UserProgress::Current().Coins(), 700);
  EXPECT_FALSE(Shown("FieldBlocker"));
}

TEST_F(BoardsCarousel, ThePathMergeBoardPlaysToItsGameOverAndTheRestartStartsANewGame) {
  // a saved game two cells from full with no four equal neighbours anywhere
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

  GameSelector* s = OpenCarousel();
  ASSERT_NE(s, nullptr);
  Tap("Btn_Boards_Next");
  auto* board = dynamic_cast<GameController*>(s->currentGame.get());
  ASSERT_NE(board, nullptr);
  engine->StepFrames(2);
  ASSERT_EQ(board->Numbers().cells, saved.field);

  // the brick beside the gap steps into it; nothing merges, and the three bricks fill the board
  TapAt(CellAt(board, {4, 0}));
  TapAt(CellAt(board, {5, 0}));
  engine->StepSeconds(4.f);
  EXPECT_TRUE(board->gameState->IsGameOver());
  EXPECT_TRUE(Shown("GameOver"));
  EXPECT_TRUE(Shown("FieldBlocker"));

  Tap("Btn_Boards_Restart");
  engine->StepFrames(3);
  auto* fresh = dynamic_cast<GameController*>(s->currentGame.get());
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(Shown("GameOver"));
  EXPECT_FALSE(Shown("FieldBlocker"));
  EXPECT_FALSE(fresh->gameState->IsGameOver());
  int bricks = 0;
  for (int n : fresh->Numbers().cells) bricks += n != 0;
  EXPECT_EQ(bricks, 5);  // a new game's starting bricks
  GameState stored;
  ASSERT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString("PathMerge_Square"), stored));
  EXPECT_FALSE(stored.isGameOver);
}

// A board that offers a continue popup in play is answered on the carousel by the carousel's own
// panel, with no error line for the popup the carousel does not host.
TEST_F(BoardsCarousel, AGet11BoardLostOnItsPageShowsThePanelAndLogsNoError) {
  GameState saved;
  Grid<int> g(5, 5, 0);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) g[{x, y}] = 1 + (x + y) % 2;  // no two equal neighbours
  saved.field = g.cells;
  eng::PlayerPrefs::SetString("Get11_Classic", eng::Json::ToString(saved));

  GameSelector* s = OpenCarousel();
  ASSERT_NE(s, nullptr);
  // the resumed board finds itself lost as its page is shown
  eng::Debug::BeginCapture();
  for (int i = 0; i < s->gamePresetsList->Count() && PageBoard(s) != "Get11_Classic"; ++i)
    Tap("Btn_Boards_Next");
  engine->StepSeconds(1.f);
  const auto logged = eng::Debug::EndCapture();
  auto* board = dynamic_cast<GameController_Get11*>(s->currentGame.get());
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->Numbers().cells, saved.field);
  ASSERT_TRUE(board->gameState->IsGameOver());
  EXPECT_TRUE(Shown("GameOver"));
  EXPECT_TRUE(Shown("FieldBlocker"));
  EXPECT_TRUE(Shown("Btn_Boards_Restart"));
  for (const auto& [level, line] : logged) EXPECT_NE(level, eng::LogLevel::Error) << line;
}

TEST_F(BoardsCarousel, ChoosingABoardWithPlayTypesIsSavedAndLeadsHome) {
  GameSelector* s = OpenCarousel();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(PageBoard(s), "Merged_Classic");
  Tap("Btn_Boards_Choose");
  UntilScene(Data::scene_home);
  EXPECT_EQ(Scene(), Data::scene_home);
  EXPECT_EQ(eng::PlayerPrefs::GetString(PrefKeys::kChosenBoard, ""), "Merged");
}

TEST_F(BoardsCarousel, ABoardWithPlayTypesIsChosenOnItsPageAndTheHomePlayButtonsStartItsPresets) {
  struct Case {
    const char* page;
    const char* board;
    std::array<std::string_view, 4> presets;
  } cases[] = {
      {"Get11_Classic", "Get11", GameIds::kGet11},
      {"Rings_Classic", "Rings", GameIds::kRings},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    GameSelector* s = OpenCarousel();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < s->gamePresetsList->Count() && PageBoard(s) != c.page; ++i) Tap("Btn_Boards_Next");
    ASSERT_EQ(PageBoard(s), c.page);
    EXPECT_NE(s->currentGame.get(), nullptr);
    EXPECT_TRUE(Shown("Btn_Boards_Choose"));
    Tap("Btn_Boards_Choose");
    UntilScene(Data::scene_home);
    EXPECT_EQ(Scene(), Data::scene_home);
    EXPECT_EQ(eng::PlayerPrefs::GetString(PrefKeys::kChosenBoard, ""), c.board);
    const GamePresetsList playTypes = BoardList::Load().PlayTypePresets();
    ASSERT_EQ(playTypes.Count(), 4);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(playTypes.At(i)->name, std::string(c.presets[static_cast<std::size_t>(i)]));
  }
}

}  // namespace

// The coin bar's shop button, its settings gear and a booster with nothing in stock open their
// popups on the carousel as they do at home and in play.
TEST_F(BoardsCarousel, TheShopTheSettingsAndAnEmptyBoosterOpenTheirPopups) {
  GameSelector* s = OpenCarousel();
  ASSERT_NE(s, nullptr);
  BoosterButton* empty = nullptr;
  for (const eng::Ref<BoosterButton>& b : s->boosters)
    if (b && b->Preset() && BoostersController::HasPlayerStock(b->Preset()->Type) &&
        BoostersController::UsableStock(*b->Preset()) <= 0)
      empty = b.get();
  ASSERT_NE(empty, nullptr) << "a fresh player has no bombs, hammers or wands";
  TapAt(eng::Input::ScreenToCanvas(empty->transform()->position()));
  engine->StepSeconds(1.f);
  EXPECT_TRUE(PopupOpen("store"));
  Key(eng::KeyCode::Escape);  // the back key closes it
  engine->StepSeconds(1.f);
  EXPECT_FALSE(PopupOpen("store"));

  Tap("Button_CoinShop");
  engine->StepSeconds(1.f);
  EXPECT_TRUE(PopupOpen("store"));
  CloseTopPopup();

  Tap("Button_Setting");
  engine->StepSeconds(1.f);
  EXPECT_TRUE(PopupOpen("settings_home"));
  CloseTopPopup();
  EXPECT_EQ(Scene(), Data::scene_boards);
}
