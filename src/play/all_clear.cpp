/*
 * Animates the all-clear banner through its scale: UIReset shrinks it to nothing, Show pops it
 * open with the bonus text, and ShowCo pops the score 0.1 seconds later, so UIReset has to run
 * before them.
 */
#include "play/all_clear.h"

#include "engine/format.h"
#include "engine/tween_shortcuts.h"

void AllClear::UIReset() {
  transform()->SetLocalScale({0, 0, 1});
  if (textAllClear) textAllClear->transform()->SetLocalScale({0, 0, 1});
  if (textScore) textScore->transform()->SetLocalScale({0, 0, 1});
}

void AllClear::Show() {
  eng::DOScale(transform(), 1.f, 0.2f).SetEase(eng::Ease::OutBack);
  gameObject()->SetActive(true);
  if (textScore) textScore->text = eng::Format::Csharp("+{0}", kBonus);
}

eng::Task AllClear::ShowCo() {
  co_await eng::Delay(0.1f);
  if (textScore) eng::DOScale(textScore->transform(), 1.f, 0.2f).SetEase(eng::Ease::OutBack);
}

// The same pop as the second step of ShowCo: nothing is hidden.
void AllClear::Hide() {
  if (textScore) eng::DOScale(textScore->transform(), 1.f, 0.2f).SetEase(eng::Ease::OutBack);
}
