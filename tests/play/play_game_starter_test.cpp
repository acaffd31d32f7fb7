// The launcher in the play scene: the preset of the play type and the board it makes, the
// booster buttons it builds and the way a booster goes from its button to the board.
#include <gtest/gtest.h>

#include "board/set_camera_to_canvas.h"
#include "board/sorting_order_applier.h"
#include "play_fixture.h"

namespace {

class Launcher : public PlaySceneTest {
 protected:
  BoosterButton* Button(int i) const { return starter->boosters.at(static_cast<size_t>(i)).get(); }
  static bool Lifted(eng::Component* c) {
    auto* applier = c ? c->GetComponent<SortingOrderApplier>() : nullptr;
    return applier && applier->IsLifted();
  }
};

TEST_F(Launcher, ThePlayTypeChoosesThePresetWhoseNameIsTheSaveKey) {
  struct Row {
    int gameMode;
    const char* id;
  };
  const Row rows[] = {{0, "Merged_Classic"}, {1, "Merged_DailyChallenge"}, {2, "Merged_Journey"},
                      {3, "Merged_Tutorial"}, {-1, "Merged_Classic"}, {7, "Merged_Classic"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.gameMode);
    // the game played last does not matter
    UserProgress::Current().SetCurrentGameId("Merged_Journey");
    eng::Debug::BeginCapture();
    Load(r.gameMode);
    EXPECT_EQ(eng::Debug::CapturedContains("[GameStarter] No game preset for play type 7"), r.gameMode == 7);
    eng::Debug::EndCapture();
    TemplateBoard* board = Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->gameObject()->name, r.id);
    EXPECT_EQ(UserProgress::Current().CurrentGameId(), r.id);
    EXPECT_EQ(board->bricksCount, (Vector2Int{5, 5}));
    EXPECT_EQ(board->HighlightSortingOrder(), PlayScene::kHighlightSortingOrder);
    EXPECT_NE(board->GetComponent<SetCameraToCanvas>(), nullptr);
    // the board keeps its game under that name
    board->Spawn({1, 1}, 4);
    board->SaveGame();
    EXPECT_TRUE(eng::PlayerPrefs::HasKey(r.id));
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FALSE(starter->fieldBlocker->activeSelf());
  }
  // one board per scene, however often it was loaded
  EXPECT_EQ(eng::Object::FindObjectsOfType<BaseGameController>().size(), 1u);
}

TEST_F(Launcher, TheFirstBoosterGetsItsOwnSlotAndTheOthersFollowInConfigOrder) {
  Load(0);
  ASSERT_EQ(starter->boosters.size(), 3u);
  EXPECT_EQ(starter->boostersParent_1->childCount(), 1);
  EXPECT_EQ(starter->boostersParent->childCount(), 2);
  EXPECT_EQ(Button(0)->transform()->parent(), starter->boostersParent_1.get());
  const BoosterType order[] = {BoosterType::Explosion, BoosterType::ClearBrick, BoosterType::ClearNumber};
  const char* icons[] = {"bomb", "hammer", "magic_wand"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Button(i)->Preset()->Type, order[i]);
    EXPECT_EQ(Button(i)->icon->sprite.name(), icons[i]);
    // side by side along the bottom, left to right (UI space: y up)
    const eng::Vector3 p = Button(i)->transform()->position();
    EXPECT_NEAR(p.x, BoosterAt(i).x, 1.f);
    EXPECT_NEAR(p.y, 1920.f - BoosterAt(i).y, 1.f);
  }
  // the preset's boosters are the ones in play
  const auto& configs = BoostersController::Instance().configs;
  ASSERT_EQ(configs.size(), 3u);
  EXPECT_EQ(configs[0].booster, Button(0)->Preset());
}

TEST_F(Launcher, ABlockerTapDeselectsTheBoosterWithoutSpendingIt) {
  UserProgress::Current().SetBooster_1(1);
  Load(0);
  TemplateBoard* board = Board();
  Tap(BoosterAt(0));
  EXPECT_TRUE(starter->boostersBlocker->gameObject()->activeSelf());
  EXPECT_TRUE(board->isBoosterSelected);
  EXPECT_EQ(board->boosterType, BoosterType::Explosion);
  EXPECT_TRUE(Lifted(board->fieldTransform.get()));
  EXPECT_TRUE(Lifted(Button(0)));
  EXPECT_EQ(BoostersController::Instance().CurrentBooster, Button(0)->Preset());

  Tap({540, 200});  // on the blocker, away from the board
  EXPECT_FALSE(starter->boostersBlocker->gameObject()->activeSelf());
  EXPECT_FALSE(board->isBoosterSelected);
  EXPECT_FALSE(Lifted(board->fieldTransform.get()));
  EXPECT_FALSE(Lifted(Button(0)));
  EXPECT_EQ(UserProgress::Current().Booster_1(), 1);
  EXPECT_EQ(Button(0)->countText->text, "1");
  EXPECT_EQ(screens.coinCounter, (std::vector<bool>{false, true}));
}

TEST_F(Launcher, AUseSpendsOneAndTheRebuiltButtonsShowWhatIsLeft) {
  UserProgress::Current().SetBooster_2(1);
  Load(0);
  TemplateBoard* board = Board();
  board->Spawn({2, 2}, 3);
  board->Spawn({0, 0}, 5);
  board->SaveGame();
  const eng::Ref<BoosterButton> before(Button(1));

  Tap(BoosterAt(1));  // ClearBrick
  ASSERT_TRUE(board->isBoosterSelected);
  Tap(Cell(2, 2));
  // charged at once and deselected
  EXPECT_EQ(UserProgress::Current().Booster_2(), 0);
  EXPECT_FALSE(board->Has(2, 2));
  EXPECT_TRUE(board->Has(0, 0));
  EXPECT_FALSE(starter->boostersBlocker->gameObject()->activeSelf());
  Seconds(1.5f);
  // the effect is over: new buttons with the new stock, and the coin counter back
  ASSERT_EQ(starter->boosters.size(), 3u);
  EXPECT_EQ(before.get(), nullptr);  // replaced
  EXPECT_TRUE(Button(1)->counterEmpty->activeSelf());  // Classic sells boosters
  EXPECT_FALSE(Button(1)->counter->activeSelf());
  EXPECT_EQ(screens.coinCounter.back(), true);

  // with none left, the button now leads to the store on its page
  Tap(BoosterAt(1));
  EXPECT_EQ(screens.popups, std::vector<std::string>{"store"});
  EXPECT_EQ(ShopCategory(), 22);
  EXPECT_FALSE(board->isBoosterSelected);
}

TEST_F(Launcher, WithoutBuyingAnEmptyBoosterShowsZeroAndIgnoresTaps) {
  Load(3);  // the tutorial sells nothing
  ASSERT_EQ(starter->boosters.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Button(i)->countText->text, "0");
    EXPECT_FALSE(Button(i)->button->interactable());
    EXPECT_FALSE(Button(i)->counterEmpty->activeSelf());
    EXPECT_LT(Button(i)->icon->color.a, 1.f);
  }
  Tap(BoosterAt(0));
  EXPECT_TRUE(screens.popups.empty());
  EXPECT_FALSE(Board()->isBoosterSelected);
}

TEST_F(Launcher, GameOverFreezesTheButtonsUntilTheGameGoesOn) {
  UserProgress::Current().SetBooster_3(2);
  Load(1);
  TemplateBoard* board = Board();
  board->OnGameOver();
  EXPECT_TRUE(starter->fieldBlocker->activeSelf());
  Tap(BoosterAt(2));
  EXPECT_FALSE(board->isBoosterSelected);
  EXPECT_TRUE(screens.popups.empty());

  starter->GameContinue_OnLastChance();
  EXPECT_FALSE(starter->fieldBlocker->activeSelf());
  Frame();
  EXPECT_EQ(board->fieldAnimator->CurrentClip(), "Big");
  Tap(BoosterAt(2));
  EXPECT_TRUE(board->isBoosterSelected);
  EXPECT_EQ(board->boosterType, BoosterType::ClearNumber);
}

TEST_F(Launcher, RebuildingTheButtonsKeepsTheBoardAndItsGame) {
  Load(2);
  TemplateBoard* board = Board();
  board->Spawn({3, 3}, 2);
  board->SaveGame();
  const auto state = board->gameState;
  const eng::Ref<BoosterButton> old(Button(0));
  // bought in the store meanwhile
  UserProgress::Current().SetBooster_1(5);
  eng::Time::SetTimeScale(0.f);
  starter->UpdateBoosters();
  EXPECT_EQ(Board(), board);
  EXPECT_EQ(board->gameState, state);
  EXPECT_TRUE(board->Has(3, 3));
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_EQ(Button(0)->countText->text, "5");
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  Frame();
  EXPECT_EQ(board->fieldAnimator->CurrentClip(), "Big");
  EXPECT_EQ(starter->boostersParent_1->childCount() + starter->boostersParent->childCount(), 3);
}

TEST_F(Launcher, ABoosterBoughtInThePanelIsSelectedAndThePopupCloses) {
  UserProgress::Current().SetBooster_1(1);
  Load(0);
  BoostersController::Instance().OnBoosterPurchased(Button(0)->Preset());
  EXPECT_EQ(screens.closes, 1);
  EXPECT_TRUE(starter->boostersBlocker->gameObject()->activeSelf());
  EXPECT_TRUE(Board()->isBoosterSelected);
  EXPECT_EQ(BoostersController::Instance().GetBoosterPurchaseCount(*Button(0)->Preset()), 1);
}

TEST_F(Launcher, AMissingBoardTemplateLeavesTheSceneWithoutABoard) {
  eng::PrefabRegistry::Clear();
  eng::Debug::BeginCapture();
  Load(0);
  EXPECT_TRUE(eng::Debug::CapturedContains("Boards/GameController_Merged"));
  eng::Debug::EndCapture();
  EXPECT_EQ(Board(), nullptr);
  EXPECT_EQ(starter->boosters.size(), 3u);
  // a booster picked with no board to lift has nothing to act on, and nothing breaks
  UserProgress::Current().SetBooster_1(1);
  starter->UpdateBoosters();
  Tap(BoosterAt(0));
  Tap({540, 200});
  EXPECT_EQ(UserProgress::Current().Booster_1(), 1);
}

}  // namespace
