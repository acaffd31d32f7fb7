/*
 * Runs an avatar picker whose icons can be swiped through, bought and chosen. Two values must be
 * kept apart: selectNum is the icon being looked at, while GameData's Select_Icon is the saved
 * choice; ownership is a separate flag for each id. SetData places the icons and restores the
 * choice, OnScroll opens browsing, and OffScroll closes it and returns to the saved choice. A
 * purchase unlocks an icon without choosing it; choosing goes through Select. SetButtons works out
 * the buttons from selectNum, ownership and the saved choice.
 */
#include "home/profile/avatar_carousel.h"

#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/player_prefs2.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "core/utility.h"
#include <algorithm>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "platform/localization.h"
#include "platform/rewarded_ads.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"
#include "ui/popup_manager.h"

namespace {
void PlayEffect(const std::string& effect) {
  if (SoundManager* s = SoundManager::Instance()) s->PlayEffect(effect);
}
void Toast(const std::string& text) {
  PlayManager* pm = PlayManager::Instance();
  if (CommonUI* ui = pm ? pm->GetCommonUI<CommonUI>() : nullptr) ui->SetToast(text, 1.5f);
}
CoinGem* Counter() {
  PlayManager* pm = PlayManager::Instance();
  CommonUI* ui = pm ? pm->GetCommonUI<CommonUI>() : nullptr;
  return ui ? ui->_CoinGem.get() : nullptr;
}
bool AtHome() {
  PlayManager* pm = PlayManager::Instance();
  return pm && pm->sceneType == SceneType::Home;
}
void Show(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void NotEnoughCoins() {
  Toast(platform::Localization::GetText("InternalNotification_Not_enough_coins_ID"));
  PlayEffect(SoundList::sound_common_sfx_error);
  // The coins tab of the store.
  if (GameManager* gm = GameManager::Instance()) gm->indexShopCategory = 1;
  if (Kvo::PopupManager* popups = Kvo::PopupManager::Current()) popups->Show("store");
}
void NotEnoughGems() {
  Toast(PanelMyPageScroll::kNotEnoughGem);
  PlayEffect(SoundList::sound_common_sfx_error);
}
}  // namespace

// --- the icons' list ---------------------------------------------------------------------------

namespace {
struct AvatarRecord {
  std::string sprite;
  std::string cost;
  int price = 0;
  template <class V>
  void Visit(V& v) {
    v("sprite", sprite);
    v("cost", cost);
    v("price", price);
  }
};
struct AvatarsFile {
  std::vector<AvatarRecord> avatars;
  template <class V>
  void Visit(V& v) {
    v("avatars", avatars);
  }
};
}  // namespace

// The list is read on the first call and kept for the rest of the run. A missing or empty file
// gives eight free icons, so callers still get entries; an unknown price kind stays free, and a
// price of -5 becomes 0.
const std::vector<AvatarEntry>& AvatarCatalog::All() {
  static const std::vector<AvatarEntry> all = [] {
    std::vector<AvatarEntry> out;
    AvatarsFile file;
    if (!eng::Resources::LoadRecord("Store/Avatars", file) || file.avatars.empty()) {
      eng::Debug::LogWarning("[AvatarCatalog] Store/Avatars is missing or empty; the built-in icons are offered");
      for (int i = 1; i <= 8; ++i) out.push_back({"avatar_" + std::to_string(i), CostType::Default, 0});
      return out;
    }
    for (const AvatarRecord& r : file.avatars) {
      AvatarEntry e{r.sprite, CostType::Default, std::max(0, r.price)};
      if (r.cost == "Coin") e.cost = CostType::Coin;
      else if (r.cost == "Gem") e.cost = CostType::Gem;
      else if (r.cost == "Ads") e.cost = CostType::Ads;
      else if (r.cost != "Default") eng::Debug::LogWarning("[AvatarCatalog] Unknown price kind \"" + r.cost + "\" for " + r.sprite + "; it is free");
      if (r.price < 0) eng::Debug::LogWarning("[AvatarCatalog] A negative price for " + r.sprite + " reads as 0");
      out.push_back(std::move(e));
    }
    return out;
  }();
  return all;
}

// An index out of range falls back to the first icon, so a saved index of 12 in a list of 8 shows
// entry 0.
std::string AvatarCatalog::SpriteFor(int index) {
  const auto& all = All();
  if (all.empty()) return "avatar_1";
  if (index < 0 || index >= static_cast<int>(all.size())) index = 0;
  return all[static_cast<size_t>(index)].sprite;
}

// --- one icon ------------------------------------------------------------------------------------

void PanelMyPageScrollContent::InIt(PanelMyPageScroll* owner, int iconId) {
  panelMyPageScroll = owner;
  id = iconId;
  // The first child must be the selection frame; without children it is null, which Show skips.
  const auto& children = transform()->children();
  selectFrame = children.empty() ? nullptr : children.front()->gameObject();
}

// The running scale tween ends first, so it cannot fight the new one. Moving the icon to the end
// of its siblings draws it over its neighbours, so sibling order says nothing about the id;
// contents holds the real order.
void PanelMyPageScrollContent::Active(float time) {
  eng::Tweens::Kill(transform());
  if (time <= 0) transform()->SetLocalScale({1, 1, 1});
  else eng::DOScale(transform(), 1.f, time).SetEase(eng::Ease::OutQuad);
  transform()->SetAsLastSibling();
}

void PanelMyPageScrollContent::Deactive(float time) {
  eng::Tweens::Kill(transform());
  if (time <= 0) transform()->SetLocalScale({0.8f, 0.8f, 1});
  else eng::DOScale(transform(), 0.8f, time).SetEase(eng::Ease::OutQuad);
  transform()->SetAsFirstSibling();
}

// The former icon is released before this one is raised; when both are the same icon, Active ends
// the shrink just begun and grows it back.
void PanelMyPageScrollContent::Select() {
  PanelMyPageScroll* owner = panelMyPageScroll.get();
  if (!owner) return;
  if (PanelMyPageScrollContent* old = owner->selectIcon.get()) {
    old->OffSelectFrame();
    old->Deactive(0.25f);
  }
  owner->selectIcon = this;
  if (owner->isOn) OnSelectFrame();
  else OffSelectFrame();
  // Saved before SetButtons, which compares selectNum with the saved choice to pick between the
  // selected and select buttons.
  GameData::SetSelect_Icon(id);
  owner->SetButtons();
  Active(0.25f);
}

void PanelMyPageScrollContent::Deselect() { OffSelectFrame(); }
void PanelMyPageScrollContent::OffSelectFrame() { Show(selectFrame, false); }
void PanelMyPageScrollContent::OnSelectFrame() { Show(selectFrame, true); }

// Reports a shortage and spends nothing; the purchase itself is in PanelMyPageScroll::BuyItem.
// Having exactly the cost is enough, so 100 against 100 gives no message.
void PanelMyPageScrollContent::BuyItem() {
  if (!AtHome()) return;
  if (costType == CostType::Gem && GameData::Gem() < cost) NotEnoughGems();
  else if (costType == CostType::Coin && UserProgress::Current().Coins() < cost) NotEnoughCoins();
}

// --- the carousel --------------------------------------------------------------------------------

bool PanelMyPageScroll::IsOwned(int id) { return id == 0 || PlayerPrefs2::GetBool(UnlockKey(id)); }

// Null stands for an index out of range as well as an empty slot, so callers need a single test.
PanelMyPageScrollContent* PanelMyPageScroll::At(int i) const {
  if (i < 0 || i >= static_cast<int>(contents.size())) return nullptr;
  return contents[static_cast<size_t>(i)].get();
}

void PanelMyPageScroll::UnlockIconByNum(int id) { PlayerPrefs2::SetBool(UnlockKey(id), true); }

// Icon i sits at i widths, so shifting the content back by selectNum widths brings that icon to 0:
// with a width of 200, icon 3 is at 600 and the content at -600.
void PanelMyPageScroll::SetMoveX() {
  if (contentTransform) contentTransform->anchoredPosition.x = -contentSizeWidth * static_cast<float>(selectNum);
}

// InIt has to come before Select, because Select finds the panel and its id through what InIt
// sets. The icons are made small first, then the chosen one is raised without animation. Select at
// the end also writes the choice back, so a fallback to 0 is saved.
void PanelMyPageScroll::SetData() {
  if (!eng::PlayerPrefs::HasKey(UnlockKey(0))) UnlockIconByNum(0);
  selectNum = GameData::Select_Icon();
  // A saved choice past the icons there are (a shorter list in a later version) falls back to 0.
  if (!At(selectNum) || !IsOwned(selectNum)) {
    if (!contents.empty()) eng::Debug::LogWarning("[PanelMyPageScroll] Saved avatar " + std::to_string(selectNum) + " is not available; showing avatar 0");
    selectNum = 0;
  }
  for (size_t i = 0; i < contents.size(); ++i) {
    PanelMyPageScrollContent* c = contents[i].get();
    if (!c) continue;
    c->InIt(this, static_cast<int>(i));
    if (eng::RectTransform* rt = c->gameObject()->rectTransform()) rt->anchoredPosition.x = contentSizeWidth * static_cast<float>(i);
    c->Deactive(0);
  }
  SetMoveX();
  if (PanelMyPageScrollContent* c = At(selectNum)) {
    c->Active(0);
    SetButtons();
    c->Select();
  }
}

void PanelMyPageScroll::SetButtons() {
  PanelMyPageScrollContent* c = At(selectNum);
  if (!c) return;
  if (IsOwned(selectNum)) {
    Show(btnBuyCoin, false);
    Show(btnBuyGem, false);
    Show(btnBuyAds, false);
    const bool chosen = selectNum == GameData::Select_Icon();
    Show(btnSelected, chosen);
    Show(btnSelect, !chosen);
    return;
  }
  Show(btnSelected, false);
  Show(btnSelect, false);
  switch (c->costType) {
    case CostType::Coin:
      Show(btnBuyCoin, true);
      Show(btnBuyGem, false);
      Show(btnBuyAds, false);
      if (textCostCoin) textCostCoin->text = Utility::ChangeThousandsSeparator(c->cost);
      break;
    case CostType::Gem:
      Show(btnBuyCoin, false);
      Show(btnBuyGem, true);
      Show(btnBuyAds, false);
      if (textCostGem) textCostGem->text = Utility::ChangeThousandsSeparator(c->cost);
      break;
    case CostType::Ads:
      Show(btnBuyCoin, false);
      Show(btnBuyGem, false);
      Show(btnBuyAds, true);
      if (textAds) textAds->text.clear();
      break;
    case CostType::Default:
      break;
  }
}

// isOn opens the pointer handlers, and the icons are made active again because OffScroll leaves
// just one.
void PanelMyPageScroll::OnScroll() {
  isOn = true;
  if (centerTransform) eng::DOScale(centerTransform.get(), 1.f, 0.15f).SetEase(eng::Ease::OutSine);
  for (auto& c : contents)
    if (c) c->gameObject()->SetActive(true);
  if (selectIcon) selectIcon->OnSelectFrame();
  SetButtons();
}

void PanelMyPageScroll::OffScroll() {
  isOn = false;
  // Browsing without choosing is undone here: looking at icon 5 with icon 2 saved goes back to 2.
  selectNum = GameData::Select_Icon();
  if (!At(selectNum)) selectNum = 0;
  if (centerTransform) eng::DOScale(centerTransform.get(), 0.85f, 0.15f).SetEase(eng::Ease::OutSine);
  for (size_t i = 0; i < contents.size(); ++i) {
    PanelMyPageScrollContent* c = contents[i].get();
    if (!c) continue;
    c->gameObject()->SetActive(static_cast<int>(i) == selectNum);
    c->Deactive(0.25f);
  }
  if (selectIcon) selectIcon->OffSelectFrame();
  // Runs after the loop, so its tween replaces the shrink the loop has just started on this icon.
  if (PanelMyPageScrollContent* c = At(selectNum)) c->Active(0.25f);
  SetMoveX();
}

void PanelMyPageScroll::OnPointerDown(eng::PointerEventData& e) {
  if (!isOn || isAnim) return;
  firstPos = e.position;
}

// Moves one icon per slide: isDragging blocks further steps until the tween completes. firstPos is
// not moved along, so a finger still dragging beyond kStepPixels steps again after the slide.
// Leftward movement raises selectNum, and the ends of the list stop it.
void PanelMyPageScroll::OnDrag(eng::PointerEventData& e) {
  if (!isOn || isDragging) return;
  const float x = e.position.x;
  int d = 0;
  if (x < firstPos.x - kStepPixels && selectNum < static_cast<int>(contents.size()) - 1) d = 1;
  else if (x > firstPos.x + kStepPixels && selectNum > 0) d = -1;
  if (d == 0) return;
  isAnim = true;
  isDragging = true;
  PlayEffect(SoundList::sound_common_sfx_swipe);
  if (contentTransform) {
    eng::Tweens::Kill(contentTransform.get());
    const float to = contentTransform->anchoredPosition.x - static_cast<float>(d) * contentSizeWidth;
    eng::Ref<PanelMyPageScroll> self(this);
    eng::DOAnchorPosX(contentTransform.get(), to, 0.25f).SetEase(eng::Ease::OutFlash).OnComplete([self] {
      if (self) self->isDragging = false;
    });
  } else {
    isDragging = false;
  }
  if (PanelMyPageScrollContent* c = At(selectNum)) c->Deactive(0.25f);
  selectNum += d;
  if (PanelMyPageScrollContent* c = At(selectNum)) c->Active(0.25f);
  SetButtons();
}

void PanelMyPageScroll::OnPointerUp(eng::PointerEventData& e) {
  (void)e;
  if (isOn) isAnim = false;
}

void PanelMyPageScroll::Click_Select() {
  eng::Debug::Log("Click_Select");
  PlayEffect(SoundList::sound_skin_btn_equip);
  if (!IsOwned(selectNum)) return;  // a button left over from a buy cannot choose an icon not owned
  // Select saves the choice before OffScroll reads it back; the other way round the panel would
  // return to the old icon.
  if (PanelMyPageScrollContent* c = At(selectNum)) c->Select();
  OffScroll();
  if (onRest) onRest();
}

void PanelMyPageScroll::Click_Buy() {
  eng::Debug::Log("Click_Buy");
  if (PanelMyPageScrollContent* c = At(selectNum)) c->BuyItem();
}

void PanelMyPageScroll::Own(int id) {
  UnlockIconByNum(id);
  SetButtons();
  OffScroll();
  if (onRest) onRest();
}

void PanelMyPageScroll::BuyItem() {
  if (!AtHome()) return;
  PanelMyPageScrollContent* c = At(selectNum);
  if (!c || IsOwned(selectNum)) return;
  // The id is kept apart from selectNum, which Own resets through OffScroll and which can change
  // while a video plays.
  const int id = selectNum;
  switch (c->costType) {
    case CostType::Coin: {
      UserProgress& progress = UserProgress::Current();
      if (progress.Coins() < c->cost) {
        NotEnoughCoins();
        return;
      }
      {
        // The price and the icon land together, or neither does.
        eng::PrefsBatch batch("avatar bought with coins");
        // Locals end in reverse order, so the deferred save finishes while the batch is still
        // open, and both are done before the counter and buttons are refreshed. The unlock is
        // repeated in Own, where it writes the same value.
        UserProgress::DeferredSave save(progress);
        progress.SetCoins(progress.Coins() - c->cost);
        UnlockIconByNum(id);
      }
      if (CoinGem* counter = Counter()) counter->SetCoin();
      Own(id);
      PlayEffect(SoundList::sound_common_sfx_gem);
      break;
    }
    case CostType::Gem: {
      if (GameData::Gem() < c->cost) {
        NotEnoughGems();
        return;
      }
      {
        eng::PrefsBatch batch("avatar bought with gems");
        GameData::SetGem(GameData::Gem() - c->cost);
        UnlockIconByNum(id);
      }
      if (CoinGem* counter = Counter()) counter->SetGem();
      Own(id);
      PlayEffect(SoundList::sound_common_sfx_gem);
      break;
    }
    case CostType::Ads: {
      GameManager* gm = GameManager::Instance();
      if (!gm || !platform::RewardedAds::IsRewardedVideoAvailable()) return;
      // Set before the video is asked for, and its release is requested in the callback whether or
      // not the video was watched. Without a manager or an available video the method has returned
      // before this point.
      gm->switch_Ads_playing = true;
      const std::string placement = kPlacementPrefix + std::to_string(id);
      gm->Record_RV_Placement(placement);
      eng::Ref<PanelMyPageScroll> self(this);
      platform::RewardedAds::ShowRewardedVideo(placement, [self, id](bool watched) {
        if (PanelMyPageScroll* s = self.get()) s->VideoClosed(id, watched);
        else if (watched) PlayerPrefs2::SetBool(UnlockKey(id), true);  // the page closed while the video ran
        if (GameManager* g = GameManager::Instance()) g->Delay_Switch_Ads_playing_false();
      });
      break;
    }
    case CostType::Default:
      break;
  }
}

// A video not watched unlocks nothing; a watched one unlocks the id it was started for, even if
// another icon is now in view.
void PanelMyPageScroll::VideoClosed(int id, bool watched) {
  if (!watched) return;
  Own(id);
  PlayEffect(SoundList::sound_common_sfx_gem);
}
