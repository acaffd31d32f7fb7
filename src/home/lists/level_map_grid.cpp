/*
 * Binds recycled list rows to journey levels and keeps the header texts in step with the stored
 * progress. A full bind runs in a fixed order: the adapter first refreshes the maximum, the
 * player's row and the score in the GameManager, then the title pass reads them for the number,
 * chests and lines, and the flags pass uses the passed count cached by the title pass to style the
 * node. Chest state lives in PlayerPrefs, one integer per chest, while the data table decides
 * which chests exist. A click hands the chosen chest to the GameManager and opens a popup.
 */
#include "home/lists/level_map_grid.h"

#include <algorithm>
#include <cstdio>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "home/lists/your_row_count_up.h"
#include "platform/data_table.h"
#include "ui/popup_manager.h"

namespace lists {
namespace {
using P = eng::PlayerPrefs;

constexpr const char* kTable = "Journey_Rewards_Level";
const eng::Color kClaimed1{0.4f, 0, 0.8f, 1};
const eng::Color kClaimed2{0.5f, 0, 0.5f, 1};
const eng::Color kClaimable{0, 1, 1, 1};
const eng::Color kLockedChest{0.35f, 0.55f, 0.55f, 1};

// A missing root, node or component gives null plus an error line, so callers test the pointer
// before use and the rest of the row can still be bound.
template <class T>
T* Find(eng::GameObject* root, const std::string& path) {
  eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
  T* c = t ? t->gameObject()->GetComponent<T>() : nullptr;
  if (!c) eng::Debug::LogError("[LevelMap] The row has no '" + path + "'");
  return c;
}

template <class R>
void Show(const R& ref, bool on) {
  if (ref) ref->gameObject()->SetActive(on);
}

GameManager* GM() { return GameManager::Instance(); }

bool InPlayScene() {
  PlayManager* pm = PlayManager::Instance();
  return pm && pm->sceneType == SceneType::Play;
}
}  // namespace

// --- rows -----------------------------------------------------------------------------------

void LevelMapViewsHolder::CollectViews() {
  eng::GameObject* r = root.get();
  backgroundImage = Find<eng::Image>(r, "Background");
  levelLine_Left = Find<eng::Image>(r, "LevelLine_Left");
  levelLine_Right = Find<eng::Image>(r, "LevelLine_Right");
  levelLine_Top = Find<eng::Image>(r, "LevelLine_Top");
  levelLine_Bottom = Find<eng::Image>(r, "LevelLine_Bottom");
  levelText = Find<eng::Text>(r, "TitlePanel/LevelText");
  nameText = Find<eng::Text>(r, "TitlePanel/NameText");
  scoreText = Find<eng::Text>(r, "TitlePanel/ScoreText");
  levelImage = Find<eng::Image>(r, "TitlePanel/LevelImage");
  levelImage_Lock = Find<eng::Image>(r, "TitlePanel/LevelImage_Lock");
  levelImage_Checker = Find<eng::Image>(r, "TitlePanel/LevelImage_Checker");
  // The reward containers are looked up without an error line of their own; a missing one leaves
  // its reference null. The row root must exist by now, which CreateViewsHolder checks before
  // calling this method.
  if (eng::Transform* t = r->transform()->Find("TitlePanel/Reward_1")) Reward_1 = t->gameObject()->rectTransform();
  if (eng::Transform* t = r->transform()->Find("TitlePanel/Reward_2")) Reward_2 = t->gameObject()->rectTransform();
  Reward_1_BgImage = Find<eng::Image>(r, "TitlePanel/Reward_1/Reward_1_BgImage");
  Reward_1_ChestImage = Find<eng::Image>(r, "TitlePanel/Reward_1/Reward_1_ChestImage");
  Button_Reward_1 = Find<eng::Button>(r, "TitlePanel/Reward_1/Button_Reward_1");
  Reward_1_CheckImage = Find<eng::Image>(r, "TitlePanel/Reward_1/Reward_1_CheckImage");
  Reward_1_LockImage = Find<eng::Image>(r, "TitlePanel/Reward_1/Reward_1_LockImage");
  Reward_2_BgImage = Find<eng::Image>(r, "TitlePanel/Reward_2/Reward_2_BgImage");
  Reward_2_ChestImage = Find<eng::Image>(r, "TitlePanel/Reward_2/Reward_2_ChestImage");
  Button_Reward_2 = Find<eng::Button>(r, "TitlePanel/Reward_2/Button_Reward_2");
  Reward_2_CheckImage = Find<eng::Image>(r, "TitlePanel/Reward_2/Reward_2_CheckImage");
  Reward_2_LockImage = Find<eng::Image>(r, "TitlePanel/Reward_2/Reward_2_LockImage");
  UpdatelevelForYou();
}

// Loads the stored score and leaves the level count untouched. The title pass later replaces the
// score with the GameManager's value, or 0 without one.
void LevelMapViewsHolder::UpdatelevelForYou() { scoreForYou = P::GetInt("LevelMap_scoreForYou", 0); }

// With a maximum of 50, row 43 shows level 7.
int LevelMapViewsHolder::Level() const {
  GameManager* gm = GM();
  return (gm ? gm->levelForYou_LevelMapMax : LevelMapGridLumo::kDefaultLevelMax) - ItemIndex;
}

void LevelMapViewsHolder::UpdateTitleByItemIndex(const MyModel&) {
  GameManager* gm = GM();
  const int L = Level();
  // The GameManager holds the player's row rather than the passed count, so the subtraction turns
  // it back: maximum 50 and row 39 give 11 levels passed. UpdateChest and UpdateViewsFlags depend
  // on this field, so it is set before either runs.
  levelForYou = gm ? gm->levelForYou_LevelMapMax - gm->levelForYou_LevelMap : 0;
  scoreForYou = gm ? gm->scoreForYou_LevelMap : 0;
  if (levelText) levelText->text = std::to_string(L);
  const bool has1 = LevelMapGridLumo::ChestExists(L, 1), has2 = LevelMapGridLumo::ChestExists(L, 2);
  // Visibility is written for both outcomes, because a reused row still carries the state of the
  // level it showed before.
  if (Reward_1) Reward_1->gameObject()->SetActive(has1);
  Show(levelLine_Left, has1);
  if (Reward_2) Reward_2->gameObject()->SetActive(has2);
  Show(levelLine_Right, has2);
  if (has1) UpdateChest(1, L);
  if (has2) UpdateChest(2, L);
  UpdatePathLines(false);
}

// Puts one chest into one of three states: locked while its level is above the passed count,
// claimable when the level is passed and the stored value is 0, claimed when the value is 1. With
// 11 levels passed, level 12 is locked and level 11 can be claimed. Other stored values leave the
// widgets as they are.
void LevelMapViewsHolder::UpdateChest(int chest, int L) {
  const std::string key = LevelMapGridLumo::RewardKey(L, chest);
  auto& lock = chest == 1 ? Reward_1_LockImage : Reward_2_LockImage;
  auto& check = chest == 1 ? Reward_1_CheckImage : Reward_2_CheckImage;
  auto& button = chest == 1 ? Button_Reward_1 : Button_Reward_2;
  auto& bg = chest == 1 ? Reward_1_BgImage : Reward_2_BgImage;
  const eng::Color claimed = chest == 1 ? kClaimed1 : kClaimed2;
  const int P_ = levelForYou;
  auto claimable = [&] {
    Show(lock, false);
    Show(check, false);
    Show(button, true);
    if (button) {
      // Each binding replaces the click, so it always acts on the level shown now.
      button->onClick.RemoveAllListeners();
      LevelMapViewsHolder* self = this;
      // Chest and level are captured by value, since both are parameters that are gone by the time
      // the click arrives.
      button->onClick.AddListener([self, chest, L] {
        if (chest == 1)
          self->OnButton_Reward_1_Clicked(L);
        else
          self->OnButton_Reward_2_Clicked(L);
      });
    }
    if (bg) bg->color = kClaimable;
  };
  // The first bind of a chest creates its key with 0. The click handlers ignore a chest without a
  // key, so this has to come before its button can work.
  if (!P::HasKey(key)) {
    P::SetInt(key, 0);
    P::Save();
    if (L > P_) {
      Show(lock, true);
      Show(check, false);
      Show(button, false);
      if (bg) bg->color = claimed;
    } else {
      claimable();
    }
    return;
  }
  const int v = P::GetInt(key, 0);
  if (v == 0 && L > P_) {
    Show(lock, true);
    Show(check, false);
    Show(button, false);
  } else if (v == 0) {
    claimable();
  } else if (v == 1) {
    Show(lock, false);
    Show(check, true);
    Show(button, false);
    if (bg) bg->color = claimed;
  }
}

void LevelMapViewsHolder::ShowClaimed(int chest) {
  Show(chest == 1 ? Reward_1_LockImage : Reward_2_LockImage, false);
  Show(chest == 1 ? Reward_1_CheckImage : Reward_2_CheckImage, true);
  Show(chest == 1 ? Button_Reward_1 : Button_Reward_2, false);
}

void LevelMapViewsHolder::UpdateViewsFlags(const LevelMapParams& p, int indexForLevel) {
  GameManager* gm = GM();
  const int M = gm ? gm->levelForYou_LevelMapMax : LevelMapGridLumo::kDefaultLevelMax;
  // indexForLevel is the row index plus one, so this is the shown level minus one. With maximum 50
  // and 11 levels passed, row 38 gives 50 - 39 = 11 and is the current level 12; row 39 gives 10
  // and is passed; row 37 gives 12 and is locked.
  const int below = M - indexForLevel;
  Show(levelImage, true);
  // An index beyond the list falls back to the first sprite and an empty list gives a default
  // sprite, so a short levelImages list is not read out of range.
  auto sprite = [&](size_t i) -> eng::Sprite {
    if (p.levelImages.empty()) return {};
    return p.levelImages[i < p.levelImages.size() ? i : 0];
  };
  auto chests = [&](eng::Color c) {
    if (Reward_1_BgImage) Reward_1_BgImage->color = c;
    if (Reward_2_BgImage) Reward_2_BgImage->color = c;
  };
  float scale = 1;
  if (below == levelForYou) {
    Show(levelImage_Lock, false);
    Show(levelImage_Checker, false);
    if (levelImage) levelImage->sprite = sprite(1);
    if (backgroundImage) backgroundImage->color = {1, 1, 1, 1};
    chests(kClaimed1);
  } else if (below < levelForYou) {
    scale = 0.9f;
    Show(levelImage_Lock, false);
    Show(levelImage_Checker, true);
    chests(kClaimed1);
    if (levelImage) levelImage->sprite = sprite(p.levelImages.size() < 3 ? 0 : 2);
    if (backgroundImage) backgroundImage->color = {1, 1, 1, 0};
  } else {
    scale = 0.8f;
    Show(levelImage_Lock, true);
    Show(levelImage_Checker, false);
    chests(kLockedChest);
    if (levelImage) levelImage->sprite = sprite(0);
    if (backgroundImage) backgroundImage->color = {1, 1, 1, 0};
  }
  // Written in all three cases, because a reused row keeps the scale of its last level.
  if (levelImage) levelImage->transform()->SetLocalScale({scale, scale, 1});
  UpdatePathLines(true);
}

// A full bind comes through here twice, from the title pass and then from the flags pass. The
// parameter lets the second call alone start the fill animation; an index shift runs just the
// title pass and starts none.
void LevelMapViewsHolder::UpdatePathLines(bool flagsPass) {
  GameManager* gm = GM();
  const int M = gm ? gm->levelForYou_LevelMapMax : LevelMapGridLumo::kDefaultLevelMax;
  const int i = ItemIndex, Pn = levelForYou;
  if (i == Pn + 1) {
    Show(levelLine_Top, true);
    Show(levelLine_Bottom, true);
    if (levelLine_Top) {
      levelLine_Top->fillAmount = 0;
      if (flagsPass) {
        // Ends a tween left from an earlier bind, so that two of them do not write the same fill
        // amount.
        topLineTween.Kill();
        // The tween outlives this call, so its callbacks hold their own reference to the line and
        // test it before use.
        eng::Ref<eng::Image> line = levelLine_Top;
        topLineTween = eng::Tween::To(
            line.get(), [line] { return line ? line->fillAmount : 1.f; },
            [line](float v) {
              if (line) line->fillAmount = v;
            },
            1.f, 3.f);
      }
    }
  } else if (i >= 2 && i < M) {
    Show(levelLine_Top, true);
    if (levelLine_Top) levelLine_Top->fillAmount = 0;
    Show(levelLine_Bottom, true);
  } else if (i == M) {
    Show(levelLine_Top, false);
    Show(levelLine_Bottom, false);
  } else if (i <= 0) {
    Show(levelLine_Top, true);
    if (levelLine_Top) levelLine_Top->fillAmount = 1;
    Show(levelLine_Bottom, true);
  }
}

// Gives the GameManager the level and a reward index, 4 here and 5 for the second chest, before
// the popup is shown, so both are in place when it opens. A missing key ends the click with no
// change; a nonzero value skips the popup and just applies the claimed look.
void LevelMapViewsHolder::OnButton_Reward_1_Clicked(int level_num) {
  const std::string key = LevelMapGridLumo::RewardKey(level_num, 1);
  if (!P::HasKey(key)) return;
  if (P::GetInt(key, 0) == 0) {
    if (GameManager* gm = GM()) {
      gm->levelReward_Granted = level_num;
      gm->indexReward_Granted = 4;
    }
    if (Kvo::PopupManager* popups = Kvo::PopupManager::Current()) popups->Show("reward_granted");
  }
  // Shows the check mark at once instead of waiting for a rebind. The stored value is read in this
  // handler but not written.
  ShowClaimed(1);
}

void LevelMapViewsHolder::OnButton_Reward_2_Clicked(int level_num) {
  const std::string key = LevelMapGridLumo::RewardKey(level_num, 2);
  if (!P::HasKey(key)) return;
  if (P::GetInt(key, 0) == 0) {
    if (GameManager* gm = GM()) {
      gm->levelReward_Granted = level_num;
      gm->indexReward_Granted = 5;
    }
    if (Kvo::PopupManager* popups = Kvo::PopupManager::Current()) popups->Show("reward_granted");
  }
  ShowClaimed(2);
}

// --- adapter --------------------------------------------------------------------------------

std::string LevelMapGridLumo::RewardKey(int level, int chest) {
  // The text is a PlayerPrefs key, so another format would lose track of claims already stored.
  // The longest case takes 13 + 11 + 8 + 11 characters and a terminator, 44 of the 64 bytes.
  char buf[64];
  std::snprintf(buf, sizeof buf, "JourneyLevel_%05d_Reward_%d", level, chest);
  return buf;
}

// One amount above zero among the four columns is enough. Chest 1 reads Reward_1_Coin,
// Reward_1_Booster_1 and so on, with 0 as the default.
bool LevelMapGridLumo::ChestExists(int level, int chest) {
  const platform::DataTable& t = platform::DataTable::Get(kTable);
  const std::string n = "Reward_" + std::to_string(chest) + "_";
  for (const char* f : {"Coin", "Booster_1", "Booster_2", "Booster_3"})
    if (t.GetInt(level, n + f, 0) > 0) return true;
  return false;
}

// A best level of 12 gives 11; the floor keeps a best level of 0 from giving -1.
int LevelMapGridLumo::PassedLevels() { return std::max(GameData::BestStageLevel() - 1, 0); }

void LevelMapGridLumo::Start() {
  // Created before the base Start, which raises Initialized, so a listener to that event can
  // already use Data.
  if (!Data) Data = std::make_unique<ListData<MyModel>>(this, true);
  ListAdapter::Start();
}

void LevelMapGridLumo::ChangeItemsCount(ItemCountChangeMode mode, int count, int index, bool endEdgeStationary,
                                        bool keepVelocity) {
  ListAdapter::ChangeItemsCount(mode, count, index, endEdgeStationary, keepVelocity);
  // Raised after the base call, so listeners see the new rows. It also fires when the base method
  // turned the change down.
  OnItemsUpdated.Raise();
}

std::unique_ptr<ViewsHolder> LevelMapGridLumo::CreateViewsHolder(int) {
  auto h = std::make_unique<LevelMapViewsHolder>();
  h->root = InstantiateItem();
  // A null result makes Bind log the failure and leave the item without a row.
  if (!h->root) return nullptr;
  h->CollectViews();
  return h;
}

void LevelMapGridLumo::UpdateViewsHolder(ViewsHolder& holder) {
  auto& h = static_cast<LevelMapViewsHolder&>(holder);
  const MyModel model = Data && h.ItemIndex < Data->Count() ? (*Data)[h.ItemIndex] : MyModel{};
  if (h.backgroundImage) h.backgroundImage->color = model.color;
  // Must precede both passes: it refreshes the GameManager fields from which they derive the level
  // and the passed count.
  UpdatelevelForYouText();
  h.UpdateTitleByItemIndex(model);
  h.UpdateViewsFlags(params, h.ItemIndex + 1);
}

void LevelMapGridLumo::OnItemIndexChangedDueInsertOrRemove(ViewsHolder& shifted, int, bool, int) {
  auto& h = static_cast<LevelMapViewsHolder&>(shifted);
  // The shifted row now stands for another level, so its number, chests and click targets are
  // redone from the new index.
  h.UpdateTitleByItemIndex(Data && h.ItemIndex < Data->Count() ? (*Data)[h.ItemIndex] : MyModel{});
}

void LevelMapGridLumo::ShowHeader(int level, int score) {
  if (levelForYouText) levelForYouText->text = std::to_string(level);
  if (scoreForYouText) scoreForYouText->text = std::to_string(score);
}

// Counts the header up in a play scene with game_mode 0. Elsewhere, or without a GameManager, it
// sets the texts at once.
void LevelMapGridLumo::UpdatelevelForYouText() {
  GameManager* gm = GM();
  const int M = P::GetInt("LevelMap_levelMax", kDefaultLevelMax);
  const int Pn = PassedLevels();
  if (!P::HasKey("LevelMap_levelForYou")) {
    P::SetInt("LevelMap_levelForYou", Pn);
    P::Save();
  }
  const int S = P::GetInt("LevelMap_scoreForYou", 0);
  if (gm) {
    gm->levelForYou_LevelMapMax = M;
    // Kept as a row index: maximum 50 and 11 levels passed give 39, the row that shows level 11.
    gm->levelForYou_LevelMap = M - Pn;
    gm->scoreForYou_LevelMap = S;
  }
  if (!InPlayScene() || !gm || gm->game_mode != 0) {
    ShowHeader(Pn, S);
    // Every row binding comes here: the keys are written only when they change.
    StoreYourRow("LevelMap_levelForYou_old", Pn, "LevelMap_scoreForYou_old", S);
    return;
  }
  // Binding several rows calls this several times. The first call starts the count-up and the flag
  // drops the others until the delay clears it.
  if (onShowingRankScore) return;
  onShowingRankScore = true;
  StartCoroutine(_Update_TextRankScoreForYou(Pn, S));
  StartCoroutine(_Update_EffectDelay(2.5f));
}

eng::Task LevelMapGridLumo::_Update_TextRankScoreForYou(int T, int U) {
  return CountUpYourRow("LevelMap_levelForYou_old", "LevelMap_scoreForYou_old", T, U, [this](int a, int b) { ShowHeader(a, b); });
}

// Runs beside the count-up without waiting for it; the delay alone decides when another one may
// start.
eng::Task LevelMapGridLumo::_Update_EffectDelay(float delayTime) {
  co_await eng::Delay(delayTime);
  onShowingRankScore = false;
}

}  // namespace lists
