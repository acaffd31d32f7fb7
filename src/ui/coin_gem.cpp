#include "ui/coin_gem.h"

#include <cmath>
#include <memory>

#include "core/game_data.h"
#include "core/user_progress.h"
#include "core/utility.h"
#include "engine/canvas.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"

namespace {
constexpr float kCountSeconds = 0.5f;

eng::Tween CountTween(const eng::Object* owner, std::shared_ptr<int> count, int to) {
  return eng::Tween::To(
             owner, std::function<float()>([count] { return static_cast<float>(*count); }),
             std::function<void(float)>([count](float v) { *count = static_cast<int>(std::nearbyint(v)); }),
             static_cast<float>(to), kCountSeconds)
      .SetEase(eng::Ease::Linear);
}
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

void CoinGem::SetCoin() {
  if (textCoin) textCoin->text = Utility::ChangeThousandsSeparator(UserProgress::Current().Coins());
}

void CoinGem::SetGem() {
  if (textGem) textGem->text = Utility::ChangeThousandsSeparator(GameData::Gem());
}

void CoinGem::SetCoin(int value) {
  const int coins = UserProgress::Current().Coins();
  auto count = std::make_shared<int>(coins > 0 ? coins : 1);
  CountTween(this, count, coins + value);
  StartCoroutine(CountUp(count, true));
}

void CoinGem::SetGem(int value) {
  const int gems = GameData::Gem();
  auto count = std::make_shared<int>(gems - value);
  CountTween(this, count, gems);
  StartCoroutine(CountUp(count, false));
}

eng::Task CoinGem::CountUp(std::shared_ptr<int> count, bool coins) {
  eng::Ref<eng::Text> text = coins ? textCoin : textGem;
  for (float left = kCountSeconds; left > 0; left -= eng::Time::deltaTime()) {
    if (text) text->text = Utility::ChangeThousandsSeparator(*count);
    co_await eng::NextFrame();
  }
  if (coins)
    SetCoin();
  else
    SetGem();
}

void CoinGem::SetSmallSize() {
  auto* group = GetComponent<eng::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<eng::CanvasGroup>();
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
