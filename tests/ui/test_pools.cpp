/*
 * Checks the two ways of reusing objects: PoolManager, which finds a pool by its prefab's name and
 * keeps idle and handed-out copies in separate lists, and Kvo::ObjectPool, which keeps its copies
 * in one list and marks the waiting ones. The manager's pools are reached through static calls, so
 * the fixture empties them around each test. Spawn and despawn messages are counted in a shared
 * record that is renewed at the same time. The last tests cover RoutineStarter, which hosts a
 * coroutine on an object of its own, and ObjectSpawner, which draws from an ObjectPool at a steady
 * rate. Time moves only when a test steps the engine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/play_manager.h"
#include "engine/canvas.h"
#include "engine/scene_manager.h"
#include "ui/object_pool.h"
#include "ui/object_spawner.h"
#include "ui/pool.h"
#include "ui/pool_manager.h"
#include "ui/routine_starter.h"
#include "ui_test.h"

namespace {
struct Counts {
  int spawned = 0, despawned = 0;
};
// Must be set before the first copy is spawned or given back, because SparkFx writes through it
// without a check. PoolTest::SetUp puts a fresh record here, so counts do not carry over between
// tests.
std::shared_ptr<Counts> g_counts;

class SparkFx : public eng::Component, public IPoolMessages {
 public:
  void OnSpawn() override { ++g_counts->spawned; }
  void OnDespawn() override { ++g_counts->despawned; }
};

// The message receiver sits on the child "Glow" and not on the root, so a count of 1 after a spawn
// also shows that the messages reach children of the copy.
eng::Prefab SparkTemplate() {
  return eng::Prefab{"Spark", [](eng::Transform* parent) {
                       eng::GameObject* go = eng::GameObject::CreateUI("Spark", parent);
                       eng::GameObject::CreateUI("Glow", go->transform())->AddComponent<SparkFx>();
                       return go;
                     }};
}
}  // namespace

class PoolTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_counts = std::make_shared<Counts>();
    // A "Spark" pool left by an earlier test would be found by name and would spoil the copy
    // numbers and counts expected here.
    PoolManager::Pools().clear();
  }
  void TearDown() override {
    // The pools go before the base fixture takes down the world their objects live in.
    PoolManager::Pools().clear();
    UiTest::TearDown();
  }
  eng::Prefab spark = SparkTemplate();
};

TEST_F(PoolTest, FirstSpawnMakesAnEmptyPoolAndANumberedCopy) {
  Capture();
  // No pool exists yet, so the spawn logs that, makes a pool with a preload of 0 and then creates
  // the copy. Numbering starts at 1 and is padded to three digits, which gives "Spark001".
  eng::GameObject* copy = PoolManager::Spawn(spark, {10, 20, 0});
  EXPECT_TRUE(eng::Debug::CapturedContains("Prefab not found in existing pool: Spark New Pool has been created."));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Spark001");
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(copy->transform()->position(), eng::Vector3(10, 20, 0));
  Pool* pool = PoolManager::Find("Spark");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->gameObject()->name, "Pool Spark");
  EXPECT_EQ(pool->preLoad, 0);
  EXPECT_EQ(pool->totalCount(), 1);
  EXPECT_EQ(g_counts->spawned, 1);
}

TEST_F(PoolTest, PreloadedCopiesAreIdleAndHandedOutOldestGivenBackFirst) {
  // Ten copies are made up front, with no cap on how many may be out.
  PoolManager::CreatePool(spark, 10, false, 0);
  Pool* pool = PoolManager::Find("Spark");
  ASSERT_EQ(pool->inactive.size(), 10u);
  EXPECT_EQ(pool->inactive.front()->name, "Spark001");
  EXPECT_EQ(pool->inactive.back()->name, "Spark010");
  for (auto& c : pool->inactive) {
    EXPECT_FALSE(c->activeSelf());
    // Idle copies are children of the pool's own transform, so they live and die with the pool
    // object.
    EXPECT_EQ(c->transform()->parent(), pool->transform());
  }
  eng::GameObject* a = PoolManager::Spawn(spark, {});
  eng::GameObject* b = PoolManager::Spawn(spark, {});
  EXPECT_EQ(a->name, "Spark001");
  EXPECT_EQ(b->name, "Spark002");
  // b is given back before a on purpose. Idle copies form a queue that is taken from the front and
  // refilled at the back, so it now reads Spark003 to Spark010, then b, then a.
  PoolManager::Despawn(b);
  PoolManager::Despawn(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(g_counts->despawned, 2);
  // eight untouched copies come first, then b, then a
  for (int i = 0; i < 8; ++i) PoolManager::Spawn(spark, {});
  EXPECT_EQ(PoolManager::Spawn(spark, {}), b);
  EXPECT_EQ(PoolManager::Spawn(spark, {}), a);
  // All ten copies are out by now and the queue is empty, so a new one is made, and its number
  // follows on from the preload.
  EXPECT_EQ(PoolManager::Spawn(spark, {})->name, "Spark011");
}

TEST_F(PoolTest, CapCountsHandedOutCopiesOnly) {
  // Nothing is preloaded and the cap is on, with a limit of 2.
  PoolManager::CreatePool(spark, 0, true, 2);
  eng::GameObject* a = PoolManager::Spawn(spark, {});
  ASSERT_NE(PoolManager::Spawn(spark, {}), nullptr);
  // Two copies are out, which is the limit, so the caller gets null and has to be ready for it.
  EXPECT_EQ(PoolManager::Spawn(spark, {}), nullptr);
  PoolManager::Despawn(a);
  // With a back in the pool one copy is out, which is below 2, so a itself is handed out again.
  // That fills the cap once more and the next spawn fails.
  EXPECT_EQ(PoolManager::Spawn(spark, {}), a);
  EXPECT_EQ(PoolManager::Spawn(spark, {}), nullptr);
}

TEST_F(PoolTest, DelayedDespawnWaitsForScaledTime) {
  eng::GameObject* a = PoolManager::Spawn(spark, {});
  // The steps below add up to the delay in game time: 0.125 + 0 + 0.0625 + 0.0625 = 0.25. All of
  // them are exact binary fractions, so rounding cannot shift the frame in which the copy goes.
  PoolManager::Despawn(a, 0.25f);
  engine.Step(0.125f);
  EXPECT_TRUE(a->activeSelf());
  // At scale 0 a whole second of engine time adds nothing to the wait. A timer running on real
  // time would have fired here.
  eng::Time::SetTimeScale(0);
  engine.Step(1.f);
  EXPECT_TRUE(a->activeSelf());
  eng::Time::SetTimeScale(1);
  engine.Step(0.0625f);
  EXPECT_TRUE(a->activeSelf());
  engine.Step(0.0625f);  // 0.25 s of game time have passed in this frame
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(PoolManager::Find("Spark")->inactive.size(), 1u);
}

TEST_F(PoolTest, DelayedDespawnLeavesACopyItsUserDeactivated) {
  eng::GameObject* a = PoolManager::Spawn(spark, {});
  PoolManager::Despawn(a, 0.25f);
  // The user switches the copy off before the delay ends, so the pending despawn passes over it.
  // The copy stays in the active list and is not queued for reuse.
  a->SetActive(false);
  Seconds(0.5f);
  Pool* pool = PoolManager::Find("Spark");
  EXPECT_EQ(pool->active.size(), 1u);
  EXPECT_TRUE(pool->inactive.empty());
}

TEST_F(PoolTest, MisuseIsLoggedAndChangesNothing) {
  // An object that was not made by a pool, used below against both the manager and a single pool.
  eng::GameObject* stranger = Box("Stranger");
  PoolManager::Spawn(spark, {});
  Capture();
  PoolManager::Despawn(stranger);
  EXPECT_TRUE(eng::Debug::CapturedContains("PoolManager couldn't find Pool for instance: Stranger"));
  // A second pool for the same prefab name is refused, so the three copies asked for are not made
  // and the total stays 1.
  PoolManager::CreatePool(spark, 3, false, 0);
  EXPECT_TRUE(eng::Debug::CapturedContains("Pool Manager already contains Pool for prefab: Spark"));
  EXPECT_EQ(PoolManager::Find("Spark")->totalCount(), 1);
  PoolManager::DestroyPool(eng::Prefab{"Ghost", {}});
  EXPECT_TRUE(eng::Debug::CapturedContains("PoolManager couldn't find Pool for prefab to destroy: Ghost"));
  Pool* pool = PoolManager::Find("Spark");
  pool->Despawn(stranger);
  EXPECT_TRUE(eng::Debug::CapturedContains("Can't despawn - Instance not found: Stranger in Pool Pool Spark"));
  // The one copy is handed out, so there are 0 idle copies to take the 5 from.
  pool->DestroyCount(5);
  EXPECT_TRUE(eng::Debug::CapturedContains("Destroy Count value: 5 is greater than inactive Count: 0."));
}

TEST_F(PoolTest, DestroyAllInactiveKeepsHandedOutCopiesAndOptionallyThePreload) {
  PoolManager::CreatePool(spark, 3, false, 0);
  eng::Prefab other{"Puff", [](eng::Transform* p) { return eng::GameObject::CreateUI("Puff", p); }};
  PoolManager::CreatePool(other, 2, false, 0);
  std::vector<eng::GameObject*> out;
  for (int i = 0; i < 5; ++i) out.push_back(PoolManager::Spawn(spark, {}));
  // Five spawns use up the preload of 3 and make 2 more. Dropping the last from the list leaves
  // that copy handed out, while the other 4 go back.
  out.pop_back();
  for (auto* c : out) PoolManager::Despawn(c);  // 4 idle, 1 out
  // With true each pool is cut down to its preload: Spark goes from 4 idle copies to 3.
  PoolManager::DestroyAllInactive(true);
  Frame();
  EXPECT_EQ(PoolManager::Find("Spark")->inactive.size(), 3u);
  EXPECT_EQ(PoolManager::Find("Spark")->active.size(), 1u);
  // With false the preload goes too, in both pools. The copy that is out survives and is the one
  // child left under the Spark pool.
  PoolManager::DestroyAllInactive(false);
  Frame();
  EXPECT_TRUE(PoolManager::Find("Spark")->inactive.empty());
  EXPECT_TRUE(PoolManager::Find("Puff")->inactive.empty());
  EXPECT_EQ(PoolManager::Find("Spark")->active.size(), 1u);
  EXPECT_EQ(PoolManager::Find("Spark")->transform()->childCount(), 1);
}

TEST_F(PoolTest, DeactivatePoolGivesBackEveryHandedOutCopy) {
  for (int i = 0; i < 3; ++i) PoolManager::Spawn(spark, {});
  // The pool itself stays registered; its three copies just move from the active list to the idle
  // one.
  PoolManager::DeactivatePool(spark);
  EXPECT_TRUE(PoolManager::Find("Spark")->active.empty());
  EXPECT_EQ(PoolManager::Find("Spark")->inactive.size(), 3u);
}

TEST_F(PoolTest, ASceneChangeDropsIdleCopiesAndThePoolsOfTheOldScene) {
  eng::SceneManager::Register("SceneA", [] {});
  eng::SceneManager::Register("SceneB", [] {});
  ASSERT_TRUE(eng::SceneManager::LoadScene("SceneA"));
  PoolManager::CreatePool(spark, 4, false, 0);
  // These references turn false once their object is destroyed, so they can still be tested after
  // the scene change, when a raw pointer would dangle.
  eng::Ref<eng::GameObject> firstPool(PoolManager::Find("Spark")->gameObject());
  eng::Ref<eng::GameObject> idle(PoolManager::Find("Spark")->inactive.front().get());

  PlayManager::Instance()->LoadScene("SceneB");
  Frame();  // the load request drops the idle copies at once
  EXPECT_FALSE(idle);
  // Leaves time for the scene switch to finish; until then the old pool object may still exist.
  Seconds(1.5f);
  ASSERT_EQ(eng::SceneManager::GetActiveSceneName(), "SceneB");
  EXPECT_FALSE(firstPool);
  EXPECT_EQ(PoolManager::Find("Spark"), nullptr);

  // The next spawn builds a pool in the scene now loaded.
  eng::GameObject* copy = PoolManager::Spawn(spark, {});
  ASSERT_NE(copy, nullptr);
  // The pool has to belong to the scene now loaded, or it would not go away with it at the next
  // change.
  EXPECT_EQ(PoolManager::Find("Spark")->gameObject()->sceneHandle(), eng::SceneManager::GetActiveSceneHandle());
}

TEST_F(PoolTest, ObjectPoolHandsOutInCreationOrderAndMakesMoreWhenEmpty) {
  // The container is inactive itself, so whatever waits under it is hidden.
  eng::Transform* waiting = Kvo::ObjectPool::CreatePoolContainer(canvas->transform(), "pool_container");
  EXPECT_FALSE(waiting->gameObject()->activeSelf());
  Kvo::ObjectPool pool(spark, 3, waiting, Kvo::ObjectPool::PoolBehaviour::Deactivate);
  ASSERT_EQ(pool.poolObjects.size(), 3u);
  for (auto& m : pool.poolObjects) EXPECT_TRUE(m->isInPool);
  // Starts as true so that the false expected in the loop has to be written by GetObject.
  bool made = true;
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* go = pool.GetObject(canvas->transform(), made);
    EXPECT_EQ(go, pool.poolObjects[static_cast<size_t>(i)]->gameObject());
    EXPECT_FALSE(made);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform()->parent(), canvas->transform());
  }
  // All three copies are out, so a fourth is made and appended. poolObjects lists waiting and
  // handed-out copies alike, and isInPool tells them apart.
  eng::GameObject* fourth = pool.GetObject(made);
  EXPECT_TRUE(made);
  EXPECT_EQ(pool.poolObjects.size(), 4u);
  // No pool is passed in: the object itself leads back to the pool it came from.
  Kvo::ObjectPool::ReturnObjectToPool(fourth);
  EXPECT_TRUE(pool.poolObjects[3]->isInPool);
  EXPECT_EQ(fourth->transform()->parent(), waiting);
  EXPECT_FALSE(fourth->activeSelf());
}

TEST_F(PoolTest, ObjectPoolReplacesAnIdleCopyDestroyedFromOutside) {
  Kvo::ObjectPool pool(spark, 2, canvas->transform(), Kvo::ObjectPool::PoolBehaviour::Deactivate);
  eng::Object::Destroy(pool.poolObjects[0]->gameObject());
  Frame();
  bool made = false;
  eng::GameObject* go = pool.GetObject(made);
  EXPECT_TRUE(made);
  // The list grows from 2 to 3 entries. The dead entry's slot is not filled again, so the
  // replacement sits at index 2 and the other copies keep their indices.
  EXPECT_EQ(pool.poolObjects.size(), 3u);
  EXPECT_FALSE(pool.poolObjects[0]);  // the dead marker stays
  EXPECT_EQ(go, pool.poolObjects[2]->gameObject());
}

TEST_F(PoolTest, HideGroupPoolHidesThroughTheCanvasGroup) {
  Kvo::ObjectPool pool(spark, 1, canvas->transform(), Kvo::ObjectPool::PoolBehaviour::HideGroup);
  auto* group = pool.poolObjects[0]->canvasGroup.get();
  ASSERT_NE(group, nullptr);
  // In this mode a waiting copy stays active and is hidden by alpha 0. Interaction and raycasts
  // have to be off as well, or the invisible copy would still catch taps.
  EXPECT_TRUE(pool.poolObjects[0]->gameObject()->activeSelf());
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->interactable || group->blocksRaycasts);
  pool.GetObject();
  EXPECT_EQ(group->alpha, 1);
  EXPECT_TRUE(group->interactable && group->blocksRaycasts);
  pool.ReturnAllObjectsToPool();
  EXPECT_EQ(group->alpha, 0);
}

TEST_F(PoolTest, ReturningAForeignObjectIsLogged) {
  Capture();
  // The object carries nothing that ties it to a pool, so the call logs its name and has no pool
  // to return it to.
  Kvo::ObjectPool::ReturnObjectToPool(Box("Loose"));
  EXPECT_TRUE(eng::Debug::CapturedContains("[ObjectPool] ReturnToPool: The gameObject Loose does not belong to any pool."));
}

namespace {
// The counter is reached through a raw pointer, so the caller's variable has to outlive the
// routine.
eng::Task TwoFrames(int* steps) {
  co_await eng::NextFrame();
  ++*steps;
  co_await eng::NextFrame();
  ++*steps;
}
}  // namespace

TEST_F(PoolTest, RoutineStarterRemovesItsObjectWhenTheRoutineEnds) {
  int steps = 0;
  eng::Ref<Kvo::RoutineStarter> starter(Kvo::RoutineStarter::Start(TwoFrames(&steps)));
  ASSERT_TRUE(starter);
  EXPECT_EQ(starter->gameObject()->name, "routine");
  // The routine waits twice, which takes two frames; the third leaves room for its host object to
  // be removed.
  Frame(3);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(starter);
}

namespace {
int g_spawned = 0;
class Bubble : public Kvo::SpawnObject {
 public:
  void Spawned() override { ++g_spawned; }
};
}  // namespace

TEST_F(PoolTest, SpawnerSpawnsOnItsFirstFrameAndThenAtItsRate) {
  // The counter is global to the file, so it is reset before the spawner can run.
  g_spawned = 0;
  eng::Prefab bubble{"Bubble", [](eng::Transform* p) {
                       auto* go = eng::GameObject::CreateUI("Bubble", p);
                       go->AddComponent<Bubble>();
                       return go;
                     }};
  eng::GameObject* go = Box("Spawner");
  // The template and the rate have to be set before the spawner wakes, because it spawns in its
  // first frame.
  go->SetActive(false);
  auto* spawner = go->AddComponent<Kvo::ObjectSpawner>();
  spawner->spawnObjectTemplate = bubble;
  spawner->spawnRate = 0.5f;
  go->SetActive(true);
  // The rate is the time between spawns in seconds. The first bubble comes at 0.1 s; at 0.4 s only
  // 0.3 s have passed since then, so none follows; at 0.7 s the 0.5 s are over and the second
  // appears.
  engine.Step(0.1f);
  EXPECT_EQ(g_spawned, 1);
  engine.Step(0.3f);
  EXPECT_EQ(g_spawned, 1);
  engine.Step(0.3f);
  EXPECT_EQ(g_spawned, 2);
  // A bubble that fades out goes back to the pool and is the next one out.
  auto* first = spawner->spawnObjectPool->poolObjects[0]->GetComponent<Bubble>();
  first->FadeOut(0.2f);
  Seconds(0.3f);
  EXPECT_TRUE(spawner->spawnObjectPool->poolObjects[0]->isInPool);
  EXPECT_EQ(first->CG()->alpha, 0);
  // Starting the fade does not touch alpha at once: it is still 0 here and reaches 1 after the 0.2
  // s have run.
  first->FadeIn(0.2f);
  EXPECT_EQ(first->CG()->alpha, 0);
  Seconds(0.3f);
  EXPECT_EQ(first->CG()->alpha, 1);
  EXPECT_EQ(first->ParentRectT(), go->rectTransform());
}
