/*
 * Checks how PlayManager runs a scene load: one at a time, from the request through activation to
 * the moment isLoadScene clears. Fake scenes and a fake overlay note the engine time of each call,
 * so the tests compare real intervals with the expected delays. A load activates its scene after
 * at least 0.35 s and ends 0.2 s later; requests made in between are dropped. The overlay is
 * created in the manager's first frame and set up again after each activation. Later tests cover
 * the current controller, the scene name and the leaderboard screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/ctr_base.h"
#include "core/play_manager.h"
#include "core_fixture.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "platform/game_services.h"

namespace {

// Stands in for the game's overlay and records when each set-up call arrives, since the delays
// between those calls are what the tests measure.
class FakeOverlay : public SceneOverlay {
 public:
  void SetCanvasCamera() override { cameraAt.push_back(eng::Time::time()); }
  void SetSortingLayer(const std::string& layer) override { layers.emplace_back(layer, eng::Time::time()); }
  void RefreshCoinText() override { ++coinRefreshes; }
  std::vector<float> cameraAt;
  std::vector<std::pair<std::string, float>> layers;
  int coinRefreshes = 0;
};

// Adds nothing of its own, so it registers with the manager through the Awake it inherits from
// CtrBase.
class HomeController : public CtrBase {};
class SplashController : public CtrBase {
 public:
  void Awake() override {}  // the splash screen does not register
};

class PlayManagerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    for (const char* name : {"0_Splash", "1_Title", "2_Home", "3_Play", "4_Result"})
      eng::SceneManager::Register(name, [this, name] {
        // Runs when the scene is activated, not when it is requested, so the list holds only loads
        // that went through. The captured name points to a string literal and stays valid after
        // the loop.
        activations.emplace_back(name, eng::Time::time());
        eng::GameObject::Create(std::string("Root of ") + name);
      });
  }

  void RegisterOverlay() {
    // Has to be registered before Manager() is called, because the manager looks for its overlay
    // in the first frame.
    eng::PrefabRegistry::Register("CommonUI", eng::Prefab{"CommonUI", [](eng::Transform* parent) {
                                                            auto* go = eng::GameObject::Create("CommonUI", parent);
                                                            go->AddComponent<FakeOverlay>();
                                                            return go;
                                                          }});
  }

  // The manager after its first frame.
  PlayManager* Manager() {
    PlayManager* pm = PlayManager::Instance();
    // This one step lets the manager's start-up run; without it a test would see a manager that
    // has no overlay yet.
    engine.Step(1 / 60.f);
    return pm;
  }

  // Steps until the manager is idle again; the time at which it went idle.
  float StepUntilIdle(PlayManager* pm) {
    // The limit of 600 steps, about 10 s of engine time, turns a load that never ends into a
    // failed expectation instead of a hang.
    for (int i = 0; i < 600 && pm->isLoadScene; ++i) engine.Step(1 / 60.f);
    return eng::Time::time();
  }

  std::vector<std::pair<std::string, float>> activations;
};

}  // namespace

TEST_F(PlayManagerTest, TwoRequestsInOneFrameLoadOnlyTheFirst) {
  PlayManager* pm = Manager();
  pm->LoadScene("2_Home");
  // isLoadScene is already set by the first call, before any frame has passed, so this request is
  // dropped and not queued.
  pm->LoadScene("3_Play");
  engine.StepSeconds(2);
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_EQ(activations[0].first, "2_Home");
  EXPECT_EQ(eng::SceneManager::GetActiveSceneName(), "2_Home");
  EXPECT_FALSE(pm->isLoadScene);
}

TEST_F(PlayManagerTest, ActivationWaitsTheMinimumTimeAndTheLoadEndsAFifthOfASecondLater) {
  PlayManager* pm = Manager();
  const float requested = eng::Time::time();
  pm->LoadScene("2_Home");
  EXPECT_TRUE(pm->isLoadScene);
  while (activations.empty()) engine.Step(1 / 60.f);
  const float activated = activations[0].second;
  // The lower bound allows for float rounding only. The upper one adds three frames, so activation
  // falls between 0.35 s and 0.40 s after the request.
  EXPECT_GE(activated - requested, 0.35f - 1e-4f);
  EXPECT_LE(activated - requested, 0.35f + 3 / 60.f);
  EXPECT_TRUE(pm->isLoadScene);

  const float idle = StepUntilIdle(pm);
  // Counted from activation: the load stays busy for another 0.2 s, with two frames of slack, so
  // about 0.55 to 0.63 s in total.
  EXPECT_GE(idle - activated, 0.2f - 1e-4f);
  EXPECT_LE(idle - activated, 0.2f + 2 / 60.f);
  EXPECT_EQ(pm->sceneType, SceneType::Home);
}

TEST_F(PlayManagerTest, ARequestWhileLoadingIsDroppedAndOneAfterwardsIsTaken) {
  PlayManager* pm = Manager();
  pm->LoadScene("2_Home");
  // 0.45 s lies after the latest activation (0.40 s) and before the earliest end of the load (0.55
  // s), so the next request hits the gap between the two.
  engine.StepSeconds(0.45f);
  pm->LoadScene("4_Result");  // scene shown, load not yet over
  StepUntilIdle(pm);
  engine.StepSeconds(1);
  ASSERT_EQ(activations.size(), 1u);

  pm->LoadScene("3_Play");
  StepUntilIdle(pm);
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[1].first, "3_Play");
}

TEST_F(PlayManagerTest, SceneTypeFollowsTheSceneName) {
  struct Case {
    const char* before;  // nullptr: straight from launch
    const char* load;
    SceneType expected;
  };
  // Title and splash have no type of their own and leave the previous one standing: Home then
  // 1_Title stays Home, and from launch 1_Title stays None.
  const std::vector<Case> cases = {
      {nullptr, "1_Title", SceneType::None},  {nullptr, "2_Home", SceneType::Home},
      {"2_Home", "1_Title", SceneType::Home}, {"3_Play", "0_Splash", SceneType::Play},
      {"2_Home", "3_Play", SceneType::Play},  {"3_Play", "4_Result", SceneType::Result},
      {"4_Result", "2_Home", SceneType::Home},
  };
  PlayManager* pm = Manager();
  for (const Case& c : cases) {
    // The manager is shared by all rows, so the type left by the previous row has to be cleared.
    pm->sceneType = SceneType::None;
    if (c.before) {
      pm->LoadScene(c.before);
      StepUntilIdle(pm);
    }
    pm->LoadScene(c.load);
    StepUntilIdle(pm);
    EXPECT_EQ(pm->sceneType, c.expected) << (c.before ? c.before : "launch") << " -> " << c.load;
  }
}

TEST_F(PlayManagerTest, TheLoadSetsTheTimeScaleBackToOne) {
  PlayManager* pm = Manager();
  eng::Time::SetTimeScale(0);
  pm->LoadScene("3_Play");
  // Checked before any frame is stepped: the scale must be restored by the request itself, as a
  // wait counted in scaled time would not advance at 0.
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
  StepUntilIdle(pm);
  EXPECT_EQ(activations.size(), 1u);
}

TEST_F(PlayManagerTest, AnUnknownSceneEndsTheLoadInsteadOfBlockingLoads) {
  PlayManager* pm = Manager();
  eng::Debug::BeginCapture();
  pm->LoadScene("9_Nowhere");
  StepUntilIdle(pm);
  eng::Debug::EndCapture();
  // If the failed load left this flag set, every later request would be dropped as one made during
  // a load.
  EXPECT_FALSE(pm->isLoadScene);
  pm->LoadScene("2_Home");
  StepUntilIdle(pm);
  EXPECT_EQ(eng::SceneManager::GetActiveSceneName(), "2_Home");
}

TEST_F(PlayManagerTest, EachAcceptedLoadAnnouncesItsStart) {
  PlayManager* pm = Manager();
  int starts = 0;
  EventToken token = PlayManager::SceneLoadStarting.Subscribe([&] { ++starts; });
  pm->LoadScene("2_Home");
  pm->LoadScene("3_Play");
  StepUntilIdle(pm);
  // The event is static and outlives the test, while the handler refers to the local counter, so
  // it must be removed before the function returns.
  PlayManager::SceneLoadStarting.Unsubscribe(token);
  EXPECT_EQ(starts, 1);
}

TEST_F(PlayManagerTest, TheOverlayIsMadeOnceAtTheFirstFrameAndFollowsEachScene) {
  RegisterOverlay();
  PlayManager* pm = Manager();
  FakeOverlay* overlay = pm->GetCommonUI<FakeOverlay>();
  ASSERT_NE(overlay, nullptr);
  // As a child of the manager, the overlay stays with it when the scene changes.
  EXPECT_EQ(overlay->transform()->parent(), pm->transform());
  ASSERT_EQ(overlay->cameraAt.size(), 1u);
  engine.StepSeconds(0.2f);
  ASSERT_EQ(overlay->layers.size(), 1u);
  EXPECT_EQ(overlay->layers[0].first, "Popups");
  // The sorting layer follows the camera by 0.1 s. The 0.2 s stepped above covers that delay, and
  // exactly one call of each kind is expected.
  EXPECT_NEAR(overlay->layers[0].second - overlay->cameraAt[0], 0.1f, 2 / 60.f);

  pm->LoadScene("2_Home");
  engine.StepSeconds(1);
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_EQ(pm->GetCommonUI<FakeOverlay>(), overlay);  // kept across the load
  ASSERT_EQ(overlay->cameraAt.size(), 2u);
  ASSERT_EQ(overlay->layers.size(), 2u);
  const float activated = activations[0].second;
  // The camera is set 0.21 s after activation, just after the 0.2 s at which the load ends, and
  // the layer again 0.1 s later, at 0.31 s.
  EXPECT_NEAR(overlay->cameraAt[1] - activated, 0.21f, 2 / 60.f);
  EXPECT_NEAR(overlay->layers[1].second - activated, 0.31f, 3 / 60.f);

  // Another set-up of the manager makes no second overlay.
  pm->Start();
  EXPECT_EQ(eng::Object::FindObjectsOfType<FakeOverlay>().size(), 1u);
}

TEST_F(PlayManagerTest, WithoutTheOverlayTemplateEveryOverlayStepIsSkipped) {
  eng::Debug::BeginCapture();
  PlayManager* pm = Manager();
  // RegisterOverlay() was not called, so there is no template to build from and the reference
  // stays empty.
  EXPECT_FALSE(pm->commonUI);
  pm->LoadScene("3_Play");
  StepUntilIdle(pm);
  // Steps past the times at which the camera and layer would be set, so those delayed steps come
  // due without an overlay.
  engine.StepSeconds(0.5f);
  eng::Debug::EndCapture();
  EXPECT_EQ(eng::SceneManager::GetActiveSceneName(), "3_Play");
  EXPECT_EQ(pm->sceneType, SceneType::Play);
}

TEST_F(PlayManagerTest, SceneControllersRegisterAsTheCurrentBaseExceptTheSplash) {
  PlayManager* pm = Manager();
  auto* home = eng::GameObject::Create("CtrHome")->AddComponent<HomeController>();
  // Registration happens while the component is being added; no frame has to pass.
  EXPECT_EQ(pm->currentBase(), home);
  eng::GameObject::Create("CtrSplash")->AddComponent<SplashController>();
  EXPECT_EQ(pm->currentBase(), home);
  eng::Object::Destroy(home->gameObject());
  engine.Step(1 / 60.f);
  // Once the controller is destroyed, currentBase() must give null and not a pointer to the old
  // object.
  EXPECT_EQ(pm->currentBase(), nullptr);
}

TEST_F(PlayManagerTest, GetSceneNameReadsTheActiveScene) {
  PlayManager* pm = Manager();
  pm->LoadScene("4_Result");
  StepUntilIdle(pm);
  EXPECT_EQ(pm->GetSceneName(), "4_Result");
  EXPECT_EQ(pm->scene, eng::SceneManager::GetActiveSceneHandle());
}

TEST_F(PlayManagerTest, TheLeaderboardScreenSignsInFirstWhenNeeded) {
  PlayManager* pm = Manager();
  // Makes the sign-in fail, in which case no leaderboard screen may be shown.
  eng::Settings::Override("gameservices.sign_in", "false");
  eng::Debug::BeginCapture();
  pm->ShowLeaderboardUI();
  engine.StepFrames(3);
  eng::Debug::EndCapture();
  EXPECT_TRUE(platform::GameServices::ScreensShown().empty());

  eng::Settings::Override("gameservices.sign_in", "true");
  pm->ShowLeaderboardUI();
  // The sign-in answers in a later frame, and the screen opens from that answer.
  engine.StepFrames(3);
  EXPECT_TRUE(platform::GameServices::IsSignedIn());
  EXPECT_EQ(platform::GameServices::ScreensShown().size(), 1u);
  pm->ShowLeaderboardUI();  // signed in: straight to the screen
  // No frame is stepped here: for a signed-in player the screen is shown within the call.
  EXPECT_EQ(platform::GameServices::ScreensShown().size(), 2u);
}
