/*
 * Builds the object trees of the level map, the leaderboard and the trophy collection in code,
 * with no data in them yet. Small helpers make images, panels and texts; the prefab functions wrap
 * a lambda that makes one row or cell under a given parent; and the three Build functions join a
 * root, a scroll view with its adapter, a command panel and a scene entry. The adapter and the
 * command panel are then stored in HomeLists for the pages. Child names act as a contract: row
 * code finds its views by path, so a name changed here has to change there too. The creation order
 * of siblings is also their drawing order, later ones on top.
 */
#include "home/lists/home_lists.h"

#include <string>

#include "core/brand_art.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/layout_group.h"
#include "engine/scroll_rect.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/ui_builder.h"
#include "home/lists/list_scene_entry.h"
#include "home/lists/nested_drag.h"
#include "home/lists/pull_to_refresh.h"
#include "ui/ui_style.h"

namespace lists {
namespace {

using UB = eng::UIBuilder;
using eng::Color;

// Each cast to uint8_t keeps only the low byte, so the shifts need no masks: 0x8e7ce8 >> 8 is
// 0x8e7c, which becomes 0x7c for green. Alpha is not part of the hex value and is set afterwards
// as a fraction from 0 to 1.
Color Rgb(int hex, float a = 1.f) {
  Color c = Color::FromRGBA8(static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8), static_cast<uint8_t>(hex));
  c.a = a;
  return c;
}

const Color kJourney = Rgb(0x8e7ce8);
const Color kPath = Rgb(0xffb347);

// Art keeps its proportions inside the layout box, while the three plain shapes may stretch to
// fill it; the 16 by 86 path lines of the map depend on that. Touches pass through unless the
// caller asks otherwise, so icons laid over a button or a list do not take its presses or drags.
eng::Image* Img(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& sprite,
                Color color = Color::white(), bool raycast = false) {
  eng::Image* img = UB::AddImage(name, parent, l, eng::Sprite::Get(sprite), color);
  img->preserveAspect = sprite != "white" && sprite != "rounded_panel" && sprite != "button";
  img->raycastTarget = raycast;
  return img;
}

// Slicing keeps the rounded corners at their own size however the panel is stretched, so one
// sprite serves both a 116-unit chest tile and a 900-unit header pill.
eng::Image* Panel(const std::string& name, eng::Transform* parent, const UB::Layout& l, Color color) {
  eng::Image* img = UB::AddImage(name, parent, l, eng::Sprite::Get("rounded_panel"), color);
  img->type = eng::Image::Type::Sliced;
  img->raycastTarget = false;
  return img;
}

eng::Text* Txt(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& text, int size,
               Color color, eng::TextAnchor a = eng::TextAnchor::MiddleCenter) {
  eng::Text* t = UB::AddText(name, parent, l, text, size, color, a);
  t->font = BrandArt::TitleFont();
  t->raycastTarget = false;
  return t;
}

// A scroll view over `parent` with a top-anchored content; the adapter goes on the view.
template <class Adapter>
Adapter* ScrollView(const std::string& name, eng::Transform* parent, const UB::Layout& l, float spacing, float padding) {
  // The view's image is invisible (alpha 0). It is made with UIBuilder directly and not with Img,
  // which would switch its raycastTarget off.
  eng::Image* view = UB::AddImage(name, parent, l, eng::Sprite::Get("white"), Color(1, 1, 1, 0));
  eng::GameObject* viewport = UB::CreateObject("Viewport", view->transform(), UB::Stretch());
  // Clips the rows to the viewport, so rows scrolled past its edge do not draw over the header.
  viewport->AddComponent<eng::RectMask2D>();
  // Anchor and pivot are both at the top centre and the height starts at 0, so the content keeps
  // its top edge in place and extends downward as it gets taller.
  eng::RectTransform* content =
      UB::CreateObject("Content", viewport->transform(), UB::Anchored({0.5f, 1}, {0, 0}, {l.size.x, 0}, {0.5f, 1}))->rectTransform();
  auto* group = content->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
  group->spacing = spacing;
  // Layout padding is in whole units, so a fraction passed by a caller would be cut off; the
  // values in use, 10 and 6, pass unchanged.
  group->padding.top = static_cast<int>(padding);
  group->padding.bottom = static_cast<int>(padding);
  auto* scroll = view->gameObject()->AddComponent<eng::ScrollRect>();
  scroll->content = content;
  scroll->viewport = viewport->rectTransform();
  scroll->horizontal = false;
  scroll->movementType = eng::ScrollRect::MovementType::Elastic;
  view->gameObject()->AddComponent<NestedDragToParent>()->own = scroll;
  // The adapter receives its scroll rect and content only after AddComponent has returned, so code
  // that runs inside AddComponent cannot rely on them. The caller still has to set itemPrefab and
  // the other fields of the concrete adapter.
  auto* adapter = view->gameObject()->AddComponent<Adapter>();
  adapter->scrollRect = scroll;
  adapter->content = content;
  return adapter;
}

// The pull indicator at the top of a list and the gesture on its scroll view.
PullToRefresh* AddPull(ListAdapter* adapter, eng::Transform* parent) {
  // The gesture component sits on the list's own object, but the indicator is a child of `parent`
  // and not of the content, so it stays in place while the rows scroll. Call this after the list
  // is created, so that the indicator is drawn above it. The caller connects OnRefresh.
  auto* pull = adapter->gameObject()->AddComponent<PullToRefresh>();
  pull->scrollRect = adapter->scrollRect;
  eng::Image* spinner = Img("PullIndicator", parent, UB::Anchored({0.5f, 1}, {0, -60}, {70, 70}), "restart", BrandArt::InkSoft());
  pull->indicator = spinner->rectTransform();
  return pull;
}

// Fills only the text fields, replacing the panel's own defaults: duration 0.6 for 1, and gravity
// and pivot 0.5 for 0. The values are strings because the panel parses its fields when it needs a
// number. No adapter is attached here; the scene entry is given both the panel and the adapters.
DrawerCommandPanel* AddDrawer(eng::Transform* parent, const std::string& name, const std::string& count) {
  eng::GameObject* go = UB::CreateObject(name, parent, UB::Stretch());
  auto* drawer = go->AddComponent<DrawerCommandPanel>();
  drawer->setCountPanel.text = count;
  drawer->durationAdvPanel.text = "0.6";
  drawer->gravityAdvPanel.text = "0.5";
  drawer->itemPivotAdvPanel.text = "0.5";
  return drawer;
}

// --- level map ------------------------------------------------------------------------------

constexpr float kMapRowW = 900, kMapRowH = 172;

// The number is part of every child name, so row code can tell Reward_1 from Reward_2. The order
// of creation matters: the tile and the chest lie below, the clear button covers them, and the
// badges come last. The tick and the lock share the bottom right corner and nothing here hides
// either, so choosing between them is left to the code that binds the row.
void Chest(eng::Transform* panel, int n, float x) {
  const std::string p = "Reward_" + std::to_string(n);
  eng::GameObject* holder = UB::CreateObject(p, panel, UB::Anchored({0.5f, 0.5f}, {x, 0}, {116, 116}));
  Panel(p + "_BgImage", holder->transform(), UB::Stretch(), Color::white());
  Img(p + "_ChestImage", holder->transform(), UB::Stretch(16, 16, 16, 16), "chest_closed");
  // This invisible button covers the whole tile and is what takes the tap, because the tile and
  // the chest art have raycasts turned off.
  eng::Button* b = UB::AddButton("Button_" + p, holder->transform(), UB::Stretch(), eng::Sprite::Get("white"), Color(1, 1, 1, 0), "");
  b->transition = eng::Selectable::Transition::Scale;
  Img(p + "_CheckImage", holder->transform(), UB::Anchored({1, 0}, {-14, 14}, {56, 56}), "check", Rgb(0x35bfa8));
  Img(p + "_LockImage", holder->transform(), UB::Anchored({1, 0}, {-14, 14}, {50, 50}), "lock", BrandArt::Ink());
}

// The lambda runs for each row that is created and captures nothing, so rows share no state. Texts
// start empty, and the locks, ticks and chests are all present until the row is bound to a level.
eng::Prefab LevelMapRow() {
  return eng::Prefab{"LevelMapRow", [](eng::Transform* parent) {
    eng::GameObject* row = UB::CreateObject("LevelMapRow", parent, UB::Anchored({0.5f, 0.5f}, {}, {kMapRowW, kMapRowH}));
    Panel("Background", row->transform(), UB::Stretch(40, 40, 10, 10), Color::white());
    const float lineW = 16;
    // The line covers the upper half of the row: 86 units high and centred 43 below the top edge,
    // so it ends at the middle of the node. The Filled type lets a fill amount draw just part of
    // it, for a path that is only partly travelled.
    eng::Image* top = Img("LevelLine_Top", row->transform(), UB::Anchored({0.5f, 1}, {0, -kMapRowH / 4}, {lineW, kMapRowH / 2}), "white", kPath);
    top->type = eng::Image::Type::Filled;
    top->fillMethod = eng::Image::FillMethod::Vertical;
    top->fillOrigin = 0;
    // The lower half mirrors the upper one in a faint colour. Both lines reach the row's edge, so
    // those of neighbouring rows join only while the list has no spacing between rows.
    Img("LevelLine_Bottom", row->transform(), UB::Anchored({0.5f, 0}, {0, kMapRowH / 4}, {lineW, kMapRowH / 2}), "white",
        Rgb(0x4a3b6e, 0.22f));
    // The side lines link the node to the chests. The left one runs from -240 to -40, so its ends
    // lie under the chest tile (-328 to -212) and the node (-64 to 64). They have to be created
    // before TitlePanel, or the ends would show on top.
    Img("LevelLine_Left", row->transform(), UB::Anchored({0.5f, 0.5f}, {-140, 0}, {200, 12}), "white", Rgb(0x4a3b6e, 0.18f));
    Img("LevelLine_Right", row->transform(), UB::Anchored({0.5f, 0.5f}, {140, 0}, {200, 12}), "white", Rgb(0x4a3b6e, 0.18f));
    eng::GameObject* panel = UB::CreateObject("TitlePanel", row->transform(), UB::Stretch());
    Chest(panel->transform(), 1, -270);
    Chest(panel->transform(), 2, 270);
    eng::Image* node = Img("LevelImage", panel->transform(), UB::Anchored({0.5f, 0.5f}, {}, {128, 128}), "circle", kJourney);
    (void)node;
    Txt("LevelText", panel->transform(), UB::Anchored({0.5f, 0.5f}, {0, 2}, {128, 80}), "", 50, Color::white())
        ->gameObject()->AddComponent<eng::Shadow>()->effectColor = Rgb(0x2a1f4e, 0.35f);
    Txt("NameText", panel->transform(), UB::Anchored({0, 0.5f}, {-400, 0}, {10, 10}), "", 10, Color::white());
    Txt("ScoreText", panel->transform(), UB::Anchored({0, 0.5f}, {-400, 0}, {10, 10}), "", 10, Color::white());
    // The lock and the tick sit at the same point on the node's lower right, so a bound row should
    // show at most one of them.
    Img("LevelImage_Lock", panel->transform(), UB::Anchored({0.5f, 0.5f}, {46, -46}, {54, 54}), "lock", BrandArt::Ink());
    Img("LevelImage_Checker", panel->transform(), UB::Anchored({0.5f, 0.5f}, {46, -46}, {56, 56}), "check", Rgb(0x35bfa8));
    // The level text draws over the node; the lock and tick over both.
    panel->transform()->Find("LevelText")->SetSiblingIndex(panel->transform()->Find("LevelImage")->GetSiblingIndex() + 1);
    return row;
  }};
}

// --- leaderboard ----------------------------------------------------------------------------

constexpr float kBoardRowW = 880, kBoardRowH = 112;

// LeaderboardViewsHolder::CollectViews looks up Background and the four TitlePanel children by
// exactly these names; a renamed one is logged as an error and stays blank in the row.
eng::Prefab LeaderboardRow() {
  return eng::Prefab{"LeaderboardRow", [](eng::Transform* parent) {
    eng::GameObject* row = UB::CreateObject("LeaderboardRow", parent, UB::Anchored({0.5f, 0.5f}, {}, {kBoardRowW, kBoardRowH}));
    Panel("Background", row->transform(), UB::Stretch(), Color::white());
    eng::GameObject* panel = UB::CreateObject("TitlePanel", row->transform(), UB::Stretch(24, 24, 0, 0));
    // TitlePanel is 832 units wide, 880 less 24 on each side. From its left edge the rank takes 0
    // to 210, the flag 218 to 282 and the name starts at 300, while the score is anchored to the
    // right edge. The rank column has to hold texts as long as "#1000000".
    Txt("RankText", panel->transform(), UB::Anchored({0, 0.5f}, {0, 0}, {210, 80}, {0, 0.5f}), "", 40, BrandArt::Ink(),
        eng::TextAnchor::MiddleLeft);
    Img("FlagImage", panel->transform(), UB::Anchored({0, 0.5f}, {250, 0}, {64, 64}), "flag");
    Txt("NameText", panel->transform(), UB::Anchored({0, 0.5f}, {300, 0}, {330, 80}, {0, 0.5f}), "", 36, BrandArt::Ink(),
        eng::TextAnchor::MiddleLeft);
    Txt("ScoreText", panel->transform(), UB::Anchored({1, 0.5f}, {0, 0}, {220, 80}, {1, 0.5f}), "", 36, BrandArt::InkSoft(),
        eng::TextAnchor::MiddleRight);
    return row;
  }};
}

// Rows choose an entry by a formula that uses the list's length, so adding, removing or reordering
// colours changes the flag that a given rank shows.
std::vector<CountryFlag> Flags() {
  // The flag art is one pennant; the countries are its colours.
  const int colors[] = {0xe74c3c, 0x3498db, 0x2ecc71, 0xf1c40f, 0x9b59b6, 0xe67e22, 0x1abc9c, 0x34495e, 0xff6f91, 0x2c82c9, 0x27ae60, 0xc0392b};
  std::vector<CountryFlag> out;
  for (int c : colors) out.push_back({eng::Sprite::Get("flag"), Rgb(c)});
  return out;
}

// --- collection -----------------------------------------------------------------------------

constexpr float kCellW = 200, kCellH = 190, kCellGap = 14;
// 80 for the title, 570 for three rows of cells, 28 for the two gaps and 20 to spare make 698.
constexpr float kYearRowW = 880, kYearRowH = 80 + 3 * kCellH + 2 * kCellGap + 20;

// The cell has the same size as the grid's cellSize, and its position is left to the grid layout.
// Face is inset by 7 on each side, so BackgroundImage shows as a border around it, and faintly
// through it as well.
eng::Prefab MonthCell() {
  return eng::Prefab{"MonthCell", [](eng::Transform* parent) {
    eng::GameObject* cell = UB::CreateObject("MonthCell", parent, UB::Anchored({0, 1}, {}, {kCellW, kCellH}));
    Panel("BackgroundImage", cell->transform(), UB::Stretch(), Color::white());
    Panel("Face", cell->transform(), UB::Stretch(7, 7, 7, 7), Rgb(0x3fb8ab, 0.82f));
    Txt("TitleText", cell->transform(), UB::Anchored({0, 1}, {10, -10}, {10, 10}), "", 10, Color::white());
    Txt("Text_Month", cell->transform(), UB::Anchored({0.5f, 1}, {0, -36}, {180, 50}), "", 40, Color::white())
        ->gameObject()->AddComponent<eng::Shadow>()->effectColor = Rgb(0x1d4f4a, 0.4f);
    Txt("Text_Year", cell->transform(), UB::Anchored({0.5f, 1}, {0, -72}, {180, 30}), "", 24, Color(1, 1, 1, 0.9f));
    const float y = 62;
    Img("Trophy_bg", cell->transform(), UB::Anchored({0.5f, 0}, {-30, y}, {76, 76}), "circle", Color(1, 1, 1, 0.25f));
    // The circle itself is transparent and only carries the question mark as its child, so hiding
    // Trophy_question hides the mark with it.
    eng::Image* q = Img("Trophy_question", cell->transform(), UB::Anchored({0.5f, 0}, {-30, y}, {76, 76}), "circle", Color(1, 1, 1, 0));
    Txt("Mark", q->transform(), UB::Stretch(), "?", 48, Color::white());
    // The trophies are 46 apart but 58 wide, so each overlaps the one before by 12, with gold on
    // top.
    Img("Trophy_Bronze", cell->transform(), UB::Anchored({0.5f, 0}, {-68, y}, {58, 58}), "trophy_bronze");
    Img("Trophy_Silver", cell->transform(), UB::Anchored({0.5f, 0}, {-22, y}, {58, 58}), "trophy_silver");
    Img("Trophy_Gold", cell->transform(), UB::Anchored({0.5f, 0}, {24, y}, {58, 58}), "trophy_gold");
    eng::Button* go = UiStyle::AddIconButton("Button_Go", cell->transform(), UB::Anchored({1, 0}, {-40, 44}, {64, 64}), "play",
                                             Color::white(), {}, Rgb(0x3fb8ab));
    (void)go;
    return cell;
  }};
}

// The cell prefab is captured by value, so the row prefab stays valid after the argument is gone.
// No cells are made here: each row passes the prefab on to its own ChildCollectionGridLumo.
eng::Prefab YearRow(eng::Prefab cell) {
  return eng::Prefab{"YearRow", [cell](eng::Transform* parent) {
    eng::GameObject* row = UB::CreateObject("YearRow", parent, UB::Anchored({0.5f, 0.5f}, {}, {kYearRowW, kYearRowH}));
    Panel("Background", row->transform(), UB::Stretch(), Color(1, 1, 1, 0.7f));
    Txt("TitleText", row->transform(), UB::Anchored({0.5f, 1}, {0, -44}, {400, 64}), "", 52, BrandArt::Ink());
    // Four cells and three gaps are 842 wide, which leaves 19 on each side of the 880 row. The
    // grid starts 90 below the top and is 598 high, so it ends at 688, 10 above the row's bottom
    // edge.
    const float gridW = 4 * kCellW + 3 * kCellGap;
    eng::GameObject* grid = UB::CreateObject("ChildGrid", row->transform(), UB::Anchored({0.5f, 1}, {0, -90}, {gridW, 3 * kCellH + 2 * kCellGap}, {0.5f, 1}));
    auto* layout = grid->AddComponent<eng::GridLayoutGroup>();
    layout->cellSize = {kCellW, kCellH};
    layout->spacing = {kCellGap, kCellGap};
    layout->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    // Four columns put twelve months in three rows, the number kYearRowH and the grid's height are
    // computed for. Changing the column count means changing both heights and gridW.
    layout->constraintCount = 4;
    grid->AddComponent<ChildCollectionGridLumo>()->cellPrefab = cell;
    return row;
  }};
}

}  // namespace

// `bottomInset` lifts the bottom edge of the whole root, so the list ends above whatever the page
// keeps there. Only the level map members of `out` are written.
void BuildLevelMap(eng::Transform* parent, HomeLists& out, float bottomInset) {
  eng::GameObject* root = UB::CreateObject("LevelMap", parent, UB::Stretch(0, 0, 0, bottomInset));
  // Header: the levels passed and the score.
  eng::GameObject* header = UB::CreateObject("Header", root->transform(), UB::Anchored({0.5f, 1}, {0, -56}, {900, 90}));
  Panel("Pill", header->transform(), UB::Stretch(), Color(1, 1, 1, 0.8f));
  Img("LevelIcon", header->transform(), UB::Anchored({0, 0.5f}, {60, 0}, {60, 60}), "map_pin", kJourney);
  eng::Text* level = Txt("LevelForYou", header->transform(), UB::Anchored({0, 0.5f}, {110, 0}, {300, 70}, {0, 0.5f}), "0", 48,
                         BrandArt::Ink(), eng::TextAnchor::MiddleLeft);
  Img("ScoreIcon", header->transform(), UB::Anchored({1, 0.5f}, {-320, 0}, {60, 60}), "star_gold");
  eng::Text* score = Txt("ScoreForYou", header->transform(), UB::Anchored({1, 0.5f}, {-270, 0}, {240, 70}, {0, 0.5f}), "0", 48,
                         BrandArt::Ink(), eng::TextAnchor::MiddleLeft);

  // The header is 90 high and centred 56 below the top, so it ends at 101 and the list starts at
  // 112. Spacing is 0 so that the path lines of neighbouring rows touch.
  auto* map = ScrollView<LevelMapGridLumo>("LevelMapList", root->transform(), UB::Stretch(0, 0, 112, 0), 0, 10);
  map->itemPrefab = LevelMapRow();
  map->levelForYouText = level;
  map->scoreForYouText = score;
  map->params.levelImages = {eng::Sprite::Get("rounded_tile"), eng::Sprite::Get("circle"), eng::Sprite::Get("circle")};
  DrawerCommandPanel* drawer = AddDrawer(root->transform(), "DrawerCommandPanel_LevelMap", "50");
  auto* entry = root->AddComponent<LevelMapGridLumoSceneEntry>();
  entry->drawerCommandPanel = drawer->gameObject();
  entry->adapters = {map};
  PullToRefresh* pull = AddPull(map, root->transform());
  // The callback is kept by the pull component while the entry is a separate object, so it holds a
  // Ref and tests it: a release after the entry is gone does nothing.
  eng::Ref<LevelMapGridLumoSceneEntry> e(entry);
  pull->OnRefresh.Add([e](int sign) {
    if (e) e->OnPullReleased(sign);
  });
  out.levelMap = map;
  out.levelMapDrawer = drawer;
}

// Laid out like the level map but without a bottom inset. Its header ends at 104 and the list
// starts at 118.
void BuildLeaderboard(eng::Transform* parent, HomeLists& out) {
  eng::GameObject* root = UB::CreateObject("Leaderboard", parent, UB::Stretch());
  eng::GameObject* header = UB::CreateObject("Header", root->transform(), UB::Anchored({0.5f, 1}, {0, -56}, {880, 96}));
  Panel("Pill", header->transform(), UB::Stretch(), BrandArt::Warm());
  Img("Cup", header->transform(), UB::Anchored({0, 0.5f}, {60, 0}, {60, 60}), "trophy_cup");
  // The rank stays blank until the first row is bound, because the adapter writes this header from
  // its row binding.
  eng::Text* rank = Txt("RankForYou", header->transform(), UB::Anchored({0, 0.5f}, {110, 0}, {360, 70}, {0, 0.5f}), "", 48,
                        Color::white(), eng::TextAnchor::MiddleLeft);
  Img("ScoreIcon", header->transform(), UB::Anchored({1, 0.5f}, {-300, 0}, {60, 60}), "star_gold");
  eng::Text* score = Txt("ScoreForYou", header->transform(), UB::Anchored({1, 0.5f}, {-250, 0}, {230, 70}, {0, 0.5f}), "", 48,
                         Color::white(), eng::TextAnchor::MiddleLeft);

  auto* board = ScrollView<LeaderboardGridLumo>("LeaderboardList", root->transform(), UB::Stretch(0, 0, 118, 0), 10, 6);
  board->itemPrefab = LeaderboardRow();
  board->rankForYouText = rank;
  board->scoreForYouText = score;
  // These must be set before the adapter's Start runs, since Start logs an error when the flag
  // list is empty.
  board->params.countryFlags = Flags();
  // Every rank has a row: the player's row exists whatever the score.
  DrawerCommandPanel* drawer = AddDrawer(root->transform(), "DrawerCommandPanel_Leaderboard", "1000000");
  auto* entry = root->AddComponent<LeaderboardGridLumoSceneEntry>();
  entry->drawerCommandPanel = drawer->gameObject();
  entry->adapters = {board};
  PullToRefresh* pull = AddPull(board, root->transform());
  eng::Ref<LeaderboardGridLumoSceneEntry> e(entry);
  pull->OnRefresh.Add([e](int sign) {
    if (e) e->OnPullReleased(sign);
  });
  out.leaderboard = board;
  out.leaderboardDrawer = drawer;
}

// This list has neither header nor pull gesture, so it fills the whole root.
void BuildCollection(eng::Transform* parent, HomeLists& out, std::function<void()> onGo) {
  eng::GameObject* root = UB::CreateObject("Collection", parent, UB::Stretch());
  auto* list = ScrollView<CollectionGridLumo>("CollectionList", root->transform(), UB::Stretch(), 18, 6);
  list->itemPrefab = YearRow(MonthCell());
  list->onGo = std::move(onGo);
  // The count field starts at 0, unlike the fixed counts of the other two lists, because the
  // number of years is not decided here.
  DrawerCommandPanel* drawer = AddDrawer(root->transform(), "DrawerCommandPanel_Collection", "0");
  auto* entry = root->AddComponent<CollectionGridLumoSceneEntry>();
  entry->drawerCommandPanel = drawer->gameObject();
  entry->adapters = {list};
  out.collection = list;
  out.collectionDrawer = drawer;
}

}  // namespace lists
