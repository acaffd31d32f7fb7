/*
 * Drives three profile popups: one that starts a game, one for challenges and one that trades gems
 * for coins. The first two share a pattern: Reset sets a transparent, slightly shrunken state,
 * FadeIn animates from it, and shown_ lets a panel add itself to ProfilePage::openOverlays once
 * and take itself off in OnDisable. Starting a game runs the prepare callback and then loads the
 * play scene. The exchange builds on PanelBase for opening and closing, checks the gem balance and
 * moves both currencies inside one batch.
 */
#include "home/profile/start_panels.h"

#include <algorithm>

#include "core/data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "core/utility.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/saturating.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"
#include "home/profile/profile_page.h"
#include "platform/localization.h"
#include "core/services_rewards.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"

namespace {
void PlayEffect(const std::string& effect) {
  if (SoundManager* s = SoundManager::Instance()) s->PlayEffect(effect);
}
CommonUI* Overlay() {
  PlayManager* pm = PlayManager::Instance();
  return pm ? pm->GetCommonUI<CommonUI>() : nullptr;
}
void LoadScene(const std::string& scene) {
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(scene, false);
}
void Reset(eng::Component* c, const eng::Ref<eng::CanvasGroup>& group) {
  if (group) group->alpha = 0;
  c->transform()->SetLocalScale({0.9f, 0.9f, 1});
}
void FadeIn(eng::Component* c, const eng::Ref<eng::CanvasGroup>& group) {
  c->gameObject()->SetActive(true);
  c->transform()->SetAsLastSibling();  // over whatever opened it
  if (group) {
    // Ends a tween still running on this group, such as the fade-out from Close, so that two
    // tweens don't pull alpha in opposite directions.
    eng::Tweens::Kill(group.get());
    eng::DOFade(group.get(), 1, 0.2f).SetEase(eng::Ease::OutCubic);
  }
  eng::Tweens::Kill(c->transform());
  eng::DOScale(c->transform(), 1.f, 0.2f).SetEase(eng::Ease::OutCubic);
}
}  // namespace

// --- start panel ---------------------------------------------------------------------------------

void PanelStart::UIReset() { Reset(this, canvasGroup); }

void PanelStart::Show() {
  // Counted only on the first Show: OnDisable takes off one per showing, so a repeated Show that
  // counted again would leave openOverlays too high.
  if (!shown_) ++ProfilePage::openOverlays;
  shown_ = true;
  // Close holds isClick while it fades, and a fade cut short may not reach the callback that
  // clears it, so a new showing starts with it cleared.
  isClick = false;
  UIReset();
  if (onShow) onShow();
  FadeIn(this, canvasGroup);
}

void PanelStart::SetPanelStart() {
  if (GameManager* gm = GameManager::Instance()) gm->switchHomeSceneForLeaderboard = false;
  Click_Play();
}

void PanelStart::Click_Play() {
  // Must come before the load: prepare writes the mode and level into GameManager for the scene
  // about to start.
  if (prepare) prepare();
  LoadScene(Data::scene_play);
  PlayEffect(SoundList::items_dice_03);
}

void PanelStart::Close() {
  // Ignores further presses of the button or Escape while the fade-out is running.
  if (isClick) return;
  isClick = true;
  if (canvasGroup) eng::Tweens::Kill(canvasGroup.get());
  PlayEffect(SoundList::sound_common_btn_close);
  // The fade outlives this call, so the callback holds a Ref and checks it before touching the
  // panel.
  eng::Ref<PanelStart> self(this);
  auto done = [self] {
    PanelStart* p = self.get();
    if (!p) return;
    p->isClick = false;
    p->gameObject()->SetActive(false);
    eng::Tweens::Kill(p->transform());
    p->transform()->SetLocalScale({0.9f, 0.9f, 1});
  };
  if (canvasGroup) eng::DOFade(canvasGroup.get(), 0, 0.2f).SetEase(eng::Ease::OutCubic).OnComplete(done);
  else done();
}

void PanelStart::Click_Replay() {
  if (!isClick) isClick = true;
}

void PanelStart::Update() {
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) Close();
}

void PanelStart::OnDisable() {
  if (canvasGroup) eng::Tweens::Kill(canvasGroup.get());
  eng::Tweens::Kill(transform());
  // Given back here and not in Close, so hiding the panel by another route also lowers the count;
  // shown_ prevents a second decrement.
  if (shown_) --ProfilePage::openOverlays;
  shown_ = false;
}

// --- challenge panel -----------------------------------------------------------------------------

void PanelChallenge::UIReset() { Reset(this, canvasGroup); }

void PanelChallenge::Open() {
  if (!shown_) ++ProfilePage::openOverlays;
  shown_ = true;
  UIReset();
  FadeIn(this, canvasGroup);
  PlayEffect(SoundList::items_dice_03);
  if (NumberOfMade) NumberOfMade->text = "x " + std::to_string(UserProgress::Current().ChallengeMade_Number());
}

void PanelChallenge::Hide() {
  // The table keeps its own active flag, so without this the next Open would come up with the
  // prizes still showing.
  HidePopupPrizeTable_Challenge();
  gameObject()->SetActive(false);
}

void PanelChallenge::SetPanelStart() { Click_Play(); }

void PanelChallenge::Click_Play() {
  if (prepare) prepare();
  LoadScene(Data::scene_play);
  PlayEffect(SoundList::items_dice_03);
}

void PanelChallenge::Click_Home() {
  LoadScene(Data::scene_home);
  PlayEffect(SoundList::items_dice_03);
}

void PanelChallenge::Click_Submit_Challenge_Leaderboard() { Click_Home(); }

void PanelChallenge::ShowPopupPrizeTable_Challenge() {
  if (PopupPrizeTable_Challenge) PopupPrizeTable_Challenge->SetActive(true);
}

void PanelChallenge::HidePopupPrizeTable_Challenge() {
  if (PopupPrizeTable_Challenge) PopupPrizeTable_Challenge->SetActive(false);
}

void PanelChallenge::Click_Replay() {
  if (!isClick) isClick = true;
}

void PanelChallenge::Update() {
  if (!eng::Input::GetKeyDown(eng::KeyCode::Escape)) return;
  // Escape peels off one layer at a time: the prize table if it is up, otherwise the whole panel.
  if (PopupPrizeTable_Challenge && PopupPrizeTable_Challenge->activeSelf()) HidePopupPrizeTable_Challenge();
  else Hide();
}

void PanelChallenge::OnDisable() {
  if (shown_) --ProfilePage::openOverlays;
  shown_ = false;
}

// --- gem-for-coin exchange -----------------------------------------------------------------------

void PanelShop::Open() {
  gameObject()->SetActive(true);
  for (size_t i = 0; i < buyCoinValue.size(); ++i) {
    if (i < textCoinValue.size() && textCoinValue[i]) textCoinValue[i]->text = Utility::ChangeThousandsSeparator(buyCoinValue[i]);
    if (i < textCoinCost.size() && textCoinCost[i]) textCoinCost[i]->text = Utility::ChangeThousandsSeparator(buyCoinCost[i]);
  }
  PanelBase::Open();
}

void PanelShop::Close() {
  if (!isOpen) return;
  PanelBase::Close();
  gameObject()->SetActive(false);
}

void PanelShop::Click_BuyCoin(int id) {
  if (id < 0 || id >= static_cast<int>(buyCoinCost.size())) return;
  // Having exactly the price is enough: 50 gems buy pack 1 and leave 0, while 49 get the error
  // sound and the toast.
  if (GameData::Gem() < buyCoinCost[static_cast<size_t>(id)]) {
    PlayEffect(SoundList::sound_common_sfx_error);
    if (CommonUI* ui = Overlay()) ui->SetToast(platform::Localization::GetText(kNotEnoughGems), 1.5f);
    return;
  }
  BuySuccess(id);
}

bool PanelShop::BuySuccess(int id) {
  if (id < 0 || id >= static_cast<int>(buyCoinValue.size())) return false;
  const auto i = static_cast<size_t>(id);
  // The balance is read once, so the amount tested below is the amount the cost is taken from.
  // With 60 gems, pack 1 leaves 10 and adds 400 coins.
  const int gems = GameData::Gem(), cost = buyCoinCost[i], coins = buyCoinValue[i];
  if (gems < cost) return false;
  const eng::Vector3 from = i < listTransformCoin.size() && listTransformCoin[i] ? listTransformCoin[i]->position()
                                                                                  : RewardsServices::Origin();
  CommonUI* ui = Overlay();
  {
    // The gems go and the coins arrive in the balance the coin bar shows, together.
    eng::PrefsBatch batch("gems exchanged for coins");
    UserProgress& progress = UserProgress::Current();
    // Declared after the batch and so destroyed before it, which ends the deferred save while the
    // batch is still in scope.
    UserProgress::DeferredSave save(progress);
    GameData::SetGem(gems - cost);
    progress.SetCoins(eng::SatAdd(progress.Coins(), coins));
    // The flight is what the player sees arrive (and, at home, its own tally of coins flown).
    RewardsServices::Current().FlyCoins(coins, from);
  }
  if (ui && ui->_CoinGem) ui->_CoinGem->SetGem();
  PlayEffect(SoundList::sound_common_sfx_gem);
  return true;
}
