// The seams through which shared code reaches the home screen, the rewards and the store.
#include "app_state_fixture.h"
#include "core/game_data.h"
#include "core/services_home.h"
#include "core/services_rewards.h"
#include "core/services_store.h"

namespace {

// Acts both as the component whose lifetime counts and as the service that receives the calls,
// which is why Install gets the same object twice.
class CountingHome : public eng::Component, public HomeServices {
 public:
  void Awake() override { HomeServices::Slot::Install(this, this); }
  void OnDestroy() override { HomeServices::Slot::Uninstall(this); }
  void ClickTutorial(int) override { ++tutorials; }
  int tutorials = 0;
};

// A screen that forgets to uninstall itself: its dead object must still never be reached.
class ForgetfulHome : public eng::Component, public HomeServices {
 public:
  // The component passed first ties the entry to its object, so the slot can drop it without any
  // OnDestroy here.
  void Awake() override { HomeServices::Slot::Install(this, this); }
  void ClickTutorial(int) override { ++tutorials; }
  int tutorials = 0;
};

class ServiceSeamsTest : public AppStateTest {};

TEST_F(ServiceSeamsTest, CallsReachTheInstalledScreenUntilItsObjectIsGone) {
  HomeServices::Current().ClickTutorial(0);  // nothing installed: nothing happens
  auto* home = eng::GameObject::Create("CtrHome")->AddComponent<ForgetfulHome>();
  HomeServices::Current().ClickTutorial(0);
  EXPECT_EQ(home->tutorials, 1);
  EXPECT_EQ(&HomeServices::Current(), static_cast<HomeServices*>(home));

  // Destruction takes effect when the frame runs. After that, home points to a dead object and
  // must not be read.
  eng::Object::Destroy(home->gameObject());
  engine->StepFrames(1);
  EXPECT_EQ(HomeServices::Slot::Installed(), nullptr);
  HomeServices::Current().ClickTutorial(0);
}

TEST_F(ServiceSeamsTest, AScreenThatGoesAwayLeavesALaterOneInstalled) {
  auto* first = eng::GameObject::Create("First")->AddComponent<CountingHome>();
  auto* second = eng::GameObject::Create("Second")->AddComponent<CountingHome>();
  // Both objects are still alive here. Uninstall has to compare its argument with the current
  // entry, or the first screen's cleanup would remove the second.
  HomeServices::Slot::Uninstall(first);  // the first one's cleanup after the second took over
  HomeServices::Current().ClickTutorial(0);
  EXPECT_EQ(second->tutorials, 1);
  EXPECT_EQ(first->tutorials, 0);
  HomeServices::Slot::Uninstall(second);
}

TEST_F(ServiceSeamsTest, HomeCoinsAreAddedEvenWithoutAFlight) {
  GameData::SetCoin(30);
  // No rewards screen is installed, so the default service answers. It still has to credit the
  // coins: 30 + 45 = 75.
  RewardsServices::Current().GetCoin(45, eng::Vector3(540, 960, 0));
  EXPECT_EQ(GameData::Coin(), 75);
  EXPECT_FALSE(RewardsServices::Current().GetRemainingTimeSpan().has_value());
}

TEST(StoreTabs, BoosterPagesOpenTheBoosterTab) {
  // Categories 21 to 23 open the booster tab. 20 and 24 are listed to pin both edges of that
  // range.
  const std::pair<int, StoreServices::Tab> table[] = {
      {0, StoreServices::Tab::Coins},     {1, StoreServices::Tab::Coins},    {11, StoreServices::Tab::Coins},
      {20, StoreServices::Tab::Coins},    {21, StoreServices::Tab::Boosters}, {22, StoreServices::Tab::Boosters},
      {23, StoreServices::Tab::Boosters}, {24, StoreServices::Tab::Coins}};
  for (auto [category, tab] : table) EXPECT_EQ(StoreServices::InitialTab(category), tab) << category;
}

}  // namespace
