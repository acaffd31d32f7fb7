// The start panel (from the profile popup), the challenge panel (from the challenge list) and
// the gem-for-coin exchange (from the store page).
#include "home/profile/start_panels.h"
#include "home_fixture.h"
#include "platform/localization.h"

using P = eng::PlayerPrefs;

// Opens three panels the way a player does, by tapping through the home, and checks what they
// leave behind in the game manager, the scene, the gems and the coins. Home starts the scene and
// waits until it has settled, and OpenStart and OpenShop lead on to a panel from there. The steps
// of engine time between taps let popups and page changes finish before the next button is looked
// for.
class StartPanelsTest : public HomeTest {
 protected:
  CtrHome* Home() {
    CtrHome* home = StartHome();
    UntilHomeSettled();
    return home;
  }
  // The true argument includes inactive objects, so a closed panel is found too. A reloaded home
  // has new panels, so the lookup has to be repeated after a scene change.
  PanelStart* Start() { return eng::Object::FindObjectOfType<PanelStart>(true); }
  PanelChallenge* Challenge() { return eng::Object::FindObjectOfType<PanelChallenge>(true); }
  PanelShop* Shop() { return eng::Object::FindObjectOfType<PanelShop>(true); }
  void OpenStart() {
    Tap("Btn_MyInfo");
    engine->StepSeconds(0.3f);
    Tap("Btn_MyPage_Play");
    engine->StepSeconds(0.3f);
  }
  void OpenShop(CtrHome* home) {
    home->SetBottomPanelIndex(CtrHome::kPageStore);
    engine->StepSeconds(0.6f);
    Tap("Btn_GemExchange");
    engine->StepSeconds(0.2f);
  }
};

TEST_F(StartPanelsTest, TheStartPanelFadesOutOnceHowEverOftenCloseIsPressed) {
  Home();
  OpenStart();
  PanelStart* panel = Start();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  panel->Close();
  EXPECT_TRUE(panel->isClick);
  panel->Close();  // a second press during the fade changes nothing
  // After 0.1 seconds the panel is still fading, after 0.4 it is off and isClick is released, so
  // the panel can be closed again after the next opening.
  engine->StepSeconds(0.1f);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  engine->StepSeconds(0.3f);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(panel->isClick);
  EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0.9f);

  // The same panel object is opened again. Click_Replay makes it busy, so Close is ignored: after
  // 0.5 seconds, longer than the fade above needed, the panel is still there.
  OpenStart();
  panel->Click_Replay();
  panel->Close();  // busy: nothing
  engine->StepSeconds(0.5f);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(StartPanelsTest, TheStartPanelPlaysClassicAtTheStageLevel) {
  GameData::SetBestStageLevel(9);
  Home();
  // Both values are set to what classic play must not keep, so the checks after the tap prove that
  // the panel resets them.
  gm()->game_mode = 2;
  gm()->switchHomeSceneForLeaderboard = true;
  OpenStart();
  bool levelShown = false;
  for (eng::Text* t : Start()->GetComponentsInChildren<eng::Text>()) levelShown |= t->text == "Lv.9";
  EXPECT_TRUE(levelShown);
  Tap("Btn_PanelStart_Play");
  engine->StepSeconds(1.f);
  EXPECT_EQ(gm()->game_mode, 0);
  EXPECT_FALSE(gm()->switchHomeSceneForLeaderboard);
  EXPECT_EQ(Scene(), "3_Play");
}

TEST_F(StartPanelsTest, TheChallengePanelCountsChallengesMadeAndPlaysTheNextJourneyLevel) {
  P::SetInt("LevelMap_levelForYou", 4);
  CtrHome* home = Home();
  // Set after the home has started, so the panel must fetch the count later than that to show 7.
  UserProgress::Current().SetChallengeMade_Number(7);
  home->SetBottomPanelIndex(CtrHome::kPageLevels);
  engine->StepSeconds(0.5f);
  Tap("Btn_Levels_Challenges");
  Tap("Btn_Challenges_Info");
  engine->StepSeconds(0.3f);
  PanelChallenge* panel = Challenge();
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->NumberOfMade->text, "x 7");
  Tap("Btn_PanelChallenge_Prizes");
  EXPECT_TRUE(panel->PopupPrizeTable_Challenge->activeSelf());
  Key(eng::KeyCode::Escape);  // the table first
  EXPECT_FALSE(panel->PopupPrizeTable_Challenge->activeSelf());
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(eng::GameObject::Find("Popup_Exit"), nullptr);
  Tap("Btn_PanelChallenge_Play");
  engine->StepSeconds(1.f);
  EXPECT_EQ(gm()->game_mode, 2);
  EXPECT_EQ(gm()->level_Journery, 5);
  EXPECT_EQ(Scene(), "3_Play");
}

// The scene has the same name before and after the reload, so the proof is the panel: it was
// opened, and the one found afterwards is closed.
TEST_F(StartPanelsTest, TheChallengePanelsHomeButtonReloadsTheHome) {
  Home();
  Challenge()->Open();
  engine->StepSeconds(0.3f);
  Tap("Btn_PanelChallenge_Home");
  engine->StepSeconds(1.f);
  EXPECT_EQ(Scene(), "2_Home");
  EXPECT_FALSE(Challenge()->gameObject()->activeSelf());  // a fresh home
}

TEST_F(StartPanelsTest, GemsAreExchangedForCoinsOnlyWhenTheyCoverThePack) {
  CtrHome* home = Home();
  UserProgress::Current().SetCoins(10);
  GameData::SetGem(19);
  OpenShop(home);
  PanelShop* shop = Shop();
  ASSERT_TRUE(shop->isOpen);
  EXPECT_EQ(shop->textCoinValue[2]->text, "1,200");
  EXPECT_EQ(shop->textCoinCost[2]->text, "140");
  Tap("Btn_BuyCoin_0");
  EXPECT_EQ(ToastText(), platform::Localization::GetText(PanelShop::kNotEnoughGems));
  // Tells the gem message from the similar one about coins, which would mislead a player who is
  // short of gems.
  EXPECT_NE(ToastText(), platform::Localization::GetText("InternalNotification_Not_enough_coins_ID"));
  EXPECT_EQ(GameData::Gem(), 19);
  EXPECT_EQ(UserProgress::Current().Coins(), 10);

  // Gems before and after give the prices: 20 for pack 0, 60 - 10 = 50 for pack 1 and 140 for pack
  // 2. An exact amount is enough, while 139 leaves both balances untouched.
  const struct {
    int pack, gems, gemsAfter, coinsAdded;
  } cases[] = {{0, 20, 0, 150}, {1, 60, 10, 400}, {2, 140, 0, 1200}, {2, 139, 139, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pack * 1000 + c.gems);
    GameData::SetGem(c.gems);
    // Coins add up over the cases, 10 + 150 + 400 + 1200 = 1760 at the end, so the gain is
    // measured from the balance before the tap.
    const int coins = UserProgress::Current().Coins();
    Tap("Btn_BuyCoin_" + std::to_string(c.pack));
    engine->StepSeconds(0.2f);
    EXPECT_EQ(GameData::Gem(), c.gemsAfter);
    EXPECT_EQ(UserProgress::Current().Coins(), coins + c.coinsAdded);  // the balance the coin bar shows
  }
  // Packs run from 0 to 2; an index on either side is refused with false.
  EXPECT_FALSE(shop->BuySuccess(3));
  EXPECT_FALSE(shop->BuySuccess(-1));
  // The exchanged coins are still there after a restart.
  const int coins = UserProgress::Current().Coins();
  RestartHome();
  EXPECT_EQ(UserProgress::Current().Coins(), coins);
  EXPECT_EQ(GameData::Gem(), 139);
}

TEST_F(StartPanelsTest, TheBackKeyClosesTheExchangeAndNotTheGame) {
  CtrHome* home = Home();
  OpenShop(home);
  ASSERT_TRUE(Shop()->isOpen);
  Key(eng::KeyCode::Escape);
  EXPECT_FALSE(Shop()->isOpen);
  EXPECT_FALSE(Shown("PanelShop"));
  EXPECT_EQ(eng::GameObject::Find("Popup_Exit"), nullptr);
}

// The store's gem exchange button names itself beside its gem in every language: the caption's
// letters never run under the picture, however long the language makes them.
TEST_F(StartPanelsTest, TheGemExchangeCaptionStaysClearOfItsGemInEveryLanguage) {
  CtrHome* home = Home();
  home->SetBottomPanelIndex(CtrHome::kPageStore);
  engine->StepSeconds(0.6f);
  eng::GameObject* button = eng::GameObject::Find("Btn_GemExchange");
  ASSERT_NE(button, nullptr);
  eng::Transform* gem = button->transform()->Find("Gem");
  eng::Transform* caption = button->transform()->Find("Text");
  ASSERT_NE(gem, nullptr);
  ASSERT_NE(caption, nullptr);
  for (platform::Language language : platform::Localization::SupportedLanguages()) {
    platform::Localization::SetCurrentLanguage(language);
    // One frame lets the caption take up the new language before it is measured.
    engine->StepFrames(1);
    eng::Text* text = caption->GetComponent<eng::Text>();
    SCOPED_TRACE(text->text);
    ASSERT_FALSE(text->text.empty());
    eng::Vector2 g[4], c[4];
    gem->gameObject()->rectTransform()->GetWorldCorners(g);
    caption->gameObject()->rectTransform()->GetWorldCorners(c);
    // The layout width is in the caption's own units and the corners are in world units, so this
    // ratio converts one to the other.
    const float scale = (c[2].x - c[0].x) / caption->gameObject()->rectTransform()->rect().width;
    const float letters = text->CurrentLayout()->width * scale;
    // The letters are taken as centred in the caption's box, so their left edge is the middle less
    // half their width. With corners at 100 and 300 and letters 120 wide, that is 200 - 60 = 140,
    // and the gem's right edge may reach 140.5. The box itself may overlap the gem.
    EXPECT_GE((c[0].x + c[2].x) / 2 - letters / 2, g[2].x - 0.5f);
  }
}
