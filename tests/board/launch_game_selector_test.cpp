// The older game carousel: page switches that wrap, locked games behind their price, the buy
// button that checks the balance, and the booster panel that sells a missing booster.
#include <gtest/gtest.h>

#include "board/game_selector.h"
#include "engine/toggle.h"
#include "launch_fixture.h"

namespace {

using UB = eng::UIBuilder;

// A fixture that wires a complete selector scene in code. Tests drive it by tapping fixed canvas
// points and read the result back through Shown, Dots and Trigger, so they see what a player would
// see as well as the selector's own state.
class Carousel : public LaunchTest {
 protected:
  void SetUp() override {
    LaunchTest::SetUp();
    // 1000 coins cover both the 300 of a priced game and the 50 of a test booster. A test about a
    // poorer player has to lower the balance before Make, because the buy button is already shown
    // when Make returns.
    UserProgress::Current().SetCoins(1000);
  }

  // The tests tap the very point passed here, so a button that moves needs its Tap coordinates
  // changed with it.
  eng::Button* AddButton(const std::string& name, eng::Transform* parent, eng::Vector2 topLeft) {
    return UB::AddButton(name, parent, UB::FromTopLeft(topLeft.x, topLeft.y, 120, 120), eng::Sprite::Get("circle"),
                         eng::Color::white(), "");
  }

  // A carousel over these presets; the buy button sits at (540, 1700).
  GameSelector* Make(std::vector<std::shared_ptr<GamePreset>> presets) {
    // The order of the presets is the order of the pages: the first one given is index 0, where
    // the selector starts unless a last played game is saved.
    auto list = std::make_shared<GamePresetsList>();
    for (auto& p : presets) list->presets.push_back(p);
    eng::Transform* root = canvas->transform();

    eng::GameObject* board = UB::CreateObject("BoardArea", root, UB::Anchored({0.5f, 0.5f}, {0, 0}, {500, 500}));
    eng::GameObject* fieldBlocker = UB::CreateObject("FieldBlocker", root, UB::Stretch());
    eng::GameObject* navigation = UB::CreateObject("Navigation", root, UB::Stretch());
    eng::Button* next = AddButton("Next", navigation->transform(), {1000, 960});
    eng::Button* previous = AddButton("Previous", navigation->transform(), {80, 960});
    eng::GameObject* dots = UB::CreateObject("Dots", navigation->transform(), UB::FromTopLeft(540, 1300, 400, 60));

    eng::GameObject* priceGo = UB::CreateObject("PriceLabel", root, UB::FromTopLeft(540, 1550, 300, 80));
    auto* price = priceGo->AddComponent<PriceLabel>();
    price->priceText = UB::AddText("Text", priceGo->transform(), UB::Stretch(), "");
    price->coinIcon = UB::CreateObject("Coin", priceGo->transform(), UB::Stretch());
    price->adsIcon = UB::CreateObject("Video", priceGo->transform(), UB::Stretch());

    eng::GameObject* buyGo = UB::CreateObject("Monetize", root, UB::Stretch());
    auto* monetize = buyGo->AddComponent<MonetizeButton>();
    monetize->buy = AddButton("Buy", buyGo->transform(), {540, 1700});
    monetize->loading = UB::CreateObject("Loading", buyGo->transform(), UB::Stretch());

    eng::GameObject* overGo = UB::CreateObject("GameOver", root, UB::Stretch());
    // The game over view gets no children: a test raises its LastChanceComplete event directly
    // instead of playing through it.
    auto* over = overGo->AddComponent<GameOverAds>();

    eng::GameObject* boostersRow = UB::CreateObject("Boosters", root, UB::FromTopLeft(540, 1800, 200, 200));

    eng::GameObject* go = eng::GameObject::Create("GameSelector");
    // The selector starts in the first Frame below, so each reference it needs at start has to be
    // set between this line and that frame.
    auto* selector = go->AddComponent<GameSelector>();
    selector->gamePresetsList = list;
    selector->boardParent = board->rectTransform();
    selector->fieldBlocker = fieldBlocker;
    selector->navigation = navigation;
    selector->next = next;
    selector->previous = previous;
    // Dots are made from this template. It needs no graphics, since the tests read nothing but the
    // on state of its Toggle.
    selector->toggleTemplate = eng::Prefab{"Dot", [](eng::Transform* parent) {
                                             eng::GameObject* dot = UB::CreateObject("Dot", parent, UB::Stretch());
                                             dot->AddComponent<eng::Toggle>();
                                             return dot;
                                           }};
    selector->togglesParent = dots->rectTransform();
    selector->priceLabel = price;
    selector->monetizeButton = monetize;
    selector->gameOver = over;
    selector->boosterButtonTemplate = BoosterButton::Template();
    // The boosters panel is left unset here; the one test that sells a booster builds a panel and
    // attaches it after Make.
    selector->boostersParent = boostersRow->rectTransform();
    Frame(2);  // the selector starts, then its first board
    return selector;
  }

  // Gives one entry per toggle, with a toggle that is gone counted as off. Comparing the whole
  // list checks at once that the right dot is on, that the others are off and how many there are.
  std::vector<bool> Dots(GameSelector* s) {
    std::vector<bool> on;
    for (auto& t : s->toggles) on.push_back(t && t->isOn());
    return on;
  }
  // The template names its root "TestBoard", so finding a preset's id here shows that the selector
  // renamed the board it made. Without a board the result is empty.
  std::string Shown(GameSelector* s) { return s->currentGame ? s->currentGame->gameObject()->name : ""; }
  // Returns the board's size clip: "Big", "Middle" or "Small", the three that the template
  // registers. It runs a frame, so checks on the state straight after a tap belong before it.
  std::string Trigger(GameSelector* s) {
    Frame();  // the animator takes the trigger up in its update
    return s->currentGame ? s->currentGame->fieldAnimator->CurrentClip() : "";
  }
};

TEST_F(Carousel, PagesWrapAndTheDotFollows) {
  // All three presets cost nothing, so no lock gets in the way of paging. The index goes 0, then 2
  // by wrapping back, 0 by wrapping forward, and 1.
  GameSelector* s = Make({TestPreset("A"), TestPreset("B"), TestPreset("C")});
  EXPECT_EQ(Shown(s), "A");
  EXPECT_EQ(Dots(s), (std::vector<bool>{true, false, false}));
  Tap({80, 960});  // previous on the first: the last
  EXPECT_EQ(Shown(s), "C");
  // Turning a page also saves the game's id, which is what a later start resumes from.
  EXPECT_EQ(UserProgress::Current().CurrentGameId(), "C");
  EXPECT_EQ(Dots(s), (std::vector<bool>{false, false, true}));
  Tap({1000, 960});  // next on the last: the first
  EXPECT_EQ(Shown(s), "A");
  Tap({1000, 960});
  EXPECT_EQ(Shown(s), "B");
  EXPECT_EQ(Dots(s), (std::vector<bool>{false, true, false}));
  // only one board at a time
  Frame();
  // Four pages have been shown by now (A, C, A, B), and after the extra frame only the last one's
  // board may remain.
  EXPECT_EQ(eng::Object::FindObjectsOfType<BaseGameController>().size(), 1u);
}

TEST_F(Carousel, StartsOnTheGameLastPlayed) {
  // Saved before Make, because the selector picks its first page as it starts. "C" is third in the
  // list, hence index 2.
  UserProgress::Current().SetCurrentGameId("C");
  GameSelector* s = Make({TestPreset("A"), TestPreset("B"), TestPreset("C")});
  EXPECT_EQ(Shown(s), "C");
  EXPECT_EQ(s->currentGameIndex, 2);
}

TEST_F(Carousel, OneGameShowsNoPageControls) {
  // With a single page both steps would lead back to index 0, so the arrows are switched off and
  // no dot is made.
  GameSelector* s = Make({TestPreset("Only")});
  EXPECT_FALSE(s->next->gameObject()->activeSelf());
  EXPECT_FALSE(s->previous->gameObject()->activeSelf());
  EXPECT_TRUE(s->toggles.empty());
  EXPECT_EQ(Shown(s), "Only");
}

TEST_F(Carousel, ALockedGameWaitsBehindItsPriceUntilBought) {
  // A price of 0 counts as unlocked without any purchase record, so the first page must show
  // neither blocker nor price. The second costs 300.
  GameSelector* s = Make({TestPreset("Free"), TestPreset("Priced", {}, true, 300)});
  EXPECT_TRUE(s->IsUnlocked());
  EXPECT_FALSE(s->fieldBlocker->activeSelf());
  EXPECT_FALSE(s->priceLabel->gameObject()->activeSelf());

  Tap({1000, 960});
  EXPECT_EQ(Shown(s), "Priced");
  EXPECT_FALSE(s->IsUnlocked());
  EXPECT_TRUE(s->fieldBlocker->activeSelf());
  EXPECT_TRUE(s->priceLabel->gameObject()->activeSelf());
  EXPECT_TRUE(s->monetizeButton->gameObject()->activeSelf());
  EXPECT_EQ(s->priceLabel->priceText->text, "300");
  EXPECT_TRUE(s->monetizeButton->buy->gameObject()->activeSelf());
  // The locked board is loaded and visible, but the global time scale is 0 so that it does not
  // play. Buying has to put it back to 1, or everything that runs on scaled time would stay
  // frozen.
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  // Trigger works here although time stands still, so the animator must take up its clip even
  // while the game is paused.
  EXPECT_EQ(Trigger(s), "Middle");

  Tap({540, 1700});  // buy
  // 1000 - 300 = 700. The purchase is recorded under the preset's name, and that record is what
  // keeps the game open later.
  EXPECT_EQ(UserProgress::Current().Coins(), 700);
  EXPECT_TRUE(UserProgress::Current().IsItemPurchased("Priced"));
  EXPECT_TRUE(s->IsUnlocked());
  EXPECT_EQ(Shown(s), "Priced");
  EXPECT_FALSE(s->fieldBlocker->activeSelf());
  EXPECT_FALSE(s->monetizeButton->gameObject()->activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 1.f);

  // bought is bought: the game stays open on the way round
  Tap({1000, 960});
  // Two steps forward over two pages, Priced to Free to Priced, come back to the same game. The
  // balance staying at 700 shows that nothing is charged again.
  Tap({1000, 960});
  EXPECT_EQ(Shown(s), "Priced");
  EXPECT_TRUE(s->IsUnlocked());
  EXPECT_EQ(UserProgress::Current().Coins(), 700);
}

TEST_F(Carousel, TooFewCoinsNeverBuyAndNeverGoNegative) {
  // 250 is below the price of 300, so the first display already has to show the loading object in
  // place of the buy button.
  UserProgress::Current().SetCoins(250);
  GameSelector* s = Make({TestPreset("Priced", {}, true, 300)});
  MonetizeButton* buy = s->monetizeButton.get();
  EXPECT_FALSE(buy->buy->gameObject()->activeSelf());
  EXPECT_TRUE(buy->loading->activeSelf());

  // the balance was enough when the button was shown, and is no longer when it is tapped
  UserProgress::Current().SetCoins(300);
  // A balance equal to the price is enough: 300 coins for 300. The check after this is an ASSERT
  // because a tap on a hidden button would prove nothing about the balance check.
  buy->UpdateButtons();
  ASSERT_TRUE(buy->buy->gameObject()->activeSelf());
  UserProgress::Current().SetCoins(120);
  Tap({540, 1700});
  // The tap is refused as a whole: the 120 coins stay, where an unchecked purchase would leave
  // -180. The refusal also swaps the button for the loading object again.
  EXPECT_EQ(UserProgress::Current().Coins(), 120);
  EXPECT_FALSE(s->IsUnlocked());
  EXPECT_FALSE(buy->buy->gameObject()->activeSelf());
  EXPECT_TRUE(buy->loading->activeSelf());

  // a price in videos cannot be paid by a tap
  ::Price ads{PriceType::Ads, 2};
  buy->SetPrice("Priced", ads);
  EXPECT_TRUE(buy->loading->activeSelf());
  // The handler is called directly, not through a tap, so the refusal has to come from the handler
  // itself and not from the button being out of reach.
  buy->OnBuyClick();
  EXPECT_EQ(UserProgress::Current().Coins(), 120);
}

TEST_F(Carousel, AGamePaidOffAlreadyUnlocksAsItIsShown) {
  // All 300 are already paid, so nothing is left to pay. Showing the game completes the purchase
  // without touching the 1000 coins, and must leave neither a paused clock nor a second board
  // behind.
  UserProgress::Current().SetItemPurchaseProgress("Priced", 300);
  GameSelector* s = Make({TestPreset("Priced", {}, true, 300)});
  EXPECT_TRUE(s->IsUnlocked());
  EXPECT_TRUE(UserProgress::Current().IsItemPurchased("Priced"));
  EXPECT_EQ(UserProgress::Current().Coins(), 1000);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_EQ(eng::Object::FindObjectsOfType<BaseGameController>().size(), 1u);
}

TEST_F(Carousel, ThePriceLabelShowsWhatIsLeftToPay) {
  GameSelector* s = Make({TestPreset("Priced", {}, true, 300)});
  PriceLabel* label = s->priceLabel.get();
  EXPECT_EQ(label->priceText->text, "300");
  EXPECT_TRUE(label->coinIcon->activeSelf());
  EXPECT_FALSE(label->adsIcon->activeSelf());
  UserProgress::Current().SetItemPurchaseProgress("Priced", 100);  // the record's update refreshes it
  EXPECT_EQ(label->priceText->text, "200");
  // The label subtracts the progress saved for its item: 300 - 100 = 200 above. "Video" is another
  // item with nothing paid, so its full 3 is shown, with the video icon in place of the coin.
  label->SetPrice("Video", ::Price{PriceType::Ads, 3});
  EXPECT_EQ(label->priceText->text, "3");
  EXPECT_FALSE(label->coinIcon->activeSelf());
  EXPECT_TRUE(label->adsIcon->activeSelf());
}

TEST_F(Carousel, GameOverCoversTheBoardAndALastChancePlaysOn) {
  auto hammer = TestBooster("Hammer", BoosterType::ClearBrick);
  UserProgress::Current().SetBooster_2(1);
  // One booster config gives one booster button. The count is asserted first because the checks
  // below index into the list.
  GameSelector* s = Make({TestPreset("A", {{hammer, 1}})});
  ASSERT_EQ(s->boosters.size(), 1u);
  s->currentGame->OnGameOver();
  EXPECT_TRUE(s->gameOver->gameObject()->activeSelf());
  EXPECT_TRUE(s->fieldBlocker->activeSelf());
  // The booster buttons stop taking taps while the game is over, since a booster used then would
  // act on a finished board.
  EXPECT_FALSE(s->boosters[0]->Raycast());
  s->gameOver->LastChanceComplete.Invoke();
  EXPECT_FALSE(s->gameOver->gameObject()->activeSelf());
  EXPECT_FALSE(s->fieldBlocker->activeSelf());
  EXPECT_TRUE(s->boosters[0]->Raycast());
  // the preset's last chance cleared the (empty) board
  EXPECT_EQ(static_cast<TestBoard*>(s->currentGame.get())->lastChances, 1);
  // The board returns to its full size clip once the last chance is taken.
  EXPECT_EQ(Trigger(s), "Big");
}

TEST_F(Carousel, TheBoosterPanelSellsAMissingBoosterToThisGame) {
  // Both the player's stock and the game's start count are 0, so the booster is missing. A
  // purchase gives 3 units for the 50 coins that TestBooster sets.
  auto hammer = TestBooster("Hammer", BoosterType::ClearBrick, 3);
  GameSelector* s = Make({TestPreset("A", {{hammer, 0}})});
  // the panel: its content, the pack size, the price and a buy button of its own
  eng::GameObject* panelGo = UB::CreateObject("BoostersPanel", canvas->transform(), UB::Stretch());
  auto* panel = panelGo->AddComponent<BoostersPanel>();
  panel->content = UB::CreateObject("Content", panelGo->transform(), UB::Stretch());
  // The hidden part is a child, so the panel component itself stays active and can run its start
  // before it is shown.
  panel->content->SetActive(false);
  panel->count = UB::AddText("Count", panel->content->transform(), UB::Stretch(), "");
  panel->description = UB::AddText("Description", panel->content->transform(), UB::Stretch(), "");
  auto* buy = UB::CreateObject("Monetize", panel->content->transform(), UB::Stretch())->AddComponent<MonetizeButton>();
  buy->buy = AddButton("Buy", buy->transform(), {540, 400});
  panel->monetizeButton = buy;
  s->boostersPanel = panel;
  Frame();

  // the carousel hands a booster without stock to the panel and minimises the board
  hammer->Description = "Booster_ClearBrick_Description_ID";
  // Init fills the panel from the preset: the description key becomes its text and the pack size
  // becomes "x 3". The key therefore has to be set before this call.
  panel->Init(hammer);
  panel->Show();
  s->MinimizeCurrentGame(true);
  EXPECT_TRUE(panel->content->activeSelf());
  EXPECT_EQ(panel->count->text, "x 3");
  EXPECT_EQ(panel->description->text, "Remove one brick of your choice.");
  // The item id is the current game's name followed by the booster's, "A" + "Hammer", so a stock
  // bought here belongs to this game alone.
  EXPECT_EQ(panel->Item, "AHammer");
  EXPECT_EQ(Trigger(s), "Small");
  EXPECT_EQ(eng::Time::timeScale(), 0.f);

  Tap({540, 400});
  // The price is for the whole pack: 1000 - 50 = 950 for three units, not 150 coins.
  EXPECT_EQ(UserProgress::Current().Coins(), 950);
  EXPECT_EQ(UserProgress::Current().GetItemsPurchasedCount("AHammer"), 3);
  EXPECT_FALSE(panel->content->activeSelf());
  // bought: the board comes back at full size with the booster waiting for its target
  EXPECT_EQ(BoostersController::Instance().CurrentBooster, hammer);
  EXPECT_TRUE(s->currentGame->isBoosterSelected);
  EXPECT_EQ(Trigger(s), "Big");
}

}  // namespace
