#include "modes/merge/merge_board_prefab.h"

#include "board/brick.h"
#include "board/brick_templates.h"
#include "board/destroy_vfx.h"
#include "board/play_sfx.h"
#include "board/sound_collection.h"
#include "core/data.h"
#include "engine/audio.h"
#include "engine/graphic.h"
#include "engine/prefab_registry.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"
#include "modes/merge/game_controller_merged.h"
#include "modes/merge/progress_bar.h"
#include "board/set_theme_color.h"
#include "engine/effect_library.h"
#include "engine/effects.h"

namespace {
using UB = eng::UIBuilder;
using eng::Color;

constexpr eng::Vector2 kBoardSize{892, 892};
// Below the board area's lower edge: the board's panel, then the piece at rest.
constexpr float kPieceBelow = 130.f;
constexpr float kPieceRestScale = 0.6f;
// The goal pills either side of the piece.
constexpr float kPillCentre = 345.f;
constexpr eng::Vector2 kPillSize{300, 120};

const Color kInk = Color::FromRGBA8(92, 74, 60);
const Color kPanel = Color::FromRGBA8(255, 255, 255, 224);
const Color kEmptyCell = Color::FromRGBA8(246, 242, 252, 200);

void Shadowed(eng::GameObject* go, float distance = 6.f, float alpha = 0.18f) {
  auto* shadow = go->AddComponent<eng::Shadow>();
  shadow->effectColor = Color(0.25f, 0.18f, 0.35f, alpha);
  shadow->effectDistance = {0.f, -distance};
}

eng::Image* Panel(const std::string& name, eng::Transform* parent, const UB::Layout& l, Color color) {
  eng::Image* image = UB::AddImage(name, parent, l, eng::Sprite::Get("rounded_panel"), color);
  image->type = eng::Image::Type::Sliced;
  image->raycastTarget = false;
  return image;
}

eng::Image* Icon(const std::string& name, eng::Transform* parent, const UB::Layout& l, const char* sprite,
                 Color color = Color::white()) {
  eng::Image* image = UB::AddImage(name, parent, l, eng::Sprite::Get(sprite), color);
  image->raycastTarget = false;
  image->preserveAspect = true;
  return image;
}

eng::Text* Label(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& text,
                 int size, Color color, eng::TextAnchor anchor = eng::TextAnchor::MiddleCenter) {
  eng::Text* t = UB::AddText(name, parent, l, text, size, color, anchor);
  t->fontStyle = eng::FontStyle::Bold;
  t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
  return t;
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

eng::Ref<eng::GameObject> Hidden(eng::GameObject* go) {
  go->SetActive(false);
  return eng::Ref<eng::GameObject>(go);
}

// The goal pills either side of the piece, below the board's panel (the HUD has the rows
// above it): on the left the star-number badge with the stage caption, on the right one goal
// panel per play type, each hidden until the set-up shows its own.
void BuildGoals(GameController_Merged* board, eng::Transform* root) {
  eng::Image* left = Panel("GoalLeft", root, UB::Anchored({0.5f, 0.f}, {-kPillCentre, -kPieceBelow}, kPillSize), kPanel);
  Shadowed(left->gameObject(), 5.f, 0.14f);
  eng::Transform* l = left->transform();

  eng::Image* badge = UB::AddImage("StarNumberBlock", l, UB::Anchored({0, 0.5f}, {64, 0}, {96, 96}),
                                   eng::Sprite::Get("rounded_tile"), Color(1, 0, 0, 1));
  badge->raycastTarget = false;
  Shadowed(badge->gameObject(), 4.f, 0.2f);
  eng::Text* number = Label("Number", badge->transform(), UB::Stretch(6, 6, 6, 6), "", 56, Color::white());
  number->resizeTextForBestFit = true;
  number->resizeTextMinSize = 24;
  number->resizeTextMaxSize = 56;
  Icon("Star", badge->transform(), UB::Anchored({1, 1}, {-4, -4}, {40, 40}), "star_gold");
  badge->gameObject()->SetActive(false);
  left->gameObject()->SetActive(false);  // shown with the badge
  board->imageStarNumberBlock = badge;
  board->textStarNumberBlock = number;

  // Classic: the stage caption and its lock beside the badge.
  board->textCurrentLevel = Label("Level", l, UB::Anchored({0, 0.5f}, {190, 16}, {150, 56}), "", 40, kInk);
  board->imageGoalCurrentLevel_Lock =
      Hidden(Icon("Lock", l, UB::Anchored({0, 0.5f}, {190, -30}, {36, 36}), "lock", kInk)->gameObject());

  eng::Image* right = Panel("GoalRight", root, UB::Anchored({0.5f, 0.f}, {kPillCentre, -kPieceBelow}, kPillSize), kPanel);
  Shadowed(right->gameObject(), 5.f, 0.14f);
  eng::Transform* r = right->transform();

  // Classic: the stage's experience bar and the gift at its end.
  eng::Image* barBack = UB::AddImage("Gauge_HorizontalBar", r, UB::Anchored({0, 0.5f}, {118, 0}, {196, 48}),
                                     eng::Sprite::Get("bar_bg"), Color::FromRGBA8(226, 218, 238));
  barBack->type = eng::Image::Type::Sliced;
  barBack->raycastTarget = false;
  eng::GameObject* fillArea = UB::CreateObject("Fill Area", barBack->transform(), UB::Stretch(4, 4, 4, 4));
  eng::Image* fill = UB::AddImage("Fill", fillArea->transform(), UB::Stretch(), eng::Sprite::Get("bar_fill"),
                                  Color::FromRGBA8(255, 196, 72));
  fill->type = eng::Image::Type::Sliced;
  fill->raycastTarget = false;
  fill->rectTransform()->anchorMax = {0.f, 1.f};
  eng::Text* barText = Label("Text", barBack->transform(), UB::Stretch(), "", 30, kInk);
  auto* bar = barBack->gameObject()->AddComponent<ProgressBar>();
  bar->fill = fill->rectTransform();
  bar->text = barText;
  board->Gauge_HorizontalBar = bar;
  barBack->gameObject()->SetActive(false);
  eng::Image* glow = Icon("GiftBox_Glow", r, UB::Anchored({1, 0.5f}, {-48, 4}, {110, 110}), "sparkle",
                          Color(1.f, 0.86f, 0.35f, 0.9f));
  eng::DOLocalRotate(glow->transform(), 360.f, 6.f).SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Incremental);
  eng::Image* gift = Icon("GiftBox", r, UB::Anchored({1, 0.5f}, {-48, 4}, {80, 80}), "gift");
  board->GiftBox.push_back(Hidden(gift->gameObject()));
  board->GiftBox.push_back(Hidden(glow->gameObject()));

  // Daily challenge: the day's kind, its name and the star merges counted toward it.
  eng::GameObject* latch = UB::CreateObject("Goal_Latch", r, UB::Stretch());
  for (const char* kind : {"x2", "x3", "x4"}) {
    eng::Image* icon = Icon(std::string("Kind_") + kind, latch->transform(), UB::Anchored({0, 0.5f}, {60, 0}, {92, 92}),
                            "star_gold");
    Label("Times", icon->transform(), UB::Anchored({0.5f, 0.5f}, {0, -4}, {80, 44}), kind, 30, kInk);
    board->Goal_Latch_Image.push_back(Hidden(icon->gameObject()));
  }
  board->txtGoal_Latch_Title =
      Label("Title", latch->transform(), UB::Anchored({0, 0.5f}, {195, 24}, {170, 44}), "", 30, kInk);
  board->txtGoal_Latch = Label("Count", latch->transform(), UB::Anchored({0, 0.5f}, {195, -22}, {170, 52}), "", 42, kInk);
  board->Goal_Latch = Hidden(latch);

  // Journey and Tutorial: the stars gained toward the level's goal.
  eng::GameObject* stars = UB::CreateObject("Goal_Star", r, UB::Stretch());
  Icon("Star", stars->transform(), UB::Anchored({0, 0.5f}, {64, 0}, {92, 92}), "star_gold");
  board->txtGoal_Star = Label("Count", stars->transform(), UB::Anchored({0, 0.5f}, {200, 0}, {180, 70}), "", 50, kInk);
  board->Goal_Star = Hidden(stars);

  // The glow over the goal pill when stars land.
  eng::Image* landGlow = Icon("Effect_GetStars", r, UB::Anchored({0, 0.5f}, {64, 0}, {150, 150}), "sparkle",
                          Color::FromRGBA8(255, 214, 90));
  board->Effect_GetStars = Hidden(landGlow->gameObject());
}

void BuildSounds(GameController_Merged* board, eng::Transform* root) {
  eng::GameObject* go = eng::GameObject::CreateUI("Sounds", root);
  auto* sounds = go->AddComponent<SoundCollection>();
  struct Clip {
    SoundId id;
    const char* clip;
    float minPitch, maxPitch;
  } clips[] = {
      {SoundId::Click, "board_click", 0.96f, 1.04f},
      {SoundId::Landing, "board_landing", 0.95f, 1.05f},
      {SoundId::Merging, "board_merging", 0.97f, 1.06f},
      {SoundId::Destroying, "board_destroying", 0.94f, 1.04f},
  };
  for (const Clip& c : clips) {
    eng::GameObject* player = eng::GameObject::CreateUI(c.clip, go->transform());
    auto* source = player->AddComponent<eng::AudioSource>();
    source->SetClip(eng::AudioClip::Load(Data::path_sound + c.clip));
    auto* sfx = player->AddComponent<PlaySfx>();
    sfx->playOnAwake = false;
    sfx->source = source;
    sfx->minPitch = c.minPitch;
    sfx->maxPitch = c.maxPitch;
    sounds->collection.push_back({c.id, sfx});
  }
  board->soundCollection = sounds;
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
  BuildGoals(board, t);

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

  BuildSounds(board, t);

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
    eng::Effects::Register("StarVFX_3", {"StarVFX_3", [](eng::Transform* p) { return eng::EffectLibrary::StarBurst(p); }},
                           1.5f);
  if (eng::PrefabRegistry::Has(kMergeBoardPrefabPath)) return;
  eng::PrefabRegistry::Register(kMergeBoardPrefabPath, eng::Prefab{kMergeBoardPrefabPath, BuildMergeBoard});
}
