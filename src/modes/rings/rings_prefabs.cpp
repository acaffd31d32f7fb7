/*
 * Builds the rings board's object tree in code and wraps each part in a prefab whose build
 * function runs when it is given a parent. BuildBoard takes the colour draw from
 * RingsConfig::Load, copies it into the controller, lays out the field, goal pills and next-piece
 * area, and hands over the cell, empty-cell and next-piece templates unbuilt. The ring and flash
 * effects are clips stored by name in a TriggerAnimator, under the names that Ring and
 * RingsController declare. Registration has to come before the board is looked up by its path.
 */
#include "modes/rings/rings_prefabs.h"

#include <algorithm>

#include "board/goal_panels.h"
#include "board/set_theme_color.h"
#include "board/trigger_animator.h"
#include "engine/log.h"
#include "engine/prefab_registry.h"
#include "engine/resources.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"
#include "engine/ui_builder.h"
#include "modes/rings/game_controller_rings.h"
#include "modes/rings/next_ring_controller.h"
#include "modes/rings/rings_controller.h"

namespace {
using UB = eng::UIBuilder;
using eng::Color;

const Color kEmptyCell = Color::FromRGBA8(246, 242, 252, 200);
const Color kSlotHint = Color::FromRGBA8(150, 140, 175, 60);
const Color kOutline = Color::FromRGBA8(255, 214, 90, 90);  // a soft glow over the cell, the rings show through
// The rings' sides against the cell: big, middle, small. Their bands never touch.
constexpr float kRingSides[] = {0.9f, 0.62f, 0.34f};
// Index 0 to 2 means big, middle, small here, in kRingSides and in the slots of the rules, so the
// three orders must change together.
const char* const kRingNames[] = {"BigRing", "MiddleRing", "SmallRing"};
// Below the board area's lower edge, as on the other boards: the piece between the goal pills.
constexpr float kPieceBelow = 130.f;
constexpr float kPillCentre = 345.f;

// `side` is a fraction of the parent, not a length: 0.62 gives anchors at 0.19 and 0.81, so the
// image is 62 wide in a 100-wide cell and follows the cell's size. The rect passed to Anchored is
// only a start and is overwritten.
eng::Image* AddCentred(const std::string& name, eng::Transform* parent, float side, const char* sprite, Color color) {
  eng::Image* image = UB::AddImage(name, parent, UB::Anchored({0.5f, 0.5f}, {0, 0}, {100, 100}), eng::Sprite::Get(sprite), color);
  eng::RectTransform* rt = image->rectTransform();
  rt->anchorMin = {0.5f - side / 2.f, 0.5f - side / 2.f};
  rt->anchorMax = {0.5f + side / 2.f, 0.5f + side / 2.f};
  // With the anchors apart, the size delta is added to the span between them, so the 100 given
  // above would enlarge the image if it stayed.
  rt->sizeDelta = {0.f, 0.f};
  image->raycastTarget = false;
  image->preserveAspect = true;
  return image;
}

// The clips are stored and played after this function has returned, so they hold a Ref and test it
// on each play. With the image gone, the first still scales the object and the second gives an
// empty sequence.
void AddRingClips(TriggerAnimator* animator, eng::Image* image) {
  eng::Ref<eng::Image> ref(image);
  // a ring coloured in pops into place
  animator->clips[Ring::kSetColor] = [ref](eng::GameObject* go) {
    eng::Transform* t = go->transform();
    eng::Sequence s = eng::Sequence::Create(t);
    if (eng::Image* i = ref.get()) {
      // The fade-in ends at the alpha the image has when the clip begins, so the ring's colour
      // must be written before the trigger; on a transparent image the ring would stay invisible.
      const float alpha = i->color.a;
      i->color.a = 0.f;
      s.Join(eng::DOFade(i, alpha, 0.12f));
    }
    t->SetLocalScale({0.8f, 0.8f, 1.f});
    // OutBack carries the scale a little past 1 before it settles. Joined to the fade, it starts
    // at the same moment and outlasts it by 0.1 s.
    s.Join(eng::DOScale(t, 1.f, 0.22f).SetEase(eng::Ease::OutBack));
    return s;
  };
  // a cleared ring fades out
  animator->clips[Ring::kFade] = [ref](eng::GameObject* go) {
    eng::Sequence s = eng::Sequence::Create(go->transform());
    if (eng::Image* i = ref.get()) s.Append(eng::DOFade(i, 0.f, 0.22f).SetEase(eng::Ease::InQuad));
    return s;
  };
}

eng::GameObject* BuildCell(eng::Transform* parent) {
  eng::GameObject* go = UB::CreateObject("RingsCell", parent, UB::Anchored({0, 0}, {0, 0}, {100, 100}));
  // the whole cell takes the booster taps
  eng::Image* hit = go->AddComponent<eng::Image>();
  // Invisible, yet still the graphic that taps land on: the outline, the flash and the rings all
  // switch their raycastTarget off.
  hit->color = Color(1, 1, 1, 0);
  auto* cell = go->AddComponent<RingsController>();
  cell->sprite = hit;

  eng::Image* outline = UB::AddImage("Outline", go->transform(), UB::Stretch(2, 2, 2, 2), eng::Sprite::Get("rounded_panel"), kOutline);
  outline->type = eng::Image::Type::Sliced;
  outline->raycastTarget = false;
  outline->gameObject()->SetActive(false);
  cell->outline = outline->gameObject();

  eng::Image* flash = AddCentred("Flash", go->transform(), 1.f, "circle_soft", Color(1, 1, 1, 0));
  cell->animatedImage = flash;
  auto* animator = go->AddComponent<TriggerAnimator>();
  eng::Ref<eng::Image> flashRef(flash);
  animator->clips[RingsController::kClear] = [flashRef](eng::GameObject*) {
    eng::Image* f = flashRef.get();
    eng::Sequence s = eng::Sequence::Create(f ? static_cast<eng::Object*>(f->transform()) : nullptr);
    if (!f) return s;
    // Alpha and scale are set again on each play, because the last one left them at 0 and 1.2. The
    // tint is not touched, so it has to be on the image before the trigger.
    f->color.a = 0.85f;
    f->transform()->SetLocalScale({0.5f, 0.5f, 1.f});
    s.Join(eng::DOScale(f->transform(), 1.2f, 0.35f).SetEase(eng::Ease::OutCubic));
    s.Join(eng::DOFade(f, 0.f, 0.35f).SetEase(eng::Ease::InQuad));
    return s;
  };
  cell->animator = animator;

  // Addresses of the cell's own members, so that one loop fills both sets in slot order.
  eng::Ref<Ring>* rings[] = {&cell->bigRing, &cell->middleRing, &cell->smallRing};
  eng::Ref<eng::Image>* images[] = {&cell->imageBigRing, &cell->imageMiddleRing, &cell->imageSmallRing};
  for (int s = 0; s < 3; ++s) {
    eng::Image* image = AddCentred(kRingNames[s], go->transform(), kRingSides[s], "ring", Color(0, 0, 0, 0));
    auto* ringAnimator = image->gameObject()->AddComponent<TriggerAnimator>();
    AddRingClips(ringAnimator, image);
    auto* ring = image->gameObject()->AddComponent<Ring>();
    ring->image = image;
    ring->animator = ringAnimator;
    *rings[s] = ring;
    *images[s] = image;
  }
  return go;
}

eng::GameObject* BuildEmptyCell(eng::Transform* parent) {
  eng::GameObject* go = UB::CreateObject("EmptyCell", parent, UB::Anchored({0, 0}, {0, 0}, {100, 100}));
  eng::Image* tile = UB::AddImage("Tile", go->transform(), UB::Stretch(6, 6, 6, 6), eng::Sprite::Get("rounded_panel"), kEmptyCell);
  tile->type = eng::Image::Type::Sliced;
  tile->raycastTarget = false;
  tile->gameObject()->AddComponent<SetThemeColor>()->colorType = SetThemeColor::ColorType::Empty;
  // the three slots a cell has, faintly
  for (int s = 0; s < 3; ++s) AddCentred(std::string("Slot") + kRingNames[s], go->transform(), kRingSides[s], "ring_thin", kSlotHint);
  auto* brick = go->AddComponent<Brick>();
  brick->sprite = tile;
  return go;
}

eng::GameObject* BuildNextRing(eng::Transform* parent) {
  eng::GameObject* go = UB::CreateObject("NextRing", parent, UB::Anchored({0.5f, 0.5f}, {0, 0}, {200, 200}));
  // the piece's own graphic takes the touches for its rings
  eng::Image* own = go->AddComponent<eng::Image>();
  own->color = Color(1, 1, 1, 0);
  go->AddComponent<NextRingController>();
  return go;
}

eng::GameObject* BuildBoard(eng::Transform* parent) {
  const std::string& path = RingsPrefabs::kPath;
  // The object is named after the part of the path behind the first slash, here
  // "GameController_Rings". A path without a slash would be used whole, since npos + 1 wraps to 0.
  eng::GameObject* root = UB::CreateObject(path.substr(path.find('/') + 1), parent, UB::Anchored({0.5f, 0.5f}, {0, 0}, {892, 892}));
  auto* board = root->AddComponent<GameController_Rings>();
  board->bricksCount = {3, 3};
  const RingsConfig config = RingsConfig::Load();
  board->startColorsCount = config.startColorsCount;
  board->colorsCount = config.colorsCount;
  board->scoresForUpgrade = config.scoresForUpgrade;
  board->colorsProbabilities = config.colorsProbabilities;
  eng::Transform* t = root->transform();

  eng::GameObject* fieldGo = UB::CreateObject("Field", t, UB::Anchored({0.5f, 0.5f}, {0, 0}, {892, 892}));
  board->fieldTransform = fieldGo->rectTransform();
  eng::GameObject* lines = UB::CreateObject("Lines", t, UB::Stretch());
  board->lineParent = lines->rectTransform();
  BuildGoalPanels(board, t, {-kPillCentre, -kPieceBelow}, {kPillCentre, -kPieceBelow});
  // Hangs from the middle of the lower edge, outside the 892 square and level with the pills; its
  // side of 200 matches the NextRing object.
  eng::GameObject* area = UB::CreateObject("NextRingArea", t, UB::Anchored({0.5f, 0.f}, {0, -kPieceBelow}, {200, 200}));
  board->nextRingParent = area->rectTransform();
  BuildBoardSounds(board, t);

  BuildFieldAnimator(board, root);

  board->brickTemplate = RingsPrefabs::Cell();
  board->emptyBrickPrefab = RingsPrefabs::EmptyCell();
  board->nextRingPrefab = RingsPrefabs::NextRing();
  return root;
}
}  // namespace

RingsConfig RingsConfig::Load() {
  RingsConfig config;
  if (!eng::Resources::Exists(kPath)) {
    eng::Debug::LogWarning("[RingsConfig] No " + kPath + "; the built-in colour draw is used");
    return config;
  }
  // Read into a second record, so that a failed or rejected load leaves the defaults in `config`
  // untouched.
  RingsConfig read;
  if (!eng::Resources::LoadRecord(kPath, read)) return config;  // logged by the loader
  // One bad value rejects the whole file, never just its field. Thresholds must ascend because
  // RingsRules::ColorsCount scans them from the top and stops at the first one reached. The number
  // of weights is not checked: DrawPiece counts a missing one as 1.
  if (read.colorsCount < 1 || read.colorsCount > RingsController::kRingColors || read.startColorsCount < 1 ||
      read.startColorsCount > read.colorsCount ||
      std::any_of(read.colorsProbabilities.begin(), read.colorsProbabilities.end(), [](float w) { return w < 0.f; }) ||
      !std::is_sorted(read.scoresForUpgrade.begin(), read.scoresForUpgrade.end())) {
    eng::Debug::LogWarning("[RingsConfig] " + kPath + " is out of range; the built-in colour draw is used");
    return config;
  }
  return read;
}

eng::Prefab RingsPrefabs::Board() {
  return eng::Prefab{kPath, [](eng::Transform* parent) { return BuildBoard(parent); }};
}
eng::Prefab RingsPrefabs::Cell() {
  return eng::Prefab{"RingsCell", [](eng::Transform* parent) { return BuildCell(parent); }};
}
eng::Prefab RingsPrefabs::EmptyCell() {
  return eng::Prefab{"EmptyCell", [](eng::Transform* parent) { return BuildEmptyCell(parent); }};
}
eng::Prefab RingsPrefabs::NextRing() {
  return eng::Prefab{"NextRing", [](eng::Transform* parent) { return BuildNextRing(parent); }};
}

// Only the board goes into the registry by path; the cell, empty cell and next piece reach the
// controller through its template fields.
void RegisterRingsPrefabs() {
  eng::PrefabRegistry::Register(RingsPrefabs::kPath, RingsPrefabs::Board());
  GameController_Rings::RegisterLineVfx();
}
