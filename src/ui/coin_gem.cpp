/*
 * Drives two separate counters, coins and gems, through the same code with a flag to choose
 * between them. A plain refresh writes the target at once, or moves the end of a count that is
 * running. A landed flight is released in ShownCounts, then Land restarts the count and CountUp
 * writes a number each frame until it finishes on a target read afresh.
 */
#include "ui/coin_gem.h"

#include <algorithm>
#include <cmath>

#include "core/game_data.h"
#include "core/shown_counts.h"
#include "core/user_progress.h"
#include "core/utility.h"
#include "engine/canvas.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"

namespace {
constexpr float kCountSeconds = 0.5f;
}  // namespace

void CoinGem::Show() {
  gameObject()->SetActive(true);
  SetCoin();
}

void CoinGem::Hide() { gameObject()->SetActive(false); }

void CoinGem::HideDelay() { RunTask(_DeferHide()); }

eng::Task CoinGem::_DeferHide() {
  co_await eng::Delay(0.25f);
  Hide();
}

// A count cut short by hiding the bar ends where it stood; the next refresh shows the balance.
void CoinGem::OnDisable() {
  // If running stayed true, the next Land would take the count as alive and start no coroutine.
  coin_.running = gem_.running = false;
  isCoinAnim = isGemAnim = false;
}

int CoinGem::Target(bool coins) const {
  return coins ? ShownCounts::Shown(ShownCounts::Item::Coins, UserProgress::Current().Coins())
               : ShownCounts::Shown(ShownCounts::Item::Gems, GameData::Gem());
}

void CoinGem::Write(Count& c, bool coins, int value) {
  c.shown = value;
  if (eng::Text* text = (coins ? textCoin : textGem).get()) text->text = Utility::ChangeThousandsSeparator(value);
}

void CoinGem::SetCoin() {
  // Start and elapsed time stay as they are: halfway from 100 to 200, moving the end to 300 makes
  // the next number about 200.
  if (coin_.running)
    coin_.to = Target(true);
  else
    Write(coin_, true, Target(true));
}

void CoinGem::SetGem() {
  if (gem_.running)
    gem_.to = Target(false);
  else
    Write(gem_, false, Target(false));
}

void CoinGem::SetCoin(int value) {
  // Has to come before Target, which leaves out what flights still hold.
  ShownCounts::Release(ShownCounts::Item::Coins, value);
  Land(coin_, true, Target(true));
}

void CoinGem::SetGem(int value) {
  ShownCounts::Release(ShownCounts::Item::Gems, value);
  Land(gem_, false, Target(false));
}

// One count per counter: a landing during a count starts again from the number on screen.
void CoinGem::Land(Count& c, bool coins, int target) {
  c.from = c.shown;
  c.to = target;
  c.elapsed = 0;
  (coins ? isCoinAnim : isGemAnim) = true;
  // the pill gives a little as the first items hit it
  if (eng::Text* text = (coins ? textCoin : textGem).get(); text && !c.running && gameObject()->activeInHierarchy())
    if (eng::Transform* pill = text->transform()->parent(); pill && !eng::Tweens::IsTweening(pill))
      eng::DOPunchScale(pill, eng::Vector3{0.12f, 0.12f, 0}, 0.3f, 6, 0.8f);
  // A hidden bar runs no count, so the target is written at once.
  if (!gameObject()->activeInHierarchy()) {
    Write(c, coins, target);
    return;
  }
  // A count already running picks up the new start, end and time on its next frame, so a second
  // coroutine is not needed.
  if (!c.running) {
    c.running = true;
    c.routine = StartCoroutine(CountUp(coins));
  }
}

eng::Task CoinGem::CountUp(bool coins) {
  Count& c = coins ? coin_ : gem_;
  while (c.running && c.elapsed < kCountSeconds) {
    const float t = std::clamp(c.elapsed / kCountSeconds, 0.f, 1.f);
    // Rounded to a whole number: from 100 to 110, a quarter of a second in, it shows 105.
    Write(c, coins, static_cast<int>(std::nearbyint(c.from + (c.to - c.from) * t)));
    co_await eng::NextFrame();
    c.elapsed += eng::Time::deltaTime();
  }
  c.running = false;
  (coins ? isCoinAnim : isGemAnim) = false;
  // The target is read again, so the text ends on the current balance even if that changed without
  // a refresh.
  Write(c, coins, Target(coins));
}

void CoinGem::SetSmallSize() {
  auto* group = GetComponent<eng::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<eng::CanvasGroup>();
  // A tween left from SetLargeSize would otherwise pull the same alpha and scale the other way.
  eng::Tweens::Kill(group);
  eng::Tweens::Kill(transform());
  eng::DOFade(group, 0.5f, 0.25f).SetEase(eng::Ease::OutCubic);
  eng::DOScale(transform(), 0.9f, 0.25f).SetEase(eng::Ease::OutCubic);
}

void CoinGem::SetLargeSize() {
  auto* group = GetComponent<eng::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<eng::CanvasGroup>();
  eng::Tweens::Kill(group);
  eng::Tweens::Kill(transform());
  eng::DOFade(group, 1, 0.25f).SetEase(eng::Ease::OutCubic);
  eng::DOScale(transform(), 1.f, 0.2f).SetEase(eng::Ease::InOutCubic);
}
