/*
 * Runs the frame loop and owns the live game objects, and implements the scene functions on top of
 * both. Register lists an object in order_ and, at the same index, in owned_; Unlist takes it out
 * and leaves a hole until objects() is next called. Step advances the clocks, activates pending
 * scene loads, then runs hooks, Starts, Updates, the scheduler, LateUpdates and the destroy queue
 * in a fixed order. The static sceneEpoch_ counter ties this together: changes to the scene raise
 * it, and RunStarts and RunUpdates compare it to know whether their cached lists still hold.
 */
#include "engine/engine.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/time.h"

namespace eng {
namespace {
Engine* g_engine = nullptr;
// Real scene handles start at 1 and count up, so no loaded scene shares this value.
constexpr int kDontDestroyScene = -1;
}  // namespace

Engine::Engine() {
  if (g_engine) Debug::LogError("[Engine] A second engine was created; the first is replaced");
  g_engine = this;
  activeScene = "";
}

Engine::~Engine() {
  // Runs while g_engine still points here, so OnDisable and OnDestroy handlers can reach
  // Engine::Instance().
  Shutdown();
  // Shutdown returns early when it already ran, so tasks started since then are dropped here.
  scheduler_.Clear();
  // A newer engine may have taken the pointer, and it must keep it.
  if (g_engine == this) g_engine = nullptr;
}

Engine* Engine::Instance() { return g_engine; }

// Takes ownership of go. The slot is counted with holes included, because both lists keep them
// until CloseHoles.
void Engine::Register(GameObject* go) {
  NoteSceneChange();
  go->scene_ = activeSceneHandle;
  go->engineSlot_ = order_.size();
  owned_.emplace_back(go);
  order_.push_back(go);
}

// Gives ownership back to the caller, or null when go is not listed. The stored slot is tried
// first and checked against the list; a linear search is the fallback.
std::unique_ptr<GameObject> Engine::Unlist(GameObject* go) {
  size_t i = go->engineSlot_;
  if (i >= order_.size() || order_[i] != go) {
    i = size_t(std::find(order_.begin(), order_.end(), go) - order_.begin());
    if (i == order_.size()) return nullptr;
  }
  order_[i] = nullptr;
  ++holes_;
  return std::move(owned_[i]);
}

// Compacts both lists in place, keeping creation order. n never passes i, so no entry is
// overwritten before it is read: [A, null, C] becomes [A, C] and C's slot changes from 2 to 1.
void Engine::CloseHoles() const {
  size_t n = 0;
  for (size_t i = 0; i < order_.size(); ++i) {
    if (!order_[i]) continue;
    order_[n] = order_[i];
    owned_[n] = std::move(owned_[i]);
    order_[n]->engineSlot_ = n;
    ++n;
  }
  order_.resize(n);
  owned_.resize(n);
  holes_ = 0;
}

// Marks the whole tree from its root, whichever member was passed, since ActivateScene decides
// survival by the root's scene_.
void Engine::MarkDontDestroyOnLoad(GameObject* go) {
  Transform* root = go->transform()->root();
  std::function<void(Transform*)> mark = [&](Transform* t) {
    t->gameObject()->scene_ = kDontDestroyScene;
    for (Transform* c : t->children()) mark(c);
  };
  mark(root);
}

// The frame and phase stored here decide in RunStarts whether Start comes this frame or the next.
// The longer list alone defeats that method's early return.
void Engine::ScheduleStart(Component* c) {
  c->addedFrame_ = frameCount;
  pendingStart_.push_back({Ref<Component>(c), frameCount, inUpdatePhase});
}

void Engine::RequestDestroy(Object* obj, float delay) {
  // A repeated immediate request is ignored, while delayed ones may pile up; the token check
  // discards those left after the object is gone.
  if (obj->destroyRequested_ && delay <= 0) return;
  if (delay <= 0) {
    obj->destroyRequested_ = true;
    NoteSceneChange();
  }
  // The raw pointer may be used only while the token is alive. The due time is on the scaled
  // clock: a delay of 0.5 at time 2.0 is due at 2.5, and later in real time if timeScale is below
  // 1.
  destroyQueue_.push_back({obj->life_, obj, time + std::max(0.f, delay)});
}

void Engine::DestroyComponent(Component* c) {
  if (c->destroyed_) return;
  if (dynamic_cast<Transform*>(c) == c->gameObject()->transform()) {
    Debug::LogError("[Engine] Can't destroy Transform component of '" + c->name() + "'");
    return;
  }
  // Set before the callbacks, so a handler that destroys the same component again returns at the
  // top.
  c->destroyed_ = true;
  NoteSceneChange();
  scheduler_.StopAllOf(c, false);
  if (c->enabledHookRan_) {
    c->enabledHookRan_ = false;
    c->OnDisable();
  }
  // A component that was never awoken gets no OnDestroy.
  if (c->awoken_) c->OnDestroy();
  auto& comps = c->gameObject()->components_;
  // Looked up after the callbacks, because they may have changed the component list.
  auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
  if (it != comps.end()) comps.erase(it);
}

void Engine::DestroyObjectTree(GameObject* go) {
  // Children first, like the engine the game was written for.
  std::vector<Transform*> kids = go->transform()->children();
  for (Transform* ch : kids) DestroyObjectTree(ch->gameObject());
  go->destroyRequested_ = true;
  NoteSceneChange();
  std::vector<Component*> comps;
  for (auto& c : go->components_) comps.push_back(c.get());
  // Two passes: the OnDisable calls for this object are finished before its first OnDestroy.
  for (Component* c : comps) {
    if (c == go->transform() || c->destroyed_) continue;
    c->destroyed_ = true;
    scheduler_.StopAllOf(c, false);
    if (c->enabledHookRan_) {
      c->enabledHookRan_ = false;
      c->OnDisable();
    }
  }
  for (Component* c : comps)
    if (c != go->transform() && c->awoken_) c->OnDestroy();
  // Unlinks from the parent while the transform still exists, so a surviving parent keeps no
  // dangling child pointer.
  if (Transform* p = go->transform()->parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go->transform()), sib.end());
    go->transform()->parent_ = nullptr;
  }
  // The object leaves the lists before its destructor runs.
  std::unique_ptr<GameObject> dying = Unlist(go);
  dying.reset();  // expires every Ref to the object and its components
}

void Engine::DestroyNow(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyObjectTree(go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    DestroyComponent(c);
  }
}

// Sorts the queue into due and later entries before destroying anything. Requests made by
// OnDestroy handlers land in the new destroyQueue_ and wait for the next call, so the loop over
// due is not disturbed.
void Engine::ProcessDestroyQueue() {
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  for (auto& d : destroyQueue_) {
    if (d.token.expired()) continue;
    if (d.at <= time + 1e-9 || shuttingDown_) {
      due.push_back(d);
    } else {
      later.push_back(d);
    }
  }
  destroyQueue_ = std::move(later);
  for (auto& d : due) {
    if (d.token.expired()) continue;  // went with its parent
    // Delayed requests did not set this flag when they were queued.
    d.obj->destroyRequested_ = true;
    NoteSceneChange();
    DestroyNow(d.obj);
  }
}

// The caller becomes the owner. The epoch is raised so that the next update list is built without
// the object.
std::unique_ptr<GameObject> Engine::TakeOwnership(GameObject* go) {
  std::unique_ptr<GameObject> out = Unlist(go);
  if (out) NoteSceneChange();
  return out;
}

int Engine::AddHook(FramePhase phase, std::function<void()> fn) {
  hooks_.push_back({nextHook_, phase, std::move(fn)});
  return nextHook_++;
}

void Engine::RemoveHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](auto& h) { return h.id == id; }), hooks_.end());
}

void Engine::RunHooks(FramePhase p) {
  // Indexed with the size read anew each time, because a hook may add others and reallocate the
  // vector. One added for the same phase still runs in this pass.
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].phase == p) {
      auto fn = hooks_[i].fn;  // a hook may remove itself
      fn();
    }
}

// Splits the pending entries by age, starts the active ones and puts the inactive ones back. A
// component added in frame 10's Update starts in frame 11; one added by a BeginFrame hook of frame
// 10 starts in frame 10.
void Engine::RunStarts() {
  // Components added before this frame's update phase get Start now; the rest wait a frame.
  if (pendingStart_.size() == waitingInactive_ && waitingEpoch_ == sceneEpoch_) return;
  std::vector<PendingStart> now;
  std::vector<PendingStart> keep;
  for (auto& p : pendingStart_) {
    Component* c = p.c.get();
    if (!c || c->started_ || c->destroyed_) continue;
    if (p.frame < frameCount || !p.inUpdate) now.push_back(p); else keep.push_back(p);
  }
  // Stored before any Start runs, since a Start may append to pendingStart_.
  pendingStart_ = std::move(keep);
  const size_t waitingFrom = pendingStart_.size();
  const uint64_t epoch = sceneEpoch_;
  std::vector<PendingStart> waiting;
  for (auto& p : now) {
    Component* c = p.c.get();
    // Checked again because an earlier Start in this loop may have destroyed it.
    if (!c || c->started_ || c->destroyed_) continue;
    if (!c->isActiveAndEnabled()) {
      waiting.push_back(p);  // starts when first enabled
      continue;
    }
    // RunUpdates takes started components only. With the epoch raised below, this one gets its
    // first Update in the same frame.
    c->started_ = true;
    NoteSceneChange();
    c->Start();
  }
  // A Start may have added components or changed what is active: then the next frame looks again.
  pendingStart_.insert(pendingStart_.end(), waiting.begin(), waiting.end());
  // The next pass may be skipped only if nothing was kept, added, started or changed. With 3
  // inactive entries the count becomes 3 and the next frame returns at once; a fourth entry or a
  // new epoch forces a full look. SIZE_MAX matches no list size.
  const bool settled = waitingFrom == 0 && pendingStart_.size() == waiting.size() && epoch == sceneEpoch_;
  waitingInactive_ = settled ? waiting.size() : SIZE_MAX;
  waitingEpoch_ = epoch;
}

// Serves both Update and LateUpdate from one cached list, rebuilt when the epoch has moved.
void Engine::RunUpdates(bool late) {
  auto collect = [this](std::vector<Ref<Component>>& list) {
    list.clear();
    for (GameObject* g : objects()) {
      if (g->destroyRequested_ || !g->activeInHierarchy()) continue;
      for (auto& c : g->components_) {
        if (c.get() == g->transform_ || !c->enabled_ || c->destroyed_ || !c->started_) continue;
        if (!c->WantsUpdate()) continue;
        list.emplace_back(c.get());
      }
    }
  };
  // Objects created or started during this pass get theirs next frame: the list is the one made
  // before it. An Update that changes the scene makes every later entry be checked again.
  std::vector<Ref<Component>> nested;
  std::vector<Ref<Component>>* list = &updateList_;
  // An Update that steps the engine itself arrives here while updateList_ is being walked, so the
  // inner pass uses its own list.
  if (updating_ > 0) {
    collect(nested);
    list = &nested;
  } else if (updateListEpoch_ != sceneEpoch_) {
    collect(updateList_);
    updateListEpoch_ = sceneEpoch_;
  }
  const uint64_t epoch = sceneEpoch_;
  ++updating_;
  for (size_t i = 0; i < list->size(); ++i) {
    Component* c = (*list)[i].get();
    // The Ref is null once the component is gone. The costlier active check is needed only after
    // the epoch has moved during this pass.
    if (!c || (sceneEpoch_ != epoch && !c->isActiveAndEnabled())) continue;
    if (late)
      c->LateUpdate();
    else
      c->Update();
  }
  --updating_;
}

void Engine::Step(float dt) {
  if (dt < 0) dt = 0;
  unscaledDeltaTime = dt;
  // A timeScale of 0 freezes time, but unscaledTime and frameCount go on. With dt 0.1 and
  // timeScale 0.5, time grows by 0.05.
  deltaTime = dt * timeScale;
  unscaledTime += dt;
  time += deltaTime;
  ++frameCount;

  // Async scene loads: data is "ready" a frame after the request; activation when allowed.
  for (size_t i = 0; i < pendingLoads.size(); ++i) {
    // A shared copy keeps the operation alive past the erase. Requested in frame 10, it reads 0.9
    // in frame 11 and can activate from frame 12.
    auto op = pendingLoads[i];
    if (op->isDone) continue;
    if (frameCount > op->requestedFrame) op->progress = 0.9f;
    if (op->progress >= 0.9f && op->allowSceneActivation && frameCount > op->requestedFrame + 1) {
      // Erased before activation, because the scene's builder may queue further loads. The wrap of
      // i below zero is undone by the loop's increment.
      pendingLoads.erase(pendingLoads.begin() + static_cast<long>(i));
      --i;
      ActivateScene(op->sceneName);
      op->progress = 1.f;
      op->isDone = true;
    }
  }

  RunHooks(FramePhase::BeginFrame);
  inUpdatePhase = true;
  RunStarts();
  RunUpdates(false);
  scheduler_.Tick();
  RunHooks(FramePhase::AfterUpdate);
  RunHooks(FramePhase::Tweens);
  RunUpdates(true);
  inUpdatePhase = false;
  RunHooks(FramePhase::AfterLate);
  RunHooks(FramePhase::Render);
  // Comes after Render, so objects with a pending destroy request exist until the frame is drawn.
  ProcessDestroyQueue();
  RunHooks(FramePhase::EndFrame);
}

void Engine::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

void Engine::StepSeconds(float seconds, float dt) {
  // The small slack keeps rounding from adding a frame: 0.5 s at 1/60 takes 30. dt must be above
  // zero for the clock to reach the end.
  double end = unscaledTime + seconds - 1e-6;
  while (unscaledTime < end && !quitRequested_) Step(dt);
}

void Engine::SetApplicationPaused(bool paused) {
  applicationPaused_ = paused;
  // Collected as Refs first, because a handler may destroy components or create objects. Disabled
  // components are included as long as they are awoken.
  std::vector<Ref<Component>> list;
  for (GameObject* g : objects())
    for (auto& c : g->components_)
      if (c.get() != g->transform_ && c->awoken_) list.emplace_back(c.get());
  for (auto& r : list)
    if (Component* c = r.get()) c->OnApplicationPause(paused);
}

void Engine::RunApplicationQuit() {
  if (!applicationPaused_) SetApplicationPaused(true);
  std::vector<Ref<Component>> list;
  for (GameObject* g : objects())
    for (auto& c : g->components_)
      if (c.get() != g->transform_ && c->awoken_) list.emplace_back(c.get());
  for (auto& r : list)
    if (Component* c = r.get()) c->OnApplicationQuit();
}

void Engine::SetApplicationFocus(bool focused) {
  std::vector<Ref<Component>> list;
  for (GameObject* g : objects())
    for (auto& c : g->components_)
      if (c.get() != g->transform_ && c->awoken_) list.emplace_back(c.get());
  for (auto& r : list)
    if (Component* c = r.get()) c->OnApplicationFocus(focused);
}

bool Engine::ActivateScene(const std::string& name) {
  auto it = sceneBuilders.find(name);
  // An unknown name leaves the current scene untouched.
  if (it == sceneBuilders.end()) {
    Debug::LogError("[SceneManager] Scene '" + name + "' couldn't be loaded because it has not been registered");
    return false;
  }
  // Destroy every root that does not survive loads.
  std::vector<GameObject*> roots;
  for (GameObject* g : objects())
    if (!g->transform()->parent() && g->scene_ != kDontDestroyScene) roots.push_back(g);
  // Destroying one root may take another with it; its Ref then reads null.
  std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
  for (auto& r : refs)
    if (GameObject* g = r.get()) DestroyObjectTree(g);
  activeScene = name;
  // Changed after the old objects are gone and before the builder runs, so Register stamps the new
  // objects with the new handle. Reloading the same scene also gets a new one.
  activeSceneHandle = nextSceneHandle++;
  // A copy, so the builder may register its own name again while it runs.
  auto build = it->second;
  build();
  return true;
}

void Engine::Shutdown() {
  if (shuttingDown_) return;
  shuttingDown_ = true;
  // Takes roots marked to survive loads as well.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* g : objects())
    if (!g->transform()->parent()) roots.emplace_back(g);
  for (auto& r : roots)
    if (GameObject* g = r.get()) DestroyObjectTree(g);
  // Cleared last, because the OnDestroy handlers above may have queued more.
  destroyQueue_.clear();
  pendingStart_.clear();
  scheduler_.Clear();
}

// --- SceneManager --------------------------------------------------------------

void SceneManager::Register(const std::string& name, Builder build) {
  if (auto* e = Engine::Instance()) e->sceneBuilders[name] = std::move(build);
}

bool SceneManager::IsRegistered(const std::string& name) {
  auto* e = Engine::Instance();
  return e && e->sceneBuilders.count(name) > 0;
}

bool SceneManager::LoadScene(const std::string& name) {
  auto* e = Engine::Instance();
  return e && e->ActivateScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  auto* e = Engine::Instance();
  if (!e) return op;
  // Reported as done at once, so code waiting on the operation does not wait forever.
  if (!IsRegistered(name)) {
    Debug::LogError("[SceneManager] Scene '" + name + "' couldn't be loaded because it has not been registered");
    op->isDone = true;
    return op;
  }
  op->requestedFrame = e->frameCount;
  e->pendingLoads.push_back(op);
  return op;
}

std::string SceneManager::GetActiveSceneName() {
  auto* e = Engine::Instance();
  return e ? e->activeScene : std::string();
}

int SceneManager::GetActiveSceneHandle() {
  auto* e = Engine::Instance();
  return e ? e->activeSceneHandle : 0;
}

}  // namespace eng
