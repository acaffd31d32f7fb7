/*
 * Assembles the path-merge boards from UI objects: the controller's root, its field and strip, the
 * sounds, the brick and empty-cell templates and the no-path notice. The public functions return a
 * name with a builder function, and the work is done when such a prefab is built under a parent.
 * BuildBoard then wires the parts into the controller, which gets its brick templates as prefabs
 * too. The hexagonal flag is handed down through the builders and picks sprite, tile layout and
 * tap area. The clips find the "Halo" and "Flash" children by name, so renaming one in
 * BuildNumbered would silently end its effect.
 */
#include "modes/pathmerge/path_merge_prefabs.h"

#include "board/brick_templates.h"
#include "board/coin_vfx.h"
#include "board/goal_panels.h"
#include "board/no_path_warning.h"
#include "board/numbered_brick.h"
#include "board/play_sfx.h"
#include "board/sound_collection.h"
#include "board/trigger_animator.h"
#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/layout_group.h"
#include "engine/prefab_registry.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"
#include "engine/ui_builder.h"
#include "modes/pathmerge/game_controller_hexagonal.h"
#include "platform/localized_string.h"

namespace {
using UB = eng::UIBuilder;
using eng::Color;

// The board's surfaces, soft lavender on the play scene's white board panel, as the merge
// board's are; the bricks take the theme's colours.
const Color kFieldPanel = Color::FromRGBA8(221, 212, 236);
// With an alpha of 200 out of 255 the empty cell lets some of the panel behind it show through.
const Color kEmptyCell = Color::FromRGBA8(246, 242, 252, 200);
const Color kWarningPanel = Color::FromRGBA8(232, 96, 96, 240);
// Alpha is zero because the rim starts unseen; the clips only ever change the alpha, so the gold
// itself is set here.
const Color kHalo = Color::FromRGBA8(255, 206, 84, 0);

// The hexagon of "hex_tile" spans 88 % of the sprite's width and 76 % of its height, so a
// sprite this many columns wide draws a hexagon a little under 4/3 of a column across: the
// columns interlock with a small gap.
constexpr float kHexSpriteColumns = 1.4f;
// The same sprite counted in rows: if a cell is kCellAspect times as high as it is wide, a square
// sprite 1.4 columns wide covers 1.4 / kCellAspect rows.
constexpr float kHexSpriteRows = kHexSpriteColumns / GameControllerHexagonal::kCellAspect;

// Lays a tile over its cell: a little inside a square cell, or as the hexagon that the
// column's width and height give.
void LayTile(eng::RectTransform* rt, bool hexagonal) {
  // The anchors alone give the size, so the tile follows its cell at any scale. With 1.4 columns
  // dx is 0.2, and the tile runs from -0.2 to 1.2 of the cell's width, overhanging both
  // neighbours.
  if (hexagonal) {
    const float dx = (kHexSpriteColumns - 1.f) * 0.5f, dy = (kHexSpriteRows - 1.f) * 0.5f;
    rt->anchorMin = {-dx, -dy};
    rt->anchorMax = {1.f + dx, 1.f + dy};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
  } else {
    // The inset of 4 on every side leaves a gap of 8 between the tiles of two touching cells.
    UB::Apply(rt, UB::Stretch(4, 4, 4, 4));
  }
}

// Gives null when the child or its image is not there, so a clip can run on a brick without marks;
// callers have to check.
eng::Image* ChildImage(eng::GameObject* brick, const char* name) {
  eng::Transform* t = brick->transform()->Find(name);
  return t ? t->GetComponent<eng::Image>() : nullptr;
}
// A golden rim behind the tile marks the picked brick; a white flash over it marks a merge.
eng::Image* HaloOf(eng::GameObject* brick) { return ChildImage(brick, "Halo"); }
eng::Image* FlashOf(eng::GameObject* brick) { return ChildImage(brick, "Flash"); }

// The clips of this board's bricks: a brick comes in with a pop, the picked one pulses inside a
// golden rim, a merge swells and flashes.
void AddBoardClips(eng::GameObject* brick) {
  // A template without an animator is left as it is and simply gets no clips.
  auto* animator = brick->GetComponent<TriggerAnimator>();
  if (!animator) return;
  // Only the alpha goes to zero, which keeps the tint for the next time the mark is shown.
  auto clearMarks = [](eng::GameObject* go) {
    if (eng::Image* halo = HaloOf(go)) halo->color.a = 0.f;
    if (eng::Image* flash = FlashOf(go)) flash->color.a = 0.f;
  };
  // The small scale is set before the sequence starts, so the brick is not seen at full size
  // first. It grows from 0.3 to 1.1 in 0.15 s and settles at 1 after 0.23 s.
  animator->clips["Land"] = [clearMarks](eng::GameObject* go) {
    eng::Transform* t = go->transform();
    clearMarks(go);
    t->SetLocalScale({0.3f, 0.3f, 1.f});
    eng::Sequence s = eng::Sequence::Create(t);
    s.Append(eng::DOScale(t, 1.1f, 0.15f).SetEase(eng::Ease::OutBack));
    s.Append(eng::DOScale(t, 1.f, 0.08f).SetEase(eng::Ease::OutQuad));
    return s;
  };
  // Starting from scale 1 fixes the low end of the pulse whatever the clip before it left. Scale
  // and rim run side by side for 0.34 s and then back, so one full pulse takes 0.68 s. The loop
  // count of -1 means it does not end by itself: another clip has to take over.
  animator->clips["Blink"] = [](eng::GameObject* go) {
    eng::Transform* t = go->transform();
    t->SetLocalScale(eng::Vector3::one());
    eng::Sequence s = eng::Sequence::Create(t);
    s.Append(eng::DOScale(t, 1.07f, 0.34f).SetEase(eng::Ease::InOutSine));
    if (eng::Image* halo = HaloOf(go)) {
      halo->color.a = 0.55f;
      s.Join(eng::DOFade(halo, 1.f, 0.34f).SetEase(eng::Ease::InOutSine));
    }
    s.SetLoops(-1, eng::LoopType::Yoyo);
    return s;
  };
  // No starting scale is set here: the brick eases back to 1 from wherever the pulse was stopped,
  // and the rim fades along with it.
  animator->clips["Default"] = [](eng::GameObject* go) {
    eng::Transform* t = go->transform();
    eng::Sequence s = eng::Sequence::Create(t);
    s.Append(eng::DOScale(t, 1.f, 0.1f).SetEase(eng::Ease::OutQuad));
    if (eng::Image* halo = HaloOf(go)) s.Join(eng::DOFade(halo, 0.f, 0.1f));
    return s;
  };
  // The swell takes 0.1 s up and 0.16 s down. The flash is inserted at time 0 rather than
  // appended, so it fades during the swell, and at 0.3 s it outlasts the scaling by 0.04 s. The
  // rim goes at once, since the merged brick may be the one that was picked.
  animator->clips["Merge"] = [](eng::GameObject* go) {
    eng::Transform* t = go->transform();
    t->SetLocalScale(eng::Vector3::one());
    eng::Sequence s = eng::Sequence::Create(t);
    s.Append(eng::DOScale(t, 1.25f, 0.1f).SetEase(eng::Ease::OutQuad));
    s.Append(eng::DOScale(t, 1.f, 0.16f).SetEase(eng::Ease::OutBack));
    if (eng::Image* halo = HaloOf(go)) halo->color.a = 0.f;
    if (eng::Image* flash = FlashOf(go)) {
      flash->color.a = 0.7f;
      s.Insert(0.f, eng::DOFade(flash, 0.f, 0.3f).SetEase(eng::Ease::OutQuad));
    }
    return s;
  };
}

// Takes the shared numbered brick and adds what this board needs. The hexagon sprite is set on the
// tile first, because rim and flash copy the tile's sprite and must have the same shape. The
// template has to carry a NumberedBrick with its sprite set, as both are used without a check.
eng::GameObject* BuildNumbered(eng::Transform* parent, bool hexagonal) {
  const std::string name = hexagonal ? "HexBrick" : "NumberedBrick";
  eng::GameObject* go = eng::GameObject::Instantiate(BrickTemplates::Numbered(name), parent);
  auto* brick = go->GetComponent<NumberedBrick>();
  eng::Image* tile = brick->sprite.get();
  if (hexagonal) {
    tile->sprite = eng::Sprite::Get("hex_tile");
    LayTile(tile->rectTransform(), true);
    tile->raycastTarget = false;
    // taps land on the cell itself, so neighbouring hexagons never catch each other's taps
    eng::Image* hit = go->AddComponent<eng::Image>();
    // Fully transparent, so it adds nothing to the picture; its rectangle is the cell's own, while
    // the tile overhangs the cell.
    hit->color = Color(1, 1, 1, 0);
    if (eng::Text* label = brick->label.get()) UB::Apply(label->rectTransform(), UB::Stretch(6, 6, 16, 16));
  }
  eng::Image* halo = UB::AddImage("Halo", go->transform(), UB::Stretch(), tile->sprite, kHalo);
  LayTile(halo->rectTransform(), hexagonal);
  if (hexagonal) {
    // The rim is the tile's own shape at 110 %, so a border of gold stands out around the hexagon.
    halo->rectTransform()->SetLocalScale({1.1f, 1.1f, 1.f});
  } else {
    // Replaces the inset that LayTile has just given: the rim ends 4 outside the cell and the tile
    // 4 inside it, which leaves a border 8 wide.
    UB::Apply(halo->rectTransform(), UB::Stretch(-4, -4, -4, -4));
  }
  halo->raycastTarget = false;
  // Siblings are drawn in order, so the first one lies behind the tile and only its edge can be
  // seen.
  halo->transform()->SetAsFirstSibling();
  eng::Image* flash = UB::AddImage("Flash", go->transform(), UB::Stretch(), tile->sprite, Color(1, 1, 1, 0));
  LayTile(flash->rectTransform(), hexagonal);
  flash->raycastTarget = false;
  // Directly above the tile and below whatever follows it. The index is read after the rim has
  // moved to the front, so it already counts the rim.
  flash->transform()->SetSiblingIndex(tile->transform()->GetSiblingIndex() + 1);
  if (eng::Text* label = brick->label.get()) {
    // one line, shrunk to fit: 2048 never breaks in two
    label->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    label->resizeTextMaxSize = 60;
  }
  brick->moveDuration = 0.08f;
  AddBoardClips(go);
  return go;
}

// Builds an empty cell with the same tile layout as a numbered brick, so both cover a cell alike.
// For hexagons a transparent image on the cell takes the taps here too.
eng::GameObject* BuildEmpty(eng::Transform* parent, bool hexagonal) {
  eng::GameObject* go = UB::CreateObject("EmptyBrick", parent, UB::Anchored({0, 0}, {0, 0}, {100, 100}));
  eng::Image* tile = UB::AddImage("Tile", go->transform(), UB::Stretch(),
                                  eng::Sprite::Get(hexagonal ? "hex_tile" : "rounded_tile"), kEmptyCell);
  LayTile(tile->rectTransform(), hexagonal);
  if (hexagonal) {
    tile->raycastTarget = false;
    eng::Image* hit = go->AddComponent<eng::Image>();
    hit->color = Color(1, 1, 1, 0);
  }
  auto* brick = go->AddComponent<Brick>();
  brick->sprite = tile;
  return go;
}

// Makes one sound object named after its clip and lists it in the collection under its id. With
// playOnAwake off the board stays silent while it is built, and the pitch range is 5 % to either
// side of normal.
PlaySfx* AddSound(eng::Transform* parent, SoundCollection* sounds, SoundId id, const char* clip) {
  eng::GameObject* go = eng::GameObject::Create(clip, parent);
  auto* source = go->AddComponent<eng::AudioSource>();
  source->SetClip(eng::AudioClip::Load(std::string("Sounds/") + clip));
  auto* sfx = go->AddComponent<PlaySfx>();
  sfx->playOnAwake = false;
  sfx->source = source;
  sfx->minPitch = 0.95f;
  sfx->maxPitch = 1.05f;
  sounds->collection.push_back({id, sfx});
  return sfx;
}

// Builds the whole board under the parent. The controller is added first and kept through its base
// type, so the wiring below is the same for both variants.
eng::GameObject* BuildBoard(eng::Transform* parent, bool hexagonal) {
  const std::string& name = hexagonal ? PathMergePrefabs::kHexagonalPath : PathMergePrefabs::kSquarePath;
  // The object is named after the last part of the path: "Boards/GameController" gives
  // "GameController".
  eng::GameObject* root = UB::CreateObject(name.substr(name.find('/') + 1), parent, UB::Stretch());
  GameController* board = hexagonal ? root->AddComponent<GameControllerHexagonal>() : root->AddComponent<GameController>();
  board->bricksCount = {7, 7};

  eng::GameObject* fieldGo = UB::CreateObject("Field", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {900, 900}));
  // the panel reaches past the cells, hexagons included
  const float margin = 18.f;
  // Negative insets make the panel larger than the field. As a child of the field it follows when
  // the field is resized.
  eng::Image* panel = UB::AddImage("Panel", fieldGo->transform(), UB::Stretch(-margin, -margin, -margin, -margin),
                                   eng::Sprite::Get("rounded_panel"), kFieldPanel);
  panel->type = eng::Image::Type::Sliced;
  panel->raycastTarget = false;
  board->fieldTransform = fieldGo->rectTransform();

  eng::GameObject* nextGo = UB::CreateObject("NextBricks", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {480, 150}));
  eng::Image* strip = nextGo->AddComponent<eng::Image>();
  strip->sprite = eng::Sprite::Get("rounded_panel");
  strip->color = kFieldPanel;
  strip->type = eng::Image::Type::Sliced;
  strip->raycastTarget = false;
  auto* layout = nextGo->AddComponent<eng::HorizontalLayoutGroup>();
  layout->childAlignment = eng::TextAnchor::MiddleCenter;
  // The layout group only places the bricks in the strip; with size control and expansion off they
  // keep their own size.
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  // The group spaces the cells' rectangles, and a hexagon tile overhangs its own by a fifth of the
  // width on each side, so hexagons need the wider gap.
  layout->spacing = hexagonal ? 46.f : 18.f;
  board->nextBricksParent = nextGo->rectTransform();

  eng::GameObject* soundsGo = eng::GameObject::Create("Sounds", root->transform());
  auto* sounds = soundsGo->AddComponent<SoundCollection>();
  AddSound(soundsGo->transform(), sounds, SoundId::Click, "board_click");
  AddSound(soundsGo->transform(), sounds, SoundId::Landing, "board_landing");
  AddSound(soundsGo->transform(), sounds, SoundId::Merging, "board_merging");
  AddSound(soundsGo->transform(), sounds, SoundId::Destroying, "board_destroying");
  board->soundCollection = sounds;

  BuildFieldAnimator(board, root);

  // These are prefabs, not objects: no brick is built here, and the controller makes its own from
  // them.
  board->brickTemplate = PathMergePrefabs::NumberedBrick(hexagonal);
  board->emptyBrickTemplate = PathMergePrefabs::EmptyBrick(hexagonal);
  // Added last under the root, so the notice is drawn over the field and the strip.
  PathMergePrefabs::BuildNoPathWarning(root->transform(), board);
  return root;
}
}  // namespace

// The flag is captured by value, so the prefab can be kept and used long after this call. Prefab
// and built object bear the same name.
eng::Prefab PathMergePrefabs::NumberedBrick(bool hexagonal) {
  return eng::Prefab{hexagonal ? "HexBrick" : "NumberedBrick",
                     [hexagonal](eng::Transform* parent) { return BuildNumbered(parent, hexagonal); }};
}

eng::Prefab PathMergePrefabs::EmptyBrick(bool hexagonal) {
  return eng::Prefab{"EmptyBrick", [hexagonal](eng::Transform* parent) { return BuildEmpty(parent, hexagonal); }};
}

eng::Prefab PathMergePrefabs::Board(bool hexagonal) {
  return eng::Prefab{hexagonal ? kHexagonalPath : kSquarePath,
                     [hexagonal](eng::Transform* parent) { return BuildBoard(parent, hexagonal); }};
}

// The root carries the fade and the scale, the "Pill" child the shake, so the two movements never
// write to the same transform. The notice starts invisible and lets taps through to the board at
// all times.
eng::GameObject* PathMergePrefabs::BuildNoPathWarning(eng::Transform* parent, GameController* board) {
  eng::GameObject* go = UB::CreateObject("NoPathWarning", parent, UB::Anchored({0.5f, 0.5f}, {0, 0}, {600, 128}));
  auto* group = go->AddComponent<eng::CanvasGroup>();
  group->alpha = 0.f;
  group->blocksRaycasts = false;
  group->interactable = false;

  eng::GameObject* pill = UB::CreateObject("Pill", go->transform(), UB::Stretch());
  eng::Image* back = pill->AddComponent<eng::Image>();
  back->sprite = eng::Sprite::Get("rounded_panel");
  back->color = kWarningPanel;
  back->type = eng::Image::Type::Sliced;
  back->raycastTarget = false;
  auto* shadow = pill->AddComponent<eng::Shadow>();
  shadow->effectColor = Color(0, 0, 0, 0.22f);
  shadow->effectDistance = {0, -8};

  eng::Image* badge = UB::AddImage("Badge", pill->transform(), UB::Anchored({0.f, 0.5f}, {70, 0}, {84, 84}),
                                   eng::Sprite::Get("circle"), Color::white());
  badge->raycastTarget = false;
  // The cross has the pill's own colour, so it looks cut out of the white badge.
  eng::Image* cross = UB::AddImage("Cross", badge->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {48, 48}),
                                   eng::Sprite::Get("close"), kWarningPanel);
  cross->raycastTarget = false;

  // The badge is 84 wide around x = 70 and so ends at 112; the text starts at 124 to stay clear of
  // it.
  eng::Text* text = UB::AddText("Text", pill->transform(), UB::Stretch(124, 28, 10, 10), "", 46, Color::white(),
                                eng::TextAnchor::MiddleCenter);
  text->fontStyle = eng::FontStyle::Bold;
  // Longer translations shrink down to size 24 before they outgrow the pill.
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 24;
  text->resizeTextMaxSize = 46;
  text->raycastTarget = false;
  eng::Ref<eng::Text> ref(text);
  auto* loc = text->gameObject()->AddComponent<platform::LocalizedString>();
  // The callback may run after the label is gone, so it checks its reference. The target is set
  // before the key, so the text has somewhere to go when it arrives.
  loc->SetTarget([ref](const std::string& s) {
    if (ref) ref->text = s;
  });
  loc->SetKey("PathMerge_NoPath_ID");

  // pops in with a shake, holds a moment, fades away
  auto* animator = go->AddComponent<TriggerAnimator>();
  eng::Ref<eng::CanvasGroup> groupRef(group);
  // The fade-in and the growth start together and the growth ends at 0.28 s; the shake lasts until
  // 0.63 s, the pause until 1.18 s and the fade-out until 1.48 s.
  animator->clips["Play"] = [groupRef](eng::GameObject* warning) {
    eng::Transform* t = warning->transform();
    eng::Transform* p = t->Find("Pill");
    auto alpha = [groupRef](float to, float duration) {
      // The tween reads and writes through the reference on every step, so both functions check it
      // in case the group is destroyed halfway.
      return eng::Tween::To(
          groupRef.get(), [groupRef] { return groupRef ? groupRef->alpha : 0.f; },
          [groupRef](float a) {
            if (groupRef) groupRef->alpha = a;
          },
          to, duration);
    };
    // Alpha, scale and the pill's position are all reset, because the clip may be started again
    // while it still runs; a shake cut short would otherwise leave the pill off centre.
    if (groupRef) groupRef->alpha = 0.f;
    t->SetLocalScale({0.7f, 0.7f, 1.f});
    if (p) p->SetLocalPosition({0, 0, 0});
    eng::Sequence s = eng::Sequence::Create(t);
    s.Append(alpha(1.f, 0.12f).SetEase(eng::Ease::OutCubic));
    s.Join(eng::DOScale(t, 1.f, 0.28f).SetEase(eng::Ease::OutBack));
    if (p) s.Append(eng::DOPunchPosition(p, {18, 0, 0}, 0.35f, 8, 0.6f));
    s.AppendInterval(0.55f);
    s.Append(alpha(0.f, 0.3f).SetEase(eng::Ease::InCubic));
    return s;
  };
  auto* warning = go->AddComponent<NoPathWarning>();
  warning->gameController = board;
  return go;
}

// Has to run before a board path is looked up in the registry.
void RegisterPathMergePrefabs() {
  eng::PrefabRegistry::Register(PathMergePrefabs::kSquarePath, PathMergePrefabs::Board(false));
  eng::PrefabRegistry::Register(PathMergePrefabs::kHexagonalPath, PathMergePrefabs::Board(true));
  CoinVfx::Register();
}
