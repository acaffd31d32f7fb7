#pragma once
// The engine context: the loaded objects, scenes, time, clock and the frame loop.
// One instance at a time (the app, or a test fixture).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/task.h"

namespace eng {

// Phases of a frame at which engine modules (input, tweens, rendering, audio) hook in.
enum class FramePhase {
  BeginFrame,    // after time advanced: input events are delivered here
  AfterUpdate,   // after component Update and the scheduler
  Tweens,        // tween manager
  AfterLate,     // after LateUpdate: layout
  Render,        // drawing
  EndFrame,      // after deferred destruction
};

class Engine {
 public:
  Engine();
  ~Engine();
  static Engine* Instance();  // null when none exists

  // One frame with this delta in seconds (unscaled).
  void Step(float dt);
  // Runs `frames` frames of 1/60 s.
  void StepFrames(int frames, float dt = 1.f / 60.f);
  // Runs frames of 1/60 s until `seconds` of unscaled time have passed.
  void StepSeconds(float seconds, float dt = 1.f / 60.f);

  // Application pause and focus reach every component.
  void SetApplicationPaused(bool paused);
  void SetApplicationFocus(bool focused);
  bool ApplicationPaused() const { return applicationPaused_; }
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // What a phone does when the app is left for good, for every way out (window close, the exit
  // popup): the pause hooks unless already paused, then every component's quit hook.
  void RunApplicationQuit();
  // Destroys every object (as at application exit): OnDisable/OnDestroy run.
  void Shutdown();

  // Phase hooks; the returned id removes it.
  int AddHook(FramePhase phase, std::function<void()> fn);
  void RemoveHook(int id);

  Scheduler& scheduler() { return scheduler_; }
  // Every live object in creation order.
  const std::vector<GameObject*>& objects() const {
    if (holes_) CloseHoles();
    return order_;
  }

  // --- time state (read through eng::Time) ---
  float deltaTime = 0, unscaledDeltaTime = 0;
  double time = 0, unscaledTime = 0;
  float timeScale = 1;
  uint64_t frameCount = 0;
  int targetFrameRate = 60;
  bool inUpdatePhase = false;

  // --- used by the object model ---
  void Register(GameObject* go);
  void RequestDestroy(Object* obj, float delay);
  void DestroyNow(Object* obj);
  void ScheduleStart(Component* c);
  // Something was enabled, disabled, activated, deactivated, moved, added, started or destroyed:
  // the components waiting inactive for their Start are looked at again, and the list of
  // components to update is made anew. While nothing changes, a frame walks neither.
  static void NoteSceneChange() { ++sceneEpoch_; }
  static uint64_t sceneEpoch() { return sceneEpoch_; }
  void ProcessDestroyQueue();
  std::unique_ptr<GameObject> TakeOwnership(GameObject* go);
  void MarkDontDestroyOnLoad(GameObject* go);

  // --- scenes ---
  std::map<std::string, SceneManager::Builder> sceneBuilders;
  std::string activeScene;
  int activeSceneHandle = 1;
  int nextSceneHandle = 2;
  std::vector<std::shared_ptr<AsyncOperation>> pendingLoads;
  bool ActivateScene(const std::string& name);

 private:
  void RunStarts();
  void RunUpdates(bool late);
  void RunHooks(FramePhase p);
  void DestroyObjectTree(GameObject* go);
  void DestroyComponent(Component* c);

  // A removed object leaves a hole, closed before the lists are next read, so that taking a
  // whole scene down is not one shift of the rest per object.
  std::unique_ptr<GameObject> Unlist(GameObject* go);
  void CloseHoles() const;
  mutable std::vector<std::unique_ptr<GameObject>> owned_;  // parallel to order_
  mutable std::vector<GameObject*> order_;  // creation order, as found by FindObjectOfType
  mutable size_t holes_ = 0;
  struct PendingStart { Ref<Component> c; uint64_t frame; bool inUpdate; };
  std::vector<PendingStart> pendingStart_;
  // The waiting entries of the last pass: while nothing changed and nothing new came, a frame
  // need not walk each one's parents again (hidden popups keep dozens waiting).
  size_t waitingInactive_ = 0;
  uint64_t waitingEpoch_ = 0;
  static inline uint64_t sceneEpoch_ = 1;
  // Started, enabled components of active objects that want Update, in object creation order.
  std::vector<Ref<Component>> updateList_;
  uint64_t updateListEpoch_ = 0;
  int updating_ = 0;
  struct PendingDestroy { std::weak_ptr<int> token; Object* obj; double at; };
  std::vector<PendingDestroy> destroyQueue_;
  struct Hook { int id; FramePhase phase; std::function<void()> fn; };
  std::vector<Hook> hooks_;
  int nextHook_ = 1;
  Scheduler scheduler_;
  bool quitRequested_ = false;
  bool applicationPaused_ = false;
  bool shuttingDown_ = false;
};

}  // namespace eng
