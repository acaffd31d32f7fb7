/*
 * Finds a scene's popup templates by field name, drives the fader behind them and decides when the
 * daily reward opens. Build makes the object inactive; once the caller activates it, Awake
 * registers it as the instance that GamePopup and GamePopupTemplate reach through Instance. The
 * fades all go through FadeTo, which keeps the fader's blocking of taps in step with its alpha.
 * Event tokens are kept so that OnDisable and OnDestroy can drop the subscriptions.
 */
#include "ui/game_popup_manager.h"

#include "core/game_manager.h"
#include "core/play_manager.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/tween_ui.h"
#include "engine/ui_builder.h"

namespace {
std::string Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

void GamePopupManager::Awake() {
  instance_ = this;
  SyncFaderHits();
}

void GamePopupManager::OnEnable() {
  eng::Ref<GamePopupManager> self(this);
  showToken_ = GamePopup::OnShowPopup.Subscribe([self](std::string name) {
    if (self) self->lastPopup = std::move(name);
  });
}

void GamePopupManager::OnDisable() {
  GamePopup::OnShowPopup.Unsubscribe(showToken_);
  showToken_ = 0;
}

void GamePopupManager::OnDestroy() {
  GameManager::OnDateReceived.Unsubscribe(dateToken_);
  // Another manager may have replaced this one in its own Awake, and its registration must
  // survive.
  if (instance_.get() == this) instance_.reset();
}

// The match is exact and case-sensitive. A new popup field can be shown by name only once it has a
// row in this table.
GamePopupTemplate* GamePopupManager::Field(const std::string& menuName) {
  struct Entry { const char* name; GamePopupTemplate GamePopupManager::*field; };
  static const Entry fields[] = {
      {"popup_coins_shop", &GamePopupManager::popup_coins_shop},
      {"popup_boosters_shop", &GamePopupManager::popup_boosters_shop},
      {"popup_setting", &GamePopupManager::popup_setting},
      {"popup_gamePause", &GamePopupManager::popup_gamePause},
      {"popup_gameRestart", &GamePopupManager::popup_gameRestart},
      {"popup_gameResult", &GamePopupManager::popup_gameResult},
      {"popup_gameContinue", &GamePopupManager::popup_gameContinue},
      {"popup_rewardPopup", &GamePopupManager::popup_rewardPopup},
      {"popup_bonusSpin", &GamePopupManager::popup_bonusSpin},
      {"popup_dailyReward", &GamePopupManager::popup_dailyReward},
  };
  for (const auto& e : fields)
    if (menuName == e.name) return &(this->*e.field);
  return nullptr;
}

void GamePopupManager::Show(const std::string& menuName) {
  GamePopupTemplate* field = Field(menuName);
  if (!field) {
    eng::Debug::LogError("[GamePopupManager] No popup field named " + menuName);
    return;
  }
  if (!*field) {
    eng::Debug::LogError("[GamePopupManager] The field " + menuName + " holds no popup");
    return;
  }
  field->Show(false, nullptr);
}

void GamePopupManager::SyncFaderHits() {
  // A clear fader must not swallow the taps meant for what lies under it.
  if (fader) fader->raycastTarget = fader->color.a > 0.001f;
}

// Calls done when the tween completes; without a fader it returns at once and done is not called.
void GamePopupManager::FadeTo(float alpha, float duration, bool activate, std::function<void()> done) {
  if (!fader) return;
  if (activate) fader->gameObject()->SetActive(true);
  eng::Ref<GamePopupManager> self(this);
  eng::Ref<eng::Image> f(fader);
  eng::DOFade(fader.get(), alpha, duration)
      .OnUpdate([self] {
        // Repeated on each update: a fade from 0.4 to 0 keeps catching taps until alpha is 0.001
        // or less.
        if (self) self->SyncFaderHits();
      })
      .OnComplete([self, f, done] {
        if (self) self->SyncFaderHits();
        if (done) done();
      });
  SyncFaderHits();
}

void GamePopupManager::FadeIn() {
  if (!fader || noFade) return;
  FadeTo(0.4f, 0.25f, true, nullptr);
}

void GamePopupManager::FadeOut(const std::string& popupName, std::function<void()> callback) {
  (void)popupName;
  if (noFade) return;
  eng::Ref<eng::Image> f(fader);
  // The fader object stays active at alpha 0; SyncFaderHits has switched off its raycastTarget by
  // then, so taps pass through.
  FadeTo(0, 0.25f, false, [f, callback] {
    if (callback) callback();
    if (f) eng::Tweens::Kill(f.get());
  });
}

void GamePopupManager::FadeOut_Half(const std::string& popupName, std::function<void()> callback) {
  FadeOut(popupName, std::move(callback));
}

// Unlike FadeOut, this raises alpha to 1, almost at once. FadeIn_GameStart is the call that clears
// it, over 1.5 seconds.
void GamePopupManager::FadeOut_GameStart() {
  if (!noFade) FadeTo(1, 0.01f, true, nullptr);
}

void GamePopupManager::FadeOut_GameClose() {
  if (!noFade) FadeTo(1, 1.5f, true, nullptr);
}

void GamePopupManager::FadeIn_GameStart(const std::string& popupName, std::function<void()> callback) {
  (void)popupName;
  if (noFade) return;
  eng::Ref<eng::Image> f(fader);
  FadeTo(0, 1.5f, false, [f, callback] {
    if (callback) callback();
    if (f) eng::Tweens::Kill(f.get());
  });
}

void GamePopupManager::FadeOut_TournamentStart() {
  if (!noFade) FadeTo(0.1f, 1.f, true, nullptr);
}

// Build gives the manager two children, the fader and the unmask, so a third child is the first
// popup.
bool GamePopupManager::IsAnyPopupOpen() const { return transform()->childCount() > 2; }

void GamePopupManager::SetUnMask(eng::Rect rect) {
  if (!unmask) return;
  unmask->gameObject()->SetActive(true);
  unmask->anchoredPosition = {rect.x, rect.y};
  unmask->sizeDelta = {rect.width, rect.height};
}

void GamePopupManager::HideMask() {
  if (unmask) unmask->gameObject()->SetActive(false);
}

// Opens the reward in the Home scene only. It reads "DateReward" without writing it, so the reward
// stays due until the stored date changes.
void GamePopupManager::ShowDailyReward() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  eng::Debug::Log(" 0  GameManager.Instance.dateReceived= " + Flag(gm->dateReceived));
  PlayManager* pm = PlayManager::Instance();
  if (!pm) return;
  pm->SceneCheck();
  if (pm->sceneType != SceneType::Home) return;
  eng::Debug::Log(" 1  GameManager.Instance.dateReceived= " + Flag(gm->dateReceived));
  // A nonzero token means this manager is already waiting for the date, so repeated calls add no
  // second subscriber.
  if (!gm->dateReceived && !dateToken_) {
    eng::Debug::Log(" 2  GameManager.Instance.dateReceived= " + Flag(gm->dateReceived));
    eng::Ref<GamePopupManager> self(this);
    dateToken_ = GameManager::OnDateReceived.Subscribe([self] {
      if (!self) return;
      GameManager::OnDateReceived.Unsubscribe(self->dateToken_);
      self->dateToken_ = 0;
      self->ShowDailyReward();
    });
  }
  // The text of a default DateTime is also the fallback, so a missing, empty or default entry
  // counts as due.
  const std::string zero = eng::DateTime().ToString();
  const std::string stored = eng::PlayerPrefs::GetString("DateReward", zero);
  bool due = stored.empty() || stored == zero;
  if (!due) {
    eng::DateTime last;
    if (!eng::DateTime::TryParse(stored, last)) {
      eng::Debug::LogWarning("[GamePopupManager] \"DateReward\" is not a date: " + stored + "; the reward counts as due");
      due = true;
    } else {
      // Measures elapsed time, not calendar days: 23 hours gives about 0.96 and is not due, 24
      // hours gives 1.0 and is.
      due = (gm->serverTime - last).TotalDays() >= 1.0;
    }
  }
  if (!due) return;
  eng::Debug::Log(" 3  GameManager.Instance.dateReceived= " + Flag(gm->dateReceived));
  popup_dailyReward.Show(false, nullptr);
}

GamePopupManager* GamePopupManager::Build(eng::Transform* parent) {
  using UB = eng::UIBuilder;
  eng::GameObject* go = UB::CreateObject("GamePopupManager", parent, UB::Stretch());
  // Deactivated before the component is added, so that Awake runs only after fader and unmask are
  // set.
  go->SetActive(false);
  eng::Image* fader = UB::AddImage("Fader", go->transform(), UB::Stretch(), eng::Sprite::Get("fader"),
                                   eng::Color(0.06f, 0.04f, 0.12f, 0));
  eng::GameObject* unmask = UB::CreateObject("UnMask", go->transform(), UB::Anchored({0, 0}, {}, {0, 0}, {0, 0}));
  unmask->SetActive(false);
  auto* m = go->AddComponent<GamePopupManager>();
  m->fader = fader;
  m->unmask = unmask->rectTransform();
  return m;
}
