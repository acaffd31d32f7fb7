/*
 * Makes the 1010 board and its bricks in code and registers the board under its resource path.
 * What is registered is a factory: when it runs, BuildBoard adds the controller, the field, the
 * goal pills and the figure slots, and gives the controller the templates for bricks and empty
 * cells. A brick carries its stone and star looks from the start, both hidden, and Block1010Look
 * shows the one its number calls for. The order in which children are made matters, as later ones
 * are drawn over earlier ones.
 */
#include "modes/block1010/block1010_prefabs.h"

#include "board/brick.h"
#include "board/brick_templates.h"
#include "board/destroy_vfx.h"
#include "board/goal_panels.h"
#include "board/numbered_brick.h"
#include "board/set_theme_color.h"
#include "board/trigger_animator.h"
#include "art/effect_library.h"
#include "engine/effects.h"
#include "engine/prefab_registry.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"
#include "modes/block1010/block1010_look.h"
#include "modes/block1010/game_controller_1010.h"

namespace {
using UB = eng::UIBuilder;
using eng::Color;

// Below the board area's lower edge: the goal pills, as on the other boards with play types.
constexpr float kPillsBelow = 130.f;
// Sideways distance of a pill from the board's middle: one stands at -345, the other at 345.
constexpr float kPillCentre = 345.f;

const Color kFieldPanel = Color::FromRGBA8(221, 212, 236);
const Color kEmptyCell = Color::FromRGBA8(246, 242, 252, 200);
const Color kStone = Color::FromRGBA8(128, 124, 136);
const Color kStoneDark = Color::FromRGBA8(96, 92, 104);
const Color kStoneLight = Color::FromRGBA8(168, 164, 176);
const Color kStarTile = Color::FromRGBA8(255, 200, 64);
const Color kStarInk = Color::FromRGBA8(120, 72, 8);
const Color kInk = Color::FromRGBA8(92, 74, 60);

// A plain picture with raycasts off, so that decoration does not take touches from what lies under
// it.
eng::Image* Picture(const std::string& name, eng::Transform* parent, const UB::Layout& l, const char* sprite, Color color) {
  eng::Image* image = UB::AddImage(name, parent, l, eng::Sprite::Get(sprite), color);
  image->raycastTarget = false;
  return image;
}

// A rock: a grey tile with a darker lower half and a few light chips.
eng::GameObject* BuildStoneLook(eng::Transform* parent) {
  eng::GameObject* stone = UB::CreateObject("Stone", parent, UB::Stretch(4, 4, 4, 4));
  Picture("Rock", stone->transform(), UB::Stretch(), "rounded_tile", kStone);
  // The inset of 46 uncovers the upper part of the rock, and the lower alpha lets the rock's grey
  // show through the shade.
  eng::Image* shade = Picture("Shade", stone->transform(), UB::Stretch(0, 0, 46, 0), "rounded_tile", kStoneDark);
  shade->color.a = 0.55f;
  const eng::Vector2 chips[] = {{-20, 18}, {16, 24}, {22, -8}, {-12, -20}};
  const float sizes[] = {18, 12, 14, 10};
  // chips and sizes are read side by side, so both need as many entries as this loop has turns.
  for (int i = 0; i < 4; ++i) {
    eng::Image* chip = Picture("Chip", stone->transform(), UB::Anchored({0.5f, 0.5f}, chips[i], {sizes[i], sizes[i]}),
                               "circle", kStoneLight);
    chip->preserveAspect = true;
  }
  // Hidden until Block1010Look::Show is given a stone's number.
  stone->SetActive(false);
  return stone;
}

// A merged brick: a gold tile with a star and the stars it pays.
eng::GameObject* BuildStarLook(eng::Transform* parent, eng::Text*& text) {
  eng::GameObject* star = UB::CreateObject("StarBrick", parent, UB::Stretch(4, 4, 4, 4));
  Picture("Gold", star->transform(), UB::Stretch(), "rounded_tile", kStarTile);
  eng::Image* icon = Picture("Star", star->transform(), UB::Stretch(8, 8, 6, 10), "star_gold", Color::white());
  icon->preserveAspect = true;
  // Passed back through the reference parameter, because BuildBrick has to hand this text to the
  // look.
  text = UB::AddText("Stars", star->transform(), UB::Stretch(8, 8, 8, 8), "", 40, kStarInk);
  text->fontStyle = eng::FontStyle::Bold;
  // The size may go from 14 to 44, so a longer text such as "+12" shrinks to stay within the tile.
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 14;
  text->resizeTextMaxSize = 44;
  text->raycastTarget = false;
  star->SetActive(false);
  return star;
}

// The stone and star looks are added after the numbered brick's own parts, so they cover the tile
// when shown. The look works on the label the NumberedBrick already has and does not make a second
// one.
eng::GameObject* BuildBrick(eng::Transform* parent) {
  NumberedBrick* brick = BrickTemplates::AddNumbered(parent, 0.07f, false);
  eng::GameObject* go = brick->gameObject();
  auto* look = go->AddComponent<Block1010Look>();
  look->label = brick->label;
  look->stone = BuildStoneLook(go->transform());
  eng::Text* stars = nullptr;
  look->star = BuildStarLook(go->transform(), stars);
  look->starText = stars;
  return go;
}

eng::GameObject* BuildEmpty(eng::Transform* parent) {
  return BrickTemplates::AddEmpty(parent, "EmptyCell", kEmptyCell, true);
}

// The journey's stone goal, in the right-hand goal pill.
void BuildStoneGoal(GameController1010* board, eng::Transform* root) {
  // The pill is made by BuildGoalPanels, which therefore has to run first. Without it nothing is
  // built here and the controller's two stone goal fields are not filled in.
  eng::Transform* pill = root->Find("GoalRight");
  if (!pill) return;
  eng::GameObject* goal = UB::CreateObject("Goal_Stone", pill, UB::Stretch());
  eng::GameObject* icon = UB::CreateObject("Stone", goal->transform(), UB::Anchored({0, 0.5f}, {64, 0}, {84, 84}));
  Picture("Rock", icon->transform(), UB::Stretch(), "rounded_tile", kStone);
  Picture("Shade", icon->transform(), UB::Stretch(0, 0, 40, 0), "rounded_tile", kStoneDark)->color.a = 0.55f;
  Picture("Chip", icon->transform(), UB::Anchored({0.5f, 0.5f}, {-14, 12}, {16, 16}), "circle", kStoneLight);
  Picture("Chip", icon->transform(), UB::Anchored({0.5f, 0.5f}, {14, -6}, {12, 12}), "circle", kStoneLight);
  eng::Text* count = UB::AddText("Count", goal->transform(), UB::Anchored({0, 0.5f}, {200, 0}, {180, 70}), "", 50, kInk);
  count->fontStyle = eng::FontStyle::Bold;
  // A count too wide for its 180 units runs on past the edge instead of breaking into a second
  // line.
  count->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
  count->raycastTarget = false;
  SetThemeColor::FollowDark(count, SetThemeColor::ColorType::Text);
  // Starts hidden; the controller holds the goal and its count from here on.
  goal->SetActive(false);
  board->Goal_Stone = goal;
  board->txtGoal_Stone = count;
}

eng::GameObject* BuildBoard(eng::Transform* parent) {
  const std::string& path = Block1010Prefabs::kPath;
  // The object is named by what follows the slash: "Boards/GameController1010" gives
  // "GameController1010". In a path without a slash, find returns npos, npos + 1 wraps to 0, and
  // the whole path becomes the name.
  eng::GameObject* root = UB::CreateObject(path.substr(path.find('/') + 1), parent, UB::Stretch());
  // the controller first: it lays the slots out before they take their home places
  auto* board = root->AddComponent<GameController1010>();
  board->bricksCount = {8, 8};
  eng::Transform* t = root->transform();

  eng::GameObject* fieldGo = UB::CreateObject("Field", t, UB::Anchored({0.5f, 0.5f}, {0, 0}, {800, 800}));
  // Negative insets push the panel 14 units past the field on each side, 828 by 828 around a field
  // of 800, which makes a frame around the cells.
  eng::Image* panel = UB::AddImage("Panel", fieldGo->transform(), UB::Stretch(-14, -14, -14, -14),
                                   eng::Sprite::Get("rounded_panel"), kFieldPanel);
  panel->type = eng::Image::Type::Sliced;
  panel->raycastTarget = false;
  board->fieldTransform = fieldGo->rectTransform();

  // The pills have to exist before the stone goal, which looks for the right-hand one by name.
  BuildGoalPanels(board, t, {-kPillCentre, -kPillsBelow}, {kPillCentre, -kPillsBelow});
  BuildStoneGoal(board, t);

  // the slots come last, so a dragged figure passes over the grid
  for (int i = 0; i < Block1010Prefabs::kSlotCount; ++i) {
    eng::GameObject* slotGo =
        UB::CreateObject("Figure" + std::to_string(i), t, UB::Anchored({0.5f, 0.5f}, {0, 0}, {200, 200}));
    // the slot's own graphic takes the touches for the whole figure
    eng::Image* own = slotGo->AddComponent<eng::Image>();
    // Alpha 0: the graphic is there to be touched, not seen.
    own->color = Color(1, 1, 1, 0);
    // The order of the list follows the names: entry 0 is "Figure0" and the last entry is
    // "Figure2".
    board->figureControllers.push_back(slotGo->AddComponent<FigureController>());
  }

  BuildBoardSounds(board, t);
  BuildFieldAnimator(board, root);

  // These are factories too; the controller makes its bricks and empty cells from them later, and
  // none are made here.
  board->brickTemplate = Block1010Prefabs::Brick();
  board->emptyBrickPrefab = eng::Prefab{"EmptyCell", [](eng::Transform* p) { return BuildEmpty(p); }};
  return root;
}
}  // namespace

// Nothing is built by this call; BuildBoard runs each time an object is made from the prefab.
eng::Prefab Block1010Prefabs::Board() {
  return eng::Prefab{kPath, [](eng::Transform* parent) { return BuildBoard(parent); }};
}

eng::Prefab Block1010Prefabs::Brick() {
  return eng::Prefab{"NumberedBrick", [](eng::Transform* parent) { return BuildBrick(parent); }};
}

// May be called more than once, since the star effect and the board are each registered only if
// they are not there yet. The effects come before the early return, so they are seen to even when
// the board is already known.
void RegisterBlock1010Prefabs() {
  DestroyVfx::Register();
  if (!eng::Effects::Has("StarVFX_3"))
    eng::Effects::Register("StarVFX_3", {"StarVFX_3", [](eng::Transform* p) { return art::EffectLibrary::StarBurst(p); }},
                           1.5f);
  if (eng::PrefabRegistry::Has(Block1010Prefabs::kPath)) return;
  eng::PrefabRegistry::Register(Block1010Prefabs::kPath, Block1010Prefabs::Board());
}
