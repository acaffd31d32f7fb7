#pragma once
// The journey level map: one row per level, highest first (row i shows level M - i). A row's
// node shows the level passed, current or locked, path lines join the nodes, and up to two
// chests from the journey reward table can be claimed once the level is passed. Two header
// texts show the levels passed and the score; in a Classic game's play scene they count up from
// the values shown last time.
#include <memory>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/task.h"
#include "engine/text.h"
#include "engine/tween.h"
#include "home/lists/list_adapter.h"
#include "home/lists/list_model.h"

namespace lists {

struct LevelMapParams {
  // 0 locked node, 1 current node, 2 passed node.
  std::vector<eng::Sprite> levelImages;
};

class LevelMapGridLumo;

struct LevelMapViewsHolder : ViewsHolder {
  eng::Ref<eng::Image> backgroundImage, levelLine_Left, levelLine_Right, levelLine_Top, levelLine_Bottom;
  eng::Ref<eng::Text> levelText, nameText, scoreText;
  eng::Ref<eng::Image> levelImage, levelImage_Lock, levelImage_Checker;
  eng::Ref<eng::RectTransform> Reward_1, Reward_2;
  eng::Ref<eng::Image> Reward_1_BgImage, Reward_1_ChestImage, Reward_1_CheckImage, Reward_1_LockImage;
  eng::Ref<eng::Image> Reward_2_BgImage, Reward_2_ChestImage, Reward_2_CheckImage, Reward_2_LockImage;
  eng::Ref<eng::Button> Button_Reward_1, Button_Reward_2;
  int scoreForYou = 0;
  int levelForYou = 0;
  eng::Tween topLineTween;

  void CollectViews() override;
  void UpdateTitleByItemIndex(const MyModel& model);
  void UpdateViewsFlags(const LevelMapParams& p, int indexForLevel);
  void OnButton_Reward_1_Clicked(int level_num);
  void OnButton_Reward_2_Clicked(int level_num);
  void UpdatelevelForYou();
  // The level this row shows.
  int Level() const;

 private:
  void UpdateChest(int chest, int level);
  void ShowClaimed(int chest);
  void UpdatePathLines(bool flagsPass);
};

class LevelMapGridLumo : public ListAdapter {
 public:
  // Chest key of a level: "JourneyLevel_00007_Reward_1".
  static std::string RewardKey(int level, int chest);
  // Whether chest 1 or 2 of the level has a prize in the reward table.
  static bool ChestExists(int level, int chest);
  // Levels passed: max(best stage level - 1, 0).
  static int PassedLevels();
  static constexpr int kDefaultLevelMax = 50;

  LevelMapParams params;
  std::unique_ptr<ListData<MyModel>> Data;
  platform::Event<> OnItemsUpdated;
  eng::Ref<eng::Text> levelForYouText;
  eng::Ref<eng::Text> scoreForYouText;
  bool onShowingRankScore = false;

  void Start() override;
  void ChangeItemsCount(ItemCountChangeMode mode, int count, int index = 0, bool endEdgeStationary = false,
                        bool keepVelocity = false) override;
  void UpdatelevelForYouText();

 protected:
  std::unique_ptr<ViewsHolder> CreateViewsHolder(int itemIndex) override;
  void UpdateViewsHolder(ViewsHolder& holder) override;
  void OnItemIndexChangedDueInsertOrRemove(ViewsHolder& shifted, int oldIndex, bool wasInsert, int at) override;

 private:
  eng::Task _Update_TextRankScoreForYou(int levelForYou_f, int scoreForYou_f);
  eng::Task _Update_EffectDelay(float delayTime);
  void ShowHeader(int level, int score);
};

}  // namespace lists
