/*
 * Builds the die's object tree once and afterwards changes its look by switching parts on and off.
 * Build creates the tile, nine pips, the label, the star emblem and the lock, and stores them in
 * the fields of the DieBrick on the root. UpdateColors then reads number and colorIndex, so both
 * should be set before it runs. Since the parts persist, a die can change its face through a merge
 * or be used again without being rebuilt.
 */
#include "modes/countdown/die_brick.h"

#include <algorithm>

#include "board/brick_templates.h"
#include "board/trigger_animator.h"
#include "engine/ui_builder.h"
#include "modes/countdown/countdown_rules.h"

namespace {
using UB = eng::UIBuilder;

// Accepts null and leaves an object alone that is already in the wanted state, so repeated colour
// updates cause no needless activation changes.
void SetObjectActive(eng::Component* c, bool on) {
  if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}

// A shape stretched over a share of its parent, so it follows the die's size.
eng::Image* Share(const std::string& name, eng::Transform* parent, eng::Vector2 min, eng::Vector2 max, const char* sprite,
                  eng::Color color = eng::Color::white()) {
  eng::GameObject* go = UB::CreateObject(name, parent, UB::Stretch());
  eng::RectTransform* rt = go->rectTransform();
  // With the anchors apart and sizeDelta at zero, the rectangle is exactly that share of the
  // parent. A span of 0.05 to 0.95 on a die of 126 is 113.4 wide, and it follows when SpawnBrick
  // sets another size.
  rt->anchorMin = min;
  rt->anchorMax = max;
  rt->sizeDelta = {0, 0};
  rt->anchoredPosition = {0, 0};
  auto* image = go->AddComponent<eng::Image>();
  image->sprite = eng::Sprite::Get(sprite);
  image->color = color;
  image->raycastTarget = false;
  image->preserveAspect = true;
  return image;
}

// The 100 x 100 is provisional; SpawnBrick and the preview set the real size. Of the shapes made
// by Share the tile alone gets raycasts back, and the controller toggles that one flag to make a
// die clickable.
eng::GameObject* Build(eng::Transform* parent) {
  eng::GameObject* go = UB::CreateObject("Die", parent, UB::Anchored({0, 0}, {0, 0}, {100, 100}));
  // a darker rim under the face gives the die its depth
  eng::Image* rim = Share("Rim", go->transform(), {0.05f, 0.03f}, {0.95f, 0.93f}, "rounded_tile", eng::Color(0, 0, 0, 0.16f));
  rim->preserveAspect = false;
  eng::Image* tile = Share("Tile", go->transform(), {0.05f, 0.07f}, {0.95f, 0.96f}, "rounded_tile");
  tile->preserveAspect = false;
  tile->raycastTarget = true;
  // a soft light along the top of the face
  eng::Image* shine = Share("Shine", go->transform(), {0.14f, 0.70f}, {0.86f, 0.90f}, "rounded_tile", eng::Color(1, 1, 1, 0.22f));
  shine->preserveAspect = false;

  eng::Image* star = Share("StarEmblem", go->transform(), {0.12f, 0.12f}, {0.88f, 0.9f}, "star_gold");
  star->gameObject()->SetActive(false);

  auto* die = go->AddComponent<DieBrick>();
  static constexpr float kAt[3] = {0.27f, 0.515f, 0.76f};
  constexpr float kPip = 0.085f;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Rows count from the top while anchors grow upwards, hence 2 - r. Pip 0 is centred at
      // (0.27, 0.76), the top left, and pip 8 at (0.76, 0.27). The index r * 3 + c must match the
      // order of PipsOf.
      const eng::Vector2 centre{kAt[c], kAt[2 - r]};
      eng::Image* pip = Share("Pip" + std::to_string(r * 3 + c), go->transform(), {centre.x - kPip, centre.y - kPip},
                              {centre.x + kPip, centre.y + kPip}, "circle");
      pip->SetEnabled(false);
      die->pips[static_cast<std::size_t>(r * 3 + c)] = pip;
    }

  eng::Text* label = UB::AddText("Label", go->transform(), UB::Stretch(12, 12, 16, 10), "", 56, eng::Color::white());
  label->fontStyle = eng::FontStyle::Bold;
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 16;
  label->resizeTextMaxSize = 60;
  label->raycastTarget = false;

  eng::Image* lock = UB::AddImage("Fixed", go->transform(), UB::Anchored({0.82f, 0.2f}, {0, 0}, {34, 34}),
                                  eng::Sprite::Get("lock"));
  lock->raycastTarget = false;
  lock->preserveAspect = true;
  lock->SetEnabled(false);

  auto* animator = go->AddComponent<TriggerAnimator>();
  BrickTemplates::AddClips(go);
  // The inherited code and the controller reach the parts through these fields, so a part replaced
  // in the tree must be assigned here too.
  die->sprite = tile;
  die->label = label;
  die->starEmblem = star;
  die->animator = animator;
  die->itemImage_Fixed = lock;
  return go;
}
}  // namespace

// The empty entry for 0 lets the face index the table directly. Face 6, for example, fills places
// 0, 2, 3, 5, 6 and 8, two upright rows of three. Anything outside 1..7 returns all false before
// the table is read.
std::array<bool, 9> DieBrick::PipsOf(int face) {
  static constexpr std::array<std::array<bool, 9>, 8> kFaces = {{
      {},
      {0, 0, 0, 0, 1, 0, 0, 0, 0},
      {1, 0, 0, 0, 0, 0, 0, 0, 1},
      {1, 0, 0, 0, 1, 0, 0, 0, 1},
      {1, 0, 1, 0, 0, 0, 1, 0, 1},
      {1, 0, 1, 0, 1, 0, 1, 0, 1},
      {1, 0, 1, 1, 0, 1, 1, 0, 1},
      {1, 0, 1, 1, 1, 1, 1, 0, 1},
  }};
  if (face < 1 || face > CountdownRules::kHighestPlainFace) return {};
  return kFaces[static_cast<std::size_t>(face)];
}

void DieBrick::UpdateColors(const ThemePreset& theme) {
  // The base class goes first so that the choices made below for the label and the pips are the
  // ones that stand.
  NumberedBrick::UpdateColors(theme);
  // a die never wears a sprite label: pips up to the highest plain face, the number above it
  if (eng::Image* image = labelImage.get()) SetObjectActive(image, false);
  const bool plain = number >= 1 && number <= CountdownRules::kHighestPlainFace;
  if (eng::Text* text = label.get()) SetObjectActive(text, !plain);
  const std::array<bool, 9> shown = PipsOf(number);
  eng::Color ink = eng::Color::white();
  if (!theme.labelColors.empty())
    ink = theme.labelColors[static_cast<std::size_t>(std::clamp(colorIndex, 0, static_cast<int>(theme.labelColors.size()) - 1))];
  // All nine places are written, including those to hide, so a die going from 5 to 6 loses its
  // centre pip.
  for (std::size_t i = 0; i < pips.size(); ++i)
    if (eng::Image* pip = pips[i].get()) {
      pip->color = ink;
      pip->SetEnabled(shown[i]);
    }
  UpdateStarEmblem(false);
}

eng::Prefab DieBrick::Template() {
  return eng::Prefab{"Die", [](eng::Transform* parent) { return Build(parent); }};
}
