/*
 * Sets up a play session and keeps its flags. Awake locks the game, clears the counters in
 * PlayManager and takes over a saved score if one is to be resumed; Start then runs StartRoutine,
 * which settles the coin bar and unlocks after the delay.
 */
#include "play/ctr_game.h"

#include "core/data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/sound_manager.h"
#include "engine/log.h"
#include "play/hud_overlay.h"

namespace {
eng::Ref<CtrGame> cached;
}  // namespace

CtrGame* CtrGame::instance() {
  // The search runs again whenever the handle is empty.
  if (!cached) cached = eng::Object::FindObjectOfType<CtrGame>();
  return cached.get();
}

void CtrGame::Awake() {
  CtrBase::Awake();
  isLock = true;
  PlayManager* pm = PlayManager::Instance();
  if (!pm) return;
  pm->countPlay = 0;
  pm->countBreakeBrick = 0;
  pm->countAllClear = 0;
  pm->countAllStars = 0;
  pm->countLuckyBonus = 0;
  pm->countHighestCombo = 0;
  // The resume request is used up here, so the next scene load starts at score 0 unless it is set
  // again.
  if (pm->isSaveGameStart) {
    pm->isSaveGameStart = false;
    turnCount = GameData::Save_Stars();
    pm->score = GameData::Save_Score();
  } else {
    pm->score = 0;
  }
}

void CtrGame::Start() { StartCoroutine(StartRoutine()); }

eng::Task CtrGame::StartRoutine() {
  PlayManager* pm = PlayManager::Instance();
  if (pm && pm->commonUI) {
    pm->SceneCheck();
    GameManager* gm = GameManager::Instance();
    if (gm && gm->game_mode == 3)
      HudOverlay::HideCoinBar();
    else
      HudOverlay::ShowCoinBar();
  }
  co_await eng::Delay(kUnlockDelay);
  isStart = true;
  isLock = false;
}

void CtrGame::GameOver() {
  eng::Debug::Log("GameOver");
  isGameOver = true;
  if (PlayManager* pm = PlayManager::Instance()) pm->stars = turnCount;
  if (SoundManager* sound = SoundManager::Instance()) sound->PauseBGM();
  // The first game over offers the continue popup; once Continue has been used, the next one goes
  // to the result scene.
  if (!isContinue) {
    HudOverlay::ShowTemplatePopup("popup_gameContinue");
  } else if (PlayManager* pm = PlayManager::Instance()) {
    pm->LoadScene(Data::scene_result);
  }
}

void CtrGame::Continue() {
  if (isContinue) return;
  isContinue = true;
  if (SoundManager* sound = SoundManager::Instance()) sound->ResumeBGM();
  HudOverlay::HideTemplatePopup("popup_gameContinue");
}
