// The start-up screens: consent on the first run, the logo, the title screen and its routing.
#include "app_state_fixture.h"
#include "core/brand_art.h"
#include "core/ctr_splash.h"
#include "core/ctr_title.h"
#include "core/data.h"
#include "core/play_manager.h"
#include "core/splash_scene.h"
#include "core/title_scene.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/display.h"
#include "engine/launch_image.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "platform/game_services.h"
#include "platform/link_opener.h"

namespace {

using P = eng::PlayerPrefs;

class SplashTitleTest : public AppStateTest {
 protected:
  void SetUp() override {
    AppStateTest::SetUp();
    RegisterScenes();
  }
  void RegisterScenes() {
    eng::SceneManager::Register("0_Splash", BuildSplashScene);
    eng::SceneManager::Register("1_Title", BuildTitleScene);
    eng::SceneManager::Register("2_Home", [] { eng::GameObject::Create("Home"); });
    eng::SceneManager::Register("3_Play", [] { eng::GameObject::Create("Play"); });
  }
  void Launch() {
    eng::SceneManager::LoadScene("0_Splash");
    engine->StepFrames(1);
  }
  static std::string Scene() { return eng::SceneManager::GetActiveSceneName(); }
  static eng::GameObject* Consent() {
    CtrSplash* ctr = eng::Object::FindObjectOfType<CtrSplash>();
    return ctr ? ctr->ConsentSetting.get() : nullptr;
  }
  static float LogoAlpha() {
    CtrSplash* ctr = eng::Object::FindObjectOfType<CtrSplash>();
    return ctr && ctr->logoImage ? ctr->logoImage->alpha : -1.f;
  }
  static void Press(const std::string& path) {
    eng::GameObject* go = eng::GameObject::Find(path);
    ASSERT_NE(go, nullptr) << path;
    eng::Button* button = go->GetComponent<eng::Button>();
    ASSERT_NE(button, nullptr) << path;
    button->Press();
  }
  // Seconds of frames until the active scene is `name` (or the limit passes); -1 when never.
  float SecondsUntilScene(const std::string& name, float limit) {
    for (float t = 0; t < limit; t += 1.f / 60) {
      if (Scene() == name) return t;
      engine->StepFrames(1);
    }
    return Scene() == name ? limit : -1.f;
  }
};

TEST_F(SplashTitleTest, FirstRunAsksForConsentAndWaitsForAnAnswer) {
  Launch();
  ASSERT_NE(Consent(), nullptr);
  EXPECT_TRUE(Consent()->activeSelf());
  EXPECT_EQ(P::GetInt("NotificationsOff", -1), 0);
  engine->StepSeconds(6.f);
  EXPECT_EQ(Scene(), "0_Splash");
  EXPECT_FLOAT_EQ(LogoAlpha(), 0.f);
  EXPECT_FALSE(P::HasKey("consentVerified"));
  // The question was the manager's first use: the analytics service could not be ready for it.
  ASSERT_NE(eng::Object::FindObjectOfType<GameManager>(), nullptr);
  for (const std::string& name : EventNames()) EXPECT_NE(name, "consent_begin");
}

TEST_F(SplashTitleTest, AgreeingGrantsTheGiftShowsTheLogoAndMovesOnToTheTitle) {
  Launch();
  // the analytics service's readiness, asked for at start-up, is heard half a second later
  engine->StepSeconds(1.f);
  engine->StepFrames(2);
  Press("Button_Start_Playing");
  EXPECT_FALSE(Consent()->activeSelf());
  EXPECT_EQ(P::GetInt("consentVerified"), 1);
  EXPECT_EQ(P::GetInt("consentAllowed", -1), 1);
  EXPECT_EQ(UserProgress::Current().Coins(), 1000);
  EXPECT_EQ(UserProgress::Current().Booster_1(), 3);
  EXPECT_EQ(EventNames(), std::vector<std::string>{"consent_complete"});

  engine->StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(LogoAlpha(), 1.f);
  engine->StepSeconds(2.f);
  EXPECT_FLOAT_EQ(LogoAlpha(), 1.f);  // held through the hand-off
  // 0.25 s in, 2 s held with it, 0.2 s and a second more, then at least 0.35 s of loading.
  const float more = SecondsUntilScene("1_Title", 3.f);
  EXPECT_GT(more, 1.f);
  EXPECT_LT(more, 1.6f);
  ASSERT_NE(PlayManager::Instance(), nullptr);
  EXPECT_TRUE(PlayManager::Instance()->isFade);
}

TEST_F(SplashTitleTest, DecliningRunsTheSameLogoWithoutTheCompleteEvent) {
  Launch();
  engine->StepSeconds(1.f);
  eng::Button* agree = eng::GameObject::Find("Button_Start_Playing")->GetComponent<eng::Button>();
  Press("Button_Not_Now");
  EXPECT_EQ(P::GetInt("consentAllowed", -1), 0);
  EXPECT_EQ(UserProgress::Current().Coins(), 1000);
  agree->Press();  // the panel is gone: a second answer changes nothing
  EXPECT_EQ(P::GetInt("consentAllowed", -1), 0);
  EXPECT_GT(SecondsUntilScene("1_Title", 5.f), 3.f);
  EXPECT_TRUE(EventNames().empty());
}

TEST_F(SplashTitleTest, ALaterRunShowsTheLogoAtOnce) {
  P::SetInt("consentVerified", 1);
  P::SetInt("consentAllowed", 1);
  Launch();
  EXPECT_FALSE(Consent()->activeSelf());
  engine->StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(LogoAlpha(), 1.f);
  // 2 s with the logo, 0.2 s and 1 s more, then at least 0.35 s of loading.
  const float t = 0.3f + SecondsUntilScene("1_Title", 5.f);
  EXPECT_GT(t, 3.5f);
  EXPECT_LT(t, 4.f);
  EXPECT_EQ(UserProgress::Current().Coins(), 0) << "no grant on a later run";
}

// From the moment the logo is in until the title routes on, every frame shows the one logo,
// fully drawn, the same size: no blank screen between the two scenes and no second entrance.
TEST_F(SplashTitleTest, TheLogoStaysUpFromTheSplashThroughTheTitle) {
  P::SetInt("consentVerified", 1);
  Launch();
  engine->StepSeconds(0.5f);  // faded in and settled
  bool sawTitle = false;
  for (int frame = 0; frame < 60 * 5 && Scene() != "2_Home" && Scene() != "3_Play"; ++frame) {
    const std::vector<eng::CanvasGroup*> logos = [] {
      std::vector<eng::CanvasGroup*> found;
      for (eng::CanvasGroup* g : eng::Object::FindObjectsOfType<eng::CanvasGroup>())
        if (g->gameObject()->name == "Logo") found.push_back(g);
      return found;
    }();
    ASSERT_EQ(logos.size(), 1u) << Scene() << " frame " << frame;
    EXPECT_FLOAT_EQ(logos[0]->alpha, 1.f) << Scene() << " frame " << frame;
    EXPECT_FLOAT_EQ(logos[0]->transform()->localScale().x, 1.f) << Scene() << " frame " << frame;
    sawTitle = sawTitle || Scene() == "1_Title";
    engine->StepFrames(1);
  }
  EXPECT_TRUE(sawTitle);
}

// The window shows the backdrop's strip before anything is drawn; the splash must then draw
// exactly those rows wherever nothing lies over its backdrop, or the start would flash.
TEST_F(SplashTitleTest, TheLaunchImageIsTheBackdropTheSplashDraws) {
  struct Off {
    ~Off() { eng::Display::Shutdown(); }
  } off;
  ASSERT_TRUE(eng::Display::Init(true));
  P::SetInt("consentVerified", 1);
  Launch();
  ASSERT_TRUE(eng::Display::RenderFrame());
  const std::vector<uint32_t> rows = eng::StretchedColumn(BrandArt::BackdropStrip(), 1080, 1920);
  ASSERT_EQ(rows.size(), 1920u);
  // x = 450 passes between the bubbles; the logo's rows are left out.
  for (int y = 0; y < 1920; ++y) {
    if (y >= 480 && y < 1240) continue;
    const uint32_t want = rows[size_t(y)];
    ASSERT_EQ(eng::Display::ReadPixel(450, y),
              eng::Color::FromRGBA8(uint8_t(want >> 16), uint8_t(want >> 8), uint8_t(want), 255))
        << "row " << y;
  }
}

TEST_F(SplashTitleTest, TheLinksOpenTheGamesOwnPages) {
  platform::LinkOpener::SetKnownLinks(Data::Links());  // as the game's start-up fills it
  std::vector<std::string> opened;
  platform::LinkOpener::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  Launch();
  Press("Button_TermsOfService");
  Press("Button_PrivacyPolicy");
  EXPECT_EQ(opened, (std::vector<std::string>{Data::url_terms_of_Service, Data::url_policy}));
  for (const auto& request : platform::LinkOpener::Requests()) EXPECT_TRUE(request.opened) << request.url;
}

// --- the title screen ------------------------------------------------------------------------

class TitleTest : public SplashTitleTest {
 protected:
  void OpenTitle() {
    GameManager* gm = GameManager::Instance();
    engine->StepFrames(1);
    UntilAnalyticsReady(gm);
    eng::SceneManager::LoadScene("1_Title");
    engine->StepFrames(1);
  }
};

TEST_F(TitleTest, ShowsTheVersionAndTheSpinnerThenRoutesANewPlayerToTheTutorial) {
  OpenTitle();
  CtrTitle* title = eng::Object::FindObjectOfType<CtrTitle>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->appVersion->text, "Version: " MB_PROJECT_VERSION);
  EXPECT_TRUE(title->loadingAnim->gameObject()->activeSelf());
  EXPECT_EQ(PlayManager::Instance()->currentBase(), title);

  engine->StepSeconds(1.4f);
  EXPECT_EQ(Scene(), "1_Title");
  const float t = SecondsUntilScene("3_Play", 2.f);
  EXPECT_GT(t, 0.3f);
  GameManager* gm = GameManager::Instance();
  EXPECT_EQ(gm->game_mode, 3);
  EXPECT_EQ(gm->gameStatus(), GameManager::GameState::Home_Button_Play);
  EXPECT_EQ(EventNames(), std::vector<std::string>{"click_home_play_mode_03"});
}

TEST_F(TitleTest, RoutesByTheTutorialKey) {
  const std::pair<int, const char*> table[] = {{0, "3_Play"}, {2, "3_Play"}, {1, "2_Home"}};
  for (auto [stored, scene] : table) {
    Restart();
    RegisterScenes();
    P::SetInt("complete_the_tutorial", stored);
    OpenTitle();
    EXPECT_GT(SecondsUntilScene(scene, 3.f), 1.5f) << "complete_the_tutorial " << stored;
  }
}

TEST_F(TitleTest, SignsInOnlyWhenThePlayerDidBefore) {
  OpenTitle();
  engine->StepFrames(5);
  EXPECT_FALSE(platform::GameServices::IsSignedIn());

  Restart();
  RegisterScenes();
  P::SetInt("GPGS_auto_login", 1);
  OpenTitle();
  engine->StepFrames(5);
  EXPECT_TRUE(platform::GameServices::IsSignedIn());
}

}  // namespace
