/*
 * Pays one coin tile a day and keeps its place in the week through two stored values: the index of
 * the last claimed tile and the time of that claim. CheckDaily turns them into currentDay and
 * claimable and paints the tiles; Ok relies on those two fields when it pays, so CheckDaily has to
 * run first. Showing the popup runs it at once if the game's date is known, and otherwise leaves
 * the claim button off until the date event arrives. The amount paid is read back from the tile's
 * own label, so the text on screen is also the data.
 */
#include "rewards/daily_reward_weekly.h"

#include <charconv>

#include "core/game_manager.h"
#include "core/services_rewards.h"
#include "core/user_progress.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/sprite.h"
#include "engine/ui_builder.h"
#include "home/ctr_home.h"
#include "platform/localization.h"
#include "rewards/reward_support.h"
#include "rewards/reward_tables.h"
#include "ui/ui_style.h"

namespace {
using P = eng::PlayerPrefs;
using UB = eng::UIBuilder;
// Tile indexes run from 0 to kWeek - 1. The stored day may also be -1, meaning no tile of this
// week is claimed.
constexpr int kWeek = 7;

std::string GotText(int v) { return "You got " + std::to_string(v) + " coins"; }
std::string TomorrowText(int v) { return "You can get " + std::to_string(v) + " coins tomorrow"; }
}  // namespace

// --- one tile ----------------------------------------------------------------------------------

void PopupDayReward::SetPassedDay() {
  // The three state setters change only the look and the check mark; whether a tile pays is
  // decided by the popup. A part that is not set is skipped.
  look = Look::Passed;
  if (image) image->color = colorPassedBackground;
  if (count) count->color = colorPassed;
  if (check) check->gameObject()->SetActive(true);
}

void PopupDayReward::SetCurrentDay() {
  look = Look::Current;
  if (image) image->color = colorCurrentBackground;
  if (count) count->color = colorCurrent;
  if (check) check->gameObject()->SetActive(false);
}

void PopupDayReward::SetDayAhead() {
  look = Look::Ahead;
  if (image) image->color = colorAheadBackground;
  if (count) count->color = colorAhead;
  if (check) check->gameObject()->SetActive(false);
}

int PopupDayReward::Amount() const {
  const std::string text = count ? count->text : "";
  int v = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so the end is compared with the end of
  // the text: "120" gives 120, but "1,200" stops after the 1 and pays 0. A number too large for an
  // int sets err and pays 0 as well.
  if (text.empty() || err != std::errc() || end != text.data() + text.size() || v < 0) {
    eng::Debug::LogWarning("[WeeklyReward] The tile " + gameObject()->name + " shows \"" + text + "\", which is no amount; it pays 0");
    return 0;
  }
  return v;
}

// --- the popup ---------------------------------------------------------------------------------

void PopupDailyReward::OnShowing(const Kvo::PopupData& inData) {
  Popup::OnShowing(inData);
  GameManager* gm = GameManager::Instance();
  // Without a GameManager there is no date event to wait for, so the tiles are laid out straight
  // away.
  if (!gm || gm->dateReceived) {
    eng::Debug::Log(" 0  GameManager.Instance.dateReceived= " + std::string(gm ? "True" : "False"));
    CheckDaily();
    return;
  }
  eng::Debug::Log(" 1  GameManager.Instance.dateReceived= False");
  // Until the game's clock is known nothing can be claimed.
  claimable = false;
  if (ButtonClaimReward) ButtonClaimReward->SetActive(false);
  if (description) description->text = "";
  // The token is 0 while nothing is subscribed, so a showing that finds a handler still registered
  // does not add a second one.
  if (!dateToken_) {
    eng::Ref<PopupDailyReward> self(this);
    dateToken_ = GameManager::OnDateReceived.Subscribe([self] {
      if (!self) return;
      eng::Debug::Log(" 2  GameManager.Instance.dateReceived= True");
      // The handler removes itself first, so one showing is laid out by the event at most once.
      self->Unsubscribe();
      if (self->state != State::Hidden) self->CheckDaily();
    });
  }
}

void PopupDailyReward::OnHiding() {
  Unsubscribe();
  Popup::OnHiding();
}

void PopupDailyReward::OnDestroy() { Unsubscribe(); }

// Hiding, destruction and the date handler all end here. Zeroing the token makes a repeated call
// do nothing.
void PopupDailyReward::Unsubscribe() {
  if (dateToken_) GameManager::OnDateReceived.Unsubscribe(dateToken_);
  dateToken_ = 0;
}

// p is the last claimed tile and currentDay the one after it. Nothing is written here, so a
// restarted week reaches the store only when its first tile is claimed.
void PopupDailyReward::CheckDaily() {
  const eng::DateTime now = rewards::ServerTime();
  const std::string stored = P::GetString(kDateRewardKey, "");
  eng::DateTime last;
  // A claim time that does not read counts as no claim yet.
  const bool claimedBefore = rewards::ParseStoredTime(stored, last);
  // With no readable claim, now stands in for the last one. Its weekday is then always below
  // tomorrow, so the weekday test cannot restart the week.
  const eng::DateTime d = claimedBefore ? last : now;
  int p = P::GetInt(kLatestDayKey, -1);
  if (p < -1 || p >= kWeek) {
    eng::Debug::LogWarning("[WeeklyReward] \"LatestDay\" holds " + std::to_string(p) + ", outside the week; the week starts again");
    p = -1;
  }
  const int weekdayLast = static_cast<int>(d.DayOfWeek());
  // Tomorrow counted 1 to 7, not wrapped: wrapped, every Saturday (tomorrow 0) would restart
  // the week, and a player who claims each day would never reach the last tiles.
  const int tomorrow = static_cast<int>(now.DayOfWeek()) + 1;
  eng::Debug::Log(" previousDay= " + std::to_string(p) + " DateReward= " + stored + " timePassedDaily= " +
                  std::to_string(weekdayLast) + " (serverTime.DayOfWeek + 1)= " + std::to_string(tomorrow));
  // The week restarts after the seventh tile, or when the last claim's weekday lies past
  // tomorrow's number. A claim on Friday (5) seen on Monday (tomorrow 2) restarts, since 5 > 2; a
  // claim on Monday (1) seen on Wednesday (tomorrow 4) goes on.
  if (p == kWeek - 1 || weekdayLast > tomorrow) p = -1;

  currentDay = p + 1;
  // With p = 2, tiles 0 to 2 are passed, 3 is current and 4 to 6 are ahead. Once the seventh tile
  // is claimed p is -1 here, so the next layout already shows a fresh week.
  for (size_t i = 0; i < days.size(); ++i) {
    PopupDayReward* tile = days[i].get();
    if (!tile) continue;
    const int c = static_cast<int>(i);
    if (c <= p) tile->SetPassedDay();
    else if (c == currentDay) tile->SetCurrentDay();
    else tile->SetDayAhead();
  }
  // A tile list that is too short, or an empty entry, gives 0 instead of a read past the end.
  const int v = currentDay < static_cast<int>(days.size()) && days[static_cast<size_t>(currentDay)]
                    ? days[static_cast<size_t>(currentDay)]->Amount()
                    : 0;
  // A full 24 hours must pass, not just midnight: after a claim on Monday at 20:00, Tuesday at
  // 19:00 is still too early. A clock behind the stored time gives a negative span, which also
  // keeps the claim off.
  claimable = !claimedBefore || (now - last).TotalHours() >= 24;
  if (ButtonClaimReward) ButtonClaimReward->SetActive(claimable);
  // Between claims currentDay already points at the next tile, so the same amount serves both
  // sentences.
  if (description) description->text = claimable ? GotText(v) : TomorrowText(v);
}

// Ok calls this inside its claim batch, so the coins are kept or dropped together with the claim
// mark.
void PopupDailyReward::UpdateGetCoins(int amountCoins) {
  UserProgress& progress = UserProgress::Current();
  progress.SetCoins(rewards::SaturatingAdd(progress.Coins(), amountCoins));
}

void PopupDailyReward::Ok() {
  // The button is not the only guard: a second press, or a press on a popup left open past a
  // claim, pays nothing.
  if (!claimable || state == State::Hidden || state == State::Hidding) return;
  if (currentDay < 0 || currentDay >= static_cast<int>(days.size()) || !days[static_cast<size_t>(currentDay)]) return;
  // The amount and the time are taken before the batch, so everything stored and reported below
  // uses the same values.
  const int v = days[static_cast<size_t>(currentDay)]->Amount();
  const eng::DateTime now = rewards::ServerTime();
  int offset = 0;
  const bool saved = rewards::SaveClaim("the weekly reward", [&] {
    P::SetInt(kLatestDayKey, currentDay);
    P::SetString(kDateRewardKey, rewards::StoredTimeText(now));
    UpdateGetCoins(v);
    // The week count moves only with the first tile. The first week ever stores 0 and leaves
    // offset at 0; the next finds that 0, stores 1 and sets offset to 7.
    if (currentDay == 0) {
      if (P::HasKey(kWeekKey)) {
        const int w = rewards::SaturatingAdd(P::GetInt(kWeekKey, 0), 1);
        P::SetInt(kWeekKey, w);
        offset = 7 * w;
      } else {
        P::SetInt(kWeekKey, 0);
      }
    }
  });
  if (!saved) return;  // nothing paid, nothing marked: the tile stays on offer
  // Cleared only after a successful save, so a failed one can be tried again, and before the
  // effects below, so another press stops at the top of this method.
  claimable = false;
  rewards::ShowCoinBar();
  RewardsServices::Current().FlyCoins(v, RewardsServices::Origin());
  if (GameManager* gm = GameManager::Instance()) {
    // The name counts from one with three digits, so tile 0 is reported as "RewardDay001", while
    // the second event gets a zero-based number.
    gm->Event_GameAnalytics_Coins_Earned(static_cast<float>(v), "DailyReward",
                                         "RewardDay" + eng::Format::Csharp("{0:000}", currentDay + 1));
    gm->LogEvent_FirebaseAnalytics_EventGetDailyReward(offset + currentDay);
  }
  if (description) description->text = GotText(v);
  // This comes after the save, so whatever the home reads from the store already includes this
  // claim.
  if (CtrHome* home = eng::Object::FindObjectOfType<CtrHome>()) home->CheckDaily();
  Hide(false);
}

// --- layout ------------------------------------------------------------------------------------

PopupDailyReward* PopupDailyReward::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_DailyReward_Weekly", parent, UB::Stretch());
  root->SetActive(false);
  UiStyle::AddDimmer(root->transform());
  eng::GameObject* container = UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {940, 1420}));
  eng::Image* panel = UiStyle::AddPanel("Panel", container->transform(), UB::Stretch());
  auto* popup = root->AddComponent<PopupDailyReward>();
  popup->animType = AnimType::Zoom;
  popup->animDuration = 0.3f;
  popup->animCurve = ZoomCurve();
  popup->animContainer = container->rectTransform();
  UiStyle::AddLocalizedLabel("Title", panel->transform(), UB::Anchored({0.5f, 1}, {0, -90}, {760, 100}),
                             "Popup_Weekly_Reward_Title_ID", 68, UiStyle::Ink());

  // Days 1 to 6 in two rows of three, the seventh across the row below.
  const std::vector<int>& amounts = RewardTables::WeeklyCoins();
  eng::GameObject* holder = UB::CreateObject("Days", panel->transform(), UB::Anchored({0.5f, 1}, {0, -560}, {820, 600}));
  for (int i = 0; i < kWeek; ++i) {
    const bool seventh = i == kWeek - 1;
    // Index 4 lands in row 1, column 1, at x = 130 + 270 = 400 and y = -130 - 280 = -410. The
    // seventh has a fixed place of its own.
    const int row = i / 3, column = i % 3;
    const UB::Layout l = seventh ? UB::Anchored({0.5f, 1}, {0, -700}, {790, 200})
                                 : UB::Anchored({0, 1}, {130.f + column * 270.f, -130.f - row * 280.f}, {250, 260});
    eng::GameObject* tileObject = UB::CreateObject("Day_" + std::to_string(i + 1), holder->transform(), l);
    auto* tile = tileObject->AddComponent<PopupDayReward>();
    tile->colorCurrentBackground = eng::Color(1.f, 0.9f, 0.62f, 1.f);
    tile->colorPassedBackground = eng::Color(0.82f, 0.9f, 0.86f, 1.f);
    tile->colorAheadBackground = UiStyle::PanelInset();
    tile->colorCurrent = UiStyle::Warm();
    tile->colorPassed = UiStyle::InkSoft();
    tile->colorAhead = UiStyle::Ink();
    tile->image = UiStyle::AddPanel("Tile", tileObject->transform(), UB::Stretch(), UiStyle::PanelInset(), 12);
    tile->textday = UiStyle::AddLocalizedLabel("DayText", tileObject->transform(), UB::Anchored({0.5f, 1}, {0, -36}, {240, 56}),
                                               "Popup_Daily_Rewards_DayNumber_DAY_" + std::to_string(i + 1) + "_ID", 34,
                                               UiStyle::Ink());
    eng::Image* coin = UB::AddImage("Coin", tileObject->transform(),
                                    seventh ? UB::Anchored({0.5f, 0.5f}, {-120, -14}, {130, 130})
                                            : UB::Anchored({0.5f, 0.5f}, {0, -4}, {100, 100}),
                                    eng::Sprite::Get("coin"));
    coin->preserveAspect = true;
    coin->raycastTarget = false;
    // If the table holds fewer than seven amounts, the remaining tiles show 0 and therefore pay 0.
    const int amount = i < static_cast<int>(amounts.size()) ? amounts[static_cast<size_t>(i)] : 0;
    // Amount parses this label, so it has to stay plain digits; a separator or a prefix would make
    // the tile pay nothing.
    tile->count = UiStyle::AddLabel("Count", tileObject->transform(),
                                    seventh ? UB::Anchored({0.5f, 0.5f}, {90, -14}, {260, 100}) : UB::Anchored({0.5f, 0}, {0, 40}, {220, 56}),
                                    std::to_string(amount), seventh ? 64 : 44, UiStyle::Ink());
    eng::Image* check = UB::AddImage("Check", tileObject->transform(), UB::Anchored({1, 1}, {-40, -40}, {64, 64}),
                                     eng::Sprite::Get("check"), UiStyle::Accent());
    check->preserveAspect = true;
    check->raycastTarget = false;
    check->gameObject()->SetActive(false);
    tile->check = check;
    // The position in this list is the day index that CheckDaily compares and Ok stores, so tiles
    // must be added in day order.
    popup->days.push_back(tile);
  }
  popup->description = UiStyle::AddLabel("Description", panel->transform(), UB::Anchored({0.5f, 0}, {0, 290}, {820, 64}), "", 42,
                                         UiStyle::InkSoft());
  // The buttons hold a Ref and test it, so a press after the popup is gone does nothing.
  eng::Ref<PopupDailyReward> self(popup);
  popup->ButtonClaimReward = UiStyle::AddPillButton("ButtonClaimReward", panel->transform(), UB::Anchored({0.5f, 0}, {0, 130}, {420, 140}),
                                                    UiStyle::Warm(), "Popup_Reward_Granted_Claim_ID", true, [self] {
                                                      if (self) self->Ok();
                                                    })->gameObject();
  UiStyle::AddIconButton("ButtonCloseWeekly", container->transform(), UB::Anchored({1, 1}, {-30, -30}, {120, 120}), "close",
                         UiStyle::Danger(), [self] {
                           if (self) self->Hide(true);
                         });
  return popup;
}
