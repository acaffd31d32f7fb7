#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "art/effect_library.h"
#include "engine/effects.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/prefab_registry.h"
#include "engine/time.h"
#include "engine/ui_fixture.h"

using namespace eng;

namespace {

class EffectsTest : public eng::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Effects::Register("TestVFX", {"TestVFX", [](Transform* p) { return GameObject::CreateUI("x", p); }}, 1.f);
    Effects::Register("RealTimeVFX", {"RealTimeVFX", [](Transform* p) { return GameObject::CreateUI("x", p); }}, 0.5f,
                      true);
  }
  void TearDown() override { PrefabRegistry::Clear(); }
  // Pixels in a square around canvas point (x, y) that differ from `bg`.
  static int Changed(int x, int y, int half, Color bg) {
    int n = 0;
    for (int py = y - half; py <= y + half; py += 4)
      for (int px = x - half; px <= x + half; px += 4) {
        Color c = Display::ReadPixel(px, py);
        if (std::fabs(c.r - bg.r) + std::fabs(c.g - bg.g) + std::fabs(c.b - bg.b) > 0.06f) ++n;
      }
    return n;
  }
};

TEST_F(EffectsTest, SpawnedEffectIsDestroyedAfterItsLifetime) {
  Ref<GameObject> fx = Effects::Spawn("TestVFX", canvas->transform());
  ASSERT_TRUE(fx);
  EXPECT_EQ(fx->name, "TestVFX");
  EXPECT_EQ(Effects::Lifetime("TestVFX"), 1.f);
  engine.StepSeconds(0.95f);
  EXPECT_TRUE(fx);
  engine.StepSeconds(0.1f);
  EXPECT_FALSE(fx);
}

TEST_F(EffectsTest, LifetimeFollowsTheGameClockUnlessRealTime) {
  Time::SetTimeScale(0);
  Ref<GameObject> scaled = Effects::Spawn("TestVFX", canvas->transform());
  Ref<GameObject> real = Effects::Spawn("RealTimeVFX", canvas->transform());
  engine.StepSeconds(2.f);
  EXPECT_TRUE(scaled);
  EXPECT_FALSE(real);
  Time::SetTimeScale(1);
  engine.StepSeconds(1.1f);
  EXPECT_FALSE(scaled);
}

TEST_F(EffectsTest, PlacementByAnchorOrWorldPosition) {
  GameObject* field = Box("Field", 540, 960, 600, 600);
  GameObject* fx = Effects::Spawn("TestVFX", field->transform(), {150, 250}, {300, 300}, {0, 0});
  RectTransform* rt = fx->rectTransform();
  EXPECT_EQ(rt->anchorMin, Vector2(0, 0));
  EXPECT_EQ(rt->anchorMax, Vector2(0, 0));
  EXPECT_EQ(rt->anchoredPosition, Vector2(150, 250));
  EXPECT_EQ(rt->size(), Vector2(300, 300));
  // The lower-left corner of the field is canvas (240, 660) in UI space (y up).
  Vector3 world = fx->transform()->position();
  EXPECT_NEAR(world.x, 240 + 150, 1e-3f);
  EXPECT_NEAR(world.y, 660 + 250, 1e-3f);

  GameObject* at = Effects::SpawnAt("TestVFX", field->transform(), Vector3(100, 200, 0));
  EXPECT_NEAR(at->transform()->position().x, 100, 1e-3f);
  EXPECT_NEAR(at->transform()->position().y, 200, 1e-3f);
}

TEST_F(EffectsTest, UnknownEffectIsLoggedAndGivesNothing) {
  Debug::BeginCapture();
  EXPECT_EQ(Effects::Spawn("NoSuchVFX", canvas->transform()), nullptr);
  EXPECT_TRUE(Debug::CapturedContains("[Resources] No object template at path 'NoSuchVFX'"));
  Debug::EndCapture();
}

struct StandardCase {
  const char* path;
  float lifetime;
  Vector2 size;
};

class StandardEffects : public EffectsTest, public ::testing::WithParamInterface<StandardCase> {};

// Each effect shows up where it was spawned, and nothing of it is left after its lifetime.
TEST_P(StandardEffects, ShowsAtItsPlaceAndLeavesNothing) {
  const StandardCase& c = GetParam();
  art::EffectLibrary::RegisterStandardEffects();
  const Color bg{0.1f, 0.12f, 0.22f, 1};
  UIBuilder::AddImage("Bg", canvas->transform(), UIBuilder::Stretch(), {}, bg);
  GameObject* field = Box("Field", 540, 960, 900, 900);
  Ref<GameObject> fx = Effects::Spawn(c.path, field->transform(), {450, 450}, c.size, {0, 0});
  ASSERT_TRUE(fx);
  EXPECT_FLOAT_EQ(Effects::Lifetime(c.path), c.lifetime);
  Frame(8);
  ASSERT_TRUE(Display::RenderFrame());
  // Confetti starts in the corners; the others in the middle.
  const bool confetti = std::string(c.path) == "ConfettiVFX";
  const int x = confetti ? 380 : 540, y = confetti ? 1050 : 960;
  EXPECT_GT(Changed(x, y, static_cast<int>(confetti ? 200 : c.size.x * 0.25f), bg), 20) << c.path;
  engine.StepSeconds(c.lifetime);
  EXPECT_FALSE(fx) << c.path;
  ASSERT_TRUE(Display::RenderFrame());
  EXPECT_EQ(Changed(540, 960, 400, bg), 0) << c.path;
}

INSTANTIATE_TEST_SUITE_P(Table, StandardEffects,
                         ::testing::Values(StandardCase{"DestroyVFX", 1.f, {450, 450}},
                                           StandardCase{"DestroyVFX_Hex", 1.f, {450, 450}},
                                           StandardCase{"CoinVFX", 1.5f, {220, 220}},
                                           StandardCase{"StarVFX_3", 1.5f, {260, 260}},
                                           StandardCase{"LineVFX", 1.f, {70, 800}},
                                           StandardCase{"ConfettiVFX", 3.8f, {900, 900}}),
                         [](const auto& info) { return std::string(info.param.path); });

}  // namespace
