#pragma once
// The play scene's per-game counters: it zeroes the counters the scene manager carries, shows
// or hides the coin bar for the play type, unlocks half a second after start, and holds the
// combo counter and the game-over and continue flags of the modes with combos.
#include "core/ctr_base.h"
#include "engine/task.h"

class CtrGame : public CtrBase {
 public:
  static constexpr float kUnlockDelay = 0.5f;

  static CtrGame* instance();

  bool isStart = false;
  bool isGameOver = false;
  int turnCount = 1;
  bool isContinue = false;
  int comboCount = 0;
  bool isLock = false;

  bool IsLock() const { return !isStart || isGameOver || isLock; }
  void SetIsLock(bool value) { isLock = value; }

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }

  // The older game-over and continue path; nothing calls it.
  void GameOver();
  void Continue();

 private:
  eng::Task StartRoutine();
};
