/*
 * Shows one preset's board at a time and rebuilds the whole page around it whenever the page
 * changes. Start picks the saved game, wires the buttons and enters UpdateCurrentGame, the way
 * also taken by paging, restart and purchase; ShowCurrentGame then swaps the board, remakes the
 * booster buttons and decides whether the page is locked. Events from the shared
 * BoostersController lead to the select and deselect handlers, which stop and resume time. A paid
 * last chance lives in two places, lastChanceGame_ and the saved claim: OnLastChance sets both,
 * FinishLastChance clears both, and leaving the board in between settles the claim instead.
 */
#include "board/game_selector.h"

#include "board/set_camera_to_canvas.h"
#include "core/last_chance_claim.h"
#include "core/play_manager.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/time.h"

namespace {
// Board animator triggers: Big when play resumes, Middle while the game is locked or lost, Small
// while a booster is on sale in the panel.
const std::string kBig = "Big", kMiddle = "Middle", kSmall = "Small";

// The coin bar does not follow the record by itself: a price taken or given back redraws it.
void RefreshCoinBar() {
  // OnDestroy can lead here, so shutdown is ruled out before the manager is asked for.
  if (PlayManager::IsShutDown()) return;
  if (PlayManager* manager = PlayManager::Instance())
    if (manager->commonUI) manager->commonUI->RefreshCoinText();
}

void SettleLeftOverLastChance() {
  if (LastChanceClaim::SettleLeftOver() > 0) RefreshCoinBar();
}
}  // namespace

// An entry may be null even at a valid index, because unreadable presets keep their place in the
// list; callers must test the result.
const GamePreset* GameSelector::CurrentPreset() const {
  return gamePresetsList ? gamePresetsList->At(currentGameIndex) : nullptr;
}

// A price of 0 or less counts as free and needs no purchase record. A missing preset counts as
// locked, so such a page also stands still behind the blocker.
bool GameSelector::IsUnlocked() const {
  const GamePreset* preset = CurrentPreset();
  return preset && (preset->price.value <= 0 || UserProgress::Current().IsItemPurchased(preset->name));
}

void GameSelector::Screens::ShowPopup(const std::string& id) {
  if (id == "game_continue") return;
  BoardScreens::ShowPopup(id);
}

void GameSelector::Start() {
  BoardScreens::Slot::Install(gameObject(), &screens_);
  // An empty list stands in for a missing one, so the code below can use it without null checks;
  // the count is then 0 and no dots are made.
  if (!gamePresetsList) {
    eng::Debug::LogError("[GameSelector] No game presets");
    gamePresetsList = std::make_shared<GamePresetsList>();
  }
  const int count = gamePresetsList->Count();
  // a last chance paid for and cut short before its board was saved is given back
  SettleLeftOverLastChance();
  // A saved id that is no longer in the list gives -1 and falls back to the first page.
  const int saved = gamePresetsList->IndexOf(UserProgress::Current().CurrentGameId());
  currentGameIndex = saved >= 0 ? saved : 0;

  // There is one dot per list entry, null presets included, so a dot's position matches
  // currentGameIndex. A single game needs no dots.
  if (count > 1 && toggleTemplate)
    for (int i = 0; i < count; ++i) {
      eng::GameObject* go = eng::GameObject::Instantiate(toggleTemplate, togglesParent.get());
      eng::Toggle* toggle = go ? go->GetComponent<eng::Toggle>() : nullptr;
      if (toggle) toggles.emplace_back(toggle);
    }

  // The handlers capture this Ref and test it instead of capturing a bare pointer, so one that
  // fires after the selector is gone does nothing.
  eng::Ref<GameSelector> self(this);
  // listening before the first game is shown: a game already paid off unlocks as it appears
  if (monetizeButton) monetizeButton->PurchaseComplete.Subscribe([self] {
      if (self) self->OnPurchaseComplete();
    });
  UpdateCurrentGame();

  for (eng::Button* b : {next.get(), previous.get()})
    if (b) b->gameObject()->SetActive(count > 1);
  if (count > 1) {
    if (next) next->onClick.AddListener([self] {
        if (self) self->NextGame();
      });
    if (previous) previous->onClick.AddListener([self] {
        if (self) self->PreviousGame();
      });
  }
  // A tap on the blocker cancels the booster being aimed; CurrentBooster, set in
  // OnBoosterSelected, tells which one that is.
  if (boostersBlocker) boostersBlocker->onClick.AddListener([self] {
      if (self) self->OnBoosterDeselected(BoostersController::Instance().CurrentBooster);
    });
  if (gameOver) gameOver->LastChanceComplete.Subscribe([self] {
      if (self) self->OnLastChance();
    });
  eng::GameObject* restart = gameOver ? gameOver->restart.get() : nullptr;
  if (eng::Button* b = restart ? restart->GetComponent<eng::Button>() : nullptr)
    b->onClick.AddListener([self] {
      if (self) self->RestartCurrentGame();
    });
  BoostersController& controller = BoostersController::Instance();
  // The flag is ignored because the use is over either way and the blocker, highlight and button
  // must be reset. The token is kept since the shared controller has to be unsubscribed from in
  // OnDestroy.
  proceededToken_ = controller.BoosterProceeded.Subscribe([self](const PresetPtr& preset, bool) {
    if (self) self->OnBoosterDeselected(preset);
  });
  purchasedToken_ = controller.BoosterPurchased.Subscribe([self](const PresetPtr& preset) {
    if (self) self->OnBoosterPurchased(preset);
  });
}

void GameSelector::OnDestroy() {
  BoardScreens::Slot::Uninstall(&screens_);
  // A name still set here means the paid last chance has not been played out, so its price is
  // given back.
  if (!lastChanceGame_.empty()) SettleLeftOverLastChance();
  BoostersController& controller = BoostersController::Instance();
  controller.BoosterProceeded.Unsubscribe(proceededToken_);
  controller.BoosterPurchased.Unsubscribe(purchasedToken_);
}

void GameSelector::NextGame() {
  // Nothing can be stepped through in an empty list. Otherwise the step wraps: with 4 presets,
  // index 3 goes on to 0.
  if (!gamePresetsList || gamePresetsList->Count() == 0) return;
  currentGameIndex = GamePresetsList::Next(currentGameIndex, gamePresetsList->Count());
  UpdateCurrentGame();
}

void GameSelector::PreviousGame() {
  if (!gamePresetsList || gamePresetsList->Count() == 0) return;
  currentGameIndex = GamePresetsList::Previous(currentGameIndex, gamePresetsList->Count());
  UpdateCurrentGame();
}

// GameShown fires once the page is complete. If SetPrice finds the game already paid for, a nested
// call fires it first and the outer call fires it again, so listeners must cope with two events
// for one page.
void GameSelector::UpdateCurrentGame() {
  ShowCurrentGame();
  GameShown.Invoke();
}

void GameSelector::RestartCurrentGame() {
  BaseGameController* board = currentGame.get();
  if (!board) return;
  // kept over on purpose: the board that starts next finds it so and opens a new game
  if (GameState* state = board->BoardState(); state && !state->isGameOver) {
    // This is saved before UpdateCurrentGame destroys the board, under the object name that
    // ShowCurrentGame took from the preset. A state that is already over needs no second save.
    state->isGameOver = true;
    UserProgress::Current().SaveGameState(board->gameObject()->name);
  }
  if (fieldBlocker) fieldBlocker->SetActive(false);
  SetButtonsRaycast(true);
  UpdateCurrentGame();
}

void GameSelector::ShowCurrentGame() {
  // a board left in the middle of its last chance never plays it out
  if (!lastChanceGame_.empty()) {
    // Paging has already moved currentGameIndex by now, but the claim carries its own game id and
    // cost, so settling it does not depend on the index.
    SettleLeftOverLastChance();
    lastChanceGame_.clear();
  }
  // The old board goes at once, not later in the frame, so it is gone before the next one is made
  // under the same parent.
  if (BaseGameController* old = currentGame.get()) eng::Object::DestroyImmediate(old->gameObject());
  currentGame.reset();

  const GamePreset* preset = CurrentPreset();
  BaseGameController* board = nullptr;
  if (preset) {
    eng::Transform* parent = boardParent ? static_cast<eng::Transform*>(boardParent.get()) : transform();
    eng::GameObject* go = eng::PrefabRegistry::Instantiate(preset->gameTemplate, parent);
    board = go ? go->GetComponent<BaseGameController>() : nullptr;
    // An instance without a controller is removed again. The board stays null, and the dots,
    // boosters and lock state are still brought up to date.
    if (go && !board) {
      eng::Debug::LogError("[GameSelector] The template '" + preset->gameTemplate + "' holds no board controller");
      eng::Object::DestroyImmediate(go);
    }
    if (board) {
      // The object name is later used as the key for saving the state and for the last chance
      // claim, so it must equal the preset's name.
      go->name = preset->name;
      UserProgress::Current().SetCurrentGameId(preset->name);
      if (eng::RectTransform* rt = go->rectTransform()) rt->StretchToParent();
      board->bricksCount = preset->bricksCount;
      go->AddComponent<SetCameraToCanvas>();
      board->SetHighlightSortingOrder(highlightSortingOrder);
      currentGame = board;
    }
  }

  for (size_t i = 0; i < toggles.size(); ++i)
    if (eng::Toggle* t = toggles[i].get()) t->SetIsOn(static_cast<int>(i) == currentGameIndex);

  UpdateBoosters();
  if (gameOver) gameOver->gameObject()->SetActive(false);

  // The result is kept because Maximize needs it later to choose between Big and Middle. A locked
  // page gets time scale 0, the blocker, the price and the buy button; an unlocked one gets time
  // scale 1 and none of these.
  unlocked_ = IsUnlocked();
  eng::Time::SetTimeScale(unlocked_ ? 1.f : 0.f);
  if (priceLabel) priceLabel->gameObject()->SetActive(!unlocked_);
  if (monetizeButton) monetizeButton->gameObject()->SetActive(!unlocked_);
  if (fieldBlocker) fieldBlocker->SetActive(!unlocked_);

  // A locked board is not listened to. Unlocking makes a new board and passes here again, so a
  // board gets its subscription just once.
  if (unlocked_) {
    if (board) {
      eng::Ref<GameSelector> self(this);
      board->GameOver.Subscribe([self] {
        if (self) self->OnGameOver();
      });
    }
    return;
  }
  SetBoardTrigger(kMiddle);
  if (!preset) return;
  if (priceLabel) priceLabel->SetPrice(preset->name, preset->price);
  // last: a game already paid off unlocks from inside this call and shows itself again
  if (monetizeButton) monetizeButton->SetPrice(preset->name, preset->price);
}

void GameSelector::UpdateBoosters() {
  for (const eng::Ref<BoosterButton>& b : boosters)
    if (BoosterButton* button = b.get()) eng::Object::DestroyImmediate(button->gameObject());
  boosters.clear();
  const GamePreset* preset = CurrentPreset();
  if (!preset) return;
  // This runs before the buttons are made, so that they are set up on stocks that already exist.
  BoostersController::Instance().StartMissingGameStocks(preset->BoosterConfigs());
  eng::Ref<GameSelector> self(this);
  for (const BoosterConfig& config : preset->BoosterConfigs()) {
    eng::GameObject* go = eng::GameObject::Instantiate(boosterButtonTemplate, boostersParent.get());
    BoosterButton* button = go ? go->GetComponent<BoosterButton>() : nullptr;
    if (!button) {
      // A copy without the component would leave a dead slot in the row, so it is removed and the
      // next config is tried.
      if (go) eng::Object::DestroyImmediate(go);
      continue;
    }
    button->Init(config.booster, highlightSortingOrder, preset->canBuyBoosters);
    button->Select.Subscribe([self](const PresetPtr& p, bool isPurchased) {
      if (self) self->OnBoosterSelected(p, isPurchased);
    });
    boosters.emplace_back(button);
  }
  // A preset without boosters leaves the controller's earlier configuration in place.
  if (!preset->BoosterConfigs().empty()) BoostersController::Instance().SetBoostersConfig(preset->BoosterConfigs());
}

void GameSelector::OnPurchaseComplete() {
  const GamePreset* preset = CurrentPreset();
  if (!preset) return;
  // The purchase must be recorded before the page is rebuilt: IsUnlocked reads that record, and in
  // the other order the game would come up locked again.
  UserProgress::Current().OnItemPurchased(preset->name);
  UpdateCurrentGame();
}

// Resetting all three first keeps a trigger that was set but not yet used from firing after the
// new one. An empty string only clears them, which is how OnGameOver leaves the board without a
// new size request.
void GameSelector::SetBoardTrigger(const std::string& trigger) {
  BaseGameController* board = currentGame.get();
  TriggerAnimator* animator = board ? board->fieldAnimator.get() : nullptr;
  if (!animator) return;
  for (const std::string* t : {&kBig, &kMiddle, &kSmall}) animator->ResetTrigger(*t);
  if (!trigger.empty()) animator->SetTrigger(trigger);
}

void GameSelector::SetButtonsRaycast(bool on) {
  for (const eng::Ref<BoosterButton>& b : boosters)
    if (b) b->SetRaycast(on);
}

// With isPurchased the player goes on to pick a target on the board; without it the sale panel
// opens over a shrunken board, and OnBoosterPurchased later comes back here with true. Time stands
// still on both paths.
void GameSelector::OnBoosterSelected(const PresetPtr& preset, bool isPurchased) {
  if (!preset) return;
  BoostersController::Instance().CurrentBooster = preset;
  eng::Time::SetTimeScale(0.f);
  if (isPurchased) {
    if (boostersBlocker) boostersBlocker->gameObject()->SetActive(true);
    if (BaseGameController* board = currentGame.get()) board->HighlightBoosterTarget(preset->Type, true);
    return;
  }
  if (BoostersPanel* panel = boostersPanel.get()) {
    panel->Init(preset);
    panel->Show();
  }
  MinimizeCurrentGame(true);
}

// Undoes a selection after a use or a cancel. A null preset skips the highlight, but the blocker
// still goes and time still resumes.
void GameSelector::OnBoosterDeselected(const PresetPtr& preset) {
  if (boostersBlocker) boostersBlocker->gameObject()->SetActive(false);
  for (const eng::Ref<BoosterButton>& b : boosters)
    if (b && b->Preset() == preset) b->Deselect();
  if (BaseGameController* board = currentGame.get(); board && preset) board->HighlightBoosterTarget(preset->Type, false);
  eng::Time::SetTimeScale(1.f);
}

void GameSelector::OnBoosterPurchased(const PresetPtr& preset) {
  // Maximize comes first because it sets time running; OnBoosterSelected then stops it again. In
  // the other order the game would run while the player picks a target.
  Maximize();
  OnBoosterSelected(preset, true);
}

// The running last chance is finished before the panel appears, since OnLastChance refuses to
// start while lastChanceGame_ is set. Show is told whether there is a preset, as a last chance
// needs one.
void GameSelector::OnGameOver() {
  // lost again: the last chance was played out
  FinishLastChance();
  SetBoardTrigger("");
  if (fieldBlocker) fieldBlocker->SetActive(true);
  SetButtonsRaycast(false);
  if (gameOver) gameOver->Show(CurrentPreset() != nullptr);
}

void GameSelector::OnLastChance() {
  const GamePreset* preset = CurrentPreset();
  BaseGameController* board = currentGame.get();
  // The check on lastChanceGame_ keeps a repeated event from charging twice for one last chance.
  if (!board || !preset || !lastChanceGame_.empty()) return;
  const std::string& game = board->gameObject()->name;
  const int cost = gameOver ? gameOver->Cost() : 0;
  UserProgress& progress = UserProgress::Current();
  // With 50 coins and a cost of 60 nothing changes and the panel stays; with exactly 60 the
  // purchase goes through and leaves 0.
  if (progress.Coins() < cost) return;
  {
    // the price and the note of what it paid for: one commit
    eng::PrefsBatch batch("the last chance");
    progress.SetCoins(progress.Coins() - cost);
    LastChanceClaim::Open({game, cost});
  }
  RefreshCoinBar();
  lastChanceGame_ = game;
  // The panel must be hidden before Maximize runs, which takes an active panel for a lost game and
  // would put the blocker back.
  if (gameOver) gameOver->gameObject()->SetActive(false);
  if (fieldBlocker) fieldBlocker->SetActive(false);
  SetButtonsRaycast(true);
  board->LastChance(preset->lastChance);
  Maximize();
}

// Polls the board only while a paid last chance runs. The state still says over when it begins, so
// its turning to false marks the end.
void GameSelector::Update() {
  if (lastChanceGame_.empty()) return;
  const BaseGameController* board = currentGame.get();
  const GameState* state = board ? board->BoardState() : nullptr;
  // the board saves itself not over once its last chance is done
  if (state && !state->isGameOver) FinishLastChance();
}

// Closes the claim without giving coins back, as the last chance was used. It does nothing when
// none is running, so OnGameOver can call it on each loss.
void GameSelector::FinishLastChance() {
  if (lastChanceGame_.empty()) return;
  LastChanceClaim::Close();
  lastChanceGame_.clear();
}

void GameSelector::MinimizeCurrentGame(bool minimize) {
  if (!minimize) {
    Maximize();
    return;
  }
  eng::Time::SetTimeScale(0.f);
  SetBoardTrigger(kSmall);
  // Hidden so that pages cannot be switched meanwhile; Maximize shows it again on both of its
  // paths.
  if (navigation) navigation->SetActive(false);
}

// A locked or lost game returns only to Middle, stays behind the blocker and keeps its time scale;
// otherwise the board goes to Big and time runs.
void GameSelector::Maximize() {
  const bool lost = gameOver && gameOver->gameObject()->activeSelf();
  if (!unlocked_ || lost) {
    SetBoardTrigger(kMiddle);
    if (navigation) navigation->SetActive(true);
    if (fieldBlocker) fieldBlocker->SetActive(true);
    return;
  }
  eng::Time::SetTimeScale(1.f);
  SetBoardTrigger(kBig);
  if (navigation) navigation->SetActive(true);
}
