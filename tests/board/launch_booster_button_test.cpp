// The in-game booster button: what its badge shows for a stock, what a tap does with and
// without one, and how it follows the booster bookkeeping.
#include <gtest/gtest.h>

#include "board/sorting_order_applier.h"
#include "core/shown_counts.h"
#include "launch_fixture.h"

namespace {

class BoosterButtons : public LaunchTest {
 protected:
  // A button in the middle of the screen (canvas pixels 540, 960).
  BoosterButton* Make(const BoostersController::PresetPtr& preset, bool canBuy = true) {
    eng::GameObject* go = eng::GameObject::Instantiate(BoosterButton::Template(), canvas->transform());
    auto* button = go->GetComponent<BoosterButton>();
    button->Init(preset, 20, canBuy);
    button->Select.Subscribe([this](const BoostersController::PresetPtr& p, bool purchased) {
      selected.emplace_back(p, purchased);
    });
    Frame();
    return button;
  }
  static bool Lifted(BoosterButton* b) {
    auto* applier = b->GetComponent<SortingOrderApplier>();
    return applier && applier->IsLifted();
  }
  void TapButton() { Tap({540, 960}); }

  std::vector<std::pair<BoostersController::PresetPtr, bool>> selected;
};

TEST_F(BoosterButtons, TheBadgeShowsTheStockOrOffersToBuy) {
  struct Row {
    int stock;
    bool canBuy;
    bool counter, counterEmpty;
    const char* count;
    bool interactable;
  };
  const Row rows[] = {
      {3, true, true, false, "3", true},   {1, false, true, false, "1", true},
      {0, true, false, true, "", true},    // the store is one tap away
      {0, false, true, false, "0", false}, {-2, false, true, false, "-2", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.stock) + (r.canBuy ? " can buy" : " cannot buy"));
    UserProgress::Current().SetBooster_2(r.stock);
    BoosterButton* b = Make(TestBooster("Hammer", BoosterType::ClearBrick), r.canBuy);
    EXPECT_EQ(b->counter->activeSelf(), r.counter);
    EXPECT_EQ(b->counterEmpty->activeSelf(), r.counterEmpty);
    if (r.counter) {
      EXPECT_EQ(b->countText->text, r.count);
    }
    EXPECT_EQ(b->button->interactable(), r.interactable);
    EXPECT_EQ(b->icon->sprite.name(), "bomb");
    eng::Object::DestroyImmediate(b->gameObject());
  }
}

TEST_F(BoosterButtons, ATapWithStockLiftsTheButtonAndSelectsTheBooster) {
  UserProgress::Current().SetBooster_1(2);
  auto bomb = TestBooster("Bomb", BoosterType::Explosion);
  BoosterButton* b = Make(bomb);
  TapButton();
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].first, bomb);
  EXPECT_TRUE(selected[0].second);
  EXPECT_TRUE(Lifted(b));
  EXPECT_EQ(b->GetComponent<eng::Canvas>()->sortingOrder, 20);
  EXPECT_EQ(screens.hints, (std::vector<std::pair<BoosterType, bool>>{{BoosterType::Explosion, true}}));
  EXPECT_EQ(screens.coinCounter, std::vector<bool>{false});
  EXPECT_TRUE(screens.popups.empty());
  // nothing is spent by choosing
  EXPECT_EQ(UserProgress::Current().Booster_1(), 2);

  b->Deselect();
  EXPECT_FALSE(Lifted(b));
  EXPECT_EQ(b->GetComponent<eng::Canvas>(), nullptr);
  EXPECT_EQ(screens.hints.back(), (std::pair<BoosterType, bool>{BoosterType::Explosion, false}));
  EXPECT_EQ(screens.coinCounter.back(), true);
  EXPECT_TRUE(b->button->interactable());
}

TEST_F(BoosterButtons, ATapWithoutStockOpensTheStoreOnTheBoostersPage) {
  struct Row {
    BoosterType type;
    int page;
  };
  const Row rows[] = {{BoosterType::Explosion, 21}, {BoosterType::ClearBrick, 22}, {BoosterType::ClearNumber, 23}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.page);
    GameManager::Instance()->indexShopCategory = 1;
    screens.popups.clear();
    BoosterButton* b = Make(TestBooster("Booster", r.type));  // every stock is 0
    TapButton();
    EXPECT_EQ(screens.popups, std::vector<std::string>{"store"});
    EXPECT_EQ(ShopCategory(), r.page);
    EXPECT_FALSE(Lifted(b));
    eng::Object::DestroyImmediate(b->gameObject());
  }
  EXPECT_TRUE(selected.empty());

}

// The undo booster has no stock of the player's: it draws on the game's own, which the preset
// starts and the booster panel sells, never on a store page.
TEST_F(BoosterButtons, AKindWithoutAPlayersStockUsesTheGamesOwnStock) {
  auto undo = TestBooster("Undo", BoosterType::Undo);
  BoostersController& controller = BoostersController::Instance();
  controller.SetBoostersConfig({{undo, 2}});
  controller.SetBoosters();
  GameManager::Instance()->indexShopCategory = 11;
  BoosterButton* b = Make(undo);
  EXPECT_EQ(b->countText->text, "2");
  TapButton();
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_TRUE(selected[0].second);
  EXPECT_TRUE(Lifted(b));
  b->Deselect();

  // the game's stock used up: a tap offers it for its price, and the store stays shut
  controller.CurrentBooster = undo;
  controller.OnBoosterProceeded(true);
  controller.OnBoosterProceeded(true);
  EXPECT_TRUE(b->counterEmpty->activeSelf());
  selected.clear();
  TapButton();
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_FALSE(selected[0].second) << "not bought yet";
  EXPECT_TRUE(screens.popups.empty());
  EXPECT_EQ(ShopCategory(), 11);
  EXPECT_FALSE(Lifted(b));
  eng::Object::DestroyImmediate(b->gameObject());

  // and where nothing may be bought the empty button rests
  selected.clear();
  b = Make(undo, false);
  TapButton();
  EXPECT_TRUE(selected.empty());
  EXPECT_FALSE(b->button->interactable());
}

TEST_F(BoosterButtons, AnEmptyStockThatCannotBeBoughtIgnoresTaps) {
  BoosterButton* b = Make(TestBooster("Hammer", BoosterType::ClearBrick), false);
  TapButton();
  EXPECT_TRUE(screens.popups.empty());
  EXPECT_TRUE(selected.empty());
  // and stays frozen after a deselect, as a rebuilt button would be
  b->Deselect();
  EXPECT_FALSE(b->button->interactable());
}

TEST_F(BoosterButtons, AFrozenButtonLetsTapsThrough) {
  UserProgress::Current().SetBooster_3(1);
  BoosterButton* b = Make(TestBooster("Wand", BoosterType::ClearNumber));
  b->SetRaycast(false);
  TapButton();
  EXPECT_TRUE(selected.empty());
  b->SetRaycast(true);
  TapButton();
  EXPECT_EQ(selected.size(), 1u);
}

// A granted stock is saved at once; the badge counts it when its flight lets it show.
TEST_F(BoosterButtons, TheBadgeShowsAGrantedStockWhenItsFlightLands) {
  auto hammer = TestBooster("Hammer", BoosterType::ClearBrick);
  UserProgress& progress = UserProgress::Current();
  progress.SetBooster_2(2);
  BoosterButton* b = Make(hammer);
  progress.SetBooster_2(7);
  ShownCounts::Hold(ShownCounts::Item::Booster_2, 5);
  EXPECT_EQ(b->countText->text, "2");
  ShownCounts::Hold(ShownCounts::Item::Booster_1, 3);  // another booster's flight
  EXPECT_EQ(b->countText->text, "2");
  ShownCounts::Release(ShownCounts::Item::Booster_2, 5);
  EXPECT_EQ(b->countText->text, "7");
  ShownCounts::Reset();
}

TEST_F(BoosterButtons, TheBadgeFollowsTheBookkeeping) {
  auto hammer = TestBooster("Hammer", BoosterType::ClearBrick);
  auto other = TestBooster("Other", BoosterType::Explosion);
  UserProgress& progress = UserProgress::Current();
  progress.SetBooster_2(2);
  BoosterButton* b = Make(hammer);
  BoostersController& controller = BoostersController::Instance();

  progress.SetBooster_2(5);
  controller.BoosterUpdated.Invoke(other);  // about another booster: no refresh
  EXPECT_EQ(b->countText->text, "2");
  controller.BoosterUpdated.Invoke(hammer);
  EXPECT_EQ(b->countText->text, "5");
  progress.SetBooster_2(4);
  controller.BoosterPurchased.Invoke(other);
  EXPECT_EQ(b->countText->text, "5");
  controller.BoosterPurchased.Invoke(hammer);
  EXPECT_EQ(b->countText->text, "4");
  // any booster's use refreshes every button
  progress.SetBooster_2(0);
  controller.BoosterProceeded.Invoke(other, true);
  EXPECT_TRUE(b->counterEmpty->activeSelf());
  EXPECT_FALSE(b->counter->activeSelf());

  // a destroyed button hears nothing
  eng::Object::DestroyImmediate(b->gameObject());
  const size_t listeners = controller.BoosterUpdated.Count();
  Make(hammer);
  EXPECT_EQ(controller.BoosterUpdated.Count(), listeners + 1);
}

}  // namespace
