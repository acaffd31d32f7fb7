/*
 * Builds a track with a toggle and a knob on it, then keeps their look in step with the toggle.
 * Update compares the toggle's value with the one last shown and calls Apply on a difference, so
 * changes made from code are picked up too.
 */
#include "ui/on_off_switch_view.h"

#include "core/utility.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"
#include "engine/ui_builder.h"

using UB = eng::UIBuilder;

OnOffSwitchView* OnOffSwitchView::Create(const std::string& name, eng::Transform* parent, const UB::Layout& layout) {
  eng::Image* track = UB::AddImage(name, parent, layout, eng::Sprite::Get("button"), Utility::HexToColor("3b3253"));
  track->type = eng::Image::Type::Sliced;
  const float k = layout.size.y - 14;
  eng::Image* knob = UB::AddImage("Knob", track->transform(), UB::Anchored({0.5f, 0.5f}, {0, 3}, {k, k}),
                                  eng::Sprite::Get("circle"), Utility::HexToColor("6b6185"));
  // Lets clicks on the knob reach the track, which carries the toggle.
  knob->raycastTarget = false;
  knob->gameObject()->AddComponent<eng::Shadow>()->effectColor = eng::Color(0, 0, 0, 0.2f);
  auto* toggle = track->gameObject()->AddComponent<eng::Toggle>();
  toggle->targetGraphic = track;
  // The toggle must not tint the track itself, as Apply sets that colour.
  toggle->transition = eng::Selectable::Transition::None;
  auto* view = track->gameObject()->AddComponent<OnOffSwitchView>();
  view->toggle = toggle;
  view->knob = knob->rectTransform();
  view->track = track;
  view->knobImage = knob;
  // Distance from the centre to either end position. A 120 by 44 layout gives a knob of 30 and a
  // travel of (120 - 30) / 2 - 7 = 38.
  view->knobTravel = (layout.size.x - k) / 2 - 7;
  return view;
}

void OnOffSwitchView::Update() {
  if (toggle && (!shown_ || toggle->isOn() != shownOn_)) Apply(false);
}

void OnOffSwitchView::Apply(bool instant) {
  if (!toggle) return;
  // Recorded before the tweens start, so the next Update sees no difference and does not restart
  // them every frame.
  shown_ = true;
  shownOn_ = toggle->isOn();
  const eng::Color bg = Utility::HexToColor(shownOn_ ? "16958e" : "3b3253");
  const eng::Color handle = Utility::HexToColor(shownOn_ ? "00D3FF" : "6b6185");
  const float x = shownOn_ ? knobTravel : -knobTravel;
  if (instant) {
    if (track) track->color = bg;
    if (knobImage) knobImage->color = handle;
    if (knob) knob->anchoredPosition.x = x;
    return;
  }
  if (track) {
    // A quick second flip would otherwise leave two tweens pulling the same colour to different
    // values.
    eng::Tweens::Kill(track.get());
    eng::DOColor(track.get(), bg, 0.15f).SetEase(eng::Ease::OutCubic).SetUpdate(true);
  }
  if (knobImage) {
    eng::Tweens::Kill(knobImage.get());
    eng::DOColor(knobImage.get(), handle, 0.15f).SetEase(eng::Ease::OutCubic).SetUpdate(true);
  }
  if (knob) {
    eng::Tweens::Kill(knob.get());
    eng::DOAnchorPosX(knob.get(), x, 0.2f).SetUpdate(true);
  }
}
