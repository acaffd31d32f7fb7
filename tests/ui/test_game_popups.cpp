/*
 * Runs popups through opening, closing and reopening, and watches the manager, the fader behind
 * them and the board they cover. The fixture builds a manager, fills its popup fields with
 * templates and only then activates it. Showing a field copies its template under the manager or
 * reuses the live copy, after which stepped time lets animations and delayed destruction happen.
 * Tests that depend on the scene name load that scene and build a new manager in it. The last
 * tests cover the quit, older and purchase popups, which are wired by hand without the manager.
 */
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "ui/game_popup.h"
#include "ui/game_popup_manager.h"
#include "ui/popup_base.h"
#include "ui/popup_buy.h"
#include "popup_fixture.h"

namespace {
struct Shown {
  int afterShow = 0;
};
// Popups are made inside a prefab's function, which gets only a parent, so they find the counter
// through this pointer. SetUp must set it before any popup finishes opening.
Shown* g_shown = nullptr;

class CountingPopup : public GamePopup {
 public:
  void AfterShowAnimation() override { ++g_shown->afterShow; }
};

// A template of the game's usual kind; `animated` false leaves it without an animator.
eng::Prefab PopupTemplate(const std::string& name, bool animated = true) {
  // The name and flag are captured by value because the function runs later, when the field is
  // shown and the arguments are gone.
  return eng::Prefab{name, [name, animated](eng::Transform* parent) {
                       auto* root = eng::UIBuilder::CreateObject(name, parent, eng::UIBuilder::Stretch());
                       // Kept inactive until the popup and its animator are both attached, then
                       // switched on as a complete object.
                       root->SetActive(false);
                       auto* panel = eng::UIBuilder::AddImage("Panel", root->transform(),
                                                              eng::UIBuilder::Anchored({0.5f, 0.5f}, {}, {600, 500}));
                       root->AddComponent<CountingPopup>();
                       if (animated) GamePopup::AddOpenCloseAnimator(root, panel->transform());
                       root->SetActive(true);
                       return root;
                     }};
}
}  // namespace

class GamePopupTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    g_shown = &shown;
    manager = GamePopupManager::Build(canvas->transform());
    // The prefab name repeats the field name, since Copies() finds popups by object name and the
    // tests pass the same string for both.
    manager->popup_gamePause = PopupTemplate("popup_gamePause");
    manager->popup_gameRestart = PopupTemplate("popup_gameRestart");
    // The one template without an animator, used to test closing by the timer alone.
    manager->popup_setting = PopupTemplate("popup_setting", false);
    manager->gameObject()->SetActive(true);
  }
  // Counts direct children of the manager. A popup whose destruction is requested can still be in
  // the child list, so those are left out.
  int Copies(const std::string& name) const {
    int n = 0;
    for (auto* t : manager->transform()->children())
      if (t->gameObject()->name == name && !t->gameObject()->IsDestroyRequested()) ++n;
    return n;
  }
  Shown shown;
  GamePopupManager* manager = nullptr;
};

TEST_F(GamePopupTest, ATemplateIsCopiedOnceUnlessANewCopyIsAsked) {
  GamePopup* a = manager->popup_gamePause.Show(false, nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject()->name, "popup_gamePause");
  EXPECT_EQ(a->transform()->parent(), manager->transform());
  // With false the live copy is returned; with true a second one is made beside it, and both stay
  // open.
  EXPECT_EQ(manager->popup_gamePause.Show(false, nullptr), a);
  EXPECT_EQ(Copies("popup_gamePause"), 1);
  GamePopup* b = manager->popup_gamePause.Show(true, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(Copies("popup_gamePause"), 2);
  EXPECT_EQ(manager->lastPopup, "popup_gamePause");
  EXPECT_TRUE(manager->IsAnyPopupOpen());
}

TEST_F(GamePopupTest, OpenAnimationRunsBehindTheFaderAndReportsItsEnd) {
  GamePopup* a = manager->popup_gamePause.Show(false, nullptr);
  Seconds(0.5f);
  EXPECT_EQ(a->animator->GetCurrentState(), "Open");
  EXPECT_FLOAT_EQ(a->GetComponent<eng::CanvasGroup>()->alpha, 1);
  EXPECT_NEAR(manager->fader->color.a, 0.4f, 1e-4f);
  EXPECT_TRUE(manager->fader->raycastTarget);
  // Exactly one call: the hook must not repeat while the popup stays open.
  EXPECT_EQ(shown.afterShow, 1);
}

TEST_F(GamePopupTest, WithoutAnOpenParameterThereIsNoAnimationAndNoAfterShow) {
  GamePopup* s = manager->popup_setting.Show(false, nullptr);
  ASSERT_NE(s, nullptr);
  Seconds(0.3f);
  // The hook hangs on the end of the open animation, so without an animator it stays silent
  // although the popup is visible.
  EXPECT_EQ(shown.afterShow, 0);
  EXPECT_TRUE(s->gameObject()->activeSelf());
}

TEST_F(GamePopupTest, ACopyIsDestroyedHalfASecondAfterHiding) {
  int hidden = 0;
  GamePopup* a = manager->popup_gamePause.Show(false, [&] { ++hidden; });
  Seconds(0.5f);
  // The Ref turns false once its object is destroyed, so the check never touches a popup that is
  // gone.
  eng::Ref<GamePopup> ref(a);
  a->Hide();
  // Shorter than the half-second delay: with an animator, the end of the close animation already
  // removes the copy.
  Seconds(0.3f);
  EXPECT_EQ(hidden, 1);  // the close animation's end ran the callback
  EXPECT_FALSE(ref);
  EXPECT_EQ(Copies("popup_gamePause"), 0);
  // Hidden again without an animator event: still gone half a second later.
  GamePopup* s = manager->popup_setting.Show(false, nullptr);
  eng::Ref<GamePopup> sref(s);
  s->Hide();
  // 0.45 s is just short of the half second and 0.55 s just past it, which pins the delay for a
  // popup without an animator.
  Seconds(0.45f);
  EXPECT_TRUE(sref);
  Seconds(0.1f);
  EXPECT_FALSE(sref);
}

TEST_F(GamePopupTest, AScenePopupIsHiddenNotDestroyedAndShowsAgain) {
  eng::GameObject* go = eng::UIBuilder::CreateObject("popup_gameResult", manager->transform(), eng::UIBuilder::Stretch());
  auto* scenePopup = go->AddComponent<GamePopup>();
  // A field can hold a popup already in the scene instead of a template. Hiding then only
  // deactivates it, because there is nothing to copy it from again.
  manager->popup_gameResult = GamePopupTemplate(scenePopup);
  EXPECT_FALSE(manager->popup_gameResult.IsTemplate());
  manager->popup_gameResult.Show(false, nullptr);
  scenePopup->Hide();
  Seconds(0.6f);
  ASSERT_TRUE(eng::Ref<GamePopup>(scenePopup));
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(manager->popup_gameResult.Show(false, nullptr), scenePopup);
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(GamePopupTest, ShowingAgainDuringTheCloseKeepsThePopup) {
  GamePopup* s = manager->popup_setting.Show(false, nullptr);
  s->Hide();
  Seconds(0.25f);
  EXPECT_EQ(manager->popup_setting.Show(false, nullptr), s);
  // Reaches 0.75 s after the hide. A destroy still pending from that hide would have struck at 0.5
  // s, so showing again must cancel it.
  Seconds(0.5f);
  EXPECT_TRUE(eng::Ref<GamePopup>(s));
  EXPECT_TRUE(s->gameObject()->activeSelf());
}

TEST_F(GamePopupTest, ShowByNameOpensTheOtherPopupOnceThisOneHasClosed) {
  GamePopup* a = manager->popup_gamePause.Show(false, nullptr);
  Seconds(0.4f);
  a->Show("popup_gameRestart");
  // The second popup is not made at once; its copy appears only when the first has finished
  // closing.
  EXPECT_EQ(Copies("popup_gameRestart"), 0);
  Seconds(0.4f);
  EXPECT_EQ(Copies("popup_gameRestart"), 1);
  EXPECT_EQ(Copies("popup_gamePause"), 0);
}

TEST_F(GamePopupTest, FaderFollowsTheLastPopupAndLetsTapsThroughWhenClear) {
  int taps = 0;
  eng::Button* under = eng::UIBuilder::AddButton("Under", canvas->transform(), eng::UIBuilder::FromTopLeft(540, 1700, 300, 120),
                                                 eng::Sprite::Get("button"), eng::Color::white(), "", [&] { ++taps; });
  // The button was added after the manager and would lie above the fader; as first sibling it lies
  // beneath, so the fader decides whether a tap gets through.
  under->transform()->SetAsFirstSibling();
  // the fader lies over the whole screen and starts clear
  EXPECT_FALSE(manager->fader->raycastTarget);
  Tap({540, 1700});
  EXPECT_EQ(taps, 1);
  GamePopup* a = manager->popup_gamePause.Show(false, nullptr);
  Seconds(0.5f);
  Tap({540, 1700});
  EXPECT_EQ(taps, 1);  // the dim fader stops it
  a->Hide();
  Seconds(0.6f);
  EXPECT_EQ(manager->fader->color.a, 0);
  // The fader object stays active even when clear; taps pass because it stops being a raycast
  // target.
  EXPECT_TRUE(manager->fader->gameObject()->activeSelf());
  Tap({540, 1700});
  EXPECT_EQ(taps, 2);
}

TEST_F(GamePopupTest, InTheHomeSceneClosingWithAnotherPopupOpenStillBrightens) {
  // The scene's builder is empty, since only its name matters; the canvas, manager and templates
  // are then made anew.
  eng::SceneManager::Register("2_Home", [] {});
  ASSERT_TRUE(eng::SceneManager::LoadScene("2_Home"));
  manager = GamePopupManager::Build(eng::UIBuilder::CreateCanvas("Canvas")->transform());
  manager->popup_gamePause = PopupTemplate("popup_gamePause");
  manager->popup_gameRestart = PopupTemplate("popup_gameRestart");
  manager->gameObject()->SetActive(true);
  manager->popup_gamePause.Show(false, nullptr);
  GamePopup* b = manager->popup_gameRestart.Show(false, nullptr);
  Seconds(0.5f);
  b->Hide();
  Seconds(0.3f);
  // The pause popup is still open here, yet the fader clears completely; the play scene behaves
  // differently, as the next test shows.
  EXPECT_EQ(manager->fader->color.a, 0);
}

TEST_F(GamePopupTest, InThePlaySceneClosingWithAnotherOpenKeepsTheDimAndTheBoardCovered) {
  eng::SceneManager::Register("3_Play", [] {});
  ASSERT_TRUE(eng::SceneManager::LoadScene("3_Play"));
  // Created after the load, so the board belongs to the play scene and the manager can cover it.
  FakeBoard* board = eng::GameObject::Create("Board")->AddComponent<FakeBoard>();
  manager = GamePopupManager::Build(eng::UIBuilder::CreateCanvas("Canvas")->transform());
  manager->popup_gamePause = PopupTemplate("popup_gamePause");
  manager->popup_gameRestart = PopupTemplate("popup_gameRestart");
  manager->gameObject()->SetActive(true);
  GamePopup* a = manager->popup_gamePause.Show(false, nullptr);
  GamePopup* b = manager->popup_gameRestart.Show(false, nullptr);
  EXPECT_TRUE(board->covered);
  EXPECT_TRUE(GameManager::Instance()->switch_ispopup);
  Seconds(0.5f);
  b->Hide();
  Seconds(0.3f);
  // One popup remains, so the dim stays at 0.4 and the board stays covered.
  EXPECT_NEAR(manager->fader->color.a, 0.4f, 1e-4f);
  EXPECT_TRUE(board->covered);
  a->Hide();
  // Checked without stepping a frame: hiding the last popup frees the board immediately, not when
  // its animation ends.
  EXPECT_FALSE(board->covered);
  EXPECT_FALSE(GameManager::Instance()->switch_ispopup);
}

TEST_F(GamePopupTest, UnknownFieldsAndEmptyFieldsAreLogged) {
  Capture();
  manager->Show("popup_nothing");
  EXPECT_TRUE(eng::Debug::CapturedContains("[GamePopupManager] No popup field named popup_nothing"));
  // A known field that was never filled gets its own message, distinct from an unknown name.
  // Neither call prevents the valid one below from working.
  manager->Show("popup_bonusSpin");
  EXPECT_TRUE(eng::Debug::CapturedContains("[GamePopupManager] The field popup_bonusSpin holds no popup"));
  manager->Show("popup_gameRestart");
  EXPECT_EQ(Copies("popup_gameRestart"), 1);
}

TEST_F(GamePopupTest, UnmaskFramesARegionUntilAPopupHides) {
  // The first two numbers become the position and the last two the size: a 300 by 150 frame at
  // (100, 200).
  manager->SetUnMask({100, 200, 300, 150});
  EXPECT_TRUE(manager->unmask->gameObject()->activeSelf());
  EXPECT_EQ(manager->unmask->anchoredPosition, eng::Vector2(100, 200));
  EXPECT_EQ(manager->unmask->sizeDelta, eng::Vector2(300, 150));
  // Shown and hidden with no frame between, so the frame must go in the Hide call itself, not
  // after the close animation.
  manager->popup_gamePause.Show(false, nullptr)->Hide();
  EXPECT_FALSE(manager->unmask->gameObject()->activeSelf());
}

TEST_F(GamePopupTest, DailyRewardShowsOnlyInTheHomeSceneWhenADayHasPassed) {
  manager->popup_dailyReward = PopupTemplate("popup_dailyReward");
  GameManager* gm = GameManager::Instance();
  gm->serverTime = eng::DateTime(2026, 3, 16, 10, 0, 0);
  manager->ShowDailyReward();  // not the home scene
  EXPECT_EQ(Copies("popup_dailyReward"), 0);

  eng::SceneManager::Register("2_Home", [] {});
  ASSERT_TRUE(eng::SceneManager::LoadScene("2_Home"));
  // Against the fixed server time, the 9:00 entry is 25 hours old and shows, while the 11:00 entry
  // is 23 hours old and does not, although both lie on the previous calendar day. An empty,
  // default or unreadable value counts as never rewarded.
  struct Case { std::string stored; bool shows; } cases[] = {
      {"", true},
      {eng::DateTime().ToString(), true},
      {eng::DateTime(2026, 3, 15, 9, 0, 0).ToString(), true},
      {eng::DateTime(2026, 3, 15, 11, 0, 0).ToString(), false},
      {"not a date", true},
  };
  for (const auto& c : cases) {
    // Each case gets its own manager, so a copy opened by an earlier case cannot be counted or
    // reused.
    manager = GamePopupManager::Build(eng::UIBuilder::CreateCanvas("Canvas")->transform());
    manager->popup_dailyReward = PopupTemplate("popup_dailyReward");
    manager->gameObject()->SetActive(true);
    eng::PlayerPrefs::SetString("DateReward", c.stored);
    manager->ShowDailyReward();
    EXPECT_EQ(Copies("popup_dailyReward"), c.shows ? 1 : 0) << c.stored;
    eng::Object::Destroy(manager->gameObject());
    Frame();
  }
}

TEST_F(GamePopupTest, QuitConfirmationQuitsOnce) {
  eng::GameObject* go = Box("PopupExit");
  auto* exit = go->AddComponent<PopupExit>();
  Capture();
  exit->Click_Okay();
  // The second click must do nothing: one "Quit" line is logged and the request stays set.
  exit->Click_Okay();
  int quits = 0;
  for (auto& [level, line] : eng::Debug::Captured())
    if (line == "Quit") ++quits;
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(GamePopupTest, OlderPopupGrowsInAndGoesAwayWhenClosed) {
  eng::GameObject* go = Box("PopupNickname");
  auto* p = go->AddComponent<PopupBase>();
  p->canvasGroup = go->AddComponent<eng::CanvasGroup>();
  // Starts invisible and, below, at zero scale, so reaching 1 in both shows that Open ran its
  // animation.
  p->canvasGroup->alpha = 0;
  p->popup = Box("Panel", 540, 960, 500, 400, go->transform())->rectTransform();
  p->popup->SetLocalScale({0, 0, 1});
  p->Open();
  EXPECT_TRUE(PlayManager::Instance()->isPopupOn);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(p->canvasGroup->alpha, 1);
  EXPECT_FLOAT_EQ(p->popup->localScale().x, 1);
  eng::Ref<eng::GameObject> ref(go);
  p->Close();
  // The flag drops as soon as Close is called, while the object itself needs the closing time to
  // disappear.
  EXPECT_FALSE(PlayManager::Instance()->isPopupOn);
  Seconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(GamePopupTest, BuyConfirmationShowsTheItemAndResetsOnCancel) {
  eng::GameObject* go = Box("PopupBuy");
  // Inactive while its fields are wired, so the popup does not start with them empty.
  go->SetActive(false);
  auto* buy = go->AddComponent<PopupBuy>();
  buy->canvasGroup = go->AddComponent<eng::CanvasGroup>();
  buy->popup = Box("Panel", 540, 960, 500, 400, go->transform())->rectTransform();
  buy->coinGroup = Box("Coins", 540, 960, 200, 200, buy->popup.get());
  buy->imageCoin = buy->coinGroup->AddComponent<eng::Image>();
  buy->textTitle = Box("Title", 540, 800, 400, 80, buy->popup.get())->AddComponent<eng::Text>();
  buy->textValue = Box("Value", 540, 1100, 400, 80, buy->popup.get())->AddComponent<eng::Text>();
  // One sprite only: index 0 is valid for coins, and no other index is.
  buy->spriteCoin = {eng::Sprite::Get("coin")};
  buy->UIReset();
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(buy->coinGroup->activeSelf());
  // The first argument picks the sprite, the second is the amount, written with a comma as
  // "2,500".
  buy->SetCoin(0, 2500);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(buy->textTitle->text, "Get Coins?");
  EXPECT_EQ(buy->textValue->text, "2,500");
  EXPECT_EQ(buy->imageCoin->sprite, buy->spriteCoin[0]);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(buy->canvasGroup->alpha, 1);
  EXPECT_NEAR(buy->popup->localScale().x, 1, 1e-4f);
  Capture();
  buy->SetGem(5, 10);  // no such sprite: logged, still shown
  EXPECT_TRUE(eng::Debug::CapturedContains("[PopupBuy] No sprite number 5"));
  EXPECT_EQ(buy->textTitle->text, "Get Gems?");
  // Cancel takes effect in the call itself: the popup is inactive and its alpha back at 0 before
  // any frame runs.
  buy->Click_Cancel();
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(buy->canvasGroup->alpha, 0);
}
