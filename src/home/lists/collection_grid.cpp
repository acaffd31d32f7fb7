/*
 * Shows the trophies of each year as a recycled list of rows, with a grid of month cells inside
 * each row. ResetYears makes one empty model per year; the first time a row is bound, its month
 * flags are read from the saved preferences and kept in the model, and later bindings reuse them.
 * Rows and cells are reused for other years, so each binding has to set whatever an earlier one
 * may have changed. A Go click stores the date in the game manager first, then passes onGo from
 * cell to grid to list.
 */
#include "home/lists/collection_grid.h"

#include <algorithm>
#include <cstdio>

#include "core/game_manager.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace lists {
namespace {
using P = eng::PlayerPrefs;

// The spelling is data as well as display: a cell model carries its month as this text, and
// MonthNumber turns it back into a number by exact comparison.
const char* const kMonths[12] = {"Jan.", "Feb.", "Mar.", "Apr.", "May", "Jun.", "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};

// Gives null and logs an error when the root, the child or its component is missing, so users of
// the result test it before use.
template <class T>
T* Find(eng::GameObject* root, const std::string& path) {
  eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
  T* c = t ? t->gameObject()->GetComponent<T>() : nullptr;
  if (!c) eng::Debug::LogError("[Collection] The template has no '" + path + "'");
  return c;
}

template <class R>
void Show(const R& ref, bool on) {
  if (ref) ref->gameObject()->SetActive(on);
}

// std::stoi throws on text without a leading number and on overflow; both become 0 here. Trailing
// text is ignored, so "2024x" gives 2024.
int ParseInt(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (...) {
    return 0;
  }
}

bool Won(const std::string& kind, int year, int month) { return P::GetInt(TrophyMonthKey(kind, year, month), 0) == 1; }
}  // namespace

std::string MonthAbbreviation(int month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : kMonths[11]; }

int MonthNumber(const std::string& abbreviation) {
  // December is left out of the search because it is the fallback: "Nov." matches at i = 10 and
  // gives 11, while "Dec." runs through to 12.
  for (int i = 0; i < 11; ++i)
    if (abbreviation == kMonths[i]) return i + 1;
  return 12;
}

std::string TrophyMonthKey(const std::string& kind, int year, int month) {
  char buf[64];
  // The month is padded to two digits, so Gold, 2024 and 3 give
  // "numberOfTrophies_Gold_Month_202403". Saved trophies are found by this exact text, so a
  // changed format would no longer find them.
  std::snprintf(buf, sizeof buf, "numberOfTrophies_%s_Month_%04d%02d", kind.c_str(), year, month);
  return buf;
}

// --- month cells ----------------------------------------------------------------------------

void MyCellViewsHolder::CollectViews() {
  eng::GameObject* r = root.get();
  titleText = Find<eng::Text>(r, "TitleText");
  image = Find<eng::Image>(r, "BackgroundImage");
  textYear = Find<eng::Text>(r, "Text_Year");
  textMonth = Find<eng::Text>(r, "Text_Month");
  imageTrophy_Gold = Find<eng::Image>(r, "Trophy_Gold");
  imageTrophy_Silver = Find<eng::Image>(r, "Trophy_Silver");
  imageTrophy_Bronze = Find<eng::Image>(r, "Trophy_Bronze");
  imageTrophy_bg = Find<eng::Image>(r, "Trophy_bg");
  imageTrophy_question = Find<eng::Image>(r, "Trophy_question");
  button_Go = Find<eng::Button>(r, "Button_Go");
}

void MyCellViewsHolder::UpdateViews(const MyCellModel& m) {
  if (titleText) titleText->text = "";
  if (image) image->color = m.color;
  if (textYear) {
    textYear->text = m.data_year;
    textYear->color = eng::Color::white();
  }
  if (textMonth) {
    textMonth->text = m.data_month;
    textMonth->color = eng::Color::white();
  }
  numYear = ParseInt(m.data_year);
  // Trophies nest: silver only with bronze, gold only with both.
  const bool bronze = m.date_trophy_bronze;
  const bool silver = bronze && m.date_trophy_silver;
  const bool gold = silver && m.date_trophy_gold;
  Show(imageTrophy_Bronze, bronze);
  Show(imageTrophy_Silver, silver);
  Show(imageTrophy_Gold, gold);
  // The placeholder depends on bronze alone: a month with only the gold flag set still shows the
  // question mark.
  Show(imageTrophy_bg, !bronze);
  Show(imageTrophy_question, !bronze);
  const eng::DateTime now = eng::DateTime::Now();
  // Within the current year the month decides. In June, July to December turn grey and lose their
  // Go button, June gets a tint, and January to May are white. These colours replace the model's
  // colour set above.
  if (m.data_year == std::to_string(now.Year())) {
    numMonth = MonthNumber(m.data_month);
    if (numMonth > now.Month()) {
      if (image) image->color = {0.7f, 0.7f, 0.7f, 1};
      Show(button_Go, false);
    } else if (numMonth == now.Month()) {
      if (image) image->color = {0.6f, 1, 1, 1};
      Show(button_Go, true);
    } else {
      if (image) image->color = {1, 1, 1, 1};
      Show(button_Go, true);
    }
  } else if (numYear > now.Year()) {
    return;
  } else {
    numMonth = MonthNumber(m.data_month);
    if (image) image->color = {1, 1, 1, 1};
    // Go is switched on explicitly because this cell may have shown a month still to come, with
    // the button hidden, before it was reused.
    Show(button_Go, true);
  }
}

void MyCellViewsHolder::OnButton_Go_Clicked() {
  // Reads the year and month left by UpdateViews, so a reused cell opens the month it shows at the
  // time of the click.
  if (GameManager* gm = GameManager::Instance()) gm->go_date_DailyChallenge = eng::DateTime(numYear, numMonth, 1);
}

void ChildCollectionGridLumo::Init() { initialized_ = true; }

void ChildCollectionGridLumo::SetItemsAndUpdate(const std::vector<MyCellModel>& items) {
  Data = items;
  NotifyAdapter();
}

void ChildCollectionGridLumo::ClearItemsAndUpdate() {
  Data.clear();
  NotifyAdapter();
}

void ChildCollectionGridLumo::NotifyAdapter() {
  // Before Init the data is stored but no cells are made.
  if (!initialized_) return;
  const int n = static_cast<int>(Data.size());
  while (static_cast<int>(cells_.size()) < n) {
    auto cell = std::make_unique<MyCellViewsHolder>();
    cell->root = eng::GameObject::Instantiate(cellPrefab, transform());
    if (!cell->root) return;
    cell->CollectViews();
    if (cell->button_Go) {
      // The raw pointer stays valid when cells_ grows, because the vector moves the unique_ptrs
      // and not the holders they own. The listener is added once per cell, not per binding, so a
      // reused cell does not fire twice.
      MyCellViewsHolder* raw = cell.get();
      eng::Ref<ChildCollectionGridLumo> self(this);
      cell->button_Go->onClick.AddListener([raw, self] {
        raw->OnButton_Go_Clicked();
        if (self && self->onGo) self->onGo();
      });
    }
    cells_.push_back(std::move(cell));
  }
  // Runs over all cells, not just the used ones: with twelve cells and empty Data, all twelve are
  // hidden and kept for the next year.
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
    MyCellViewsHolder& c = *cells_[static_cast<size_t>(i)];
    const bool used = i < n;
    if (c.root) c.root->SetActive(used);
    c.ItemIndex = used ? i : -1;
    if (used) c.UpdateViews(Data[static_cast<size_t>(i)]);
  }
}

// --- year rows ------------------------------------------------------------------------------

void ChildAdapterViewsHolder::CollectViews() {
  titleText = Find<eng::Text>(root.get(), "TitleText");
  childGrid = Find<ChildCollectionGridLumo>(root.get(), "ChildGrid");
}

void ChildAdapterViewsHolder::UpdateViews(const ChildAdapterModel& model) {
  if (titleText) titleText->text = model.title;
}

void CollectionGridLumo::Start() { ListAdapter::Start(); }

void CollectionGridLumo::ResetYears() {
  const int Y = eng::DateTime::Now().Year();
  Data.clear();
  // In 2024 this gives 2024 - 2021 = 3 rows: 2024, 2023 and 2022. A clock set before 2022 gives no
  // rows. The new models are unbuilt, so trophies are read again.
  for (int i = 0; i < std::max(Y - (kFirstYear - 1), 0); ++i) Data.push_back({std::to_string(Y - i), {}, false});
  ResetItems(static_cast<int>(Data.size()), false, true);
}

std::unique_ptr<ViewsHolder> CollectionGridLumo::CreateViewsHolder(int) {
  auto h = std::make_unique<ChildAdapterViewsHolder>();
  h->root = InstantiateItem();
  if (!h->root) return nullptr;
  h->CollectViews();
  if (h->childGrid) {
    // Must come before the first SetItemsAndUpdate, which would otherwise show nothing.
    h->childGrid->Init();
    eng::Ref<CollectionGridLumo> self(this);
    h->childGrid->onGo = [self] {
      if (self && self->onGo) self->onGo();
    };
  }
  return h;
}

void CollectionGridLumo::UpdateViewsHolder(ViewsHolder& holder) {
  auto& h = static_cast<ChildAdapterViewsHolder&>(holder);
  if (h.ItemIndex < 0 || h.ItemIndex >= static_cast<int>(Data.size())) return;
  ChildAdapterModel& model = Data[static_cast<size_t>(h.ItemIndex)];
  // The title goes first, since building the cells reads the year back from the title text.
  h.UpdateViews(model);
  if (model.built) {
    if (h.childGrid) h.childGrid->SetItemsAndUpdate(model.items);
  } else {
    CreteRandomItemsForChildScrollView(h, model, MAX_ITEMS_ALLOWED_IN_CHILD);
  }
}

// Despite the name, nothing is random: the flags come from saved preferences. k = 0 is December
// and k = 11 January, so count must not exceed 12.
void CollectionGridLumo::CreteRandomItemsForChildScrollView(ChildAdapterViewsHolder& h, ChildAdapterModel& model, int count) {
  int t = h.childGrid ? h.childGrid->GetItemsCount() : 0;
  const int year = ParseInt(h.titleText ? h.titleText->text : model.title);
  std::vector<MyCellModel> cells;
  for (int k = 0; k < count; ++k) {
    const int month = 12 - k;
    MyCellModel c;
    c.title = std::to_string(t++);
    c.data_year = h.titleText ? h.titleText->text : model.title;
    c.data_month = MonthAbbreviation(month);
    c.date_trophy_gold = Won("Gold", year, month);
    c.date_trophy_silver = Won("Silver", year, month);
    c.date_trophy_bronze = Won("Bronze", year, month);
    cells.push_back(std::move(c));
  }
  model.items = cells;
  // From here on the row shows the stored flags, so a trophy won later appears only after the
  // models are made anew, as ResetYears does.
  model.built = true;
  if (h.childGrid) h.childGrid->SetItemsAndUpdate(cells);
}

void CollectionGridLumo::OnBeforeRecycleOrDisableViewsHolder(ViewsHolder& holder, int) {
  auto& h = static_cast<ChildAdapterViewsHolder&>(holder);
  // The month grid shows all twelve cells at once, so it has no scroll to take home.
  if (h.childGrid) h.childGrid->ClearItemsAndUpdate();
}

}  // namespace lists
