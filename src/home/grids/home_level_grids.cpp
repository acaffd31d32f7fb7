/*
 * Fills two scrolling grids, one of level tiles and one of challenge rows, with cells painted from
 * the player's best stage level, and builds the objects they are made of. Build creates each grid
 * view, its cell prefab and a script; the script's Start makes the sample records and gives the
 * grid a callback that turns an index into a bound cell. A cell gets Init once and then
 * SetItemData for each binding, in that order, because a tile's SetItemData reads the level cap
 * that Init copied from GameManager. Cells keep raw pointers into records owned by their script's
 * data source, so that source has to outlive them.
 */
#include "home/grids/home_level_grids.h"

#include <algorithm>

#include "core/brand_art.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/home_grids_config.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/sprite.h"
#include "engine/ui_builder.h"
#include "home/ctr_home.h"
#include "home/lists/nested_drag.h"
#include "ui/ui_style.h"

namespace {
using UB = eng::UIBuilder;
using eng::Color;

// Parts a prefab does not wire stay null and are skipped, as Challenge_1, Reward_1 and Reward_2
// are in the tiles built below. The whole game object is switched, so children follow.
void Show(const eng::Ref<eng::Image>& img, bool on) {
  if (img) img->gameObject()->SetActive(on);
}
void Show(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The sample records take their icons from a few of the game's own sprites.
const char* const kIcons[] = {"dice_1", "dice_2", "dice_3", "dice_4", "dice_5", "dice_6"};
}  // namespace

// A negative count gives an empty source. The vector takes its full size here and is never resized
// again, which keeps the pointers handed out by GetItemDataByIndex valid for as long as this
// object lives.
DataSourceMgr::DataSourceMgr(int count) {
  items_.resize(static_cast<size_t>(std::max(0, count)));
  for (size_t i = 0; i < items_.size(); ++i) {
    ItemData& d = items_[i];
    d.mId = static_cast<int>(i);
    d.mName = "Item" + std::to_string(i);
    // Icons repeat after six records: record 7 takes entry 1, "dice_2".
    d.mIcon = kIcons[i % std::size(kIcons)];
    d.mDesc = "Item Desc For Item " + std::to_string(i);
  }
}

// Returns null outside 0 to count - 1. The record stays owned by this object, and callers may
// write to it, as the star counter does.
ItemData* DataSourceMgr::GetItemDataByIndex(int index) {
  if (index < 0 || index >= TotalItemCount()) return nullptr;
  return &items_[static_cast<size_t>(index)];
}

// --- classic level cell ------------------------------------------------------------------------------

BaseRowColItem_Home::State BaseRowColItem_Home::StateFor(int level, int current) {
  // With current level 5, level 6 is Locked, 5 is Current, 4 is JustCompleted, and 3 and below are
  // Completed.
  if (level > current) return State::Locked;
  if (level == current) return State::Current;
  if (level == current - 1) return State::JustCompleted;
  return State::Completed;
}

// A cap below 1 means no cap is known, so only the lower limit applies. With a cap of 100, a best
// level of 120 gives 100 and the last tile stays the current one; a best level of 0 gives 1.
int BaseRowColItem_Home::CurrentLevel(int stageLevelMax) {
  int c = GameData::BestStageLevel();
  if (c < 1) c = 1;
  if (stageLevelMax >= 1 && c > stageLevelMax) c = stageLevelMax;
  return c;
}

// Must run once per view, since each call adds another click listener. The grid callback guards
// this with IsInitHandlerCalled.
void BaseRowColItem_Home::Init() {
  if (mStarIcon) {
    eng::Button* b = mStarIcon->gameObject()->GetComponent<eng::Button>();
    if (!b) b = mStarIcon->gameObject()->AddComponent<eng::Button>();
    b->transition = eng::Selectable::Transition::None;
    // The listener holds a Ref and tests it on each click, so it does nothing once the cell is
    // gone.
    eng::Ref<BaseRowColItem_Home> self(this);
    b->onClick.AddListener([self] {
      if (self) self->OnStarClicked();
    });
  }
  GameManager* gm = GameManager::Instance();
  // The cap is copied once, so it has to be published before a view's first setup. Without a
  // GameManager it is 0, which CurrentLevel takes as no upper limit.
  stage_Level_Max = gm ? gm->Stage_Level_Max : 0;
}

void BaseRowColItem_Home::OnStarClicked() {
  if (!mItemData) return;
  // Counts up to 99 and then wraps to 0. The count is kept in the record, not in the view, so it
  // is still there when the index is later bound to another view.
  mItemData->mStarCount = mItemData->mStarCount < 99 ? mItemData->mStarCount + 1 : 0;
  SetStarCount(mItemData->mStarCount);
}

void BaseRowColItem_Home::SetStarCount(int count) {
  if (mStarCount) mStarCount->text = std::to_string(count);
  if (mStarIcon) mStarIcon->color = count != 0 ? mRedStarColor : mGrayStarColor;
}

// Scales the tile and its number together, so the number keeps its proportion during the pulse.
void BaseRowColItem_Home::ApplyScale(float r) {
  if (levelImage) levelImage->transform()->SetLocalScale({r, r, 1});
  if (levelText) levelText->transform()->SetLocalScale({r, r, 1});
}

// Repaints everything that depends on the level, because the view may still carry the look of
// another one. With null itemData the labels, icon and star keep their old content, but the level
// state is still painted from itemIndex.
void BaseRowColItem_Home::SetItemData(ItemData* itemData, int itemIndex, int row, int column) {
  // A reused view drops what it was animating for its previous level.
  StopAllCoroutines();
  mItemData = itemData;
  mItemDataIndex = itemIndex;
  if (itemData) {
    if (mNameText) mNameText->text = itemData->mName;
    if (mDescText) mDescText->text = itemData->mDesc;
    if (mIcon) mIcon->sprite = eng::Sprite::Get(itemData->mIcon);
    SetStarCount(itemData->mStarCount);
  }
  if (mRowText) mRowText->text = "Row: " + std::to_string(row);
  if (mColumnText) mColumnText->text = "Column: " + std::to_string(column);
  // Indexes start at 0 and levels at 1, so index 11 is level 12.
  const int n = itemIndex + 1;
  if (levelText) levelText->text = std::to_string(n);
  // The state is worked out at binding time only; a change in the best level shows once the cell
  // is bound again.
  state_ = StateFor(n, CurrentLevel(stage_Level_Max));
  // A pulse stopped half way leaves the tile enlarged, so the scale is put back here.
  ApplyScale(1);
  // The ring is hidden for every state; the current level's pulse turns it on when it ends.
  if (levelImage_Current) levelImage_Current->gameObject()->SetActive(false);
  switch (state_) {
    case State::Locked:
      Show(backgroundImage, false);
      Show(levelImage_Completed, false);
      Show(levelImage_Lock, true);
      Show(levelImage_Checker, false);
      Show(levelLine_Top, false);
      break;
    case State::Current:
      Show(backgroundImage, false);
      Show(levelImage_Completed, false);
      Show(levelImage_Lock, false);
      Show(levelImage_Checker, false);
      Show(levelLine_Top, false);
      break;
    // The check mark is not touched here: _Update_CheckLevelCurrent hides it first and reveals it
    // together with the line.
    case State::JustCompleted:
      Show(backgroundImage, true);
      Show(levelImage_Completed, true);
      Show(levelImage_Lock, false);
      Show(levelLine_Top, false);
      break;
    case State::Completed:
      Show(backgroundImage, false);
      Show(levelImage_Completed, true);
      Show(levelImage_Lock, false);
      Show(levelImage_Checker, true);
      Show(levelLine_Top, true);
      // The view may have been stopped in the middle of a line fill, at 0.3 for example, so a full
      // line is set explicitly.
      if (levelLine_Top) levelLine_Top->fillAmount = 1;
      break;
  }
  // The bottom line is the faint track under the coloured one and shows in all four states.
  Show(levelLine_Bottom, true);
  Show(levelLine_Left, false);
  Show(levelLine_Right, false);
  Show(Challenge_1, false);
  Show(Reward_1, false);
  Show(Reward_2, false);
  StopAllCoroutines();  // a rebound cell drops the effect of the level it showed
  // A stopped coroutine never reaches the line that clears this flag, so it is cleared here.
  // Otherwise the next OnDisable would queue an effect the new level may not have.
  effectRunning_ = false;
  effectPending_ = state_ == State::Current || state_ == State::JustCompleted;
  // Starts at once if the cell is active in the hierarchy; if not, the pending flag waits for
  // OnEnable.
  StartStateEffect();
}

void BaseRowColItem_Home::OnEnable() { StartStateEffect(); }

// Only an effect cut short is queued again. One that ran to its end has already cleared
// effectRunning_, so showing the page again does not replay it.
void BaseRowColItem_Home::OnDisable() {
  if (effectRunning_) effectPending_ = true;
  effectRunning_ = false;
}

void BaseRowColItem_Home::StartStateEffect() {
  // The pending flag survives this return when the cell is hidden. Past this point it is cleared
  // before the start, so a second call cannot run the same effect twice.
  if (!effectPending_ || !gameObject()->activeInHierarchy()) return;
  effectPending_ = false;
  effectRunning_ = true;
  if (state_ == State::Current) StartCoroutine(_Update_EffectLevelCurrent());
  else if (state_ == State::JustCompleted) StartCoroutine(_Update_CheckLevelCurrent());
}

// Waits one second, grows the tile in 11 steps of 0.05 from 1 to 1.55, then shrinks it in 11 steps
// at half the delay. That is about 0.275 seconds up and 0.14 down. It runs once per binding unless
// hiding the cell interrupts it.
eng::Task BaseRowColItem_Home::_Update_EffectLevelCurrent() {
  float r = 1;
  Show(backgroundImage, false);
  co_await eng::Delay(1.f);
  ApplyScale(r);
  r += 0.05f;
  ApplyScale(r);
  co_await eng::Delay(0.025f);
  for (int i = 0; i < 10; ++i) {
    r += 0.05f;
    ApplyScale(r);
    co_await eng::Delay(0.025f);
  }
  for (int i = 0; i < 11; ++i) {
    r -= 0.05f;
    ApplyScale(r);
    co_await eng::Delay(0.0125f);
  }
  // Adding and subtracting 0.05f repeatedly gathers rounding error, so the scale is set to exactly
  // 1 at the end.
  ApplyScale(1);
  // The ring and the glow appear only after the pulse. An interrupted run shows neither and starts
  // over from the beginning.
  Show(levelImage_Current, true);
  Show(backgroundImage, true);
  effectRunning_ = false;
}

eng::Task BaseRowColItem_Home::_Update_CheckLevelCurrent() {
  // Emptied before the line is shown below, so a reused view does not flash a full line first.
  if (levelLine_Top) levelLine_Top->fillAmount = 0;
  Show(backgroundImage, true);
  Show(levelImage_Checker, false);
  co_await eng::Delay(0.25f);
  Show(backgroundImage, false);
  Show(levelImage_Checker, true);
  Show(levelLine_Top, true);
  // Eleven steps, 0 to 10, fill the line from 0 to 1 in about 0.275 seconds. Each value is
  // computed from i, so no rounding error builds up.
  for (int i = 0; i <= 10; ++i) {
    if (levelLine_Top) levelLine_Top->fillAmount = i * 0.1f;
    co_await eng::Delay(0.025f);
  }
  effectRunning_ = false;
}

// --- classic level grid --------------------------------------------------------------------------------

void GridViewComplexDemoScript_Home::Start() {
  // The source comes first: InitGridView needs its count, and the callback returns null while
  // there is none.
  mDataSourceMgr = std::make_unique<DataSourceMgr>(mTotalDataCount);
  // Published before the first cell view is set up, so every cell copies it.
  if (GameManager* gm = GameManager::Instance()) gm->Stage_Level_Max = mTotalDataCount;
  if (!mLoopGridView) {
    eng::Debug::LogError("[GridViewComplexDemoScript_Home] No grid view; the level grid stays empty");
    return;
  }
  // The grid keeps this callback, so it captures a Ref and returns no item once the script is
  // gone.
  eng::Ref<GridViewComplexDemoScript_Home> self(this);
  mLoopGridView->InitGridView(mDataSourceMgr->TotalItemCount(), [self](LoopGridView* g, int i, int r, int c) {
    return self ? self->OnGetItemByRowColumn(g, i, r, c) : nullptr;
  });
  RunTask(_Defer_ScrollToLevelCurrent());
}

// Scrolls at once and again half a second later. The second pass reads the best level afresh, so a
// value that changed in between is picked up.
eng::Task GridViewComplexDemoScript_Home::_Defer_ScrollToLevelCurrent() {
  onScrollToLevelCurrent(0);
  co_await eng::Delay(0.5f);
  onScrollToLevelCurrent(0);
}

void GridViewComplexDemoScript_Home::onScrollToLevelCurrent(int offset) {
  if (!mLoopGridView || !mDataSourceMgr) return;
  // Level n sits at index n - 1, so with offset 0 the target is three levels before the best one:
  // best level 50 gives index 46, which is level 47. Best levels 1 to 3 give a negative target and
  // the grid is left where it is. The best level is not clamped here, so a target past the last
  // item is ignored too.
  const int target = offset + GameData::BestStageLevel() - 4;
  if (target >= 0 && target < mDataSourceMgr->TotalItemCount()) mLoopGridView->MovePanelToItemByIndex(target, 0, 0);
}

// Called by the grid for an index it wants to show. Returning null means there is no item; the
// record is looked up before a view is requested, so a bad index does not take one.
LoopGridViewItem* GridViewComplexDemoScript_Home::OnGetItemByRowColumn(LoopGridView* grid, int index, int row, int column) {
  if (index < 0 || !mDataSourceMgr) return nullptr;
  ItemData* data = mDataSourceMgr->GetItemDataByIndex(index);
  if (!data) return nullptr;
  LoopGridViewItem* item = grid->NewListViewItem();
  if (!item) return nullptr;
  auto* cell = item->gameObject()->GetComponent<BaseRowColItem_Home>();
  if (!cell) return nullptr;
  // The view can be a reused one. Init runs only the first time, while SetItemData runs for each
  // binding.
  if (!item->IsInitHandlerCalled) {
    item->IsInitHandlerCalled = true;
    cell->Init();
  }
  cell->SetItemData(data, index, row, column);
  return item;
}

// --- journey challenge item ------------------------------------------------------------------------------

bool BaseHorizontalItem_Home::Locked(int bestStageLevel, int index) { return (bestStageLevel - 1) / 5 <= index; }

// Must run once per view: a second listener would start the challenge twice on one tap. Without a
// play image there is nothing to set up.
void BaseHorizontalItem_Home::Init() {
  if (!mButtonPlayIcon) return;
  eng::Button* b = mButtonPlayIcon->gameObject()->GetComponent<eng::Button>();
  if (!b) b = mButtonPlayIcon->gameObject()->AddComponent<eng::Button>();
  b->transition = eng::Selectable::Transition::Scale;
  eng::Ref<BaseHorizontalItem_Home> self(this);
  b->onClick.AddListener([self] {
    if (self) self->OnPlayClicked();
  });
}

void BaseHorizontalItem_Home::SetItemData(ItemData* itemData, int itemIndex) {
  mItemData = itemData;
  mItemDataIndex = itemIndex;
  const int n = itemIndex + 1;
  if (mNameText) mNameText->text = std::to_string(n);
  // This is the level to be passed, while the lock opens one level later. Challenge 2 shows 10: at
  // best level 10, 9 / 5 = 1 is not above index 1 and the lock stays; at 11, 10 / 5 = 2 and it
  // opens.
  if (Text_Required_Level) Text_Required_Level->text = std::to_string(5 * n);
  Show(unlock_Frame, Locked(GameData::BestStageLevel(), itemIndex));
  // The key uses the number starting at 1, so index 2 reads complete_JourneyLevel_3. A missing
  // entry counts as 0 and keeps the icon off.
  if (mPlayAdsIcon) mPlayAdsIcon->SetEnabled(eng::PlayerPrefs::GetInt("complete_JourneyLevel_" + std::to_string(n), 0) > 0);
  if (mDesc) mDesc->text.clear();
  if (mDifficulty) mDifficulty->text.clear();
  if (mIcon && itemData) mIcon->sprite = eng::Sprite::Get(itemData->mIcon);
  SetStarCount(itemData ? itemData->mStarCount : 0);
}

void BaseHorizontalItem_Home::SetStarCount(int count) {
  (void)count;
  if (mStarCount) mStarCount->text = "50";
}

void BaseHorizontalItem_Home::OnPlayClicked() {
  // The index is -1 until the first binding. The lock is not tested here: the frame over a locked
  // row catches the tap before it reaches the play button.
  if (mItemDataIndex < 0) return;
  if (ctrHome) ctrHome->Play_Challenge_Journey(mItemDataIndex + 1);
  SetStarCount(mItemData ? mItemData->mStarCount : 0);
}

// --- journey challenge list ---------------------------------------------------------------------------------

void GridViewDemoScript_Home::Start() {
  // As in the level grid, the records must exist before InitGridView. No level cap is published,
  // because the rows compare against the best level directly.
  mDataSourceMgr = std::make_unique<DataSourceMgr>(mTotalDataCount);
  if (!mLoopGridView) {
    eng::Debug::LogError("[GridViewDemoScript_Home] No grid view; the challenge list stays empty");
    return;
  }
  eng::Ref<GridViewDemoScript_Home> self(this);
  mLoopGridView->InitGridView(mDataSourceMgr->TotalItemCount(), [self](LoopGridView* g, int i, int r, int c) {
    return self ? self->OnGetItemByRowColumn(g, i, r, c) : nullptr;
  });
}

LoopGridViewItem* GridViewDemoScript_Home::OnGetItemByRowColumn(LoopGridView* grid, int index, int row, int column) {
  (void)row;
  (void)column;
  // Row and column are ignored, since the list has one column and the index alone picks the
  // challenge.
  if (index < 0 || !mDataSourceMgr || index >= mDataSourceMgr->TotalItemCount()) return nullptr;
  ItemData* data = mDataSourceMgr->GetItemDataByIndex(index);
  if (!data) return nullptr;
  LoopGridViewItem* item = grid->NewListViewItem();
  if (!item) return nullptr;
  auto* view = item->gameObject()->GetComponent<BaseHorizontalItem_Home>();
  if (!view) return nullptr;
  if (!item->IsInitHandlerCalled) {
    item->IsInitHandlerCalled = true;
    view->Init();
  }
  view->SetItemData(data, index);
  return item;
}

// --- the levels page's tabs ------------------------------------------------------------------------------------

void LevelsPageTabs::Select(int index) {
  // An index without a panel leaves the current tab as it is.
  if (index < 0 || index >= static_cast<int>(panels.size())) return;
  selected = index;
  // The panel is activated before its grid is refreshed, because a cell's effect starts only when
  // the cell is active in the hierarchy. Panels, highlights and grids are bounded separately, so
  // the lists may differ in length.
  for (size_t i = 0; i < panels.size(); ++i) Show(panels[i], static_cast<int>(i) == index);
  for (size_t i = 0; i < highlights.size(); ++i) Show(highlights[i], static_cast<int>(i) == index);
  // Cells set up while hidden start their pulse and line fill now, where the player sees them.
  if (static_cast<size_t>(index) < grids.size() && grids[static_cast<size_t>(index)])
    grids[static_cast<size_t>(index)]->RefreshAllShownItem();
}

// --- scene wiring ------------------------------------------------------------------------------------------------

namespace HomeLevelGrids {
namespace {

const Color kClassic = Color::FromRGBA8(0xff, 0x8f, 0x55);
const Color kJourney = Color::FromRGBA8(0x8e, 0x7c, 0xe8);
// The last byte is alpha, 0x38 of 0xff or about 22 percent, which keeps the track faint beneath
// the coloured line.
const Color kLine = Color::FromRGBA8(0x4a, 0x3b, 0x6e, 0x38);

// Images made here let taps through, so decoration does not block a button under it. Parts that
// must be tapped, such as the star, switch raycastTarget on afterwards.
eng::Image* Img(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& sprite, Color c) {
  eng::Image* img = UB::AddImage(name, parent, l, eng::Sprite::Get(sprite), c);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

// The text starts empty; SetItemData or the builder fills it in.
eng::Text* Txt(const std::string& name, eng::Transform* parent, const UB::Layout& l, int size, Color c) {
  eng::Text* t = UB::AddText(name, parent, l, "", size, c);
  t->font = BrandArt::TitleFont();
  return t;
}

// Nests a transparent root with the scroll and grid components, a clipping viewport and the
// content that moves inside it. The caller still has to set itemPrefab.
LoopGridView* GridView(const std::string& name, eng::Transform* parent, int columns, eng::Vector2 cell, eng::Vector2 spacing,
                       eng::Vector2 padding) {
  eng::Image* view = UB::AddImage(name, parent, UB::Stretch(), eng::Sprite::Get("white"), Color(1, 1, 1, 0));
  eng::GameObject* viewport = UB::CreateObject("Viewport", view->transform(), UB::Stretch());
  viewport->AddComponent<eng::RectMask2D>();
  // Each column is counted with a gap after it, so one gap is taken off, then padding is added on
  // both sides. The classic grid gives 5 * (160 + 20) - 20 + 2 * 10 = 900. The height is left at 0
  // here.
  eng::RectTransform* content =
      UB::CreateObject("Content", viewport->transform(), UB::Anchored({0.5f, 1}, {0, 0}, {columns * (cell.x + spacing.x) - spacing.x + 2 * padding.x, 0}, {0.5f, 1}))
          ->rectTransform();
  auto* scroll = view->gameObject()->AddComponent<eng::ScrollRect>();
  scroll->content = content;
  scroll->viewport = viewport->rectTransform();
  scroll->horizontal = false;
  // Sideways swipes still turn the home pages.
  view->gameObject()->AddComponent<lists::NestedDragToParent>()->own = scroll;
  auto* grid = view->gameObject()->AddComponent<LoopGridView>();
  grid->scrollRect = scroll;
  grid->content = content;
  // These are the same values the content width was computed from; changing one without the other
  // would put the columns out of line with the content.
  grid->columns = columns;
  grid->cellSize = cell;
  grid->spacing = spacing;
  grid->padding = padding;
  return grid;
}

// Used for both the tile prefab and the grid's cell size in Build, so the two stay equal.
constexpr float kCell = 160;

// The function inside the prefab builds one complete tile each time it is called. Labels the tile
// does not need, such as name and description, are left null, and the cell's code checks for that.
eng::Prefab ClassicCell() {
  return eng::Prefab{"BaseRowColItem_Home", [](eng::Transform* parent) {
    eng::GameObject* go = UB::CreateObject("LevelCell", parent, UB::Anchored({0, 1}, {}, {kCell, kCell}));
    // The callback looks for the cell component on the item's own game object, so both must sit on
    // this root.
    go->AddComponent<LoopGridViewItem>();
    auto* cell = go->AddComponent<BaseRowColItem_Home>();
    eng::Transform* t = go->transform();
    cell->backgroundImage = Img("Background", t, UB::Stretch(4, 4, 4, 4), "circle_soft", Color::FromRGBA8(0xff, 0xd2, 0x3d, 0xb0));
    cell->levelLine_Top = Img("LevelLine_Top", t, UB::Anchored({0, 0.5f}, {-8, 0}, {40, 12}), "white", kClassic);
    // Img keeps the sprite's aspect, which would stop this bar from filling its 40 by 12 box.
    cell->levelLine_Top->preserveAspect = false;
    // The fillAmount steps of the line effect need a filled image; horizontal makes the line grow
    // sideways.
    cell->levelLine_Top->type = eng::Image::Type::Filled;
    cell->levelLine_Top->fillMethod = eng::Image::FillMethod::Horizontal;
    cell->levelLine_Bottom = Img("LevelLine_Bottom", t, UB::Anchored({0, 0.5f}, {-8, 0}, {40, 12}), "white", kLine);
    cell->levelLine_Bottom->preserveAspect = false;
    // Placed first among the siblings so the coloured line, which has the same position and size,
    // covers it as it fills.
    cell->levelLine_Bottom->transform()->SetSiblingIndex(0);
    cell->levelLine_Left = Img("LevelLine_Left", t, UB::Anchored({0, 0.5f}, {0, 0}, {10, 10}), "white", kLine);
    cell->levelLine_Right = Img("LevelLine_Right", t, UB::Anchored({1, 0.5f}, {0, 0}, {10, 10}), "white", kLine);
    cell->levelImage = Img("LevelImage", t, UB::Anchored({0.5f, 0.5f}, {0, 4}, {118, 118}), "rounded_tile", Color::white());
    cell->levelImage_Completed = Img("LevelImage_Completed", t, UB::Anchored({0.5f, 0.5f}, {0, 4}, {118, 118}), "rounded_tile", kClassic);
    // At 132 against the tile's 118, the ring stands out 7 units on each side.
    cell->levelImage_Current = Img("LevelImage_Current", t, UB::Anchored({0.5f, 0.5f}, {0, 4}, {132, 132}), "ring", kClassic);
    cell->levelText = Txt("LevelText", t, UB::Anchored({0.5f, 0.5f}, {0, 6}, {120, 70}), 48, BrandArt::Ink());
    cell->levelImage_Lock = Img("LevelImage_Lock", t, UB::Anchored({0.5f, 0.5f}, {34, -34}, {46, 46}), "lock", Color::FromRGBA8(0x4a, 0x3b, 0x6e, 0xa0));
    cell->levelImage_Checker = Img("LevelImage_Checker", t, UB::Anchored({0.5f, 0.5f}, {36, -36}, {46, 46}), "check", Color::white());
    eng::Image* star = Img("StarIcon", t, UB::Anchored({0, 1}, {24, -22}, {40, 40}), "star", Color::white());
    // Img turned taps off; the button that Init adds to this image needs them.
    star->raycastTarget = true;
    cell->mStarIcon = star;
    cell->mStarCount = Txt("StarCount", t, UB::Anchored({0, 1}, {60, -22}, {40, 32}), 24, BrandArt::InkSoft());
    return go;
  }};
}

// The row width equals the 900 computed for the classic grid's content, so both lists are equally
// wide.
constexpr float kRowW = 900, kRowH = 150;

// The prefab function keeps its own Ref to the home controller and passes it to each row it
// builds, which is how OnPlayClicked reaches it.
eng::Prefab ChallengeItem(eng::Ref<CtrHome> ctr) {
  return eng::Prefab{"BaseHorizontalItem_Home", [ctr](eng::Transform* parent) {
    eng::GameObject* go = UB::CreateObject("ChallengeItem", parent, UB::Anchored({0, 1}, {}, {kRowW, kRowH}));
    go->AddComponent<LoopGridViewItem>();
    auto* item = go->AddComponent<BaseHorizontalItem_Home>();
    item->ctrHome = ctr;
    eng::Transform* t = go->transform();
    UiStyle::AddPanel("Panel", t, UB::Stretch(0, 0, 6, 6), UiStyle::PanelFill(), 6)->raycastTarget = false;
    eng::Image* badge = Img("Badge", t, UB::Anchored({0, 0.5f}, {90, 0}, {110, 110}), "hex_tile", kJourney);
    item->mIcon = Img("Icon", badge->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {0, 0}), "dice_1", Color::clear());
    item->mNameText = Txt("Name", badge->transform(), UB::Stretch(), 50, Color::white());
    eng::Text* need = Txt("Label", t, UB::Anchored({0, 0.5f}, {300, 24}, {200, 44}), 30, BrandArt::InkSoft());
    need->text = "Lv.";
    item->Text_Required_Level = Txt("Text_Required_Level", t, UB::Anchored({0, 0.5f}, {300, -26}, {200, 60}), 46, BrandArt::Ink());
    Img("Star", t, UB::Anchored({0, 0.5f}, {470, 0}, {50, 50}), "star_gold", Color::white());
    item->mStarCount = Txt("StarCount", t, UB::Anchored({0, 0.5f}, {530, 0}, {80, 56}), 38, BrandArt::Ink());
    item->mDesc = Txt("Desc", t, UB::Anchored({0, 0.5f}, {620, 0}, {0, 0}), 10, BrandArt::Ink());
    item->mDifficulty = Txt("Difficulty", t, UB::Anchored({0, 0.5f}, {620, 0}, {0, 0}), 10, BrandArt::Ink());
    eng::Image* play = UB::AddImage("ButtonPlay", t, UB::Anchored({1, 0.5f}, {-110, 0}, {170, 110}), eng::Sprite::Get("button"), kJourney);
    play->type = eng::Image::Type::Sliced;
    // Init puts the row's button on this image, so it has to receive taps. The icons on top of it
    // come from Img and let them through.
    play->raycastTarget = true;
    item->mButtonPlayIcon = play;
    Img("Play", play->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {64, 64}), "play", Color::white());
    item->mPlayAdsIcon = Img("Ads", play->transform(), UB::Anchored({1, 1}, {-6, -6}, {56, 56}), "video", Color::white());
    // The lock covers the whole item and takes its taps, so a locked challenge cannot start.
    eng::Image* lock = UB::AddImage("Unlock_Frame", t, UB::Stretch(0, 0, 6, 6), eng::Sprite::Get("rounded_panel"),
                                    Color::FromRGBA8(0x4a, 0x3b, 0x6e, 0x70));
    lock->type = eng::Image::Type::Sliced;
    lock->raycastTarget = true;
    Img("Lock", lock->transform(), UB::Anchored({1, 0.5f}, {-110, 0}, {80, 80}), "lock", Color::white());
    // SetItemData switches the frame's game object, so the lock icon inside it appears and
    // disappears with it.
    item->unlock_Frame = lock->gameObject();
    return go;
  }};
}
}  // namespace

// Each script receives its grid and item count right after it is added. Start reads both, so they
// must be set before it runs.
void Build(CtrHome* ctr, eng::GameObject* owner, eng::Transform* classicParent, eng::Transform* challengeParent) {
  const HomeGridsConfig& config = HomeGridsConfig::Get();
  LoopGridView* classic = GridView("ClassicLevelGrid", classicParent, 5, {kCell, kCell}, {20, 24}, {10, 16});
  classic->itemPrefab = ClassicCell();
  auto* classicScript = owner->AddComponent<GridViewComplexDemoScript_Home>();
  classicScript->mLoopGridView = classic;
  classicScript->mTotalDataCount = config.classicLevels;

  // A single column with no side padding, so the content is exactly one row wide: 900.
  LoopGridView* challenges = GridView("JourneyChallengeList", challengeParent, 1, {kRowW, kRowH}, {0, 12}, {0, 12});
  challenges->itemPrefab = ChallengeItem(eng::Ref<CtrHome>(ctr));
  auto* challengeScript = owner->AddComponent<GridViewDemoScript_Home>();
  challengeScript->mLoopGridView = challenges;
  challengeScript->mTotalDataCount = config.journeyChallenges;
}

}  // namespace HomeLevelGrids
