#pragma once
// The two home level grids: every Classic stage level painted from the player's best level
// (locked, current with a pulse, just completed with a line fill, completed), and the journey
// challenges with the Classic level that unlocks each and a play button.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/text.h"
#include "home/grids/loop_grid_view.h"

class CtrHome;

// The made-up record behind each cell (the grid view's sample data).
struct ItemData {
  int mId = 0;
  std::string mName;
  std::string mIcon;
  int mStarCount = 0;
  std::string mDesc;
};

class DataSourceMgr {
 public:
  explicit DataSourceMgr(int count);
  ItemData* GetItemDataByIndex(int index);
  int TotalItemCount() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<ItemData> items_;
};

// --- classic level grid ---------------------------------------------------------------------------

class BaseRowColItem_Home : public eng::Component {
 public:
  eng::Ref<eng::Text> mNameText, mRowText, mColumnText, mDescText;
  eng::Ref<eng::Image> mIcon;
  eng::Ref<eng::Image> mStarIcon;
  eng::Ref<eng::Text> mStarCount;
  eng::Color mRedStarColor = eng::Color::FromRGBA8(236, 217, 103, 255);
  eng::Color mGrayStarColor = eng::Color::FromRGBA8(215, 215, 215, 255);
  eng::Ref<eng::Image> backgroundImage;
  eng::Ref<eng::Image> levelLine_Left, levelLine_Right, levelLine_Top, levelLine_Bottom;
  eng::Ref<eng::Text> levelText;
  eng::Ref<eng::Image> levelImage;
  eng::Ref<eng::Image> levelImage_Current, levelImage_Completed, levelImage_Lock, levelImage_Checker;
  eng::Ref<eng::GameObject> Challenge_1, Reward_1, Reward_2;
  ItemData* mItemData = nullptr;
  int mItemDataIndex = -1;
  int stage_Level_Max = 0;

  enum class State { Locked, Current, JustCompleted, Completed };
  static State StateFor(int level, int current);
  // The best stage level, at least 1 and at most the grid's last level.
  static int CurrentLevel(int stageLevelMax);

  void Init();
  void SetItemData(ItemData* itemData, int itemIndex, int row, int column);
  void SetStarCount(int count);
  void OnStarClicked();
  State state() const { return state_; }
  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The current level's pulse and a just-passed level's check run when the cell is shown; cells are
  // bound while their page is still hidden.
  void StartStateEffect();
  bool effectPending_ = false;
  bool effectRunning_ = false;  // hiding the cell stops it half way: it runs again when shown
  eng::Task _Update_EffectLevelCurrent();
  eng::Task _Update_CheckLevelCurrent();
  void ApplyScale(float r);
  State state_ = State::Locked;
};

class GridViewComplexDemoScript_Home : public eng::Component {
 public:
  eng::Ref<LoopGridView> mLoopGridView;
  int mTotalDataCount = 10000;
  std::unique_ptr<DataSourceMgr> mDataSourceMgr;

  void Start() override;
  void onScrollToLevelCurrent(int offset);
  bool WantsUpdate() const override { return false; }

 private:
  LoopGridViewItem* OnGetItemByRowColumn(LoopGridView* grid, int index, int row, int column);
  eng::Task _Defer_ScrollToLevelCurrent();
};

// --- journey challenge list ------------------------------------------------------------------------

class BaseHorizontalItem_Home : public eng::Component {
 public:
  eng::Ref<eng::Text> mNameText;
  eng::Ref<eng::Image> mIcon;
  eng::Ref<eng::Image> mButtonPlayIcon;
  eng::Ref<eng::Image> mPlayAdsIcon;
  eng::Ref<eng::Text> mStarCount;
  eng::Ref<eng::Text> mDesc, mDifficulty;
  eng::Ref<CtrHome> ctrHome;
  eng::Ref<eng::GameObject> unlock_Frame;
  eng::Ref<eng::Text> Text_Required_Level;
  int mItemDataIndex = -1;
  ItemData* mItemData = nullptr;

  // The lock stays while (best stage level - 1) / 5 <= index: challenge n opens at level 5n + 1.
  static bool Locked(int bestStageLevel, int index);

  void Init();
  void SetItemData(ItemData* itemData, int itemIndex);
  void SetStarCount(int count);
  void OnPlayClicked();
  bool WantsUpdate() const override { return false; }
};

class GridViewDemoScript_Home : public eng::Component {
 public:
  eng::Ref<LoopGridView> mLoopGridView;
  int mTotalDataCount = 10000;
  std::unique_ptr<DataSourceMgr> mDataSourceMgr;

  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  LoopGridViewItem* OnGetItemByRowColumn(LoopGridView* grid, int index, int row, int column);
};

// The levels page's three views (journey map, Classic levels, journey challenges) behind tabs.
class LevelsPageTabs : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> panels;
  std::vector<eng::Ref<eng::GameObject>> highlights;
  std::vector<eng::Ref<LoopGridView>> grids;  // per panel, null when it holds none
  int selected = 0;
  void Select(int index);
  bool WantsUpdate() const override { return false; }
};

namespace HomeLevelGrids {
// The classic grid on `classicParent`, the journey challenges on `challengeParent`; the grid
// components sit on `owner`, which stays active, so both start with the scene.
void Build(CtrHome* ctr, eng::GameObject* owner, eng::Transform* classicParent, eng::Transform* challengeParent);
}  // namespace HomeLevelGrids
