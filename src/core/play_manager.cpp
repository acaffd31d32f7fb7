/*
 * Loads scenes while the old one stays up for a minimum time, and keeps one overlay under this
 * object. LoadScene raises isLoadScene and starts LoadRoutine, which lowers it only once the new
 * scene is active and SceneCheck has run. The overlay then gets its canvas camera again and, after
 * a short delay, its sorting layer. Start creates the overlay and gives it the same two steps.
 */
#include "core/play_manager.h"

#include <algorithm>

#include "core/ctr_base.h"
#include "core/data.h"
#include "engine/log.h"
#include "engine/prefab_registry.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "platform/game_services.h"

namespace {
constexpr float kAfterActivation = 0.2f;
constexpr float kSortingLayerDelay = 0.1f;
}  // namespace

void PlayManager::Start() {
  SceneCheck();
  if (commonUI) return;

  // Without the template (the registry logs it) every overlay step is skipped.
  const eng::Prefab* prefab = eng::PrefabRegistry::Find("CommonUI");
  if (!prefab) return;
  eng::GameObject* overlay = eng::GameObject::Instantiate(*prefab, transform());
  if (!overlay) return;
  if (overlay->transform()->parent() != transform()) overlay->transform()->SetParent(transform(), false);
  SceneOverlay* ui = overlay->GetComponent<SceneOverlay>();
  if (!ui) {
    eng::Debug::LogError("[PlayManager] The \"CommonUI\" template has no overlay component on its root");
    eng::Object::Destroy(overlay);
    return;
  }
  commonUI = ui;
  ui->SetCanvasCamera();
  RunTask(SortingLayerStep(kSortingLayerDelay));
}

void PlayManager::LoadScene(const std::string& sceneName, bool isRefresh) {
  (void)isRefresh;
  if (isLoadScene) return;
  isLoadScene = true;
  eng::Time::SetTimeScale(1);
  RunTask(LoadRoutine(sceneName));
}

// The name is taken by value because the coroutine outlives the call, and a reference could dangle
// after the first wait.
eng::Task PlayManager::LoadRoutine(std::string sceneName) {
  SceneLoadStarting.Invoke();

  std::shared_ptr<eng::AsyncOperation> op = eng::SceneManager::LoadSceneAsync(sceneName);
  // Holds the new scene back until the loop below has reached its full ratio.
  op->allowSceneActivation = false;
  fakeLoadTime = 0;

  // Counts only the frames after the request, so even a scene that is ready at once shows the
  // old one for the full minimum time.
  while (!op->isDone) {
    co_await eng::NextFrame();
    fakeLoadTime += eng::Time::deltaTime();
    // Despite its name, minLoadDuration_1 acts as a rate: 2.857143 per second brings the ratio to
    // 1 after about 0.35 seconds.
    fakeLoadRatio = fakeLoadTime * minLoadDuration_1;
    // With activation held back the engine stops at 0.9: that is "ready".
    float engineRatio = op->progress >= 0.9f ? 1.f : op->progress + 0.1f;
    // The slower of the two decides: an engine that is ready after 0.1 seconds still gives only
    // about 0.29, so the loop goes on.
    loadRatio = std::min(engineRatio, fakeLoadRatio);
    if (loadRatio >= 1.f) break;
  }

  op->allowSceneActivation = true;
  // The awaiter is a local: g++ 12 may destroy a co_await temporary twice.
  auto activated = eng::WaitUntil([op] { return op->isDone; });
  co_await activated;
  co_await eng::Delay(kAfterActivation);

  // Must follow activation, since it reads the active scene's name.
  SceneCheck();
  isLoadScene = false;
  eng::Time::SetTimeScale(1);

  co_await eng::Delay(0.01f);
  if (commonUI) {
    commonUI->SetCanvasCamera();
    RunTask(SortingLayerStep(kSortingLayerDelay));
  }
}

eng::Task PlayManager::SortingLayerStep(float delay) {
  co_await eng::Delay(delay);
  // Tested again after the wait, as the overlay may have gone meanwhile.
  if (commonUI) commonUI->SetSortingLayer("Popups");
  co_await eng::Delay(0.01f);
}

void PlayManager::SetSortingLayerForCanvas() { RunTask(SortingLayerStep(kSortingLayerDelay)); }

void PlayManager::SceneCheck() {
  const std::string name = eng::SceneManager::GetActiveSceneName();
  // Any name other than these three leaves sceneType at its previous value.
  if (name == Data::scene_home)
    sceneType = SceneType::Home;
  else if (name == Data::scene_play)
    sceneType = SceneType::Play;
  else if (name == Data::scene_result)
    sceneType = SceneType::Result;
}

std::string PlayManager::GetSceneName() {
  scene = eng::SceneManager::GetActiveSceneHandle();
  return eng::SceneManager::GetActiveSceneName();
}

void PlayManager::ShowLeaderboardUI() {
  if (platform::GameServices::IsSignedIn()) {
    platform::GameServices::ShowLeaderboardsUI();
    return;
  }
  platform::GameServices::SignIn([](bool success) {
    if (success) platform::GameServices::ShowLeaderboardsUI();
  });
}

CtrBase* PlayManager::currentBase() const { return _ctrBase.get(); }
void PlayManager::SetCurrentBase(CtrBase* base) { _ctrBase = base; }
