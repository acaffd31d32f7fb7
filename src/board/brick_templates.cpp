/*
 * Builds the board's brick objects in code. Build assembles the tile, label and marks and wires
 * them into the fields of the brick type it is given; Numbered and Merged wrap it in prefabs, so
 * nothing is created until one is instantiated. AddNumbered instantiates at once, while AddEmpty
 * makes a plain tile that has neither label nor clips. Both full bricks share the clips from
 * AddClips, which act on the scale of the root object, so the tile and everything on it move
 * together.
 */
#include "board/brick_templates.h"

#include "board/merged_brick.h"
#include "board/numbered_brick.h"
#include "board/set_theme_color.h"
#include "board/trigger_animator.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"

namespace {
using UB = eng::UIBuilder;

// A mark starts with its image component disabled but its object active, unlike the star emblem
// and the sprite label, whose objects are inactive. Code that shows a mark has to enable the
// image; activating the object would change nothing.
eng::Image* Mark(eng::Transform* parent, const char* name, const char* sprite, eng::Vector2 anchor) {
  eng::Image* image = UB::AddImage(name, parent, UB::Anchored(anchor, {0, 0}, {34, 34}), eng::Sprite::Get(sprite));
  image->raycastTarget = false;
  image->preserveAspect = true;
  image->SetEnabled(false);
  return image;
}

template <class TBrick>
eng::GameObject* Build(const std::string& name, eng::Transform* parent, bool takesTouches) {
  eng::GameObject* go = UB::CreateObject(name, parent, UB::Anchored({0, 0}, {0, 0}, {100, 100}));
  // a little inside the cell, so neighbouring bricks keep a gap
  eng::Image* background = UB::AddImage("Tile", go->transform(), UB::Stretch(4, 4, 4, 4), eng::Sprite::Get("rounded_tile"));
  // The tile is the one part that can be hit, since the other images and the text have
  // raycastTarget off. A touch on the number therefore reaches the tile, and with takesTouches
  // false nothing in the brick takes it.
  background->raycastTarget = takesTouches;

  eng::Image* star = UB::AddImage("StarEmblem", go->transform(), UB::Stretch(6, 6, 6, 10), eng::Sprite::Get("star_gold"));
  star->raycastTarget = false;
  star->preserveAspect = true;
  star->gameObject()->SetActive(false);

  eng::Text* label = UB::AddText("Label", go->transform(), UB::Stretch(10, 10, 10, 10), "", 56, eng::Color::white());
  label->fontStyle = eng::FontStyle::Bold;
  // With best fit on, the size is chosen between 18 and 64 to suit the text, so the 56 given above
  // does not fix it.
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 18;
  label->resizeTextMaxSize = 64;
  label->raycastTarget = false;

  eng::Image* labelImage = UB::AddImage("LabelImage", go->transform(), UB::Stretch(12, 12, 12, 12));
  labelImage->raycastTarget = false;
  labelImage->preserveAspect = true;
  labelImage->gameObject()->SetActive(false);

  // Added before AddClips, which then finds this animator and registers the clips on the same one
  // the brick's field points to.
  auto* animator = go->AddComponent<TriggerAnimator>();
  BrickTemplates::AddClips(go);

  auto* brick = go->AddComponent<TBrick>();
  brick->sprite = background;
  brick->label = label;
  brick->labelImage = labelImage;
  brick->starEmblem = star;
  brick->animator = animator;
  brick->itemImage_Coin = Mark(go->transform(), "Coin", "coin", {0.82f, 0.82f});
  brick->itemImage_Star = Mark(go->transform(), "Star", "star_gold", {0.82f, 0.82f});
  brick->itemImage_Crown = Mark(go->transform(), "Crown", "crown", {0.5f, 0.9f});
  brick->itemImage_Fixed = Mark(go->transform(), "Fixed", "lock", {0.82f, 0.18f});
  return go;
}
}  // namespace

void BrickTemplates::AddClips(eng::GameObject* brick) {
  auto* animator = brick->GetComponent<TriggerAnimator>();
  if (!animator) animator = brick->AddComponent<TriggerAnimator>();
  // the animator stops the clip that runs; moves of the brick go on
  auto start = [](eng::Transform* t) {
    // A clip cut off midway leaves the object at an odd scale, so each clip made with start first
    // goes back to full size; otherwise a squashed brick would carry its distortion into the next
    // clip.
    t->SetLocalScale(eng::Vector3::one());
    return eng::Sequence::Create(t);
  };
  animator->clips["Land"] = [start](eng::GameObject* go) {
    eng::Transform* t = go->transform();
    eng::Sequence s = start(t);
    // Squashes the brick wider and flatter for 0.08 s, then springs it back to full size in 0.16
    // s, 0.24 s in all.
    s.Append(eng::DOScale(t, eng::Vector3{1.12f, 0.88f, 1.f}, 0.08f).SetEase(eng::Ease::OutQuad));
    s.Append(eng::DOScale(t, 1.f, 0.16f).SetEase(eng::Ease::OutBack));
    return s;
  };
  animator->clips["Merge"] = [start](eng::GameObject* go) {
    eng::Transform* t = go->transform();
    eng::Sequence s = start(t);
    s.Append(eng::DOScale(t, 1.22f, 0.1f).SetEase(eng::Ease::OutQuad));
    s.Append(eng::DOScale(t, 1.f, 0.15f).SetEase(eng::Ease::OutBack));
    return s;
  };
  animator->clips["Blink"] = [start](eng::GameObject* go) {
    eng::Transform* t = go->transform();
    eng::Sequence s = start(t);
    s.Append(eng::DOScale(t, 1.08f, 0.35f).SetEase(eng::Ease::InOutSine));
    // Loops without end, 0.35 s up and 0.35 s down, so a blinking brick goes on until its clip is
    // stopped or replaced.
    s.SetLoops(-1, eng::LoopType::Yoyo);
    return s;
  };
  animator->clips["Default"] = [](eng::GameObject* go) {
    eng::Transform* t = go->transform();
    // Leaves out the reset in start on purpose of its ease: a brick stopped at 1.05 while blinking
    // shrinks smoothly to 1 instead of jumping there.
    eng::Sequence s = eng::Sequence::Create(t);
    s.Append(eng::DOScale(t, 1.f, 0.1f).SetEase(eng::Ease::OutQuad));
    return s;
  };
  animator->clips["Destroy"] = [start](eng::GameObject* go) {
    eng::Transform* t = go->transform();
    eng::Sequence s = start(t);
    s.Append(eng::DOScale(t, 1.15f, 0.07f).SetEase(eng::Ease::OutQuad));
    // Ends at scale 0 after 0.25 s in all. The clip only shrinks the brick; removing the object is
    // left to whoever plays it.
    s.Append(eng::DOScale(t, 0.f, 0.18f).SetEase(eng::Ease::InBack));
    return s;
  };
}

eng::Prefab BrickTemplates::Numbered(const std::string& name) {
  // The name is captured by copy, because the prefab can be instantiated after the caller's string
  // is gone.
  return eng::Prefab{name, [name](eng::Transform* parent) { return Build<NumberedBrick>(name, parent, true); }};
}

eng::Prefab BrickTemplates::Merged(const std::string& name) {
  return eng::Prefab{name, [name](eng::Transform* parent) { return Build<MergedBrick>(name, parent, false); }};
}

NumberedBrick* BrickTemplates::AddNumbered(eng::Transform* parent, float moveDuration, bool oneLineLabel) {
  eng::GameObject* go = eng::GameObject::Instantiate(Numbered("NumberedBrick"), parent);
  auto* brick = go->GetComponent<NumberedBrick>();
  if (eng::Text* label = brick->label.get(); label && oneLineLabel) {
    label->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    label->resizeTextMaxSize = 64;
  }
  brick->moveDuration = moveDuration;
  return brick;
}

eng::GameObject* BrickTemplates::AddEmpty(eng::Transform* parent, const std::string& name, eng::Color color, bool themed) {
  eng::GameObject* go = UB::CreateObject(name, parent, UB::Anchored({0, 0}, {0, 0}, {100, 100}));
  eng::Image* tile = UB::AddImage("Tile", go->transform(), UB::Stretch(4, 4, 4, 4), eng::Sprite::Get("rounded_tile"), color);
  if (themed) tile->gameObject()->AddComponent<SetThemeColor>()->colorType = SetThemeColor::ColorType::Empty;
  auto* brick = go->AddComponent<Brick>();
  brick->sprite = tile;
  return go;
}
