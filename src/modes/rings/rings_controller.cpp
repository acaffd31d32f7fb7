/*
 * Keeps one cell's ring colours in ringStates and draws them through three ring objects. Changes
 * go to ringStates first; number and the images are then derived from it, a merge redrawing at
 * once while a clear empties the slots immediately and fades the rings later. Two kinds of
 * coroutine run here: delayed fades, and rotate or scale effects whose ids are kept so they can be
 * stopped separately.
 */
#include "modes/rings/rings_controller.h"

#include <set>
#include <string>

#include "board/theme_controller.h"
#include "engine/log.h"

namespace {
eng::Image* ImageOf(const eng::Ref<eng::Image>& image) { return image.get(); }

void ResetImage(eng::Image* image) {
  if (!image) return;
  image->transform()->SetLocalScale(eng::Vector3::one());
  image->transform()->SetLocalRotation(0.f);
}

const ThemePreset& CurrentTheme() { return *ThemeController::Instance().currentTheme; }
}  // namespace

// ---- Ring ----

void Ring::Awake() {
  // A reference that is already set wins; the component on the same object is only the fallback.
  if (!image) image = GetComponent<eng::Image>();
  if (!animator) animator = GetComponent<TriggerAnimator>();
}

void Ring::SetColor(eng::Color color) {
  if (eng::Image* i = image.get()) i->color = color;
  if (TriggerAnimator* a = animator.get()) a->SetTrigger(kSetColor);
}

void Ring::Fade() {
  if (TriggerAnimator* a = animator.get()) a->SetTrigger(kFade);
}

void Ring::Clear() {
  // Transparent at once and without a trigger, unlike Fade, so a redraw can blank a ring before
  // colouring it.
  if (eng::Image* i = image.get()) i->color = eng::Color(0, 0, 0, 0);
}

// ---- RingsController ----

const std::vector<eng::Color>& RingsController::RingColors(const ThemePreset& theme) {
  // A short palette is replaced as a whole, not topped up, so a cell never mixes colours from two
  // themes.
  if (static_cast<int>(theme.spriteColors.size()) >= kRingColors) return theme.spriteColors;
  static std::set<std::string> logged;
  // insert reports true only for a new name, which limits the warning to one per theme although
  // every redraw comes through here.
  if (logged.insert(theme.name).second)
    eng::Debug::LogWarning("[RingsController] Theme \"" + theme.name + "\" has " +
                           std::to_string(theme.spriteColors.size()) + " ring colours, fewer than " +
                           std::to_string(kRingColors) + "; the default theme's ring colours stand in");
  return ThemeController::DefaultTheme()->spriteColors;
}

std::vector<Ring*> RingsController::Rings() const { return {bigRing.get(), middleRing.get(), smallRing.get()}; }

eng::Vector3 RingsController::Position() const { return transform()->position(); }

void RingsController::Show() {
  // The code is recomputed with every redraw so that number never lags behind ringStates.
  number = RingsRules::Code(ringStates);
  UpdateColors(CurrentTheme());
}

void RingsController::Merge(const RingsRules::Cell& values) {
  RingsRules::Merge(ringStates, values);
  Show();
  // Only the effect is played here; the rings stay in ringStates until Clear is called.
  if (IsFullSameColor()) Animate(ringStates[0]);
}

void RingsController::Merge(int index, int value) {
  if (index < 0 || index >= RingsRules::kSlots) return;
  int& slot = ringStates[static_cast<std::size_t>(index)];
  // A taken slot keeps its ring, and the cell is not redrawn.
  if (slot != emptyColor) return;
  slot = value;
  Show();
}

void RingsController::SetState(const RingsRules::Cell& state) {
  ringStates = state;
  StopAllCoroutines();  // nothing of an earlier state fades this one
  effects_.clear();
  ResetScales();
  Show();
}

void RingsController::Clear() {
  // The state is read afresh on each pass because Clear(c) empties every slot of that colour. With
  // [2, 2, 0] the first pass clears both 2s, the second finds its slot empty and the third clears
  // 0, so two fades start, not three.
  for (int s = 0; s < RingsRules::kSlots; ++s)
    if (const int c = ringStates[static_cast<std::size_t>(s)]; c != emptyColor) Clear(c);
}

void RingsController::Clear(int color) {
  std::vector<int> cleared;
  for (int s = 0; s < RingsRules::kSlots; ++s)
    if (ringStates[static_cast<std::size_t>(s)] == color) {
      // The slot is free for the rules' view at once, while the image stays visible until the
      // delayed fade. The indexes are kept because the state no longer tells which rings to fade.
      ringStates[static_cast<std::size_t>(s)] = emptyColor;
      cleared.push_back(s);
    }
  // A colour the cell does not hold starts no coroutine and no animation.
  if (cleared.empty()) return;
  number = RingsRules::Code(ringStates);
  StartCoroutine(ClearColors(std::move(cleared), color));
}

eng::Task RingsController::ClearColors(std::vector<int> slots, int color) {
  co_await eng::Delay(kClearDelay);
  // The colour has to be passed in, since the slots that held it are already empty by now.
  Animate(color);
  const std::vector<Ring*> rings = Rings();
  // a slot filled again in the meantime keeps its new ring
  for (int s : slots)
    if (Ring* ring = rings[static_cast<std::size_t>(s)]; ring && ringStates[static_cast<std::size_t>(s)] == emptyColor)
      ring->Fade();
}

void RingsController::Highlight(bool value) {
  if (eng::GameObject* o = outline.get()) o->SetActive(value);
}

void RingsController::Animate(int color) {
  const std::vector<eng::Color>& colors = RingColors(CurrentTheme());
  // An index outside the palette leaves the image's colour as it was, but the trigger below still
  // fires.
  if (eng::Image* image = animatedImage.get())
    if (color >= 0 && color < static_cast<int>(colors.size())) image->color = colors[static_cast<std::size_t>(color)];
  if (TriggerAnimator* a = animator.get()) a->SetTrigger(kClear);
}

void RingsController::UpdateColors(const ThemePreset& theme) {
  const std::vector<eng::Color>& colors = RingColors(theme);
  const std::vector<Ring*> rings = Rings();
  // All rings are blanked first, so slots that are empty or skipped below show nothing of the
  // earlier drawing.
  for (Ring* ring : rings)
    if (ring) ring->Clear();
  for (int s = 0; s < RingsRules::kSlots; ++s) {
    const int c = ringStates[static_cast<std::size_t>(s)];
    Ring* ring = rings[static_cast<std::size_t>(s)];
    if (c < 0 || !ring) continue;
    if (c >= static_cast<int>(colors.size())) {
      // the board refuses such states at load; a stray one stays undrawn rather than stop the game
      eng::Debug::LogWarning("[RingsController] No ring colour " + std::to_string(c) + " in the theme");
      continue;
    }
    ring->SetColor(colors[static_cast<std::size_t>(c)]);
  }
}

// ---- effects ----

eng::Task RingsController::_Update_Effect_Rotate_ScaleUp(eng::Ref<eng::Image> image, float startAngle, float scaleStep) {
  // Each wait belongs to one full turn of 20 steps of 18 degrees, so the shrinking waits make the
  // spin speed up. From 270 the angle runs down to 270 - 18 * 19 = -72. Only the first turn
  // scales: with a step of 0.02 it ends at 1 + 0.02 * 19 = 1.38, and that size stays until a
  // reset.
  static constexpr float kTurnWaits[] = {0.025f, 0.015f, 0.01f, 0.005f, 0.0025f, 0.00125f};
  co_await eng::Delay(0.01f);
  if (eng::Image* i = image.get()) {
    i->transform()->SetLocalScale(eng::Vector3::one());
    i->transform()->SetLocalRotation(startAngle);
  }
  bool first = true;
  for (float wait : kTurnWaits) {
    for (int step = 0; step < 20; ++step) {
      co_await eng::Delay(wait);
      eng::Image* i = image.get();
      // The image is fetched again after every wait, as it may have been destroyed meanwhile; the
      // effect then just ends.
      if (!i) co_return;
      i->transform()->SetLocalRotation(startAngle - 18.f * static_cast<float>(step));
      if (first) {
        const float s = 1.f + scaleStep * static_cast<float>(step);
        i->transform()->SetLocalScale({s, s, s});
      }
    }
    first = false;
  }
}

eng::Task RingsController::_Update_Effect_ScaleUp(eng::Ref<eng::Image> image) {
  co_await eng::Delay(0.01f);
  if (eng::Image* i = image.get()) i->transform()->SetLocalScale(eng::Vector3::one());
  // Seven steps take the scale from 1.0 to 1.6, where it remains until ResetScales or the ring's
  // own reset.
  for (int step = 0; step < 7; ++step) {
    co_await eng::Delay(0.015f);
    eng::Image* i = image.get();
    if (!i) co_return;
    const float s = 1.f + 0.1f * static_cast<float>(step);
    i->transform()->SetLocalScale({s, s, s});
  }
}

// The id is kept so ResetScales can stop this effect without touching a pending ClearColors.
void RingsController::StartEffect(eng::Task&& routine) { effects_.push_back(StartCoroutine(std::move(routine))); }

void RingsController::Effect_Rotate_ScaleUp_SmallRing() {
  StartEffect(_Update_Effect_Rotate_ScaleUp(imageSmallRing, 270.f, 0.02f));
}
void RingsController::Effect_ScaleUp_MiddleRing() { StartEffect(_Update_Effect_ScaleUp(imageMiddleRing)); }
void RingsController::Effect_ScaleUp_BigRing() { StartEffect(_Update_Effect_ScaleUp(imageBigRing)); }

void RingsController::ResetScale_BigRing() { ResetImage(ImageOf(imageBigRing)); }
void RingsController::ResetScale_MiddleRing() { ResetImage(ImageOf(imageMiddleRing)); }
void RingsController::ResetScale_SmallRing() { ResetImage(ImageOf(imageSmallRing)); }

void RingsController::ResetScales() {
  // the effects stop; a fade under way goes on
  for (uint64_t id : effects_) StopCoroutine(id);
  // Stopping comes before the resets below, otherwise a running effect would overwrite the
  // restored scale at its next step.
  effects_.clear();
  ResetScale_SmallRing();
  ResetScale_MiddleRing();
  ResetScale_BigRing();
}
