/*
 * Colours a day cell and forwards taps on it. The state setters store their value and end in
 * Paint, which chooses the text, marker and background colours. The SetInitialSettings family
 * paints at once, while the single setters let the background glide in a coroutine. glide_ holds
 * the running coroutine, so that a new paint can stop it before it writes the background again.
 */
#include "home/calendar/date_picker_cell.h"

#include <algorithm>
#include <cmath>

#include "engine/task.h"
#include "engine/time.h"
#include "home/calendar/date_picker_content.h"

namespace {
float SqrDistance(eng::Color a, eng::Color b) {
  const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
  return r * r + g * g + bl * bl + al * al;
}
}  // namespace

bool StandardDatePickerCell::CompareColor(eng::Color a, eng::Color b, float margin) {
  // Both sides are squared, which spares the root. The comparison is strict, so a margin of 0
  // rejects even equal colours.
  return SqrDistance(a, b) < margin * margin;
}

void StandardDatePickerCell::SetMarkerColor(eng::Color c) {
  MarkSelectedColor = c;
  // The look is not stored, so a later setter paints the standard look over an after-today or
  // completed one.
  Paint(Look::Standard, false);
}

void StandardDatePickerCell::SetCellSelected(bool v) {
  mSelected = v;
  Paint(Look::Standard, false);
}

void StandardDatePickerCell::SetCellEnabled(bool v) {
  mEnabled = v;
  Paint(Look::Standard, false);
}

void StandardDatePickerCell::SetText(const std::string& text) {
  if (TextItem) TextItem->text = text;
}

void StandardDatePickerCell::SetText_DayName(const std::string& text) {
  if (!TextItem) return;
  TextItem->text = text;
  TextItem->color = DayNameTextColor;
}

void StandardDatePickerCell::SetInitialSettings(bool enabled, bool selected) {
  mEnabled = enabled, mSelected = selected;
  Paint(Look::Standard, true);
}

void StandardDatePickerCell::SetInitialSettings_AfterToday(bool enabled, bool selected) {
  mEnabled = enabled, mSelected = selected;
  Paint(Look::AfterToday, true);
}

void StandardDatePickerCell::SetInitialSettings_Completed(bool enabled, bool selected) {
  mEnabled = enabled, mSelected = selected;
  Paint(Look::Completed, true);
}

// Takes over the style only: day, state and DayNameTextColor stay, and nothing is repainted.
void StandardDatePickerCell::CopyFrom(const StandardDatePickerCell& cell) {
  TextSize = cell.TextSize;
  FontStyle = cell.FontStyle;
  EnabledTextColor = cell.EnabledTextColor;
  SelectedTextColor = cell.SelectedTextColor;
  DisabledTextColor = cell.DisabledTextColor;
  MarkSelectedColor = cell.MarkSelectedColor;
  SelectedBackgroundColor = cell.SelectedBackgroundColor;
  EnabledBackgroundColor = cell.EnabledBackgroundColor;
  DisabledBackgroundColor = cell.DisabledBackgroundColor;
  SlideSpeed = cell.SlideSpeed;
}

void StandardDatePickerCell::Paint(Look look, bool atOnce) {
  eng::Color text, background;
  // Selected wins over enabled, and the look changes the text only when neither holds. A won day,
  // filled as disabled and unselected, gets green text on DisabledBackgroundColor.
  if (mSelected) {
    text = SelectedTextColor, background = SelectedBackgroundColor;
  } else if (mEnabled) {
    text = EnabledTextColor, background = EnabledBackgroundColor;
  } else {
    text = look == Look::AfterToday ? kAfterTodayText : look == Look::Completed ? kCompletedColor : DisabledTextColor;
    background = DisabledBackgroundColor;
  }
  const eng::Color marker = look == Look::Completed ? kCompletedColor : MarkSelectedColor;
  if (Mark) Mark->color = marker;
  if (TextItem) {
    TextItem->color = text;
    TextItem->fontSize = TextSize;
    TextItem->fontStyle = FontStyle;
  }
  if (!Background) return;
  if (atOnce) {
    // A glide left running would overwrite this colour on its next frame.
    if (glide_) StopCoroutine(glide_), glide_ = 0;
    Background->color = background;
  } else {
    GlideTo(background);
  }
}

void StandardDatePickerCell::GlideTo(eng::Color target) {
  if (!Background) return;
  if (glide_) StopCoroutine(glide_), glide_ = 0;
  if (SqrDistance(Background->color, target) < 0.0001f) return;
  if (gameObject()->activeInHierarchy() && SlideSpeed >= 0) {
    // Kept for OnDisable, which finishes an interrupted glide with it.
    TargetColor = target;
    glide_ = StartCoroutine(Glide(target));
  } else {
    Background->color = target;
  }
}

eng::Task StandardDatePickerCell::Glide(eng::Color target) {
  const eng::Color start = Background->color;
  const float distance = std::sqrt(SqrDistance(start, target));
  float time = 0;
  while (Background && SqrDistance(Background->color, target) >= 0.0001f) {
    // Speed is colour distance per second: white to black is about 1.73 apart, so at 0.9 it takes
    // about 1.9 seconds. GlideTo has already turned away near-equal colours, so distance is not 0
    // here.
    Background->color = eng::Color::Lerp(start, target, std::clamp(time * SlideSpeed / distance, 0.f, 1.f));
    time += eng::Time::deltaTime();
    co_await eng::NextFrame();
  }
  glide_ = 0;
}

void StandardDatePickerCell::OnDisable() {
  if (glide_ && Background) Background->color = TargetColor;
  glide_ = 0;
}

void CellAddon::SetParent(DatePickerContent* parent, int index) {
  mParent = parent;
  mChildIndex = index;
}

void CellAddon::OnPointerDown(eng::PointerEventData& e) {
  (void)e;
  // Without a parent the tap is dropped.
  if (mParent) mParent->RaiseClick(mChildIndex);
}
