#pragma once
// App-wide scene flow: loads scenes behind a short minimum loading time (one request at a time),
// knows which kind of scene is showing, keeps the shared overlay across scenes, and carries the
// per-game counters the play, result and home screens hand to each other.
#include <memory>
#include <string>

#include "core/event.h"
#include "core/scene_overlay.h"
#include "core/singleton.h"
#include "engine/object.h"
#include "engine/task.h"

class CtrBase;
class PanelBase;
class CommonUI;

enum class SceneType { None = 0, Home = 1, Play = 2, Result = 3 };

class PlayManager : public Singleton<PlayManager> {
 public:
  SceneType sceneType = SceneType::None;
  bool isLoadScene = false;
  int score = 0;
  int stars = 0;
  bool isSaveGameStart = false;
  bool isFade = false;
  int countPlay = 0;
  int countBreakeBrick = 0;
  int countAllClear = 0;
  int countAllStars = 0;
  int countLuckyBonus = 0;
  int countHighestCombo = 0;
  bool isPopupOn = false;
  eng::Ref<PanelBase> panelBase;
  eng::Ref<SceneOverlay> commonUI;
  int scene = 0;  // handle of the active scene as last read by GetSceneName
  float minLoadDuration_1 = 2.857143f;
  float fakeLoadTime = 0;
  float fakeLoadRatio = 0;
  float loadRatio = 0;

  // Raised as each accepted load begins, before the scene is requested (the object pools drop
  // their idle copies here).
  static inline Event<> SceneLoadStarting;

  // The overlay as its own class; instantiate where CommonUI is complete.
  template <class T = CommonUI>
  T* GetCommonUI() const {
    return dynamic_cast<T*>(commonUI.get());
  }

  // Loads `sceneName` as the only scene unless a load runs; a request while loading is dropped.
  void LoadScene(const std::string& sceneName, bool isRefresh = false);
  void SceneCheck();
  void SetSortingLayerForCanvas();
  std::string GetSceneName();
  CtrBase* currentBase() const;
  void SetCurrentBase(CtrBase* base);
  // Opens the leaderboard screen, signing in first when needed (nothing when that fails).
  void ShowLeaderboardUI();
  void ReportScore(int value) { (void)value; }  // kept for the class's surface; nothing reports
  void ReportTurn(int value) { (void)value; }

  void Start() override;

 private:
  eng::Task LoadRoutine(std::string sceneName);
  eng::Task SortingLayerStep(float delay);

  eng::Ref<CtrBase> _ctrBase;
};
