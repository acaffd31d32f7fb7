/*
 * Builds the falling-number board, its columns and its bricks in code, and registers the board
 * under its resource path. BuildBoard puts the controller on the root object, hangs the
 * background, column parent, brick field and preview below it, and hands each of them to the
 * controller's fields. Bricks and columns reach the controller as templates, not as finished
 * objects. Registration has to run before a preset asks for the board by path.
 */
#include "modes/bricks2048/bricks2048_prefabs.h"

#include "board/brick_templates.h"
#include "board/coin_vfx.h"
#include "board/goal_panels.h"
#include "board/numbered_brick.h"
#include "board/standalone_input_controller.h"
#include "board/tap_input_controller.h"
#include "board/trigger_animator.h"
#include "engine/prefab_registry.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"
#include "modes/bricks2048/game_controller_2048_bricks.h"

namespace {
using UB = eng::UIBuilder;
using eng::Color;

// Soft lavender surfaces on the play scene's white board panel, as the other boards have; the
// columns are lighter stripes on it and the bricks take the theme's colours.
const Color kFieldPanel = Color::FromRGBA8(221, 212, 236);
const Color kColumn = Color::FromRGBA8(250, 247, 255);
const Color kPreviewPanel = Color::FromRGBA8(232, 225, 244);

eng::GameObject* BuildBrick(eng::Transform* parent) {
  // one line, shrunk to fit: 2048 never breaks in two
  return BrickTemplates::AddNumbered(parent, 0.1f, true)->gameObject();
}

eng::GameObject* BuildColumn(eng::Transform* parent) {
  eng::GameObject* go = UB::CreateObject("Column", parent, UB::Stretch());
  // The visible strip is inset by 3 on each side, which leaves the gaps between columns. It
  // ignores touches, because the clear image on the column itself takes them.
  eng::Image* strip = UB::AddImage("Strip", go->transform(), UB::Stretch(3, 3, 3, 3), eng::Sprite::Get("rounded_tile"), kColumn);
  strip->raycastTarget = false;
  // the whole column takes the touch, gaps included; the strip colours it
  eng::Image* hit = go->AddComponent<eng::Image>();
  hit->color = Color(1, 1, 1, 0);
  auto* brick = go->AddComponent<Brick>();
  // Brick points at the strip and not at the clear image on its own object, so colouring the
  // column through it leaves the touch area invisible.
  brick->sprite = strip;
  return go;
}

eng::GameObject* BuildBoard(eng::Transform* parent) {
  const std::string& path = Bricks2048Prefabs::kPath;
  // The object is named after the part of the path behind the first slash, here
  // GameController_2048Bricks. A path without a slash would give its full text, because npos + 1
  // wraps to 0.
  eng::GameObject* root = UB::CreateObject(path.substr(path.find('/') + 1), parent, UB::Stretch());
  auto* board = root->AddComponent<GameController_2048Bricks>();
  // Five columns by seven rows put the spawn cell at (2, 6) and make the opening row a shuffle of
  // 2, 4, 8, 16 and 32.
  board->bricksCount = {5, 7};
  root->AddComponent<StandaloneInputController>();

  // the background holds the strips and the bricks, so lifting it for the undo lifts the board
  eng::GameObject* back = UB::CreateObject("FieldBackground", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {700, 900}));
  eng::Image* panel = UB::AddImage("Panel", back->transform(), UB::Stretch(-16, -16, -16, -16),
                                   eng::Sprite::Get("rounded_panel"), kFieldPanel);
  panel->type = eng::Image::Type::Sliced;
  // The panel is decoration, so it must not catch touches meant for the columns.
  panel->raycastTarget = false;
  board->fieldBackGround = back->rectTransform();

  eng::GameObject* columns = UB::CreateObject("Columns", back->transform(), UB::Stretch());
  columns->AddComponent<TapInputController>();
  board->columnsParent = columns->rectTransform();
  // No column is made here, since their number depends on the bricksCount the board starts with.
  board->columnPrefab = Bricks2048Prefabs::Column();

  eng::GameObject* fieldGo = UB::CreateObject("Field", back->transform(), UB::Stretch());
  board->fieldTransform = fieldGo->rectTransform();

  // The preview hangs under the root and not the background, so it stays put when the background
  // is lifted for an undo.
  eng::GameObject* next = UB::CreateObject("NextBrick", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {130, 130}));
  eng::Image* frame = UB::AddImage("Frame", next->transform(), UB::Stretch(), eng::Sprite::Get("rounded_panel"), kPreviewPanel);
  frame->type = eng::Image::Type::Sliced;
  frame->raycastTarget = false;
  board->nextBrickPoint = next->rectTransform();

  BuildBoardSounds(board, root->transform());
  BuildFieldAnimator(board, root);
  board->brickTemplate = Bricks2048Prefabs::NumberedBrick();
  return root;
}
}  // namespace

eng::Prefab Bricks2048Prefabs::NumberedBrick() {
  return eng::Prefab{"NumberedBrick", [](eng::Transform* parent) { return BuildBrick(parent); }};
}

eng::Prefab Bricks2048Prefabs::Column() {
  return eng::Prefab{"Column", [](eng::Transform* parent) { return BuildColumn(parent); }};
}

eng::Prefab Bricks2048Prefabs::Board() {
  return eng::Prefab{kPath, [](eng::Transform* parent) { return BuildBoard(parent); }};
}

// The brick and column templates need no registration, because BuildBoard passes them to the
// controller directly.
void RegisterBricks2048Prefabs() {
  eng::PrefabRegistry::Register(Bricks2048Prefabs::kPath, Bricks2048Prefabs::Board());
  CoinVfx::Register();
}
