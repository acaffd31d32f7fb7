// The HUD in the real play scene, with the shared overlay: it holds the launcher, the back key
// opens the settings and the pause button the pause popup, the coin bar follows the play type, the booster
// hints follow the booster buttons, and the screen renders as a whole.
#include <filesystem>
#include <functional>

#include "core/game_data.h"
#include "core/play_manager.h"
#include "engine/display.h"
#include "play/ctr_game.h"
#include "play/ctr_ui.h"
#include "play/game_continue_popup.h"
#include "play/popup_game_pause.h"
#include "play_fixture.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"
#include "ui/popup_manager.h"

namespace {

class PlaySceneHud : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    recordScreens = false;
    RegisterCommonUIPrefab();
    PlayManager::Instance();
    Frame();  // the scene manager's start: the overlay is made
    ASSERT_NE(PlayManager::Instance()->GetCommonUI(), nullptr);
  }
  CtrUI* LoadHud(int gameMode) {
    Load(gameMode);
    Frame();
    return CtrUI::instance();
  }
  CoinGem* CoinBar() const { return PlayManager::Instance()->GetCommonUI()->_CoinGem.get(); }
  Kvo::Popup* Settings() const { return Kvo::PopupManager::Current()->GetPopupById("settings"); }
};

TEST_F(PlaySceneHud, TheSceneHasTheHudHoldingTheLauncher) {
  CtrUI* ui = LoadHud(0);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->gameStarter.get(), starter);
  ASSERT_NE(CtrGame::instance(), nullptr);
  // the launcher's booster row sits in the HUD's tray, which the boards hide in the tutorial
  EXPECT_NE(ui->Boosters_Panel->transform()->Find("Face/BoostersParent_1"), nullptr);
  EXPECT_EQ(starter->boosters.front()->transform()->parent()->parent()->parent(), ui->Boosters_Panel->transform());
}

TEST_F(PlaySceneHud, DailyChallengeTintShowsOverTheThemedBackdrop) {
  CtrUI* ui = LoadHud(1);
  eng::Transform* canvas = ui->transform()->parent();
  EXPECT_EQ(ui->ImageBackground->transform()->GetSiblingIndex(), canvas->Find("Background")->GetSiblingIndex() + 1);
  Frame();
  ASSERT_TRUE(eng::Display::RenderFrame());
  const eng::Color top = eng::Display::ReadPixel(540, 20);
  EXPECT_GT(top.b, top.g + 0.1f);  // violet at the top of the screen
  if (const char* keep = std::getenv("MB_SHOT_DIR")) eng::Display::SavePng((std::filesystem::path(keep) / "hud_daily.png").string());
}

TEST_F(PlaySceneHud, LastChanceCompleteFreesTheLauncher) {
  CtrUI* ui = LoadHud(0);
  starter->OnGameOver();
  ASSERT_TRUE(starter->fieldBlocker->activeSelf());
  ui->GameContinue_LastChanceComplete();
  EXPECT_FALSE(starter->fieldBlocker->activeSelf());
}

TEST_F(PlaySceneHud, BackKeyOpensTheSettingsOneFrameLater) {
  LoadHud(0);
  ASSERT_EQ(Settings()->state, Kvo::Popup::State::Hidden);
  eng::Input::InjectKeyDown(eng::KeyCode::Escape);
  Frame();
  eng::Input::InjectKeyUp(eng::KeyCode::Escape);
  EXPECT_EQ(Settings()->state, Kvo::Popup::State::Hidden);
  Frame();
  EXPECT_NE(Settings()->state, Kvo::Popup::State::Hidden);
  EXPECT_EQ(Kvo::PopupManager::Current()->activePopups.size(), 1u);
}

// The back key closes the newest popup before anything else; only on the bare screen does its
// count open the settings.
TEST_F(PlaySceneHud, BackKeyClosesTheNewestPopupFirst) {
  auto press = [this] {
    eng::Input::InjectKeyDown(eng::KeyCode::Escape);
    Frame();
    eng::Input::InjectKeyUp(eng::KeyCode::Escape);
    Frame();
  };
  CtrUI* ui = LoadHud(0);
  struct Case {
    const char* what;
    std::function<void()> open;
    std::function<bool()> isOpen;
  };
  const Case cases[] = {
      {"settings", [] { Kvo::PopupManager::Current()->Show("settings"); },
       [this] { return Settings()->state == Kvo::Popup::State::Shown || Settings()->state == Kvo::Popup::State::Showing; }},
      {"pause", [ui] { ui->ButtonPause->transform()->Find("Button")->GetComponent<eng::Button>()->Press(); },
       [] {
         auto* pause = eng::Object::FindObjectOfType<PopupGamePause>();
         return pause && pause->gameObject()->activeInHierarchy();
       }},
  };
  for (const Case& c : cases) {
    c.open();
    Seconds(1.f);
    ASSERT_TRUE(c.isOpen()) << c.what;
    press();
    Seconds(1.f);
    EXPECT_FALSE(c.isOpen()) << c.what;
    EXPECT_EQ(Settings()->state, Kvo::Popup::State::Hidden) << c.what << ": the press only closed it";
  }
  // with nothing open the same press opens the settings
  press();
  EXPECT_NE(Settings()->state, Kvo::Popup::State::Hidden);
}

// The continue offer cannot be dismissed by the back key until it offers "No thanks"; then the
// key declines as the button does.
TEST_F(PlaySceneHud, BackKeyDeclinesTheContinueOfferOnceNoThanksShows) {
  CtrUI* ui = LoadHud(0);
  Kvo::PopupManager::Current()->Show(Kvo::GameContinuePopup::kPopupId);
  auto* popup = static_cast<Kvo::GameContinuePopup*>(Kvo::PopupManager::Current()->GetPopupById(Kvo::GameContinuePopup::kPopupId));
  ASSERT_NE(popup, nullptr);
  Frame();
  eng::Input::InjectKeyDown(eng::KeyCode::Escape);
  Frame();
  eng::Input::InjectKeyUp(eng::KeyCode::Escape);
  Seconds(0.5f);
  EXPECT_TRUE(popup->gameObject()->activeSelf());  // too early: nothing to decline yet
  EXPECT_FALSE(ui->Popup_Game_Restart->activeSelf());
  EXPECT_EQ(Settings()->state, Kvo::Popup::State::Hidden);
  Seconds(1.5f);
  ASSERT_TRUE(popup->ButtonNoThanks->activeInHierarchy());
  eng::Input::InjectKeyDown(eng::KeyCode::Escape);
  Frame();
  eng::Input::InjectKeyUp(eng::KeyCode::Escape);
  Seconds(1.f);
  EXPECT_TRUE(ui->Popup_Game_Restart->activeSelf());
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_EQ(Settings()->state, Kvo::Popup::State::Hidden);
}

// The overlay draws above the play scene's popups, but an open popup covers and blocks its
// buttons: a tap on the coin-shop or settings button over a popup reaches neither.
TEST_F(PlaySceneHud, AnOpenPopupBlocksTheOverlaysButtons) {
  CtrUI* ui = LoadHud(0);
  CommonUI* overlay = PlayManager::Instance()->GetCommonUI();
  ASSERT_TRUE(overlay->ButtonCoinShop && overlay->ButtonSetting);
  overlay->ShowButtonSetting();
  int clicks = 0;
  for (eng::GameObject* go : {overlay->ButtonCoinShop.get(), overlay->ButtonSetting.get()})
    go->GetComponent<eng::Button>()->onClick.AddListener([&clicks] { ++clicks; });
  auto tapOn = [this](eng::GameObject* go) {
    eng::Vector2 c[4];
    go->rectTransform()->GetWorldCorners(c);
    eng::Input::QueueTap(eng::Input::ScreenToCanvas((c[0] + c[2]) * 0.5f));
    while (!eng::Input::QueueIdle()) Frame();
    Frame();
  };
  struct Case {
    const char* what;
    std::function<void()> open;
    int clicks;
    std::function<void()> close;  // none: the back key
  };
  const Case cases[] = {
      {"pause popup", [ui] { ui->ButtonPause->transform()->Find("Button")->GetComponent<eng::Button>()->Press(); }, 0, nullptr},
      {"settings", [] { Kvo::PopupManager::Current()->Show("settings"); }, 0, nullptr},
      {"level-complete panel", [ui] { ui->Popup_Game_Complete->SetActive(true); }, 0,
       [ui] { ui->Popup_Game_Complete->SetActive(false); }},
      {"restart panel", [ui] { ui->Popup_Game_Restart->SetActive(true); }, 0, [ui] { ui->Popup_Game_Restart->SetActive(false); }},
  };
  for (const Case& c : cases) {
    c.open();
    Seconds(1.f);
    ASSERT_TRUE(CommonUI::AnyPopupOpen()) << c.what;
    clicks = 0;
    tapOn(overlay->ButtonCoinShop.get());
    tapOn(overlay->ButtonSetting.get());
    EXPECT_EQ(clicks, c.clicks) << c.what;
    EXPECT_LT(overlay->ButtonSetting->GetComponent<eng::CanvasGroup>()->alpha, 1.f) << c.what << ": drawn covered";
    // closed again (by the back key where it closes it), the buttons answer
    if (c.close) {
      c.close();
    } else {
      eng::Input::InjectKeyDown(eng::KeyCode::Escape);
      Frame();
      eng::Input::InjectKeyUp(eng::KeyCode::Escape);
    }
    Seconds(1.f);
    ASSERT_FALSE(CommonUI::AnyPopupOpen()) << c.what;
  }
  clicks = 0;
  tapOn(overlay->ButtonSetting.get());
  EXPECT_EQ(clicks, 1);
}

TEST_F(PlaySceneHud, PauseButtonOpensThePausePopup) {
  CtrUI* ui = LoadHud(1);
  ui->ButtonPause->transform()->Find("Button")->GetComponent<eng::Button>()->Press();
  Frame(2);
  auto* pause = eng::Object::FindObjectOfType<PopupGamePause>();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->gameObject()->activeInHierarchy());
  EXPECT_EQ(Settings()->state, Kvo::Popup::State::Hidden);
}

TEST_F(PlaySceneHud, CoinBarShowsInPlayAndHidesInTheTutorial) {
  LoadHud(0);
  EXPECT_TRUE(CoinBar()->gameObject()->activeSelf());
  GameManager::Instance()->game_mode = 3;
  eng::SceneManager::LoadScene(Data::scene_play);
  Frame(3);
  EXPECT_FALSE(CoinBar()->gameObject()->activeSelf());
}

TEST_F(PlaySceneHud, BoosterHintFollowsTheSelectedBooster) {
  UserProgress::Current().SetBooster_1(2);
  CtrUI* ui = LoadHud(0);
  Tap(BoosterAt(0));  // the Explosion booster of the Classic preset
  Frame();
  EXPECT_TRUE(ui->popupBooster_1->activeSelf());
  EXPECT_FALSE(CoinBar()->gameObject()->activeSelf());  // hidden while a booster waits
  ui->ClosePopupBooster_1();
  EXPECT_FALSE(ui->popupBooster_1->activeSelf());
}

TEST_F(PlaySceneHud, PlayScreenShot) {
  UserProgress& progress = UserProgress::Current();
  progress.SetCoins(1250);
  progress.SetBooster_1(3);
  progress.SetBooster_2(1);
  GameData::SetDarkModeOff(true);  // the light colours, whose contrasts this reads
  CtrUI* ui = LoadHud(0);
  TemplateBoard* b = Board();
  const int numbers[5][5] = {{1, 2, 0, 3, 1}, {2, 4, 2, 0, 0}, {0, 3, 5, 1, 0}, {0, 0, 2, 0, 6}, {0, 0, 0, 0, 0}};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      if (numbers[y][x]) b->Spawn({x, y}, numbers[y][x]);
  b->gameState->SetTopScore(18420);
  b->gameState->SetScore(3560);
  ui->textCurrentLevel->text = "Lv.12";
  ui->textCurrentLevel->gameObject()->SetActive(true);
  ui->ShowComboComment();
  Seconds(0.3f);
  const std::filesystem::path png = dir / "hud_play.png";
  ASSERT_TRUE(eng::Display::SavePng(png.string()));
  if (const char* keep = std::getenv("MB_SHOT_DIR")) eng::Display::SavePng((std::filesystem::path(keep) / "hud_play.png").string());
  // the score header reads dark on the light backdrop, the comment in its warm badge
  auto lum = [](eng::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  EXPECT_EQ(ui->transform()->Find("Header/TextScore")->GetComponent<eng::Text>()->text, "3560");
  EXPECT_EQ(ui->transform()->Find("Header/TopScore/Face/TextTopScore")->GetComponent<eng::Text>()->text, "18420");
  EXPECT_GT(lum(eng::Display::ReadPixel(540, 190)), 0.8f);  // the top-score pill
}

}  // namespace
