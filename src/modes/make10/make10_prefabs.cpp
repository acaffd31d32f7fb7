/*
 * Builds the make-ten board in code: the grid with its panel, the parent of the sums, the figure
 * slots, and the templates for bricks, empty cells and counters. BuildBoard wires all of these
 * into GameController_Make10, which spawns from the templates later. The field and counter sizes
 * given here are only starting values, since the controller sets its own in LayoutField and
 * SpawnNumbersText.
 */
#include "modes/make10/make10_prefabs.h"

#include "board/brick_templates.h"
#include "board/coin_vfx.h"
#include "board/goal_panels.h"
#include "board/numbered_brick.h"
#include "board/trigger_animator.h"
#include "engine/prefab_registry.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"
#include "modes/make10/game_controller_make10.h"
#include "modes/make10/number_counter.h"

namespace {
using UB = eng::UIBuilder;
using eng::Color;

// Soft lavender surfaces on the play scene's white board panel, as the other boards have; the
// bricks take the theme's colours. A sum over the target turns red.
const Color kFieldPanel = Color::FromRGBA8(221, 212, 236);
// An alpha of 200 out of 255 lets some of the panel's colour through.
const Color kEmptyCell = Color::FromRGBA8(246, 242, 252, 200);
const Color kCounterText = Color::FromRGBA8(104, 92, 132);
const Color kOverText = Color::FromRGBA8(226, 72, 72);

eng::GameObject* BuildBrick(eng::Transform* parent) {
  return BrickTemplates::AddNumbered(parent, 0.07f, true)->gameObject();
}

eng::GameObject* BuildEmpty(eng::Transform* parent) {
  return BrickTemplates::AddEmpty(parent, "EmptyBrick", kEmptyCell, false);
}

// Both labels fill the same rectangle, one in each colour, and NumberCounter receives both.
eng::GameObject* BuildCounter(eng::Transform* parent) {
  eng::GameObject* go = UB::CreateObject("NumberCounter", parent, UB::Anchored({0, 0}, {0, 0}, {90, 50}));
  auto make = [go](const char* name, Color color) {
    eng::Text* t = UB::AddText(name, go->transform(), UB::Stretch(), "0", 40, color, eng::TextAnchor::MiddleCenter);
    t->fontStyle = eng::FontStyle::Bold;
    // The font shrinks as far as 14 so that longer sums still fit the counter.
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 14;
    t->resizeTextMaxSize = 44;
    t->raycastTarget = false;
    return t;
  };
  auto* counter = go->AddComponent<NumberCounter>();
  counter->label = make("Label", kCounterText);
  counter->highlightedLabel = make("HighlightedLabel", kOverText);
  auto* animator = go->AddComponent<TriggerAnimator>();
  animator->clips[NumberCounter::On] = [](eng::GameObject* o) {
    eng::Transform* t = o->transform();
    // Resetting the scale first keeps a pop that interrupts another from starting at a swollen
    // size. The whole pop lasts 0.09 + 0.14 = 0.23 seconds.
    t->SetLocalScale(eng::Vector3::one());
    eng::Sequence s = eng::Sequence::Create(t);
    s.Append(eng::DOScale(t, 1.3f, 0.09f).SetEase(eng::Ease::OutQuad));
    s.Append(eng::DOScale(t, 1.f, 0.14f).SetEase(eng::Ease::OutBack));
    return s;
  };
  counter->animator = animator;
  return go;
}

eng::GameObject* BuildBoard(eng::Transform* parent) {
  const std::string& path = Make10Prefabs::kPath;
  // Names the root after the part of the path behind the first slash. Without a slash, find gives
  // npos, npos + 1 wraps to 0, and the whole path is used.
  eng::GameObject* root = UB::CreateObject(path.substr(path.find('/') + 1), parent, UB::Stretch());
  // the controller first: it lays the slots out before they take their home places
  auto* board = root->AddComponent<GameController_Make10>();
  board->bricksCount = {6, 6};

  eng::GameObject* fieldGo = UB::CreateObject("Field", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {900, 900}));
  // LayoutField finds this object by the name "Panel" to stretch it under the sums, so the name
  // has to match there.
  eng::Image* panel = UB::AddImage("Panel", fieldGo->transform(), UB::Stretch(-16, -16, -16, -16),
                                   eng::Sprite::Get("rounded_panel"), kFieldPanel);
  panel->type = eng::Image::Type::Sliced;
  panel->raycastTarget = false;
  board->fieldTransform = fieldGo->rectTransform();
  // the sums share the grid's corner, so their places are in grid units
  eng::GameObject* numbers = UB::CreateObject("Numbers", fieldGo->transform(), UB::Stretch());
  // SpawnNumbersText makes no counters unless both this parent and the prefab are set.
  board->numbersParent = numbers->rectTransform();
  board->numberCounterPrefab = Make10Prefabs::NumberCounter();

  for (int i = 0; i < Make10Prefabs::kSlotCount; ++i) {
    eng::GameObject* slotGo = UB::CreateObject("Figure" + std::to_string(i), root->transform(),
                                               UB::Anchored({0.5f, 0.5f}, {0, 0}, {200, 200}));
    // the slot's own graphic takes the touches for the whole figure
    eng::Image* own = slotGo->AddComponent<eng::Image>();
    // Fully transparent, so the touch area does not show.
    own->color = Color(1, 1, 1, 0);
    auto* slot = slotGo->AddComponent<FigureController>();
    // The order of adding is the slot index used by figures, figureRotations and the saved game.
    // If the number of slots changes, older saves no longer match and LoadGame has new figures
    // dealt.
    board->figureControllers.push_back(slot);
  }

  BuildBoardSounds(board, root->transform());
  BuildFieldAnimator(board, root);

  board->brickTemplate = eng::Prefab{"NumberedBrick", [](eng::Transform* p) { return BuildBrick(p); }};
  board->emptyBrickPrefab = eng::Prefab{"EmptyBrick", [](eng::Transform* p) { return BuildEmpty(p); }};
  return root;
}
}  // namespace

eng::Prefab Make10Prefabs::Board() {
  return eng::Prefab{kPath, [](eng::Transform* parent) { return BuildBoard(parent); }};
}

eng::Prefab Make10Prefabs::NumberCounter() {
  return eng::Prefab{"NumberCounter", [](eng::Transform* parent) { return BuildCounter(parent); }};
}

// Only the board is registered by path here, as its counter, brick and cell prefabs are handed to
// the controller directly. The coin effect is registered too because GetCoin spawns it.
void RegisterMake10Prefabs() {
  eng::PrefabRegistry::Register(Make10Prefabs::kPath, Make10Prefabs::Board());
  CoinVfx::Register();
}
