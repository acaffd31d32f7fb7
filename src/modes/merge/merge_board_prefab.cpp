#include "modes/merge/merge_board_prefab.h"

#include "art/effect_library.h"
#include "board/brick.h"
#include "board/brick_templates.h"
#include "board/destroy_vfx.h"
#include "board/goal_panels.h"
#include "board/play_sfx.h"
#include "board/set_theme_color.h"
#include "board/sound_collection.h"
#include "core/data.h"
#include "engine/audio.h"
#include "engine/effects.h"
#include "engine/graphic.h"
#include "engine/prefab_registry.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"
#include "modes/merge/game_controller_merged.h"

namespace {
using UB = eng::UIBuilder;
using eng::Color;

constexpr eng::Vector2 kBoardSize{892, 892};
// Below the board area's lower edge: the board's panel, then the piece at rest.
constexpr float kPieceBelow = 130.f;
constexpr float kPieceRestScale = 0.6f;
// The goal pills either side of the piece.
constexpr float kPillCentre = 345.f;

const Color kEmptyCell = Color::FromRGBA8(246, 242, 252, 200);

eng::Image* Icon(const std::string& name, eng::Transform* parent, const UB::Layout& l, const char* sprite,
                 Color color = Color::white()) {
  eng::Image* image = UB::AddImage(name, parent, l, eng::Sprite::Get(sprite), color);
  image->raycastTarget = false;
  image->preserveAspect = true;
  return image;
}

// An empty cell: a soft rounded tile that reports taps (the line and explosion boosters aim at it).
eng::Prefab EmptyCellTemplate() {
  return eng::Prefab{"EmptyCell", [](eng::Transform* parent) {
                       eng::GameObject* go = UB::CreateObject("EmptyCell", parent, UB::Anchored({0, 0}, {0, 0}, {100, 100}));
                       eng::Image* tile = UB::AddImage("Tile", go->transform(), UB::Stretch(6, 6, 6, 6),
                                                       eng::Sprite::Get("rounded_panel"), kEmptyCell);
                       tile->type = eng::Image::Type::Sliced;
                       tile->gameObject()->AddComponent<SetThemeColor>()->colorType = SetThemeColor::ColorType::Empty;
                       auto* brick = go->AddComponent<Brick>();
                       brick->sprite = tile;
                       return go;
                     }};
}

}  // namespace

eng::GameObject* BuildMergeBoard(eng::Transform* parent) {
  // the launcher stretches the board over its board area; this size stands in until then
  eng::GameObject* root = UB::CreateObject("GameController_Merged", parent, UB::Anchored({0.5f, 0.5f}, {0, 0}, kBoardSize));
  auto* board = root->AddComponent<GameController_Merged>();
  eng::Transform* t = root->transform();

  // The field fills the board area; the piece and the goal pills sit below the board's panel,
  // placed from the board area's lower edge.
  eng::GameObject* fieldGo = UB::CreateObject("Field", t, UB::Stretch());
  BuildGoalPanels(board, t, {-kPillCentre, -kPieceBelow}, {kPillCentre, -kPieceBelow});

  eng::Image* hint = Icon("NextBrickAnimator", t, UB::Anchored({0.5f, 0.f}, {166, -kPieceBelow}, {40, 40}), "restart",
                          Color::FromRGBA8(150, 132, 190));
  hint->gameObject()->AddComponent<SetThemeColor>()->colorType = SetThemeColor::ColorType::Text;
  eng::Sequence pulse = eng::Sequence::Create(hint->transform());
  pulse.Append(eng::DOLocalRotate(hint->transform(), -30.f, 0.6f).SetEase(eng::Ease::InOutSine));
  pulse.Append(eng::DOLocalRotate(hint->transform(), 0.f, 0.6f).SetEase(eng::Ease::InOutSine));
  pulse.AppendInterval(0.8f);
  pulse.SetLoops(-1, eng::LoopType::Restart);
  hint->gameObject()->SetActive(false);

  // the piece is drawn last, so a dragged piece passes over everything on the board; its
  // size and lift follow the field's cells when the board starts
  eng::GameObject* holderGo = UB::CreateObject("NextBrick", t, UB::Anchored({0.5f, 0.f}, {0, -kPieceBelow}, {100, 100}));
  eng::Image* catcher = holderGo->AddComponent<eng::Image>();
  catcher->color = Color(1, 1, 1, 0.f);  // catches the finger; draws nothing
  holderGo->transform()->SetLocalScale({kPieceRestScale, kPieceRestScale, 1.f});
  auto* holder = holderGo->AddComponent<NextBrickController>();

  BuildBoardSounds(board, t);

  board->bricksCount = {5, 5};
  board->fieldTransform = fieldGo->rectTransform();
  board->brickTemplate = BrickTemplates::Merged();
  board->emptyBrickTemplate = EmptyCellTemplate();
  board->nextBrickController = holder;
  board->nextBrickAnimator = hint->gameObject();
  return root;
}

void RegisterMergeBoardPrefab() {
  DestroyVfx::Register();
  if (!eng::Effects::Has("StarVFX_3"))
    eng::Effects::Register("StarVFX_3", {"StarVFX_3", [](eng::Transform* p) { return art::EffectLibrary::StarBurst(p); }},
                           1.5f);
  if (eng::PrefabRegistry::Has(kMergeBoardPrefabPath)) return;
  eng::PrefabRegistry::Register(kMergeBoardPrefabPath, eng::Prefab{kMergeBoardPrefabPath, BuildMergeBoard});
}
