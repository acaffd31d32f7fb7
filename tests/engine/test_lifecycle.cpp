/*
 * Drives an Engine frame by frame and checks when component callbacks run, when objects really go,
 * how scenes load and how tasks wait. Small components append a line to one global list in their
 * callbacks, and the tests compare that list, or its tail, with the expected order. Objects are
 * created through static calls that name no engine, so an Engine has to exist before the first one
 * is made. Tests that go through a table build a new Engine for each case and clear the list
 * themselves, since it outlives them all. The task tests count steps through pointers to local
 * variables, which stay readable after the component is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/task.h"
#include "engine/time.h"

using namespace eng;

namespace {
std::vector<std::string> g_events;

// Logs its tag and the callback's name. On an active object Awake and OnEnable run inside
// AddComponent, before the caller can set the tag, so those two entries read "p" whatever tag
// follows; later ones carry the new tag.
struct Probe : Component {
  std::string tag = "p";
  void Awake() override { g_events.push_back(tag + ".Awake"); }
  void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
  void Start() override { g_events.push_back(tag + ".Start"); }
  void Update() override { g_events.push_back(tag + ".Update"); }
  void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { g_events.push_back(tag + (p ? ".Pause" : ".Resume")); }
  void OnApplicationQuit() override { g_events.push_back(tag + ".Quit"); }
};

// Adds a second probe from inside Update.
struct Spawner : Component {
  // Limits the spawning to the first Update; without it another probe would be added each frame
  // and the expected list would not hold.
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    auto* p = gameObject()->AddComponent<Probe>();
    (void)p;
  }
};

class Lifecycle : public ::testing::Test {
 protected:
  // Clearing before a test, not after it, also drops what was logged while the previous test was
  // being torn down.
  void SetUp() override { g_events.clear(); }
  Engine engine;
};

TEST_F(Lifecycle, AwakeAndEnableRunInsideAddComponentStartBeforeFirstUpdate) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Probe>();
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  engine.Step(1 / 60.f);
  engine.Step(1 / 60.f);
  // Two frames give two Updates but one Start.
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Spawner>();
  engine.Step(1 / 60.f);  // Spawner adds the probe here
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  // The list now holds four entries: Awake and OnEnable from the frame that added the probe, then
  // Start at index 2 and the first Update.
  engine.Step(1 / 60.f);
  EXPECT_EQ(g_events.back(), "p.Update");
  EXPECT_EQ(g_events[2], "p.Start");
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Probe>();
  EXPECT_TRUE(g_events.empty());
  engine.Step(1 / 60.f);
  EXPECT_TRUE(g_events.empty());
  go->SetActive(true);
  // No frame runs between SetActive and this check, so both callbacks happen inside the call.
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  go->SetActive(false);
  EXPECT_EQ(g_events.back(), "p.OnDisable");
}

// Components that woke and then went inactive wait for their Start over many frames; each way of
// making them active again must still start them, once.
TEST_F(Lifecycle, ComponentsWaitingInactiveStartWhenEnabledActivatedOrMovedUnderAnActiveParent) {
  auto* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  auto* disabledGo = GameObject::Create("disabled");
  auto* disabled = disabledGo->AddComponent<Probe>();
  disabled->tag = "d";
  // Disabled before the first frame: the probe has had Awake and OnEnable, but its Start is still
  // owed. The deactivated probe below is in the same state through its object.
  disabled->SetEnabled(false);
  auto* deactivatedGo = GameObject::Create("deactivated");
  deactivatedGo->AddComponent<Probe>()->tag = "a";
  deactivatedGo->SetActive(false);
  auto* movedGo = GameObject::Create("moved");
  auto* holder = GameObject::Create("holder", hidden->transform());
  // The chain is hidden, holder, moved. Only hidden is switched off itself, so the probe is
  // inactive purely through its ancestors.
  movedGo->transform()->SetParent(holder->transform());
  movedGo->AddComponent<Probe>()->tag = "m";  // awakes only once its parents are active
  // Picks the Start entries out of everything logged so far. ".Start" has six characters, so
  // "d.Start", with seven, is compared from offset 1; asking for more than six keeps the
  // subtraction from wrapping on shorter entries.
  auto starts = [] {
    std::vector<std::string> out;
    for (const auto& e : g_events)
      if (e.size() > 6 && e.compare(e.size() - 6, 6, ".Start") == 0) out.push_back(e);
    return out;
  };
  // Several frames, because a waiting component must neither start early nor be forgotten once it
  // has been passed over.
  for (int i = 0; i < 5; ++i) engine.Step(1 / 60.f);
  EXPECT_TRUE(starts().empty());

  disabled->SetEnabled(true);
  engine.Step(1 / 60.f);
  EXPECT_EQ(starts(), (std::vector<std::string>{"d.Start"}));
  // These idle frames would bring out a second d.Start, which the exact comparison after them
  // would catch.
  for (int i = 0; i < 3; ++i) engine.Step(1 / 60.f);
  deactivatedGo->SetActive(true);
  engine.Step(1 / 60.f);
  EXPECT_EQ(starts(), (std::vector<std::string>{"d.Start", "a.Start"}));
  for (int i = 0; i < 3; ++i) engine.Step(1 / 60.f);
  // Moving the holder to the root takes it out from under the inactive object. Switching it off
  // and on before a frame runs must not make the probe start twice: after two frames there is one
  // m.Start.
  holder->transform()->SetParent(nullptr);
  holder->SetActive(false);
  holder->SetActive(true);
  engine.Step(1 / 60.f);
  engine.Step(1 / 60.f);
  EXPECT_EQ(starts(), (std::vector<std::string>{"d.Start", "a.Start", "m.Start"}));
}

// Which components are updated is worked out again only when the scene changes; every kind of
// change must still be seen by the next frame.
TEST(LifecycleUpdates, EveryKindOfSceneChangeDecidesWhoIsUpdatedInTheNextFrame) {
  // The expected verdict sits beside the change; the lambdas all receive the same four objects and
  // use what they need.
  struct Case {
    const char* change;
    std::function<void(GameObject* parent, GameObject* child, Probe* probe, GameObject* hidden)> apply;
    bool updated;
  };
  const Case cases[] = {
      {"nothing", [](GameObject*, GameObject*, Probe*, GameObject*) {}, true},
      {"parent deactivated", [](GameObject* p, GameObject*, Probe*, GameObject*) { p->SetActive(false); }, false},
      {"object deactivated", [](GameObject*, GameObject* c, Probe*, GameObject*) { c->SetActive(false); }, false},
      {"component disabled", [](GameObject*, GameObject*, Probe* pr, GameObject*) { pr->SetEnabled(false); }, false},
      {"moved under an inactive object",
       [](GameObject*, GameObject* c, Probe*, GameObject* h) { c->transform()->SetParent(h->transform()); }, false},
      {"object destroyed", [](GameObject*, GameObject* c, Probe*, GameObject*) { Object::Destroy(c); }, false},
      {"component destroyed at once", [](GameObject*, GameObject*, Probe* pr, GameObject*) { Object::DestroyImmediate(pr); }, false},
      {"deactivated and active again",
       [](GameObject* p, GameObject*, Probe*, GameObject*) {
         // The end state equals the initial one, with no frame between. The probe must not be lost
         // because its object was off for a moment.
         p->SetActive(false);
         p->SetActive(true);
       },
       true},
      {"moved out from under an inactive object, after a frame there",
       [](GameObject*, GameObject* c, Probe*, GameObject* h) {
         c->transform()->SetParent(h->transform());
         // The frame in between lets the engine see the child as inactive, so that the move back
         // is a second change and does not cancel out the first. The lambda is not handed the
         // engine, hence Instance().
         Engine::Instance()->Step(1 / 60.f);
         c->transform()->SetParent(nullptr);
       },
       true},
  };
  for (const Case& k : cases) {
    // A new engine per case keeps probes of earlier cases, which share the tag "p", from supplying
    // the Update looked for.
    Engine e;
    g_events.clear();
    auto* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    auto* probe = child->AddComponent<Probe>();
    // Start and the first Update are over before the change, so the case acts on a probe that is
    // already being updated.
    e.Step(1 / 60.f);
    e.Step(1 / 60.f);
    k.apply(parent, child, probe, hidden);
    e.Step(1 / 60.f);
    // Drops what the first frame after the change logged; the verdict comes from the frame that
    // follows.
    g_events.clear();
    e.Step(1 / 60.f);
    const bool updated = std::find(g_events.begin(), g_events.end(), "p.Update") != g_events.end();
    EXPECT_EQ(updated, k.updated) << k.change;
  }
}

// Switches another object off or on from its own Update.
struct Switcher : Component {
  // Empty until the test sets it, so the switcher does nothing during the warm-up frames. It also
  // reads as null once the target is destroyed.
  Ref<GameObject> target;
  bool on = false;
  void Update() override {
    if (GameObject* t = target.get()) t->SetActive(on);
  }
};

TEST(LifecycleUpdates, AnUpdateThatSwitchesAnotherObjectTakesEffectInTheSameFrameOnlyWhenItSwitchesItOff) {
  // Objects are updated in creation order: the switcher comes first.
  for (bool on : {false, true}) {
    Engine e;
    g_events.clear();
    auto* switcher = GameObject::Create("switcher")->AddComponent<Switcher>();
    auto* target = GameObject::Create("target");
    target->AddComponent<Probe>();
    e.Step(1 / 60.f);  // starts both
    // The target has to be off for a whole frame first, otherwise switching it on would change
    // nothing.
    if (on) {
      target->SetActive(false);
      e.Step(1 / 60.f);
    }
    switcher->target = target;
    switcher->on = on;
    g_events.clear();
    e.Step(1 / 60.f);
    const bool updated = std::find(g_events.begin(), g_events.end(), "p.Update") != g_events.end();
    // False in both directions for different reasons: a target switched off is skipped later in
    // the same pass, while one switched on was not among those to be updated when the pass began.
    EXPECT_EQ(updated, false) << (on ? "switched on: from the next frame" : "switched off: at once");
    g_events.clear();
    e.Step(1 / 60.f);
    const bool next = std::find(g_events.begin(), g_events.end(), "p.Update") != g_events.end();
    // One frame later the two cases part: the target that was switched on is updated, the other is
    // not.
    EXPECT_EQ(next, on);
  }
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameAndRefsGoNull) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent->transform());
  auto* pc = child->AddComponent<Probe>();
  pc->tag = "c";
  Ref<Probe> ref(pc);
  // Destroying the parent takes the child and its probe along; neither is named in a call of its
  // own.
  Object::Destroy(parent);
  EXPECT_TRUE(ref);  // still there until the frame ends
  EXPECT_EQ(GameObject::Find("parent"), nullptr);  // but no longer found
  engine.Step(1 / 60.f);
  EXPECT_FALSE(ref);
  // Only the last two entries are compared, so the test does not depend on whether the child still
  // gets Start and Update in its final frame.
  std::vector<std::string> tail(g_events.end() - 2, g_events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
}

// Records, while it is destroyed, every object the engine still lists.
struct Census : Component {
  // Writes a line such as "b sees a a1 a2 b c c1 ". The space after each name lets the checks
  // below search for " a1 " as a whole name.
  void OnDestroy() override {
    std::string seen;
    for (GameObject* g : Engine::Instance()->objects()) seen += (g ? g->name : std::string("<null>")) + " ";
    g_events.push_back(gameObject()->name + " sees " + seen);
  }
};

std::string Listed() {
  std::string names;
  // An empty slot is written out instead of skipped, so a hole left in the engine's list makes the
  // comparison fail.
  for (GameObject* g : Engine::Instance()->objects()) names += (g ? g->name : std::string("<null>")) + " ";
  return names;
}

TEST_F(Lifecycle, TheEngineListsWhatIsLeftInCreationOrderHoweverObjectsGo) {
  const struct {
    // Names to destroy, in this order. Taking a parent takes its children too, so {"a1", "c",
    // "b1"} also removes c1 and leaves a, a2 and b.
    std::vector<std::string> kill;
    bool immediate;
    std::string left;
  } cases[] = {
      {{"b"}, false, "a a1 a2 c c1 late "},
      {{"a1", "c", "b1"}, true, "a a2 b late "},
      {{"c", "a"}, false, "b b1 late "},
      {{"a2", "a1", "a", "b", "c1", "c"}, true, "late "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    // Create() and Listed() have to reach this engine and not the fixture's, so it is declared
    // before any object of the case.
    Engine e;
    g_events.clear();
    std::map<std::string, GameObject*> by;
    for (const char* root : {"a", "b", "c"}) {
      by[root] = GameObject::Create(root);
      by[root]->AddComponent<Census>();
      for (const char* n : {"1", "2"}) {
        const std::string name = std::string(root) + n;
        // Gives the roots unequal families. Creation order is a, a1, a2, b, b1, c, c1, the order
        // in which the survivors must be listed.
        if (name == "b2" || name == "c2") continue;
        by[name] = GameObject::Create(name, by[root]->transform());
      }
    }
    for (const std::string& k : c.kill) {
      if (!by.count(k)) continue;
      Ref<GameObject> ref(by[k]);
      if (!ref) continue;  // went with its parent
      if (c.immediate)
        Object::DestroyImmediate(by[k]);
      else
        Object::Destroy(by[k]);
    }
    // Carries out the deferred destroys; the immediate cases have nothing left to remove by now.
    e.Step(1 / 60.f);
    // Created after the removals, so it has to come last even though earlier places have become
    // free.
    GameObject::Create("late");
    EXPECT_EQ(Listed(), c.left);
    // A parent going sees its children gone already, and never a hole.
    for (const std::string& ev : g_events) {
      EXPECT_EQ(ev.find("<null>"), std::string::npos) << ev;
      // Census sits on the roots alone, and their names are one letter long, so the first
      // character tells whose line this is.
      const std::string root = ev.substr(0, 1);
      EXPECT_EQ(ev.find(" " + root + "1 "), std::string::npos) << ev;
      // The root itself is still listed while its own OnDestroy runs; it leaves the list
      // afterwards.
      EXPECT_NE(ev.find(" " + root + " "), std::string::npos) << ev;
    }
  }
}

TEST_F(Lifecycle, DelayedDestroyCountsScaledTime) {
  auto* go = GameObject::Create("x");
  Ref<GameObject> ref(go);
  Object::Destroy(go, 0.25f);
  engine.StepSeconds(0.2f);
  EXPECT_TRUE(ref);
  // 0.2 s falls short of the 0.25 s delay, and 0.3 s in total is past it.
  engine.StepSeconds(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, SceneLoadKeepsSurvivorsOnly) {
  // The function is the scene's content and runs when the scene is loaded, not here. The tag is
  // set after Awake, so later entries such as OnDestroy carry "a".
  SceneManager::Register("A", [] { GameObject::Create("inA")->AddComponent<Probe>()->tag = "a"; });
  SceneManager::Register("B", [] { GameObject::Create("inB"); });
  SceneManager::LoadScene("A");
  auto* keep = GameObject::Create("keeper");
  Object::DontDestroyOnLoad(keep);
  // No frame is stepped before the checks: a plain load removes the old objects and builds the new
  // ones inside the call.
  SceneManager::LoadScene("B");
  EXPECT_EQ(GameObject::Find("inA"), nullptr);
  EXPECT_NE(GameObject::Find("inB"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "B");
  EXPECT_EQ(g_events.back(), "a.OnDestroy");
}

TEST_F(Lifecycle, AsyncLoadHoldsActivationUntilAllowed) {
  SceneManager::Register("S", [] { GameObject::Create("inS"); });
  auto op = SceneManager::LoadSceneAsync("S");
  // Has to be cleared before the first frame, while the load has had no chance to activate the
  // scene.
  op->allowSceneActivation = false;
  engine.StepFrames(10);
  // Ten frames are plenty to load, so 0.9 is where progress waits for permission and not a value
  // caught in passing.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(GameObject::Find("inS"), nullptr);
  op->allowSceneActivation = true;
  engine.StepFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(GameObject::Find("inS"), nullptr);
}

TEST_F(Lifecycle, UnknownSceneIsLoggedNotFatal) {
  // Captures the log so the test can look for the scene's name in the message; EndCapture() below
  // gives later tests normal logging again.
  Debug::BeginCapture();
  EXPECT_FALSE(SceneManager::LoadScene("nope"));
  EXPECT_TRUE(Debug::CapturedContains("nope"));
  Debug::EndCapture();
}

TEST_F(Lifecycle, PauseReachesEveryComponent) {
  GameObject::Create("a")->AddComponent<Probe>();
  auto* b = GameObject::Create("b");
  b->AddComponent<Probe>()->tag = "b";
  // Drops the wake-up entries. What remains shows that pausing needs no frame and goes through
  // objects in creation order.
  g_events.clear();
  engine.SetApplicationPaused(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.Pause", "b.Pause"}));
}

TEST_F(Lifecycle, QuittingPausesFirstUnlessAlreadyPaused) {
  GameObject::Create("a")->AddComponent<Probe>();
  g_events.clear();
  engine.RunApplicationQuit();
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.Pause", "p.Quit"}));
  // a minimised window closed: paused already, the pause hooks do not run twice
  engine.SetApplicationPaused(false);
  // The quit above left the application paused, so it is resumed and paused again to set up the
  // second case; both entries are cleared before quitting.
  engine.SetApplicationPaused(true);
  g_events.clear();
  engine.RunApplicationQuit();
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.Quit"}));
}

TEST_F(Lifecycle, FindByTypeAndPath) {
  auto* root = GameObject::Create("Root");
  auto* mid = GameObject::Create("Mid", root->transform());
  auto* leaf = GameObject::Create("Leaf", mid->transform());
  leaf->AddComponent<Probe>();
  EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), leaf);
  EXPECT_EQ(Object::FindObjectOfType<Probe>(), leaf->GetComponent<Probe>());
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), leaf->GetComponent<Probe>());
  // The leaf's own switch stays on, but an inactive ancestor hides it from the plain search.
  // Passing true includes inactive objects.
  mid->SetActive(false);
  EXPECT_EQ(Object::FindObjectOfType<Probe>(), nullptr);
  EXPECT_NE(Object::FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(Lifecycle, TransformHierarchyComposes) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b", a->transform());
  a->transform()->SetLocalPosition({10, 0});
  a->transform()->SetLocalScale({2, 2, 1});
  a->transform()->SetLocalRotation(90);
  // Scale applies first, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90
  // degrees to (0, 2), and moves by (10, 0) to (10, 2).
  b->transform()->SetLocalPosition({1, 0});
  Vector3 p = b->transform()->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  b->transform()->SetPosition({0, 0});
  EXPECT_NEAR(b->transform()->position().x, 0, 1e-4);
  // Passing true keeps the world position, so the local one has to be recomputed when the parent's
  // scale, rotation and offset no longer apply.
  b->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(b->transform()->position().x, 0, 1e-4);
}

TEST_F(Lifecycle, RectTransformAnchorsFollowParent) {
  auto* canvas = GameObject::CreateUI("Canvas");
  canvas->rectTransform()->sizeDelta = {1080, 1920};
  auto* child = GameObject::CreateUI("c", canvas->transform());
  auto* rt = child->rectTransform();
  rt->anchorMin = rt->anchorMax = {0.5f, 1.f};
  rt->pivot = {0.5f, 1.f};
  rt->sizeDelta = {200, 100};
  rt->anchoredPosition = {0, -50};
  // The canvas is 1920 high with its origin in the middle, so its top edge is at 960. Anchor and
  // pivot are both at the top, which puts the child's pivot 50 below that, at 910.
  EXPECT_NEAR(rt->localPosition().y, 960 - 50, 1e-3);
  rt->StretchToParent();
  EXPECT_NEAR(rt->rect().width, 1080, 1e-3);
}

// --- tasks ---------------------------------------------------------------------

struct Waiter : Component {
  // Points to the test's own counter, so the count can still be read after the component has been
  // destroyed.
  int* steps = nullptr;
  // The counter tells where the task stands: 1 while it waits for the half second, 2 while it
  // waits for the next frame, 3 when it has finished.
  Task Run() {
    ++*steps;
    co_await Delay(0.5f);
    ++*steps;
    co_await NextFrame();
    ++*steps;
  }
};

Task Child(int* n) {
  co_await Delay(0.1f);
  *n += 10;
}
Task Parent(int* n) {
  // Parent adds its 1 only after the child has finished, so 11 means both ran to the end and 10
  // would mean the chain stopped between them.
  co_await Child(n);
  *n += 1;
}

TEST_F(Lifecycle, TaskRunsToFirstWaitThenOnFrames) {
  int steps = 0;
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  w->steps = &steps;
  w->RunTask(w->Run());
  // No frame has run yet: the task executes up to its first wait inside the call.
  EXPECT_EQ(steps, 1);
  engine.StepSeconds(0.45f);
  EXPECT_EQ(steps, 1);
  // About 0.05 s is left, three frames of 1/60, and the limit of 4 below allows one more for
  // rounding. The loop's own bound of 10 ends the test if the task never resumes.
  int frames = 0;
  while (steps < 2 && frames < 10) engine.StepFrames(1), ++frames;
  EXPECT_EQ(steps, 2);
  EXPECT_LE(frames, 4);  // 0.5 s reached within a few frames of 1/60
  engine.StepFrames(1);
  EXPECT_EQ(steps, 3);
}

TEST_F(Lifecycle, TaskCancelledWithItsOwner) {
  int steps = 0;
  auto* go = GameObject::Create("w");
  auto* w = go->AddComponent<Waiter>();
  w->steps = &steps;
  w->RunTask(w->Run());
  // The object goes at the end of the first frame, long before the half second is up, so the
  // second step is never reached.
  Object::Destroy(go);
  engine.StepSeconds(1.f);
  EXPECT_EQ(steps, 1);
  // A step count of 1 could also mean a task still waiting; an empty scheduler shows that it was
  // removed.
  EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(Lifecycle, CoroutineStopsWhenObjectDeactivatedButTaskDoesNot) {
  int routine = 0, task = 0;
  auto* go = GameObject::Create("w");
  auto* w = go->AddComponent<Waiter>();
  w->steps = &routine;
  w->StartCoroutine(w->Run());
  auto* w2 = go->AddComponent<Waiter>();
  w2->steps = &task;
  w2->RunTask(w2->Run());
  // Both components sit on this object and run the same body, so the way they were started is the
  // sole difference. The coroutine stops at 1, the task goes on to 3.
  go->SetActive(false);
  engine.StepSeconds(1.f);
  EXPECT_EQ(routine, 1);
  EXPECT_EQ(task, 3);
}

TEST_F(Lifecycle, NestedTasksAndTimeScaleZeroFreezesDelay) {
  int n = 0;
  Task::Forget(Parent(&n));
  Time::SetTimeScale(0);
  // Frames still run for a whole second here, ten times the child's delay, but scaled time stands
  // still.
  engine.StepSeconds(1.f);
  EXPECT_EQ(n, 0);
  Time::SetTimeScale(1);
  engine.StepSeconds(0.2f);
  EXPECT_EQ(n, 11);
}

TEST_F(Lifecycle, RealtimeDelayIgnoresTimeScale) {
  int n = 0;
  // The pointer is passed as a parameter and not captured: a coroutine copies its parameters into
  // its own frame, while captures stay in the lambda object and die with it.
  auto t = [](int* n) -> Task {
    co_await DelayRealtime(0.3f);
    *n = 1;
  };
  Task::Forget(t(&n));
  Time::SetTimeScale(0);
  engine.StepSeconds(0.35f);
  EXPECT_EQ(n, 1);
}

TEST_F(Lifecycle, WaitUntilChecksEachFrame) {
  bool flag = false;
  int n = 0;
  auto t = [](bool* f, int* n) -> Task {
    co_await WaitUntil([f] { return *f; });
    *n = 1;
  };
  Task::Forget(t(&flag, &n));
  engine.StepFrames(5);
  EXPECT_EQ(n, 0);
  flag = true;
  // The condition is looked at again in each frame, so one frame is enough once the flag is set.
  engine.StepFrames(1);
  EXPECT_EQ(n, 1);
}

TEST_F(Lifecycle, ThrowingTaskIsReportedAndEndsItsWholeChain) {
  std::vector<std::string> reports;
  // The handler refers to the local list, so it must not outlive this test.
  auto previous = SetTaskFailureHandler([&](const std::string& m) { reports.push_back(m); });
  int parentAfter = 0, other = 0;
  auto thrower = []() -> Task {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  auto parent = [](decltype(thrower) child, int* after) -> Task {
    co_await child();
    ++*after;
  };
  Task::Forget(parent(thrower, &parentAfter));
  // An unrelated task that is still waiting when the other one throws.
  Task::Forget(Parent(&other));
  engine.StepSeconds(0.3f);
  // Put back before the checks, because a failing ASSERT leaves the function at once and would
  // leave a handler pointing at a dead local.
  SetTaskFailureHandler(std::move(previous));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("boom"), std::string::npos);
  EXPECT_EQ(parentAfter, 0);  // the parent never resumes past a child that threw
  EXPECT_EQ(other, 11);       // and the scheduler carries on with everything else
  // The parent that was waiting for the thrown child must be released too, not left in the
  // scheduler for good.
  EXPECT_EQ(engine.scheduler().Count(), 0u);
}

}  // namespace
