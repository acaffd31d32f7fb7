#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art/effect_library.h"
#include "engine/effects.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/prefab_registry.h"
#include "engine/random.h"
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
  // gone, or kept hidden for the next spawn
  EXPECT_TRUE(!fx || !fx->activeInHierarchy()) << c.path;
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

// The effects spawned on moves: a finished copy is kept and spawned again.
class KeptEffects : public EffectsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    art::EffectLibrary::RegisterStandardEffects();
    UIBuilder::AddImage("Bg", canvas->transform(), UIBuilder::Stretch(), {}, Color{0.1f, 0.12f, 0.22f, 1});
  }
  // Every other pixel of the square the effect flies over, for frames 0 to 60 of its life.
  std::vector<std::vector<Color>> Film(const std::function<GameObject*()>& spawn, Ref<GameObject>* spawned) {
    Random::Seed(77);
    *spawned = Ref<GameObject>(spawn());
    std::vector<std::vector<Color>> film;
    for (int frame : {0, 1, 2, 4, 8, 14, 22, 32, 45, 60}) {
      while (static_cast<int>(film.size()) < frame) {
        engine.StepFrames(1);
        film.emplace_back();
      }
      EXPECT_TRUE(Display::RenderFrame());
      std::vector<Color>& shot = film.emplace_back();
      for (int y = 560; y < 1360; y += 2)
        for (int x = 140; x < 940; x += 2) shot.push_back(Display::ReadPixel(x, y));
    }
    return film;
  }
  static std::string Diff(const std::vector<std::vector<Color>>& a, const std::vector<std::vector<Color>>& b) {
    for (size_t f = 0; f < a.size(); ++f)
      for (size_t i = 0; i < a[f].size(); ++i)
        if (!(a[f][i] == b[f][i])) return "frame " + std::to_string(f) + ", sample " + std::to_string(i);
    return "";
  }
};

// A kept copy, spawned again elsewhere among other objects, draws every frame as the first copy
// did: its layers pop again from their first colour and scale, its particles fly again in the
// same order, its root is placed and named anew and drawn over what came before it.
TEST_P(KeptEffects, ASpawnAgainDrawsFrameByFrameAsTheFirstCopy) {
  const char* path = GetParam();
  GameObject* first = Box("First", 540, 960, 900, 900);
  auto spawnIn = [path](GameObject* field) {
    return [path, field] { return Effects::Spawn(path, field->transform(), {450, 450}, {300, 300}, {0, 0}); };
  };
  Ref<GameObject> fresh;
  Film(spawnIn(first), &fresh);
  ASSERT_TRUE(fresh);
  // a caller leaves its marks on the copy
  fresh->transform()->SetLocalScale({2, 2, 1});
  fresh->rectTransform()->pivot = {0, 1};
  fresh->name = "Moved";
  engine.StepSeconds(Effects::Lifetime(path));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(Effects::KeptCount(path), 1);
  Object::Destroy(first);
  Frame();

  GameObject* second = Box("Second", 540, 960, 900, 900);
  // drawn under the effect, as it is for a new copy
  UIBuilder::AddImage("Under", second->transform(), UIBuilder::Stretch(), {}, Color{0.3f, 0.5f, 0.2f, 1});
  Ref<GameObject> again;
  const auto againFilm = Film(spawnIn(second), &again);
  ASSERT_EQ(again.get(), fresh.get());
  EXPECT_EQ(again->name, path);
  EXPECT_EQ(Effects::KeptCount(path), 0);
  engine.StepSeconds(Effects::Lifetime(path));
  Object::Destroy(second);
  Frame();

  GameObject* third = Box("Third", 540, 960, 900, 900);
  UIBuilder::AddImage("Under", third->transform(), UIBuilder::Stretch(), {}, Color{0.3f, 0.5f, 0.2f, 1});
  // the kept one taken away, so this one is built new
  while (Effects::KeptCount(path) > 0) Effects::Spawn(path, canvas->transform())->SetActive(false);
  Ref<GameObject> built;
  const auto builtFilm = Film(spawnIn(third), &built);
  ASSERT_NE(built.get(), fresh.get());
  EXPECT_EQ(Diff(againFilm, builtFilm), "") << path;
  EXPECT_NE(builtFilm[0], builtFilm[8]) << "the film shows the effect playing";
}

INSTANTIATE_TEST_SUITE_P(Table, KeptEffects, ::testing::Values("CoinVFX", "DestroyVFX", "DestroyVFX_Hex", "StarVFX_3"));

enum class Loss { CopyDestroyed, ParentDestroyed };

// Nothing that was destroyed, or lost its parent, while it played comes back.
TEST_F(EffectsTest, ACopyDestroyedOrOrphanedIsNeverKept) {
  art::EffectLibrary::RegisterStandardEffects();
  for (Loss loss : {Loss::CopyDestroyed, Loss::ParentDestroyed}) {
    GameObject* field = Box("Field", 540, 960, 900, 900);
    Ref<GameObject> fx = Effects::SpawnAt("CoinVFX", field->transform(), {540, 960, 0});
    const uint64_t fxId = fx->GetInstanceID();
    const float life = Effects::Lifetime("CoinVFX");
    engine.StepSeconds(0.5f);
    Object::Destroy(loss == Loss::CopyDestroyed ? fx.get() : field);
    engine.StepSeconds(life);
    EXPECT_FALSE(fx) << static_cast<int>(loss);
    EXPECT_EQ(Effects::KeptCount("CoinVFX"), 0) << static_cast<int>(loss);
    // a spawn after it builds a new copy
    Ref<GameObject> next = Effects::SpawnAt("CoinVFX", canvas->transform(), {540, 960, 0});
    ASSERT_TRUE(next);
    EXPECT_GT(next->GetInstanceID(), fxId) << static_cast<int>(loss);
    Object::Destroy(next.get());
    if (loss != Loss::ParentDestroyed) Object::Destroy(field);
    Frame();
  }
}

// Of many copies ending together only a few are kept; the rest are destroyed.
TEST_F(EffectsTest, OnlyAFewFinishedCopiesAreKept) {
  art::EffectLibrary::RegisterStandardEffects();
  std::vector<Ref<GameObject>> copies;
  for (int i = 0; i < Effects::kMaxKept + 3; ++i)
    copies.emplace_back(Effects::SpawnAt("CoinVFX", canvas->transform(), {540, 960, 0}));
  engine.StepSeconds(Effects::Lifetime("CoinVFX") + 0.1f);
  int alive = 0;
  for (const Ref<GameObject>& c : copies) alive += c ? 1 : 0;
  EXPECT_EQ(alive, Effects::kMaxKept);
  EXPECT_EQ(Effects::KeptCount("CoinVFX"), Effects::kMaxKept);
  // each spawn takes one, and the one after them builds a new copy
  for (int i = 0; i < Effects::kMaxKept; ++i) Effects::SpawnAt("CoinVFX", canvas->transform(), {540, 960, 0});
  EXPECT_EQ(Effects::KeptCount("CoinVFX"), 0);
  GameObject* built = Effects::SpawnAt("CoinVFX", canvas->transform(), {540, 960, 0});
  for (const Ref<GameObject>& c : copies) EXPECT_NE(c.get(), built);
}

}  // namespace
