/*
 * Exercises three kinds of single-instance type: one that creates its object on first use, one
 * that only accepts a component already in the scene, and one that loads its values from a
 * resource file. Most tests share a fixture with a fresh engine, two empty scenes and a log
 * capture. They ask for the instance, destroy objects or load scenes, and step the engine where a
 * change needs a frame. The outcome is read from the list of hook calls, the captured log and the
 * objects still alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/singleton.h"
#include "core/singleton_component.h"
#include "core/singleton_scriptable_object.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "support/temp_dir.h"

// Global types: their names appear in the log lines and object names.
std::vector<std::string> g_hooks;

// Notes each hook in the global g_hooks, so the order can be checked from outside. The fixture
// clears the list before each of its tests.
class TestManager : public Singleton<TestManager> {
 public:
  void Awake() override { g_hooks.push_back("Awake"); }
  void OnEnable() override { g_hooks.push_back("OnEnable"); }
  void Start() override { g_hooks.push_back("Start"); }
  void Update() override { g_hooks.push_back("Update"); }
};

// Looks itself up from its own creation hook, as the game's managers do.
class SelfAskingManager : public Singleton<SelfAskingManager> {
 public:
  // This runs while the outer Instance() call is still creating the object. The look-up must
  // return that object, or it would create a second one.
  void Awake() override { seenInAwake = Instance(); }
  SelfAskingManager* seenInAwake = nullptr;
};

// Handles its own destruction: the type is never shut down.
class SelfDestroyingManager : public Singleton<SelfDestroyingManager> {
 public:
  // The empty body replaces the base class's OnDestroy, which is what marks a type as gone. A
  // manager that overrides the hook this way can be created again in the same run.
  void OnDestroy() override {}
};

// Counts its set-up calls, which shows that only the registered component is initialised, and only
// once.
class PopupRegistry : public Kvo::SingletonComponent<PopupRegistry> {
 public:
  void OnInitialize() override { ++initializations; }
  int initializations = 0;
};

// Visit pairs each field with its JSON key, so a new setting needs a line there to be loaded. The
// initial values stand when there is no file.
struct ArtSettings : Kvo::SingletonScriptableObject<ArtSettings> {
  int tileSize = 64;
  std::string palette = "default";
  template <class V>
  void Visit(V& v) {
    v("tileSize", tileSize);
    v("palette", palette);
  }
};

namespace {

// Counts the engine's objects with exactly this name, each match adding 1. An engine must exist,
// as the pointer is used unchecked.
int CountNamed(const std::string& name) {
  int n = 0;
  for (eng::GameObject* g : eng::Engine::Instance()->objects()) n += g->name == name;
  return n;
}

// The engine is a member, so it exists before SetUp and outlives TearDown. Each test thus gets its
// own run, and a manager destroyed in one test can be created in the next.
class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_hooks.clear();
    eng::SceneManager::Register("A", [] {});
    eng::SceneManager::Register("B", [] {});
    eng::Debug::BeginCapture();
  }
  void TearDown() override { eng::Debug::EndCapture(); }
  eng::Engine engine;
};

}  // namespace

TEST_F(SingletonTest, FirstUseCreatesOneNamedObjectThatSurvivesLoads) {
  TestManager* first = TestManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name, "(Singleton) TestManager");
  EXPECT_EQ(TestManager::Instance(), first);

  ASSERT_TRUE(eng::SceneManager::LoadScene("A"));
  engine.StepFrames(2);
  EXPECT_EQ(TestManager::Instance(), first);
  EXPECT_EQ(eng::Object::FindObjectsOfType<TestManager>().size(), 1u);
}

TEST_F(SingletonTest, CreationHooksRunInsideTheFirstCallAndStartBeforeTheFirstUpdate) {
  TestManager::Instance();
  // No frame has run yet, so both hooks were called inside Instance(). Start waits for the first
  // frame.
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"Awake", "OnEnable"}));
  engine.StepFrames(2);
  // Stops the test before entries 2 and 3 are read from a list that may be too short.
  ASSERT_GE(g_hooks.size(), 4u);
  EXPECT_EQ(g_hooks[2], "Start");
  EXPECT_EQ(g_hooks[3], "Update");
}

TEST_F(SingletonTest, ACreationHookAskingForTheInstanceGetsTheOneBeingCreated) {
  SelfAskingManager* m = SelfAskingManager::Instance();
  EXPECT_EQ(m->seenInAwake, m);
  EXPECT_EQ(eng::Object::FindObjectsOfType<SelfAskingManager>().size(), 1u);
}

TEST_F(SingletonTest, AfterItsObjectIsDestroyedEveryAccessWarnsAndReturnsNothing) {
  TestManager* m = TestManager::Instance();
  eng::Object::Destroy(m->gameObject());
  engine.Step(1 / 60.f);
  // Two look-ups must give two warnings: the message is repeated at each access, not logged once
  // per run.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(TestManager::Instance(), nullptr);
  int warnings = 0;
  for (auto& [level, line] : eng::Debug::Captured())
    warnings += level == eng::LogLevel::Warning &&
                line == "[Singleton] Instance 'TestManager' already destroyed on application quit. Won't create "
                        "again - returning null.";
  EXPECT_EQ(warnings, 2);
  EXPECT_TRUE(eng::Object::FindObjectsOfType<TestManager>().empty());
}

TEST_F(SingletonTest, ATypeThatHandlesItsOwnDestructionIsCreatedAgain) {
  eng::Object::Destroy(SelfDestroyingManager::Instance()->gameObject());
  engine.Step(1 / 60.f);
  EXPECT_NE(SelfDestroyingManager::Instance(), nullptr);
}

TEST_F(SingletonTest, AnObjectAlreadyInTheSceneIsUsedAndNotKeptAcrossLoads) {
  ASSERT_TRUE(eng::SceneManager::LoadScene("A"));
  // Placed by hand under another name. The look-up adopts it instead of creating its own object,
  // and does not mark it to survive loads, so loading scene B removes it.
  TestManager* placed = eng::GameObject::Create("SoundManager")->AddComponent<TestManager>();
  EXPECT_EQ(TestManager::Instance(), placed);
  EXPECT_EQ(CountNamed("(Singleton) TestManager"), 0);

  ASSERT_TRUE(eng::SceneManager::LoadScene("B"));
  engine.Step(1 / 60.f);
  EXPECT_TRUE(eng::Object::FindObjectsOfType<TestManager>().empty());
}

TEST_F(SingletonTest, TwoObjectsOfTheTypeAreReportedAndTheFirstIsKept) {
  TestManager* a = eng::GameObject::Create("one")->AddComponent<TestManager>();
  // Both exist before the first look-up, which therefore finds two, logs the problem and returns
  // the earlier one.
  eng::GameObject::Create("two")->AddComponent<TestManager>();
  EXPECT_EQ(TestManager::Instance(), a);
  EXPECT_TRUE(eng::Debug::CapturedContains(
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
      "scene might fix it."));
  EXPECT_EQ(CountNamed("(Singleton) TestManager"), 0);
}

TEST(SingletonRuns, ANewEngineIsANewRun) {
  {
    eng::Engine first;
    TestManager::Instance();
  }  // the shutdown destroys the manager
  // Built only after the first engine is gone. The mark left by the manager's destruction must not
  // carry over, or the look-up would return null.
  eng::Engine second;
  EXPECT_NE(TestManager::Instance(), nullptr);
}

TEST_F(SingletonTest, SceneComponentRegistersTheFirstAndRefusesASecond) {
  PopupRegistry* first = eng::GameObject::Create("PopupManager")->AddComponent<PopupRegistry>();
  // The refused component stays on its object but is not set up, so its counter remains 0.
  PopupRegistry* second = eng::GameObject::Create("PopupManager (1)")->AddComponent<PopupRegistry>();
  EXPECT_TRUE(eng::Debug::CapturedContains("[SingletonComponent] Instance already set for type PopupRegistry"));
  EXPECT_EQ(PopupRegistry::Instance(), first);
  EXPECT_EQ(first->initializations, 1);
  EXPECT_EQ(second->initializations, 0);
  EXPECT_FALSE(second->SetInstance());

  // Once the registered one is gone, a look-up finds the other and sets it up once.
  eng::Object::Destroy(first->gameObject());
  engine.Step(1 / 60.f);
  // Exists() only reports what is registered. It does not search, so it is false although the
  // second component is still in the scene; the Instance() call below does the search.
  EXPECT_FALSE(PopupRegistry::Exists());
  EXPECT_EQ(PopupRegistry::Instance(), second);
  EXPECT_EQ(PopupRegistry::Instance(), second);
  EXPECT_EQ(second->initializations, 1);
}

TEST_F(SingletonTest, SceneComponentMissingGivesNothingWithAWarning) {
  // Unlike Singleton, this kind never creates an object for itself, so callers must be ready for
  // null.
  EXPECT_EQ(PopupRegistry::Instance(), nullptr);
  EXPECT_TRUE(
      eng::Debug::CapturedContains("[SingletonComponent] Returning null instance for component of type PopupRegistry."));
}

TEST_F(SingletonTest, SceneComponentDiesWithItsScene) {
  ASSERT_TRUE(eng::SceneManager::LoadScene("A"));
  eng::GameObject::Create("PopupManager")->AddComponent<PopupRegistry>();
  EXPECT_TRUE(PopupRegistry::Exists());
  ASSERT_TRUE(eng::SceneManager::LoadScene("B"));
  // Checked without stepping a frame: the load itself has already dropped the registration.
  EXPECT_FALSE(PopupRegistry::Exists());
}

TEST(SingletonAsset, MissingAssetIsCreatedInMemoryAndAPresentOneIsLoaded) {
  TempDir res("mb-assets");
  // The resource root is shared by the whole process, so the old one is kept here and put back at
  // the end.
  const auto oldRoot = eng::Resources::Root();
  eng::Resources::SetRoot(res.Path());
  eng::Debug::BeginCapture();

  ArtSettings* fresh = ArtSettings::GetInstance("NoSuchAsset");
  EXPECT_TRUE(eng::Debug::CapturedContains("Creating Resources/NoSuchAsset.asset"));
  EXPECT_EQ(fresh->tileSize, 64);
  // Despite the log line, the missing asset lives in memory only and nothing is written to disk.
  EXPECT_FALSE(std::filesystem::exists(res.Path() / "NoSuchAsset.json"));

  // Both values differ from the defaults, 64 and "default", so finding them proves that the file
  // was read.
  res.Write("ArtSettings.json", R"({"tileSize": 96, "palette": "night"})");
  ArtSettings* loaded = ArtSettings::GetInstance("ArtSettings");
  EXPECT_EQ(loaded->tileSize, 96);
  EXPECT_EQ(loaded->palette, "night");
  EXPECT_EQ(ArtSettings::Instance(), loaded);

  eng::Debug::EndCapture();
  eng::Resources::SetRoot(oldRoot);
}
