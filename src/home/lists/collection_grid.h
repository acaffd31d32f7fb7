#pragma once
// The trophy collection: one row per year from this year back to 2022, each with a grid of the
// twelve months (December first) showing the daily-challenge trophies won that month, or a
// question mark when none was. A month's Go button sets the daily-challenge date to its first day.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/text.h"
#include "home/lists/list_adapter.h"

namespace lists {

struct MyCellModel {
  std::string title;
  eng::Color color = eng::Color::white();
  std::string data_year;
  std::string data_month;
  bool date_trophy_gold = false, date_trophy_silver = false, date_trophy_bronze = false;
  bool date_trophy_bg = true;
};

struct ChildAdapterModel {
  std::string title;
  std::vector<MyCellModel> items;
  bool built = false;
};

// Month abbreviation of 1..12 ("May" has no full stop) and back (anything else counts as 12).
std::string MonthAbbreviation(int month);
int MonthNumber(const std::string& abbreviation);
// "numberOfTrophies_Gold_Month_" + yyyy + MM, and Silver, Bronze.
std::string TrophyMonthKey(const std::string& kind, int year, int month);

class MyCellViewsHolder {
 public:
  eng::Ref<eng::GameObject> root;
  int ItemIndex = -1;
  eng::Ref<eng::Text> titleText;
  eng::Ref<eng::Image> image;
  eng::Ref<eng::Text> textYear, textMonth;
  eng::Ref<eng::Image> imageTrophy_Gold, imageTrophy_Silver, imageTrophy_Bronze, imageTrophy_bg, imageTrophy_question;
  eng::Ref<eng::Button> button_Go;
  int numYear = 0, numMonth = 0;

  void CollectViews();
  void UpdateViews(const MyCellModel& model);
  void OnButton_Go_Clicked();
};

// The month grid of one year row: its cells are made from one template and reused.
class ChildCollectionGridLumo : public eng::Component {
 public:
  eng::Prefab cellPrefab;
  std::vector<MyCellModel> Data;
  // Called after a Go button set the date.
  std::function<void()> onGo;

  void Init();
  bool IsInitialized() const { return initialized_; }
  void SetItemsAndUpdate(const std::vector<MyCellModel>& items);
  void ClearItemsAndUpdate();
  void NotifyAdapter();
  int GetItemsCount() const { return static_cast<int>(Data.size()); }
  MyCellViewsHolder* Cell(int i) { return i >= 0 && i < static_cast<int>(cells_.size()) ? cells_[static_cast<size_t>(i)].get() : nullptr; }
  int CellObjectCount() const { return static_cast<int>(cells_.size()); }

 private:
  bool initialized_ = false;
  std::vector<std::unique_ptr<MyCellViewsHolder>> cells_;
};

struct ChildAdapterViewsHolder : ViewsHolder {
  eng::Ref<eng::Text> titleText;
  eng::Ref<ChildCollectionGridLumo> childGrid;
  void CollectViews() override;
  void UpdateViews(const ChildAdapterModel& model);
};

class CollectionGridLumo : public ListAdapter {
 public:
  static constexpr int MAX_ITEMS_ALLOWED_IN_CHILD = 12;
  static constexpr int kFirstYear = 2022;

  std::vector<ChildAdapterModel> Data;
  std::function<void()> onGo;

  void Start() override;
  // One row per year from this year back to 2022 (the count asked for is not used).
  void ResetYears();
  void CreteRandomItemsForChildScrollView(ChildAdapterViewsHolder& viewsHolder, ChildAdapterModel& model, int count);

 protected:
  std::unique_ptr<ViewsHolder> CreateViewsHolder(int itemIndex) override;
  void UpdateViewsHolder(ViewsHolder& holder) override;
  void OnBeforeRecycleOrDisableViewsHolder(ViewsHolder& holder, int newItemIndex) override;
};

}  // namespace lists
