#pragma once
// The leaderboard computed on the device: the player's rank follows from one stored score
// (rank 1000000 - score / 2, at least 1), every other row gets a name from the two name tables, a
// flag and a score that fits its rank, running on without a gap around the player's "You" row.
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/task.h"
#include "engine/text.h"
#include "home/lists/list_adapter.h"
#include "home/lists/list_model.h"

namespace lists {

struct CountryFlag {
  eng::Sprite sprite;
  eng::Color color = eng::Color::white();
};

struct LeaderboardParams {
  std::vector<CountryFlag> countryFlags;
};

struct LeaderboardViewsHolder : ViewsHolder {
  eng::Ref<eng::Image> backgroundImage;
  eng::Ref<eng::Text> rankText, nameText, scoreText;
  eng::Ref<eng::Image> flagImage;
  int scoreForYou = 0;
  int rankForYou = 0;

  void CollectViews() override;
  void UpdateTitleByItemIndex(const MyModel& model);
  void UpdateViewsFlags(const LeaderboardParams& p, int indexForRank);
  void UpdateRankForYou();
};

class LeaderboardGridLumo : public ListAdapter {
 public:
  static constexpr int kRankedPlayers = 1000000;
  // The player's rank for a leaderboard score; never below 1.
  static int RankForScore(int score);
  // The generated row for rank index k: its name and its score.
  static std::string NameFor(int k);
  static int ScoreFor(int k);
  // Both name tables hold at least one name (checked once, with a log line when not).
  static bool NameTablesUsable();

  LeaderboardParams params;
  std::unique_ptr<ListData<MyModel>> Data;
  platform::Event<> OnItemsUpdated;
  eng::Ref<eng::Text> rankForYouText;
  eng::Ref<eng::Text> scoreForYouText;
  eng::Color youColor{1, 0.75f, 0, 1};
  bool onShowingRankScore = false;

  void Start() override;
  void ChangeItemsCount(ItemCountChangeMode mode, int count, int index = 0, bool endEdgeStationary = false,
                        bool keepVelocity = false) override;
  void UpdateRankForYouText();

 protected:
  std::unique_ptr<ViewsHolder> CreateViewsHolder(int itemIndex) override;
  void UpdateViewsHolder(ViewsHolder& holder) override;
  void OnItemIndexChangedDueInsertOrRemove(ViewsHolder& shifted, int oldIndex, bool wasInsert, int at) override;

 private:
  eng::Task _Update_TextRankScoreForYou(int rankForYou_f, int scoreForYou_f);
  eng::Task _Update_EffectDelay(float delayTime);
  void ShowHeader(int rank, int score);
};

}  // namespace lists
