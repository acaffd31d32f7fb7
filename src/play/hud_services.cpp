/*
 * Translates calls from the boards and the launcher into actions on the HUD, the popup manager and
 * the shared counters. The CtrUI is held as a Ref and read again in each method that needs it, so
 * calls made after the HUD is gone fall through without effect. The enum lookups live in
 * PanelObject and CaptionText, and the setters work on whatever these return.
 */
#include "play/hud_services.h"

#include "board/booster_kinds.h"
#include "board/game_starter.h"
#include "play/combo_effect.h"
#include "play/ctr_game.h"
#include "play/ctr_pool.h"
#include "play/ctr_ui.h"
#include "play/hud_overlay.h"
#include "ui/pool_manager.h"
#include "ui/popup_manager.h"

// With no popup manager in the scene the base class handles the request.
void HudLaunchServices::ShowPopup(const std::string& id) {
  if (Kvo::PopupManager* m = Kvo::PopupManager::Current())
    m->Show(id);
  else
    LaunchServices::ShowPopup(id);
}

// No manager counts as nothing closed, so the caller gets false.
bool HudLaunchServices::CloseActivePopup() {
  Kvo::PopupManager* m = Kvo::PopupManager::Current();
  return m && m->CloseActivePopup();
}

void HudLaunchServices::ShowCoinCounter(bool shown) {
  if (shown)
    HudOverlay::ShowCoinBar();
  else
    HudOverlay::HideCoinBar();
}

void HudLaunchServices::ShowBoosterHint(BoosterType type, bool shown) {
  CtrUI* ui = ui_.get();
  if (!ui) return;
  const BoosterKind* kind = BoosterKinds::Find(type);
  eng::GameObject* hint = nullptr;
  // A type without an entry counts as hint 0, which matches no case; hint stays null and nothing
  // is switched.
  switch (kind ? kind->hint : 0) {
    case 1: hint = ui->popupBooster_1.get(); break;
    case 2: hint = ui->popupBooster_2.get(); break;
    case 3: hint = ui->popupBooster_3.get(); break;
    default: break;
  }
  if (hint) hint->SetActive(shown);
}

void HudBoardScreens::Open_ScreenTapToPlay() {
  if (CtrUI* ui = ui_.get()) ui->Open_ScreenTapToPlay();
}

void HudBoardScreens::Close_ScreenTapToPlay() {
  if (CtrUI* ui = ui_.get()) ui->Close_ScreenTapToPlay();
}

eng::GameObject* HudBoardScreens::PanelObject(Panel panel) const {
  CtrUI* ui = ui_.get();
  if (!ui) return nullptr;
  // The switch names its panels without a default; a value outside them reaches the null at the
  // end, which SetPanelActive skips.
  switch (panel) {
    case Panel::ScreenBlocker: return ui->ScreenBlocker.get();
    case Panel::ScreenBlocker_Tutorial: return ui->ScreenBlocker_Tutorial.get();
    case Panel::ButtonPause: return ui->ButtonPause.get();
    case Panel::Boosters_Panel: return ui->Boosters_Panel.get();
    case Panel::Panel_Star: return ui->Panel_Star.get();
    case Panel::Panel_dayMMMMd: return ui->Panel_dayMMMMd.get();
    case Panel::Panel_Rank: return ui->Panel_Rank.get();
    case Panel::Panel_Best: return ui->Panel_Best.get();
  }
  return nullptr;
}

eng::Text* HudBoardScreens::CaptionText(Caption caption) const {
  CtrUI* ui = ui_.get();
  if (!ui) return nullptr;
  switch (caption) {
    case Caption::textCurrentLevel: return ui->textCurrentLevel.get();
    case Caption::textCurrentLevel_Daily: return ui->textCurrentLevel_Daily.get();
    case Caption::textCurrentLevel_Journey: return ui->textCurrentLevel_Journey.get();
  }
  return nullptr;
}

void HudBoardScreens::SetPanelActive(Panel panel, bool active) {
  if (eng::GameObject* go = PanelObject(panel)) go->SetActive(active);
}

// Switches the text's whole object, so components on it are enabled and disabled too; the ribbon
// behind textCurrentLevel follows that way.
void HudBoardScreens::SetCaptionActive(Caption caption, bool active) {
  if (eng::Text* text = CaptionText(caption)) text->gameObject()->SetActive(active);
}

void HudBoardScreens::SetCaptionText(Caption caption, const std::string& text) {
  if (eng::Text* t = CaptionText(caption)) t->text = text;
}

void HudBoardScreens::UpdateBoosters() {
  if (CtrUI* ui = ui_.get())
    if (GameStarter* starter = ui->gameStarter.get()) starter->UpdateBoosters();
}

void HudBoardScreens::GameContinue_LastChanceComplete() {
  if (CtrUI* ui = ui_.get()) ui->GameContinue_LastChanceComplete();
}

void HudBoardScreens::ShowScoreComment(int stars) {
  if (CtrUI* ui = ui_.get()) ui->ShowScoreComment(stars);
}

// The return value tells the caller whether there was a panel to show; false means nothing was
// switched on.
bool HudBoardScreens::ShowPopup_Game_Complete() {
  CtrUI* ui = ui_.get();
  eng::GameObject* popup = ui ? ui->Popup_Game_Complete.get() : nullptr;
  if (!popup) return false;
  popup->SetActive(true);
  return true;
}

void HudBoardScreens::ShowCoinGem() { HudOverlay::ShowCoinBar(); }

void HudBoardScreens::ShowPopup(const std::string& id) {
  if (Kvo::PopupManager* m = Kvo::PopupManager::Current())
    m->Show(id);
  else
    BoardScreens::ShowPopup(id);
}

void HudBoardScreens::ShowAddScore(eng::RectTransform* rect, int addScore) {
  if (CtrUI* ui = ui_.get()) ui->ShowAddScore(rect, addScore);
}

void HudBoardScreens::ShowComboComment() {
  if (CtrUI* ui = ui_.get()) ui->ShowComboComment();
}

// The count lives in CtrGame, not here; without that object reads give 0 and writes are dropped.
int HudBoardScreens::ComboCount() const {
  const CtrGame* game = CtrGame::instance();
  return game ? game->comboCount : 0;
}

void HudBoardScreens::SetComboCount(int count) {
  if (CtrGame* game = CtrGame::instance()) game->comboCount = count;
}

// The pool's prefab is checked before spawning, and SetCombo runs on the spawned object
// afterwards, since only then is there an effect to set up.
void HudBoardScreens::ShowComboEffect(eng::Vector3 position) {
  CtrPool* pool = CtrPool::instance();
  if (!pool || !pool->pComboEffect) return;
  eng::GameObject* go = PoolManager::Spawn(pool->pComboEffect, position);
  if (ComboEffect* effect = go ? go->GetComponent<ComboEffect>() : nullptr) effect->SetCombo();
}
