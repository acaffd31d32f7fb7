/*
 * Builds the board of the current play type and carries booster actions between the buttons, the
 * shared BoostersController and that board. Start chooses the preset index, and UpdateCurrentGame
 * makes the board first and the booster row after it. UpdateBoosters does more than redraw: it
 * ends in GameContinue_OnLastChance, which lifts the blocker and sets time running. A selected
 * booster with stock leads to picking a target, one without leads to the store, and a purchase
 * comes back through the same selection path.
 */
#include "board/game_starter.h"

#include "board/launch_services.h"
#include "board/set_camera_to_canvas.h"
#include "core/game_manager.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/prefab_registry.h"
#include "engine/time.h"

const GamePreset* GameStarter::CurrentPreset() const {
  return gamePresetsList ? gamePresetsList->At(currentGameIndex) : nullptr;
}

void GameStarter::Start() {
  if (!gamePresetsList) {
    eng::Debug::LogError("[GameStarter] No game presets");
    gamePresetsList = std::make_shared<GamePresetsList>();
  }
  // The play type alone decides the preset, whatever game was played last.
  GameManager* gm = GameManager::Instance();
  // Without a GameManager the play type counts as 0.
  currentGameIndex = gamePresetsList->IndexForPlayType(gm ? gm->game_mode : 0);
  UpdateCurrentGame();

  eng::Ref<GameStarter> self(this);
  if (eng::Button* blocker = boostersBlocker.get())
    blocker->onClick.AddListener([self] {
      if (self) self->OnBoosterDeselected(BoostersController::Instance().CurrentBooster);
    });
  BoostersController& controller = BoostersController::Instance();
  proceededToken_ = controller.BoosterProceeded.Subscribe([self](const PresetPtr& preset, bool succeed) {
    if (self) self->OnBoosterProceeded(preset, succeed);
  });
  purchasedToken_ = controller.BoosterPurchased.Subscribe([self](const PresetPtr& preset) {
    if (self) self->OnBoosterPurchased(preset);
  });
}

void GameStarter::OnDestroy() {
  BoostersController& controller = BoostersController::Instance();
  // The controller is shared and not owned by this launcher, so the subscriptions are taken back
  // by their tokens.
  controller.BoosterProceeded.Unsubscribe(proceededToken_);
  controller.BoosterPurchased.Unsubscribe(purchasedToken_);
}

void GameStarter::UpdateCurrentGame() {
  if (BaseGameController* old = currentGame.get()) eng::Object::DestroyImmediate(old->gameObject());
  currentGame.reset();

  const GamePreset* preset = CurrentPreset();
  // Even without a preset the old buttons are cleared, and BoostersRebuilt reports 0.
  if (!preset) {
    UpdateBoosters();
    return;
  }
  eng::Transform* parent = boardParent ? static_cast<eng::Transform*>(boardParent.get()) : transform();
  eng::GameObject* go = eng::PrefabRegistry::Instantiate(preset->gameTemplate, parent);
  BaseGameController* board = go ? go->GetComponent<BaseGameController>() : nullptr;
  if (go && !board) {
    eng::Debug::LogError("[GameStarter] The template '" + preset->gameTemplate + "' holds no board controller");
    eng::Object::DestroyImmediate(go);
    // Cleared together with the object, so that no pointer to a destroyed instance is left.
    go = nullptr;
  }
  if (board) {
    go->name = preset->name;
    UserProgress::Current().SetCurrentGameId(preset->name);
    if (eng::RectTransform* rt = go->rectTransform()) rt->StretchToParent();
    // the board starts in the next frame, with the preset's size
    board->bricksCount = preset->bricksCount;
    board->coinProbability = preset->coinProbability;
    go->AddComponent<SetCameraToCanvas>();
    board->SetHighlightSortingOrder(highlightSortingOrder);
    currentGame = board;
  }

  // Must come after currentGame is set, because it ends by sending the Big trigger to that board.
  UpdateBoosters();
  eng::Time::SetTimeScale(1.f);
  if (fieldBlocker) fieldBlocker->SetActive(false);

  if (board) {
    eng::Ref<GameStarter> self(this);
    board->GameOver.Subscribe([self] {
      if (self) self->OnGameOver();
    });
    // a booster's effect is over: the stocks changed and the coin counter comes back
    board->BoosterCompleted.Subscribe([self] {
      if (!self) return;
      self->UpdateBoosters();
      LaunchServices::Current().ShowCoinCounter(true);
    });
  }
}

// Destroys and remakes the whole row, so button pointers taken before a call must not be used
// after it; look them up again in boosters.
void GameStarter::UpdateBoosters() {
  for (const eng::Ref<BoosterButton>& b : boosters)
    if (BoosterButton* button = b.get()) eng::Object::DestroyImmediate(button->gameObject());
  boosters.clear();

  const GamePreset* preset = CurrentPreset();
  if (preset) {
    BoostersController::Instance().StartMissingGameStocks(preset->BoosterConfigs());
    eng::Ref<GameStarter> self(this);
    bool first = true;
    for (const BoosterConfig& config : preset->BoosterConfigs()) {
      // The first config goes under boostersParent_1 and the rest under boostersParent: three
      // boosters are split into 1 and 2. The flag drops before the button is checked, so a failed
      // first one does not pass its place on.
      eng::RectTransform* parent = first ? boostersParent_1.get() : boostersParent.get();
      first = false;
      eng::GameObject* go = eng::GameObject::Instantiate(boosterButtonTemplate, parent);
      BoosterButton* button = go ? go->GetComponent<BoosterButton>() : nullptr;
      if (!button) {
        eng::Debug::LogError("[GameStarter] The booster button template holds no BoosterButton");
        if (go) eng::Object::DestroyImmediate(go);
        continue;
      }
      button->Init(config.booster, highlightSortingOrder, preset->canBuyBoosters);
      button->Select.Subscribe([self](const PresetPtr& p, bool isPurchased) {
        if (self) self->OnBoosterSelected(p, isPurchased);
      });
      boosters.emplace_back(button);
    }
    // An empty list is not handed over, so the controller keeps the configuration it had.
    if (!preset->BoosterConfigs().empty()) BoostersController::Instance().SetBoostersConfig(preset->BoosterConfigs());
  }
  // Sent once the row is complete, with the number of buttons really made, not the number of
  // configs.
  BoostersRebuilt.Invoke(static_cast<int>(boosters.size()));
  // Callers therefore get more than new buttons: a freeze set by OnGameOver is lifted as well.
  GameContinue_OnLastChance();
}

void GameStarter::SetBoardTrigger(const std::string& trigger) {
  BaseGameController* board = currentGame.get();
  TriggerAnimator* animator = board ? board->fieldAnimator.get() : nullptr;
  if (!animator) return;
  // Triggers still pending are cleared first, so the latest request wins. An empty string clears
  // them and sets none.
  for (const std::string* t : {&kBig, &kMiddle, &kSmall}) animator->ResetTrigger(*t);
  if (!trigger.empty()) animator->SetTrigger(trigger);
}

// Sets fixed values instead of toggling, so calling it again on a board already in play leaves the
// same state.
void GameStarter::GameContinue_OnLastChance() {
  if (fieldBlocker) fieldBlocker->SetActive(false);
  for (const eng::Ref<BoosterButton>& b : boosters)
    if (b) b->SetRaycast(true);
  eng::Time::SetTimeScale(1.f);
  SetBoardTrigger(kBig);
}

// Only input is stopped here, by the blocker over the field and by the buttons ignoring taps; the
// time scale is left alone.
void GameStarter::OnGameOver() {
  SetBoardTrigger("");
  if (fieldBlocker) fieldBlocker->SetActive(true);
  for (const eng::Ref<BoosterButton>& b : boosters)
    if (b) b->SetRaycast(false);
}

void GameStarter::OnBoosterSelected(const PresetPtr& preset, bool isPurchased) {
  (void)isPurchased;  // the stock the use draws on decides, whatever the button says
  if (!preset) return;
  // Set before the stock is looked at, because a tap on the blocker reads it to know what to
  // deselect.
  BoostersController::Instance().CurrentBooster = preset;
  BaseGameController* board = currentGame.get();
  // The board is told on both paths, also when the store opens and no target is being picked.
  if (board) board->SetUsingBooster(true);

  const BoosterType type = preset->Type;
  // A usable stock of 1 or more goes to picking a target; at 0 the store opens instead, with no
  // blocker and no highlight.
  if (BoostersController::UsableStock(*preset) > 0) {
    if (boostersBlocker) boostersBlocker->gameObject()->SetActive(true);
    if (board) board->HighlightBoosterTarget(type, true);
    return;
  }
  // Page 0 means there is no page to preselect, and indexShopCategory is left unchanged.
  if (const int page = BoostersController::StorePage(type))
    if (GameManager* gm = GameManager::Instance()) gm->indexShopCategory = page;
  LaunchServices::Current().ShowPopup("store");
}

BoosterButton* GameStarter::ButtonOf(const PresetPtr& preset) const {
  // Buttons are matched by the shared preset object, not by booster type; a null result means none
  // was built for it.
  for (const eng::Ref<BoosterButton>& b : boosters)
    if (b && b->Preset() == preset) return b.get();
  return nullptr;
}

// Ends a selection after a use or a cancel. A missing button, board or preset skips only its own
// step, so the blocker still goes and time is still set to 1.
void GameStarter::OnBoosterDeselected(const PresetPtr& preset) {
  if (boostersBlocker) boostersBlocker->gameObject()->SetActive(false);
  if (BoosterButton* button = ButtonOf(preset)) button->Deselect();
  BaseGameController* board = currentGame.get();
  if (board && preset) board->HighlightBoosterTarget(preset->Type, false);
  eng::Time::SetTimeScale(1.f);
  if (board) board->CheckNoUsingBooster();
}

void GameStarter::OnBoosterProceeded(const PresetPtr& preset, bool succeed) {
  (void)succeed;
  // A failed use ends just like a successful one, and the player has to select the booster again.
  OnBoosterDeselected(preset);
}

void GameStarter::OnBoosterPurchased(const PresetPtr& preset) {
  // The false has no effect, since OnBoosterSelected reads the stock afresh: if the purchase
  // raised it from 0 to 1, the player goes straight to picking a target. The popup is closed after
  // that.
  OnBoosterSelected(preset, false);
  LaunchServices::Current().CloseActivePopup();
}

void GameStarter::NextGame() {
  if (!gamePresetsList || gamePresetsList->Count() == 0) return;
  currentGameIndex = GamePresetsList::Next(currentGameIndex, gamePresetsList->Count());
  UpdateCurrentGame();
}

void GameStarter::PreviousGame() {
  if (!gamePresetsList || gamePresetsList->Count() == 0) return;
  // Wraps at the front: with 4 presets, index 0 goes back to 3.
  currentGameIndex = GamePresetsList::Previous(currentGameIndex, gamePresetsList->Count());
  UpdateCurrentGame();
}

// False sets back what true changed: time, board size and navigation. It does not check whether
// the board is lost.
void GameStarter::MinimizeCurrentGame(bool minimize) {
  if (minimize) {
    eng::Time::SetTimeScale(0.f);
    SetBoardTrigger(kSmall);
    if (navigation) navigation->SetActive(false);
    return;
  }
  eng::Time::SetTimeScale(1.f);
  SetBoardTrigger(kBig);
  if (navigation) navigation->SetActive(true);
}

// Lifts the freeze of OnGameOver, lets the board clear its part and returns to full size. No coins
// are taken here.
void GameStarter::OnLastChance() {
  if (fieldBlocker) fieldBlocker->SetActive(false);
  for (const eng::Ref<BoosterButton>& b : boosters)
    if (b) b->SetRaycast(true);
  const GamePreset* preset = CurrentPreset();
  if (BaseGameController* board = currentGame.get(); board && preset) board->LastChance(preset->lastChance);
  MinimizeCurrentGame(false);
}

void GameStarter::OnGamePurchased() {
  // The purchase is recorded before the board is replaced by a new one, so the record is in place
  // when that board starts.
  if (const GamePreset* preset = CurrentPreset()) UserProgress::Current().OnItemPurchased(preset->name);
  UpdateCurrentGame();
}
