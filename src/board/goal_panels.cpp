/*
 * Builds, in code, the goal display, sound players and scale animations that a board scene needs,
 * and hands them to the board controller through its fields. Each builder creates objects under
 * the given root, sets them up and stores pointers or references, so it has to run before the
 * controller touches those fields. Most goal parts start inactive, and the mode's set-up later
 * turns on the ones it uses. The small helpers return what they were given or made, so that
 * creating, theming, hiding and storing fit in one expression.
 */
#include "board/goal_panels.h"

#include <string>

#include "board/play_sfx.h"
#include "board/progression_game_controller.h"
#include "board/set_theme_color.h"
#include "board/sound_collection.h"
#include "board/trigger_animator.h"
#include "core/data.h"
#include "core/services_rewards.h"
#include "engine/audio.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"
#include "ui/progress_bar.h"

namespace {
using UB = eng::UIBuilder;
using eng::Color;

constexpr eng::Vector2 kPillSize{300, 120};
const Color kInk = Color::FromRGBA8(92, 74, 60);
const Color kPanel = Color::FromRGBA8(255, 255, 255, 224);

// The distance is given as a positive number and negated here, so a larger value drops the shadow
// further down.
void Shadowed(eng::GameObject* go, float distance = 6.f, float alpha = 0.18f) {
  auto* shadow = go->AddComponent<eng::Shadow>();
  shadow->effectColor = Color(0.25f, 0.18f, 0.35f, alpha);
  shadow->effectDistance = {0.f, -distance};
}

// The dark-mode switch depends on the colour value alone: a panel given any fill other than kPanel
// keeps that fill in both themes. Raycasts are off so that the card does not take touches meant
// for the board.
eng::Image* Panel(const std::string& name, eng::Transform* parent, const UB::Layout& l, Color color) {
  eng::Image* image = UB::AddImage(name, parent, l, eng::Sprite::Get("rounded_panel"), color);
  image->type = eng::Image::Type::Sliced;
  image->raycastTarget = false;
  // the light goal cards turn to the field's colour in dark mode
  if (color == kPanel) SetThemeColor::FollowDark(image, SetThemeColor::ColorType::Field);
  return image;
}

// Ink straight on a goal card takes the theme's text colour in dark mode.
template <class G>
G* CardInk(G* graphic) {
  // Returning the same pointer with its concrete type lets a label be assigned straight to a Text
  // field and an icon be passed on to Hidden.
  SetThemeColor::FollowDark(graphic, SetThemeColor::ColorType::Text);
  return graphic;
}

eng::Image* Icon(const std::string& name, eng::Transform* parent, const UB::Layout& l, const char* sprite,
                 Color color = Color::white()) {
  eng::Image* image = UB::AddImage(name, parent, l, eng::Sprite::Get(sprite), color);
  image->raycastTarget = false;
  image->preserveAspect = true;
  return image;
}

eng::Text* PanelLabel(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& text,
                 int size, Color color, eng::TextAnchor anchor = eng::TextAnchor::MiddleCenter) {
  eng::Text* t = UB::AddText(name, parent, l, text, size, color, anchor);
  t->fontStyle = eng::FontStyle::Bold;
  t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
  return t;
}

// Whoever shows the object later must activate it through the stored reference, since nothing in
// these builders turns it back on.
eng::Ref<eng::GameObject> Hidden(eng::GameObject* go) {
  go->SetActive(false);
  return eng::Ref<eng::GameObject>(go);
}
}  // namespace

// The goal pills either side of the piece, below the board's panel (the HUD has the rows
// above it): on the left the star-number badge with the stage caption, on the right one goal
// panel per play type, each hidden until the set-up shows its own.
void BuildGoalPanels(ProgressionGameController* board, eng::Transform* root, eng::Vector2 leftAt, eng::Vector2 rightAt) {
  eng::Image* left = Panel("GoalLeft", root, UB::Anchored({0.5f, 0.f}, leftAt, kPillSize), kPanel);
  Shadowed(left->gameObject(), 5.f, 0.14f);
  eng::Transform* l = left->transform();

  eng::Image* badge = UB::AddImage("StarNumberBlock", l, UB::Anchored({0, 0.5f}, {64, 0}, {96, 96}),
                                   eng::Sprite::Get("rounded_tile"), Color(1, 0, 0, 1));
  badge->raycastTarget = false;
  Shadowed(badge->gameObject(), 4.f, 0.2f);
  eng::Text* number = PanelLabel("Number", badge->transform(), UB::Stretch(6, 6, 6, 6), "", 56, Color::white());
  // Best fit lets a long stage number shrink from 56 down to 24 instead of spilling over the
  // 96-unit badge.
  number->resizeTextForBestFit = true;
  number->resizeTextMinSize = 24;
  number->resizeTextMaxSize = 56;
  Icon("Star", badge->transform(), UB::Anchored({1, 1}, {-4, -4}, {40, 40}), "star_gold");
  // Badge and pill are switched off separately, so both have to be activated before the number can
  // be seen. The level caption made below stays active itself, but as a child of the pill it is
  // unseen until the pill is on.
  badge->gameObject()->SetActive(false);
  left->gameObject()->SetActive(false);  // shown with the badge
  board->imageStarNumberBlock = badge;
  board->textStarNumberBlock = number;

  // Classic: the stage caption and its lock beside the badge.
  board->textCurrentLevel = CardInk(PanelLabel("Level", l, UB::Anchored({0, 0.5f}, {190, 16}, {150, 56}), "", 40, kInk));
  board->imageGoalCurrentLevel_Lock =
      Hidden(CardInk(Icon("Lock", l, UB::Anchored({0, 0.5f}, {190, -30}, {36, 36}), "lock", kInk))->gameObject());

  // Unlike the left pill, this one stays active; only the goal contents inside it start hidden, so
  // showing a goal means activating that goal's own object.
  eng::Image* right = Panel("GoalRight", root, UB::Anchored({0.5f, 0.f}, rightAt, kPillSize), kPanel);
  Shadowed(right->gameObject(), 5.f, 0.14f);
  eng::Transform* r = right->transform();

  // Classic: the stage's experience bar and the gift at its end.
  eng::Image* barBack = UB::AddImage("Gauge_HorizontalBar", r, UB::Anchored({0, 0.5f}, {118, 0}, {196, 48}),
                                     eng::Sprite::Get("bar_bg"), Color::FromRGBA8(226, 218, 238));
  barBack->type = eng::Image::Type::Sliced;
  barBack->raycastTarget = false;
  // The fill lives in an area inset by 4 units on each side, so even a full bar stays inside the
  // background's rim.
  eng::GameObject* fillArea = UB::CreateObject("Fill Area", barBack->transform(), UB::Stretch(4, 4, 4, 4));
  eng::Image* fill = UB::AddImage("Fill", fillArea->transform(), UB::Stretch(), eng::Sprite::Get("bar_fill"),
                                  Color::FromRGBA8(255, 196, 72));
  fill->type = eng::Image::Type::Sliced;
  fill->raycastTarget = false;
  // On a stretched rect the right anchor is the filled share of the area: 0 starts the bar empty,
  // 0.5 would reach the middle and 1 the far end.
  fill->rectTransform()->anchorMax = {0.f, 1.f};
  // This label sits on the bar and not on the card, so it skips CardInk and keeps its dark ink in
  // both themes.
  eng::Text* barText = PanelLabel("Text", barBack->transform(), UB::Stretch(), "", 30, kInk);
  auto* bar = barBack->gameObject()->AddComponent<ProgressBar>();
  bar->fill = fill->rectTransform();
  bar->text = barText;
  board->Gauge_HorizontalBar = bar;
  barBack->gameObject()->SetActive(false);
  eng::Image* glow = Icon("GiftBox_Glow", r, UB::Anchored({1, 0.5f}, {-48, 4}, {110, 110}), "sparkle",
                          Color(1.f, 0.86f, 0.35f, 0.9f));
  // One turn takes 6 seconds. Linear easing avoids a slowdown at the end of each turn, and
  // incremental loops carry on from the last angle (360, then 720) without a jump back.
  eng::DOLocalRotate(glow->transform(), 360.f, 6.f).SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Incremental);
  eng::Image* gift = Icon("GiftBox", r, UB::Anchored({1, 0.5f}, {-48, 4}, {80, 80}), "gift");
  // The list order is fixed as gift at index 0 and glow at index 1, the reverse of the order in
  // which they are created.
  board->GiftBox.push_back(Hidden(gift->gameObject()));
  board->GiftBox.push_back(Hidden(glow->gameObject()));

  // Daily challenge: the day's kind, its name and the star merges counted toward it. Entry i asks
  // for a merge of i + 2 stars; the tap-to-merge board's days reach seven.
  eng::GameObject* latch = UB::CreateObject("Goal_Latch", r, UB::Stretch());
  // The order of this list sets the index in Goal_Latch_Image, so "x5" is entry 3. All six icons
  // share one spot, so only the day's own should be active at a time.
  for (const char* kind : {"x2", "x3", "x4", "x5", "x6", "x7"}) {
    eng::Image* icon = Icon(std::string("Kind_") + kind, latch->transform(), UB::Anchored({0, 0.5f}, {60, 0}, {92, 92}),
                            "star_gold");
    // The multiplier is written on the gold star, which does not change with the theme, so it is
    // left out of CardInk.
    PanelLabel("Times", icon->transform(), UB::Anchored({0.5f, 0.5f}, {0, -4}, {80, 44}), kind, 30, kInk);
    board->Goal_Latch_Image.push_back(Hidden(icon->gameObject()));
  }
  board->txtGoal_Latch_Title =
      CardInk(PanelLabel("Title", latch->transform(), UB::Anchored({0, 0.5f}, {195, 24}, {170, 44}), "", 30, kInk));
  board->txtGoal_Latch =
      CardInk(PanelLabel("Count", latch->transform(), UB::Anchored({0, 0.5f}, {195, -22}, {170, 52}), "", 42, kInk));
  // This hides the whole group on top of the icons hidden one by one. A daily goal therefore needs
  // two activations: the group and its one icon.
  board->Goal_Latch = Hidden(latch);

  // Journey and Tutorial: the stars gained toward the level's goal.
  eng::GameObject* stars = UB::CreateObject("Goal_Star", r, UB::Stretch());
  Icon("Star", stars->transform(), UB::Anchored({0, 0.5f}, {64, 0}, {92, 92}), "star_gold");
  board->txtGoal_Star =
      CardInk(PanelLabel("Count", stars->transform(), UB::Anchored({0, 0.5f}, {200, 0}, {180, 70}), "", 50, kInk));
  board->Goal_Star = Hidden(stars);

  // The glow over the goal pill when stars land.
  eng::Image* landGlow = Icon("Effect_GetStars", r, UB::Anchored({0, 0.5f}, {64, 0}, {150, 150}), "sparkle",
                          Color::FromRGBA8(255, 214, 90));
  board->Effect_GetStars = Hidden(landGlow->gameObject());
  // where the overlay's star and latch flights land
  eng::GameObject* landing = UB::CreateObject("FlightLanding", r, UB::Anchored({0, 0.5f}, {64, 0}, {10, 10}));
  landing->AddComponent<FlightTarget>()->key = "stars_game";
  UB::CreateObject("FlightLanding_Latch", r, UB::Anchored({0, 0.5f}, {60, 0}, {10, 10}))
      ->AddComponent<FlightTarget>()
      ->key = "latch";
}

// Each sound gets its own child object with its own audio source, so that one sound's clip and
// pitch do not disturb another's. The pitch range is narrow, for instance 0.96 to 1.04 for the
// click, to vary repeated sounds slightly.
void BuildBoardSounds(BaseGameController* board, eng::Transform* root) {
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
    // Building the board has to be silent; these sounds are meant to be played on request through
    // the collection.
    sfx->playOnAwake = false;
    sfx->source = source;
    sfx->minPitch = c.minPitch;
    sfx->maxPitch = c.maxPitch;
    sounds->collection.push_back({c.id, sfx});
  }
  board->soundCollection = sounds;
}

void BuildFieldAnimator(BaseGameController* board, eng::GameObject* root) {
  auto* animator = root->AddComponent<TriggerAnimator>();
  const std::pair<const char*, float> states[] = {{"Big", 1.f}, {"Middle", 0.92f}, {"Small", 0.5f}};
  // The scale is copied into each clip because the clip runs later, when this local table no
  // longer exists. It is a target size and not a factor, so triggering "Small" twice still ends at
  // 0.5.
  for (const auto& [trigger, scale] : states)
    animator->clips[trigger] = [scale = scale](eng::GameObject* go) {
      eng::Sequence s = eng::Sequence::Create(go->transform());
      s.Append(eng::DOScale(go->transform(), scale, 0.25f).SetEase(eng::Ease::OutCubic));
      return s;
    };
  board->fieldAnimator = animator;
}
