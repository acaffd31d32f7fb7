/*
 * Builds the tap-to-merge board's object tree in code and makes it available by resource path.
 * Registration adds the star effect and a template whose lambda runs the builder for a given
 * parent, so no board exists until the template is used. The builder hangs the grid inside a
 * clipping object and then hands it, with the brick template, to the controller.
 */
#include "modes/get11/get11_prefabs.h"

#include "board/brick_templates.h"
#include "board/destroy_vfx.h"
#include "board/goal_panels.h"
#include "engine/canvas.h"
#include "art/effect_library.h"
#include "engine/effects.h"
#include "engine/prefab_registry.h"
#include "engine/ui_builder.h"
#include "modes/get11/game_controller_get11.h"

namespace {
using UB = eng::UIBuilder;

constexpr eng::Vector2 kBoardSize{892, 892};
// The goal pills below the board's panel, as on the other boards.
constexpr float kPillsBelow = 130.f;
constexpr float kPillCentre = 345.f;
// The clip reaches a little past the grid, so a brick's merge pulse at the edge shows whole.
constexpr float kClipMargin = 14.f;

eng::GameObject* BuildBoard(eng::Transform* parent) {
  const std::string& path = Get11Prefabs::kPath;
  // Keeps the part after the slash as the object's name, here "GameController_Get11"; a path
  // without a slash would be used whole, since npos + 1 is 0.
  eng::GameObject* root =
      UB::CreateObject(path.substr(path.find('/') + 1), parent, UB::Anchored({0.5f, 0.5f}, {0, 0}, kBoardSize));
  auto* board = root->AddComponent<GameController_Get11>();
  eng::Transform* t = root->transform();

  // The negative margins widen the clip to 920 by 920, and the field's equal positive margins
  // bring the grid back to exactly 892 by 892.
  eng::GameObject* clip = UB::CreateObject("Clip", t, UB::Stretch(-kClipMargin, -kClipMargin, -kClipMargin, -kClipMargin));
  clip->AddComponent<eng::RectMask2D>();
  eng::GameObject* fieldGo =
      UB::CreateObject("Field", clip->transform(), UB::Stretch(kClipMargin, kClipMargin, kClipMargin, kClipMargin));
  BuildGoalPanels(board, t, {-kPillCentre, -kPillsBelow}, {kPillCentre, -kPillsBelow});
  BuildBoardSounds(board, t);

  board->bricksCount = {5, 5};
  board->fieldTransform = fieldGo->rectTransform();
  board->brickTemplate = BrickTemplates::Numbered();
  board->moveDuration = 0.1f;
  return root;
}
}  // namespace

eng::Prefab Get11Prefabs::Board() {
  return eng::Prefab{kPath, [](eng::Transform* parent) { return BuildBoard(parent); }};
}

void RegisterGet11Prefabs() {
  DestroyVfx::Register();
  if (!eng::Effects::Has("StarVFX_3"))
    eng::Effects::Register("StarVFX_3", {"StarVFX_3", [](eng::Transform* p) { return art::EffectLibrary::StarBurst(p); }},
                           1.5f);
  if (eng::PrefabRegistry::Has(Get11Prefabs::kPath)) return;
  eng::PrefabRegistry::Register(Get11Prefabs::kPath, Get11Prefabs::Board());
}
