// The continue offer: its price, the coin and video continues, the store page when coins are
// short, the one-choice latch, and the decline to the restart panel.
#include "engine/button.h"
#include "platform/localization.h"
#include "play/game_continue_popup.h"
#include "play/popup_game_restart.h"
#include "store/store_screen.h"
#include "popup_scene_fixture.h"

namespace {

using Kvo::GameContinuePopup;

// Every test drives the real offer popup through Open, calls its click handlers directly instead
// of sending touches, then steps the engine so that animations, delays and the shortened
// one-second video can run. Results are read from three places: the coin balance, the count kept
// by ContinueBoard and the state held by the game manager. A choice made on the popup holds off
// later taps until it ends without a continue, so the order of clicks and time steps within a test
// matters.
class ContinuePopupTest : public PopupSceneTest {
 protected:
  // Puts the offer on screen for a given mode, count of continues used and balance, and returns it
  // 0.4 s after Show. Tests that check delays must add that 0.4 s to their own steps. The state is
  // set before Show because the price, its colour and the video button are worked out for the
  // offer being opened.
  GameContinuePopup* Open(int gameMode, int continuesUsed, int coins) {
    gm->game_mode = gameMode;
    // All three counters get the same value, so the result does not depend on which of them the
    // mode reads.
    gm->continue_no = gm->continue_no_dailychallenge = gm->continue_no_journey = continuesUsed;
    UserProgress::Current().SetCoins(coins);
    Manager()->Show(GameContinuePopup::kPopupId);
    auto* popup = static_cast<GameContinuePopup*>(Manager()->GetPopupById(GameContinuePopup::kPopupId));
    engine->StepSeconds(0.4f);
    return popup;
  }
  // Takes a null reference as not shown, so a button that was never built passes the "hidden"
  // checks and fails the "shown" ones.
  static bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }
};

// The price is 50 for each continue, counting the one on offer, up to 200: two used gives 3 * 50 =
// 150, while four used would give 250 and is held at 200. The video is offered up to three used
// and gone at four. Mode 3 ignores the count, so seven used still costs 50 and still has its
// video.
TEST_F(ContinuePopupTest, PriceAndVideoOfferByContinuesUsed) {
  struct Case { int mode, n, price; bool video; };
  const Case cases[] = {{0, 0, 50, true}, {1, 1, 100, true}, {2, 2, 150, true}, {0, 3, 200, true},
                        {0, 4, 200, false}, {2, 10, 200, false}, {3, 7, 50, true}};
  for (const Case& c : cases) {
    GameContinuePopup* popup = Open(c.mode, c.n, 1000);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->coinsForContinue, c.price) << "mode " << c.mode << " n " << c.n;
    EXPECT_EQ(popup->textCoinsForContinue->text, std::to_string(c.price));
    EXPECT_TRUE(Shown(popup->ButtonContinue_Coins));
    EXPECT_EQ(Shown(popup->ButtonContinue_Ads), c.video) << "mode " << c.mode << " n " << c.n;
    EXPECT_FALSE(Shown(popup->ButtonResult));
    EXPECT_FALSE(Shown(popup->ButtonClose));
    // The same popup serves each case, so it is hidden and given time to close before the next
    // Open changes the state behind it.
    popup->Hide(true);
    engine->StepSeconds(0.5f);
  }
}

// One continue used makes the price 100, equal to the balance, so this pins the comparison at its
// edge: equal is enough.
TEST_F(ContinuePopupTest, ExactBalancePaysAndContinuesOnce) {
  GameContinuePopup* popup = Open(0, 1, 100);
  // The green channel tells the two price colours apart: white has 1 and red has 0.
  EXPECT_EQ(popup->textCoinsForContinue->color.g, 1.f) << "white when affordable";
  popup->Click_Continue_Coins();
  popup->Click_Continue_Coins();  // the second tap of a double tap
  // Nothing steps the engine between the taps and these checks, so the payment and the continue
  // both happen inside the first click.
  EXPECT_EQ(UserProgress::Current().Coins(), 0);
  EXPECT_EQ(board->continues, 1);
  EXPECT_EQ(gm->gameStatus(), GameManager::GameState::Play_Popup_Continue_Button_Continue_Coins);
  engine->StepSeconds(0.5f);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
}

// Mode 2 with no continues used costs 50, so 49 coins are one short. The tap must lead to the
// store without using up the choice, because the same popup has to accept a second tap once the
// coins are there.
TEST_F(ContinuePopupTest, ShortBalanceOpensTheStoreCoinsTabAndContinuesAfterFreeCoins) {
  // The scene's real store, on the popup layer beside the offer.
  Kvo::StorePopup* store = Kvo::StorePopup::Build(canvas->transform());
  // The manager finds popups by id in this list, so the store has to be entered here before the
  // offer can open it.
  Manager()->popupInfos.push_back({Kvo::StorePopup::kPopupId, eng::Ref<Kvo::Popup>(store)});
  store->Initialize();
  gm->indexShopCategory = 22;  // a booster button asked for its page before

  GameContinuePopup* popup = Open(2, 0, 49);
  EXPECT_EQ(popup->textCoinsForContinue->color.g, 0.f) << "red when short";
  popup->Click_Continue_Coins();
  engine->StepSeconds(0.4f);
  // The 22 left by the earlier request must be replaced, or the store would open on the page asked
  // for then and not on the coins.
  EXPECT_EQ(gm->indexShopCategory, 11);
  ASSERT_TRUE(store->gameObject()->activeSelf()) << "the store opened";
  EXPECT_EQ(store->CurrentTab(), Kvo::StoreScreen::Tab::Coins);
  EXPECT_TRUE(store->shopCoinItems[0]->activeInHierarchy());
  EXPECT_FALSE(store->shopBoosterItems[0]->activeInHierarchy());
  EXPECT_EQ(UserProgress::Current().Coins(), 49) << "nothing taken";
  EXPECT_EQ(board->continues, 0);
  EXPECT_TRUE(popup->gameObject()->activeSelf()) << "the offer waits underneath";

  // Free coins for a video watched to the end, then back to the offer.
  store->Click_Get_Ads();
  engine->StepSeconds(1.5f);
  // The video pays 50, so 49 becomes 99, and the continue further down takes 50 again and leaves
  // 49.
  EXPECT_EQ(UserProgress::Current().Coins(), 99);
  store->Hide(true);
  engine->StepSeconds(0.4f);
  EXPECT_FALSE(store->gameObject()->activeSelf());
  EXPECT_EQ(popup->textCoinsForContinue->color.g, 1.f) << "the price now reads as affordable";
  popup->Click_Continue_Coins();
  EXPECT_EQ(UserProgress::Current().Coins(), 49);
  EXPECT_EQ(board->continues, 1);
}

// With 500 coins against a price of 50 the balance cannot be the reason for refusing, which leaves
// the board's own answer. It has to be asked before any coins are taken.
TEST_F(ContinuePopupTest, ABoardThatCannotContinueIsNeverCharged) {
  board->supportsContinue = false;
  GameContinuePopup* popup = Open(0, 0, 500);
  popup->Click_Continue_Coins();
  EXPECT_EQ(UserProgress::Current().Coins(), 500);
  EXPECT_EQ(board->continues, 0);
  EXPECT_TRUE(popup->CanAct()) << "the decline is still open";
}

// Starting the video takes the one choice at once, before the video has ended. The two further
// taps come while it plays and must add neither a second continue nor a trip to the store.
TEST_F(ContinuePopupTest, WatchedVideoContinuesFreeAndASecondTapStartsNoSecondVideo) {
  GameContinuePopup* popup = Open(1, 2, 0);
  ASSERT_TRUE(Shown(popup->ButtonContinue_Ads));
  popup->Click_Continue_Ads();
  EXPECT_TRUE(gm->switch_Ads_playing);
  EXPECT_TRUE(popup->switchRewardAds_Continue);
  popup->Click_Continue_Ads();
  popup->Click_Continue_Coins();
  engine->StepSeconds(1.5f);  // the one-second video ends watched
  EXPECT_EQ(board->continues, 1);
  EXPECT_EQ(UserProgress::Current().Coins(), 0);
  EXPECT_EQ(gm->gameStatus(), GameManager::GameState::Play_Popup_Continue_Button_Continue_Ads);
  // The two steps add up to 4 s from the first tap: about 1 s of video, then the 2 s for which the
  // flag stays set.
  engine->StepSeconds(2.5f);
  EXPECT_FALSE(gm->switch_Ads_playing) << "cleared 2 s after the video";
  EXPECT_FALSE(popup->gameObject()->activeSelf());
}

// A video that ends unwatched must give the choice back without a continue. The coin tap that
// follows proves it: it pays 50 of the 100 coins and continues once.
TEST_F(ContinuePopupTest, VideoClosedEarlyLeavesTheOfferForAnotherChoice) {
  eng::Settings::Override("ads.headless_watch", "false");
  GameContinuePopup* popup = Open(0, 0, 100);
  popup->Click_Continue_Ads();
  engine->StepSeconds(1.5f);
  EXPECT_EQ(board->continues, 0);
  EXPECT_FALSE(popup->switchRewardAds_Continue);
  EXPECT_TRUE(popup->CanAct());
  popup->Click_Continue_Coins();
  EXPECT_EQ(board->continues, 1);
  EXPECT_EQ(UserProgress::Current().Coins(), 50);
}

// Open has used 0.4 s, so the two checks fall at 1.4 s and 1.6 s, on either side of the 1.5 s
// reveal.
TEST_F(ContinuePopupTest, NoThanksAppearsAfterOneAndAHalfSecondsAndOpensTheRestartPanel) {
  GameContinuePopup* popup = Open(0, 0, 0);  // 0.4 s in
  engine->StepSeconds(1.0f);
  EXPECT_FALSE(Shown(popup->ButtonNoThanks));
  engine->StepSeconds(0.2f);
  EXPECT_TRUE(Shown(popup->ButtonNoThanks));
  // Raised by hand so that the later check shows the decline lowering it, and not that it was down
  // from the start.
  ui->ScreenBlocker->SetActive(true);
  popup->Click_NoThanks();
  popup->Click_Continue_Coins();  // too late: the decline is under way
  engine->StepSeconds(0.3f);
  ASSERT_TRUE(ui->Popup_Game_Restart);
  EXPECT_TRUE(ui->Popup_Game_Restart->activeSelf());
  EXPECT_FALSE(ui->ScreenBlocker->activeSelf());
  engine->StepSeconds(0.5f);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_EQ(board->continues, 0);
}

// Opening plus 1.2 s passes the 1.5 s reveal, so the decline is tapped when a player could tap it.
// The panel is then checked 0.26 s, 0.46 s and 1.16 s after that tap: button hidden, panel fully
// opaque, button shown at full size.
TEST_F(ContinuePopupTest, RestartPanelRevealsItsButtonsLateAndRestarts) {
  GameContinuePopup* popup = Open(2, 0, 0);
  engine->StepSeconds(1.2f);
  popup->Click_NoThanks();
  engine->StepSeconds(0.26f);
  auto* panel = ui->Popup_Game_Restart->GetComponent<PopupGameRestart>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->buttonRestart->activeSelf()) << "hidden during the first half second";
  engine->StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1.f);
  engine->StepSeconds(0.7f);
  EXPECT_TRUE(panel->buttonRestart->activeSelf());
  EXPECT_FLOAT_EQ(panel->buttonRestart->transform()->localScale().x, 1.f);
  // A tap on "play again" marks the saved board over and reloads the play scene 0.25 s later.
  panel->buttonRestart->GetComponent<eng::Button>()->onClick.Invoke();
  // The blocker goes up inside the click itself, which keeps further taps out during the wait
  // before the reload.
  EXPECT_TRUE(ui->ScreenBlocker->activeSelf());
}

// The video continue's caption in every language: on its button and clear of the video icon.
TEST_F(ContinuePopupTest, TheFreeCaptionStaysClearOfItsVideoIconInEveryLanguage) {
  GameContinuePopup* popup = Open(0, 0, 1000);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Shown(popup->ButtonContinue_Ads));
  eng::Transform* button = popup->ButtonContinue_Ads->transform();
  eng::Transform* icon = button->Find("Icon");
  eng::Transform* caption = button->Find("Label");
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(caption, nullptr);
  for (platform::Language language : platform::Localization::SupportedLanguages()) {
    platform::Localization::SetCurrentLanguage(language);
    // One frame lets the caption take the new language's words and lay them out before it is
    // measured.
    engine->StepFrames(1);
    eng::Text* text = caption->GetComponent<eng::Text>();
    SCOPED_TRACE(text->text);
    // An empty caption has no width and would pass both edge checks, so it stops the test here.
    ASSERT_FALSE(text->text.empty());
    eng::Vector2 b[4], i[4], c[4];
    button->gameObject()->rectTransform()->GetWorldCorners(b);
    icon->gameObject()->rectTransform()->GetWorldCorners(i);
    caption->gameObject()->rectTransform()->GetWorldCorners(c);
    // The layout width is in the caption's own units and the corners are in world units. A
    // 200-wide rectangle that spans 100 in the world gives 0.5, so letters 160 wide cover 80.
    const float scale = (c[2].x - c[0].x) / caption->gameObject()->rectTransform()->rect().width;
    const float letters = text->CurrentLayout()->width * scale, centre = (c[0].x + c[2].x) / 2;
    // The letters are taken as centred in their rectangle, so half their width on each side of the
    // centre gives their edges. Corner 2 holds the right edge of the icon and of the button, and
    // half a unit is allowed for rounding.
    EXPECT_GE(centre - letters / 2, i[2].x - 0.5f) << "runs into the video icon";
    EXPECT_LE(centre + letters / 2, b[2].x + 0.5f) << "runs off the button";
  }
}

}  // namespace
