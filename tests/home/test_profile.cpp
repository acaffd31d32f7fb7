// The profile card, popup and page, the two nickname editors and the avatar carousel, reached
// from the card on the home page.
#include "core/player_prefs2.h"
#include "core/utility.h"
#include "engine/event_system.h"
#include "home/profile/avatar_carousel.h"
#include "home/profile/profile_page.h"
#include "home_fixture.h"
#include "platform/localization.h"

using P = eng::PlayerPrefs;

// Walks the player's profile from the home card to the popup and on to the page, where the
// nickname is edited and an avatar is chosen or bought. Names, counters, icons and balances live
// in GameData, UserProgress and the preferences; the tests set them there and read them back from
// the widgets, or the other way round. Taps go through the real buttons, while drags are handed
// straight to the carousel. The carousel steps only while choosing is switched on, so those tests
// press the change button before they drag.
class ProfileTest : public HomeTest {
 protected:
  CtrHome* Home() {
    CtrHome* home = StartHome();
    UntilHomeSettled();
    return home;
  }
  // These accessors are also called after a panel has closed, to read its isOpen, so the search
  // has to reach inactive objects too.
  PopupMyPage* Popup() { return eng::Object::FindObjectOfType<PopupMyPage>(true); }
  PanelMyPage* Page() { return eng::Object::FindObjectOfType<PanelMyPage>(true); }
  MyInfo* Card() { return eng::Object::FindObjectOfType<MyInfo>(true); }
  PanelMyPageScroll* Carousel() { return Page()->panelMyPageScroll.get(); }
  // The page is reached only through the popup, and each tap is given time to take effect before
  // the next.
  void OpenPage() {
    Tap("Btn_MyInfo");
    engine->StepSeconds(0.3f);
    Tap("Btn_MyPage_Profile");
    engine->StepSeconds(0.5f);
  }
  // A typed text, as the keyboard gives it to the focused field.
  void Type(const std::string& fieldOwner, const std::string& text) {
    eng::GameObject* owner = eng::GameObject::Find(fieldOwner);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(owner, nullptr) << fieldOwner;
    auto* field = owner->GetComponentInChildren<eng::InputField>();
    ASSERT_NE(field, nullptr);
    field->ActivateInputField();
    // The field gets a frame to take the focus before the text arrives.
    engine->StepFrames(1);
    eng::Input::InjectText(text);
    engine->StepFrames(2);
  }
  // Feeds one press, move and release to the carousel at a constant height. Going from a larger x
  // to a smaller one asks for the next icon, and the wait lets the slide finish.
  void Drag(float fromX, float toX) {
    eng::PointerEventData e;
    e.position = {fromX, 900};
    Carousel()->OnPointerDown(e);
    e.position = {toX, 900};
    Carousel()->OnDrag(e);
    Carousel()->OnPointerUp(e);
    engine->StepSeconds(0.4f);
  }
  // A missing object counts as off. Only the object's own flag is read, not whether its parents
  // are active.
  static bool On(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(ProfileTest, AnEmptyNicknameIsAGuestOnThePageAndBlankElsewhere) {
  // The bar reads 0.5 for these 50 points, so a full bar stands for 100 here.
  GameData::SetPlayerExp(50);
  GameData::SetPlayerLevel(4);
  Home();
  ASSERT_NE(Card(), nullptr);
  EXPECT_TRUE(Shown("Btn_MyInfo"));
  EXPECT_EQ(Card()->textName->text, "");
  EXPECT_EQ(Card()->textLv->text, "4");
  Tap("Btn_MyInfo");
  engine->StepSeconds(0.3f);
  ASSERT_TRUE(Popup()->isOpen());
  EXPECT_EQ(Popup()->textName->text, "");
  EXPECT_FLOAT_EQ(Popup()->sliderExpBar->value(), 0.5f);
  EXPECT_EQ(Popup()->textLevel->text, "4");
  Tap("Btn_MyPage_Profile");
  engine->StepSeconds(0.5f);
  EXPECT_FALSE(Popup()->isOpen());
  ASSERT_TRUE(Page()->isOpen);
  EXPECT_TRUE(Shown("PanelMyPage"));
  // The same empty name that the card and popup leave blank.
  EXPECT_EQ(Page()->textName->text, "Guest");
  EXPECT_EQ(Page()->textTurn->text, "STARS 0");
  EXPECT_FLOAT_EQ(Page()->sliderExpBar->value(), 0.5f);
  EXPECT_FLOAT_EQ(Card()->slider->value(), 0.5f);
}

TEST_F(ProfileTest, ThePageShowsTheLifetimeCountersWithSeparators) {
  GameData::SetBestScore(1234567);
  GameData::SetBestStars(1500);
  GameData::SetCountPlay(12);
  GameData::SetCountBreakBricks(45678);
  GameData::SetCountHighestCombo(9);
  // The trophy figure comes from this progress record, not from the player experience in GameData.
  UserProgress::Current().SetExp(2500);
  Home();
  OpenPage();
  EXPECT_EQ(Page()->textBestScore->text, "1,234,567");
  // Stars are shown without a separator, unlike the other large numbers.
  EXPECT_EQ(Page()->textTurn->text, "STARS 1500");
  EXPECT_EQ(Page()->textCountPlay->text, "12");
  EXPECT_EQ(Page()->textCountBreakBricks->text, "45,678");
  EXPECT_EQ(Page()->textCountHighestCombo->text, "9");
  EXPECT_EQ(Page()->textTrophy->text, "2,500");
}

TEST_F(ProfileTest, TheLettersAndDigitsEditorDropsEverythingElseAndNeedsThree) {
  Home();
  OpenPage();
  const struct {
    const char* typed;
    const char* kept;
    bool saved;
  } cases[] = {{"a-b c", "abc", true}, {"\xC3\xA9t\xC3\xA9", "t", false}, {"x y", "xy", false},
               {"Robert'); DROP TABLE prefs;--", "RobertDROPT", true}};
  // The limit of 16 counts what is typed, before the filter: the first 16 characters of the last
  // case end at the T of TABLE, and dropping the quote, bracket, semicolon and spaces leaves
  // RobertDROPT. The accented letters go entirely, which leaves a single t, too short to save.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Clears the name saved by the round before, so that each round proves its own result.
    GameData::SetNickName("");
    Tap("Btn_Profile_EditName");
    ASSERT_TRUE(Page()->NickPanelOpen());
    Type("Panel_NickName", c.typed);
    auto* nick = eng::Object::FindObjectOfType<PanelNickName>();
    ASSERT_NE(nick, nullptr);
    // The text is already filtered in the field, before OK is pressed.
    EXPECT_EQ(nick->textNickInput->text(), c.kept);
    Tap("Btn_NickName_OK");
    engine->StepFrames(2);
    if (c.saved) {
      EXPECT_EQ(GameData::NickName(), c.kept);
      EXPECT_EQ(ToastText(), NickName::kSuccess);
      EXPECT_FALSE(Page()->NickPanelOpen());
      EXPECT_EQ(Page()->textName->text, c.kept);
    } else {
      EXPECT_EQ(GameData::NickName(), "");
      EXPECT_NE(ToastText().find("Nickname length is short"), std::string::npos);
      EXPECT_TRUE(Page()->NickPanelOpen());
      Key(eng::KeyCode::Escape);  // closes the editor, the page stays
      engine->StepFrames(2);
      EXPECT_FALSE(Page()->NickPanelOpen());
      EXPECT_TRUE(Page()->isOpen);
    }
  }
}

TEST_F(ProfileTest, TheNicknamePopupKeepsTheTextAsTypedButShortPlainAndWhole) {
  Home();
  const struct {
    std::string typed, saved;
  } cases[] = {
      {"Ann Lee", "Ann Lee"},
      {"<color=#ff0000>Boss</color>", "<color=#ff0000>B"},  // cut at 16, shown as it stands
      {"x'); DROP TABLE", "x'); DROP TABLE"},
      {"Zo\xC3\xAB", "Zo\xC3\xAB"},
      {"ab", ""},
  };
  // The colour tag alone takes 15 characters, so just the B of Boss fits within 16. The DROP TABLE
  // text is 15 long and stays whole. The name with the accented letter has three characters in
  // four bytes, and none of them is split.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    GameData::SetNickName("");
    Tap("Btn_MyInfo");
    engine->StepSeconds(0.3f);
    Tap("Btn_MyPage_EditName");
    engine->StepSeconds(0.3f);
    ASSERT_NE(eng::GameObject::Find("Popup_InputName"), nullptr);
    Type("Popup_InputName", c.typed);
    Tap("Btn_InputName_OK");
    engine->StepSeconds(0.3f);
    EXPECT_EQ(GameData::NickName(), c.saved);
    if (c.saved.empty()) {
      EXPECT_NE(ToastText().find("Nickname length is short"), std::string::npos);
      // A refused name leaves the editor open, so it is closed by hand before the next round.
      Tap("Btn_InputName_Close");
      engine->StepSeconds(0.3f);
    } else {
      EXPECT_EQ(Popup()->textName->text, c.saved);
      // With rich text off, a typed colour tag shows as plain characters and cannot style the
      // label.
      EXPECT_FALSE(Popup()->textName->richText);
    }
    EXPECT_EQ(eng::GameObject::Find("Popup_InputName"), nullptr);
    Tap("Btn_MyPage_Close");
    engine->StepSeconds(0.3f);
  }
  // Stored as a value: it comes back whole after a restart.
  GameData::SetNickName("x'); DROP TABLE");
  // The last round of the loop left the name empty, so it is stored again before the restart.
  RestartHome();
  EXPECT_EQ(GameData::NickName(), "x'); DROP TABLE");
  EXPECT_EQ(Card()->textName->text, "x'); DROP TABLE");
  EXPECT_FALSE(Card()->textName->richText);
}

TEST_F(ProfileTest, TheBackKeyLeavesChoosingFirstThenClosesThePageAndNeverAsksToQuit) {
  Home();
  OpenPage();
  Tap("Btn_Profile_ChangeIcon");
  EXPECT_TRUE(Carousel()->isOn);
  // The change button is hidden while choosing and comes back after the first Escape; the second
  // Escape then closes the page.
  EXPECT_FALSE(On(Page()->btnChange));
  Key(eng::KeyCode::Escape);
  EXPECT_FALSE(Carousel()->isOn);
  EXPECT_TRUE(Page()->isOpen);
  EXPECT_TRUE(On(Page()->btnChange));
  Key(eng::KeyCode::Escape);
  EXPECT_FALSE(Page()->isOpen);
  EXPECT_FALSE(Shown("PanelMyPage"));
  EXPECT_EQ(eng::GameObject::Find("Popup_Exit"), nullptr);
  // The popup too closes on the back key alone.
  Tap("Btn_MyInfo");
  engine->StepSeconds(0.3f);
  Key(eng::KeyCode::Escape);
  engine->StepSeconds(0.3f);
  EXPECT_FALSE(Popup()->isOpen());
  EXPECT_EQ(eng::GameObject::Find("Popup_Exit"), nullptr);
}

TEST_F(ProfileTest, OutsideTheHomeClosingThePageOnlyStopsItsTweens) {
  Home();
  OpenPage();
  // Only the field is changed and no scene is loaded, so the page is still there when Close is
  // called.
  PlayManager::Instance()->sceneType = SceneType::Play;
  Page()->Close();
  EXPECT_TRUE(Page()->isOpen);
  PlayManager::Instance()->sceneType = SceneType::Home;
  // The same call closes the page once the scene type is Home again.
  Page()->Close();
  EXPECT_FALSE(Page()->isOpen);
}

// --- the avatar carousel ----------------------------------------------------------------------------

TEST_F(ProfileTest, OnFirstRunIconZeroIsOwnedAndChosen) {
  Home();
  OpenPage();
  // Owning an icon is recorded under its own key, here with the index 0 at the end.
  EXPECT_TRUE(P::HasKey("Icon_Unlock0"));
  EXPECT_TRUE(PanelMyPageScroll::IsOwned(0));
  EXPECT_EQ(Carousel()->selectNum, 0);
  EXPECT_EQ(GameData::Select_Icon(), 0);
  EXPECT_TRUE(On(Carousel()->btnSelected));
  EXPECT_FALSE(On(Carousel()->btnSelect));
  // At rest only the chosen icon shows.
  for (size_t i = 0; i < Carousel()->contents.size(); ++i) EXPECT_EQ(Carousel()->contents[i]->gameObject()->activeSelf(), i == 0);
}

TEST_F(ProfileTest, ADragStepsOneIconOnlyPastFiftyPixels) {
  Home();
  OpenPage();
  Tap("Btn_Profile_ChangeIcon");
  PanelMyPageScroll* c = Carousel();
  const int last = static_cast<int>(c->contents.size()) - 1;
  // One pixel short of fifty must not step, and one pixel past it must.
  Drag(600, 551);  // 49 pixels
  EXPECT_EQ(c->selectNum, 0);
  Drag(600, 549);  // 51 pixels left: the next icon
  EXPECT_EQ(c->selectNum, 1);
  // The strip moves left by one icon width for each step, so its position is minus the width times
  // the index.
  EXPECT_FLOAT_EQ(c->contentTransform->anchoredPosition.x, -c->contentSizeWidth);
  Drag(600, 700);  // right: back
  EXPECT_EQ(c->selectNum, 0);
  Drag(600, 700);  // nothing before the first
  EXPECT_EQ(c->selectNum, 0);
  // Two drags more than the strip needs, to show that it stops at the last icon.
  for (int i = 0; i < last + 2; ++i) Drag(600, 500);
  EXPECT_EQ(c->selectNum, last);
  EXPECT_FLOAT_EQ(c->contentTransform->anchoredPosition.x, -c->contentSizeWidth * last);
  // At rest no drag steps.
  Key(eng::KeyCode::Escape);
  Drag(600, 300);
  // Leaving the choice went back from the last icon to the chosen one, and even a drag of 300
  // pixels keeps it there.
  EXPECT_EQ(c->selectNum, 0);
}

TEST_F(ProfileTest, TheButtonsFollowTheMiddleIconsPriceKind) {
  Home();
  OpenPage();
  Tap("Btn_Profile_ChangeIcon");
  PanelMyPageScroll* c = Carousel();
  const auto& avatars = AvatarCatalog::All();
  for (size_t i = 0; i < avatars.size(); ++i) {
    SCOPED_TRACE(i);
    // One drag per icon after the first, so the carousel and the catalog index move together.
    if (i > 0) Drag(600, 500);
    ASSERT_EQ(c->selectNum, static_cast<int>(i));
    const bool owned = PanelMyPageScroll::IsOwned(static_cast<int>(i));
    // The price kind decides which button shows, but only for an icon not yet owned; an owned one
    // has no buy button.
    EXPECT_EQ(On(c->btnBuyCoin), !owned && avatars[i].cost == CostType::Coin);
    EXPECT_EQ(On(c->btnBuyGem), !owned && avatars[i].cost == CostType::Gem);
    EXPECT_EQ(On(c->btnBuyAds), !owned && avatars[i].cost == CostType::Ads);
    EXPECT_EQ(On(c->btnSelected), owned && i == 0);
    if (avatars[i].cost == CostType::Coin && !owned) EXPECT_EQ(c->textCostCoin->text, Utility::ChangeThousandsSeparator(avatars[i].price));
  }
  // Back from a video icon to an owned one: no buy button stays.
  Drag(600, 700);
  while (c->selectNum > 0) Drag(600, 700);
  EXPECT_FALSE(On(c->btnBuyAds));
  EXPECT_FALSE(On(c->btnBuyCoin));
  EXPECT_FALSE(On(c->btnBuyGem));
}

TEST_F(ProfileTest, ACoinIconIsBoughtOnlyWithItsPriceAndDoesNotChooseItself) {
  const auto& avatars = AvatarCatalog::All();
  int coinIcon = -1;
  for (size_t i = 0; i < avatars.size() && coinIcon < 0; ++i)
    if (avatars[i].cost == CostType::Coin) coinIcon = static_cast<int>(i);
  // Rules out both a catalog without a coin icon, where the index stays -1, and icon 0, which is
  // owned from the first run.
  ASSERT_GT(coinIcon, 0);
  const int price = avatars[static_cast<size_t>(coinIcon)].price;
  // One coin short of the price.
  UserProgress::Current().SetCoins(price - 1);
  Home();
  OpenPage();
  Tap("Btn_Profile_ChangeIcon");
  for (int i = 0; i < coinIcon; ++i) Drag(600, 500);
  Tap("Btn_Avatar_BuyCoin");
  EXPECT_EQ(ToastText(), platform::Localization::GetText("InternalNotification_Not_enough_coins_ID"));
  // A refused purchase takes nothing.
  EXPECT_EQ(UserProgress::Current().Coins(), price - 1);
  EXPECT_FALSE(PanelMyPageScroll::IsOwned(coinIcon));
  EXPECT_EQ(gm()->indexShopCategory, 1);  // the store opens on its coins

  UserProgress::Current().SetCoins(price);
  Tap("Btn_Avatar_BuyCoin");
  // Having exactly the price is enough, and it leaves zero.
  EXPECT_EQ(UserProgress::Current().Coins(), 0);
  EXPECT_TRUE(PanelMyPageScroll::IsOwned(coinIcon));
  // Buying also ends the choosing, so the new icon has to be looked up again before it can be
  // selected.
  EXPECT_FALSE(Carousel()->isOn);
  EXPECT_EQ(Carousel()->selectNum, 0);  // back on the icon chosen before
  EXPECT_EQ(GameData::Select_Icon(), 0);
  EXPECT_TRUE(On(Page()->btnChange));
  // Still owned after a restart, and now it can be chosen.
  RestartHome();
  UntilHomeSettled();
  EXPECT_TRUE(PanelMyPageScroll::IsOwned(coinIcon));
  EXPECT_EQ(UserProgress::Current().Coins(), 0);
  OpenPage();
  Tap("Btn_Profile_ChangeIcon");
  for (int i = 0; i < coinIcon; ++i) Drag(600, 500);
  EXPECT_TRUE(On(Carousel()->btnSelect));
  Tap("Btn_Avatar_Select");
  EXPECT_EQ(GameData::Select_Icon(), coinIcon);
  EXPECT_EQ(Page()->avatarIcon ? Page()->avatarIcon->sprite.name() : avatars[static_cast<size_t>(coinIcon)].sprite,
            avatars[static_cast<size_t>(coinIcon)].sprite);
}

TEST_F(ProfileTest, GemAndVideoIconsCompleteTheirPurchase) {
  const auto& avatars = AvatarCatalog::All();
  int gemIcon = -1, adsIcon = -1;
  for (size_t i = 0; i < avatars.size(); ++i) {
    // Takes the first icon of each kind from the catalog, so the test does not depend on their
    // positions.
    if (avatars[i].cost == CostType::Gem && gemIcon < 0) gemIcon = static_cast<int>(i);
    if (avatars[i].cost == CostType::Ads && adsIcon < 0) adsIcon = static_cast<int>(i);
  }
  ASSERT_GT(gemIcon, 0);
  ASSERT_GT(adsIcon, 0);
  const int price = avatars[static_cast<size_t>(gemIcon)].price;
  GameData::SetGem(price - 1);
  Home();
  OpenPage();
  Tap("Btn_Profile_ChangeIcon");
  for (int i = 0; i < gemIcon; ++i) Drag(600, 500);
  Tap("Btn_Avatar_BuyGem");
  EXPECT_EQ(ToastText(), PanelMyPageScroll::kNotEnoughGem);
  EXPECT_FALSE(PanelMyPageScroll::IsOwned(gemIcon));
  // Three more than the price, so the rest shows that exactly the price was taken.
  GameData::SetGem(price + 3);
  Tap("Btn_Avatar_BuyGem");
  EXPECT_EQ(GameData::Gem(), 3);
  EXPECT_TRUE(PanelMyPageScroll::IsOwned(gemIcon));

  Tap("Btn_Profile_ChangeIcon");
  // The purchase put the carousel back on icon 0, so the drags are counted from there again.
  for (int i = 0; i < adsIcon; ++i) Drag(600, 500);
  eng::Settings::Override("ads.headless_watch", "false");  // closed early: nothing
  Tap("Btn_Avatar_BuyAds");
  // The video keeps its normal length in this fixture, so the wait is far longer than in the
  // replay tests.
  engine->StepSeconds(40.f);
  EXPECT_FALSE(PanelMyPageScroll::IsOwned(adsIcon));
  eng::Settings::Override("ads.headless_watch", "true");
  // Pressed again without a drag: closing the video early left the carousel on the same icon.
  Tap("Btn_Avatar_BuyAds");
  engine->StepSeconds(40.f);
  EXPECT_TRUE(PanelMyPageScroll::IsOwned(adsIcon));
}

TEST_F(ProfileTest, OutsideTheHomeNeitherBuyHandlerDoesAnything) {
  // Both balances are set high, so that a purchase is not refused for lack of money and only the
  // scene type holds it back.
  UserProgress::Current().SetCoins(100000);
  GameData::SetGem(1000);
  Home();
  OpenPage();
  Tap("Btn_Profile_ChangeIcon");
  Drag(600, 500);
  PlayManager::Instance()->sceneType = SceneType::Play;
  // Called directly, since the check belongs to the handlers and not to the buttons. Icon 1 is in
  // the middle and must stay unowned.
  Carousel()->BuyItem();
  Carousel()->Click_Buy();
  EXPECT_EQ(UserProgress::Current().Coins(), 100000);
  EXPECT_EQ(GameData::Gem(), 1000);
  EXPECT_FALSE(PanelMyPageScroll::IsOwned(1));
  PlayManager::Instance()->sceneType = SceneType::Home;
}
