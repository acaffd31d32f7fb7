/*
 * Keeps the daily-reward cycle and shows it as a popup of day tiles. CalendarManager holds the
 * saved day and the time of the last claim, both mirrored in the preferences, and decides whether
 * the wait is over. The popup passes the day on to its tiles, polls the manager for the countdown,
 * and sends a press, with or without a video, through one Claim routine. Claim stores the new day
 * and the reward first, and starts flights, popups and analytics only once that save succeeded.
 * After a failed save the manager rereads its state from the store.
 */
#include "rewards/daily_reward_7days.h"

#include <charconv>

#include "core/game_manager.h"
#include "core/services_rewards.h"
#include "core/user_progress.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/sprite.h"
#include "engine/time.h"
#include "engine/ui_builder.h"
#include "platform/localization.h"
#include "platform/rewarded_ads.h"
#include "rewards/reward_granted_popup.h"
#include "rewards/reward_support.h"
#include "ui/common_ui.h"
#include "core/play_manager.h"
#include "ui/popup_manager.h"
#include "ui/ui_style.h"

namespace {
using P = eng::PlayerPrefs;
using UB = eng::UIBuilder;
// ClosePopup resets the completion keys of levels 1 to this number; keys above it would keep their
// values.
constexpr int kJourneyLevels = 120;

// Lets the popup switch its optional parts without testing each reference first.
void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

// --- time helpers ------------------------------------------------------------------------------

namespace TimeMethods {

// The 64-bit time is stored as decimal text, which TryLoadTime parses back.
void SaveTime(const std::string& key) {
  P::SetString(key, std::to_string(eng::DateTime::Now().ToBinary()));
  P::Save();
}

// Returns false both for a missing key and for unreadable text, and leaves the output untouched in
// either case. Only unreadable text is logged.
bool TryLoadTime(const std::string& key, eng::DateTime& out) {
  if (!P::HasKey(key)) return false;
  const std::string text = P::GetString(key, "");
  int64_t binary = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), binary);
  // The number must use up the whole text: "123abc" parses as 123 but stops early, so it is
  // rejected.
  if (text.empty() || err != std::errc() || end != text.data() + text.size()) {
    eng::Debug::LogWarning("[DailyRewards] \"" + key + "\" holds \"" + text + "\", which is no time; it counts as unset");
    return false;
  }
  out = eng::DateTime::FromBinary(binary);
  return true;
}

// A missing or unreadable time is replaced by the present one in the store too, so the wait starts
// in full from this call.
eng::DateTime LoadTime(const std::string& key) {
  eng::DateTime t;
  if (TryLoadTime(key, t)) return t;
  SaveTime(key);
  return eng::DateTime::Now();
}

// Writes the 0 back for a missing key, so later reads find a stored day.
int LoadDay(const std::string& key) {
  if (P::HasKey(key)) return P::GetInt(key, 0);
  P::SetInt(key, 0);
  P::Save();
  return 0;
}

// Backdates the stored time by the whole interval. With a wait of 24 hours it stores this time
// yesterday, so the wait counts as over at once.
void MakeButtonAvailable(const std::string& key, eng::TimeSpan interval) {
  P::SetString(key, std::to_string((eng::DateTime::Now() - interval).ToBinary()));
  P::Save();
}

eng::TimeSpan SubtractTime(eng::DateTime t) { return eng::DateTime::Now() - t; }

}  // namespace TimeMethods

// --- the service -------------------------------------------------------------------------------

CalendarManager* CalendarManager::Instance() {
  // An installed calendar of another type fails the cast and is treated like an empty slot: a new
  // manager is made and installed.
  if (auto* installed = dynamic_cast<CalendarManager*>(DailyRewardCalendar::Slot::Installed())) return installed;
  eng::GameObject* go = eng::GameObject::Create("CalendarManager");
  // The manager outlives scene changes, so the day and time it holds in memory stay valid between
  // scenes.
  eng::Object::DontDestroyOnLoad(go);
  auto* manager = go->AddComponent<CalendarManager>();
  DailyRewardCalendar::Slot::Install(go, manager);
  manager->Initialize();
  return manager;
}

void CalendarManager::OnDestroy() { DailyRewardCalendar::Slot::Uninstall(this); }

// Runs once until the flag is cleared; ResetCalendar and a failed claim clear it so that the next
// call reads the store again.
void CalendarManager::Initialize() {
  if (initialized) return;
  initialized = true;
  const RewardTables::SevenDays& settings = RewardTables::Calendar();
  allDays = settings.days;
  timeToPass = eng::TimeSpan(settings.hours, settings.minutes, settings.seconds);
  resetAtEnd = settings.resetAtEnd;
  // This must happen before LoadTime, which would fill a missing time with the present one and so
  // make a first run wait the full interval.
  eng::DateTime stored;
  // An unreadable time is treated as a first run.
  if (settings.availableAtStart && !TimeMethods::TryLoadTime(kSavedTimeKey, stored))
    TimeMethods::MakeButtonAvailable(kSavedTimeKey, timeToPass);
  savedTime = TimeMethods::LoadTime(kSavedTimeKey);
  savedDay = TimeMethods::LoadDay(kCurrentDayKey);
  const int days = static_cast<int>(allDays.size());
  // Valid days are 0 to days - 1, so a stored 7 in a seven-day cycle falls back to 0. Only the
  // copy in memory is corrected; the store follows with the next claim.
  if (days > 0 && (savedDay < 0 || savedDay >= days)) {
    eng::Debug::LogWarning("[DailyRewards] The saved day " + std::to_string(savedDay) + " is outside the cycle; day 1 is next");
    savedDay = 0;
  }
}

// Compares whole seconds by integer division: with a wait of 86400, 86399 seconds passed give 0
// and 86400 give 1. A clock set back makes the passed time negative, which counts as still
// waiting.
bool CalendarManager::TimeExpired() {
  const int64_t total = static_cast<int64_t>(timeToPass.TotalSeconds());
  const int64_t passed = static_cast<int64_t>(TimeMethods::SubtractTime(savedTime).TotalSeconds());
  // A zero wait is always over, and returning here also keeps the division below from dividing by
  // zero.
  if (total == 0) return true;
  return total >= 1 && passed / total >= 1;
}

// Asks TimeExpired first so that the countdown never goes below zero.
eng::TimeSpan CalendarManager::GetRemainingTimeSpan() {
  if (TimeExpired()) return eng::TimeSpan::Zero();
  return timeToPass - TimeMethods::SubtractTime(savedTime);
}

std::string CalendarManager::GetRemainingTime() {
  const eng::TimeSpan t = GetRemainingTimeSpan();
  return eng::Format::Csharp("{0:D2}:{1:D2}:{2:D2}", t.Hours(), t.Minutes(), t.Seconds());
}

// Days count from 0 here. In a seven-day cycle day 2 is followed by 3, and day 6 by 0 if the cycle
// restarts; otherwise the last day stays.
int CalendarManager::NextDay() const {
  const int days = static_cast<int>(allDays.size());
  const int next = savedDay + 1;
  if (next < days) return next;
  return resetAtEnd ? 0 : savedDay;
}

// Writes the preferences without saving them, as Claim calls it inside SaveClaim. The fields in
// memory change at once, so a failed save has to be undone by reading them again.
void CalendarManager::GoToNextDay() {
  savedDay = NextDay();
  P::SetInt(kCurrentDayKey, savedDay);
  P::SetString(kSavedTimeKey, std::to_string(eng::DateTime::Now().ToBinary()));
  savedTime = eng::DateTime::Now();
  if (CalendarPopup_7days* popup = OpenPopup()) popup->Refresh(savedDay, false);
}

// Gives null when there is no popup manager, or when the popup under this id is missing or of
// another type.
CalendarPopup_7days* CalendarManager::OpenPopup() const {
  Kvo::PopupManager* popups = Kvo::PopupManager::Current();
  return popups ? dynamic_cast<CalendarPopup_7days*>(popups->GetPopupById(CalendarPopup_7days::kPopupId)) : nullptr;
}

void CalendarManager::ShowCalendar() {
  // Rereads the store if ResetCalendar has run since the last use; otherwise it does nothing.
  Initialize();
  if (allDays.empty()) {
    eng::Debug::LogWarning("[DailyRewards] There are no days to show");
    return;
  }
  CalendarPopup_7days* popup = OpenPopup();
  if (!popup) {
    eng::Debug::LogWarning("[DailyRewards] This scene has no daily-reward popup");
    return;
  }
  // A second call while the popup is up or moving is ignored, so the tiles are not set up again
  // under the player.
  if (popup->state != Kvo::Popup::State::Hidden) return;
  popup->Initialize(allDays, savedDay, TimeExpired());
  Kvo::PopupManager::Current()->Show(CalendarPopup_7days::kPopupId);
}

void CalendarManager::ClosePopup() {
  if (CalendarPopup_7days* popup = OpenPopup()) popup->ClosePopup();
}

// Deletes the time but writes day 0, as one batch. The copies in memory stay as they were until
// Initialize runs again.
void CalendarManager::ResetCalendar() {
  P::BeginBatch();
  P::DeleteKey(kSavedTimeKey);
  P::SetInt(kCurrentDayKey, 0);
  P::CommitBatch();
  P::Save();
  initialized = false;
}

// --- one day -----------------------------------------------------------------------------------

void DayButtonScript::Initialize(int number, const std::string& sprite, int value, int current, bool expired) {
  // The number counts from 1, for the tile's text and the seventh-day test, while the current day
  // passed on to Refresh counts from 0.
  dayNumber = number;
  reward = value;
  if (dayText) dayText->text = platform::Localization::GetText("Popup_Daily_Rewards_DayNumber_DAY_" + std::to_string(number) + "_ID");
  if (rewardImage) rewardImage->sprite = eng::Sprite::Get(sprite);
  if (rewardValue) rewardValue->text = std::to_string(value);
  Refresh(current, expired);
}

// Derives the look from the tile's place relative to the current day. With current 2, days 1 and 2
// are claimed, day 3 is available or still waiting, and day 4 onwards is locked.
void DayButtonScript::Refresh(int current, bool expired) {
  const int d = dayNumber - 1;
  auto show = [](auto& ref, bool on) {
    if (ref) ref->gameObject()->SetActive(on);
  };
  if (d < current) {
    look = Look::Claimed;
  } else if (d == current) {
    look = expired ? Look::Available : Look::Current;
  } else {
    look = Look::Locked;
  }
  // A locked seventh day shows its reward instead of the lock, so the final prize is visible from
  // the start.
  const bool seventh = dayNumber == 7;
  show(frameImage, look == Look::Available || look == Look::Current);
  // The same frame marks the current day in both states: white when it can be claimed, grey while
  // the wait runs.
  if (frameImage) frameImage->color = look == Look::Available ? eng::Color(1, 1, 1, 1) : eng::Color(0.5f, 0.5f, 0.5f, 1);
  show(dayBg, look == Look::Claimed || (look == Look::Locked && !seventh));
  if (dayBg) {
    dayBg->sprite = eng::Sprite::Get(look == Look::Claimed ? "check" : "lock");
    dayBg->color = look == Look::Claimed ? UiStyle::Accent() : UiStyle::InkSoft();
  }
  const bool value = look == Look::Available || look == Look::Current || (look == Look::Locked && seventh);
  show(rewardImage, value);
  show(rewardValue, value);
}

void DayButtonScript::ButtonClicked() {
  // The popup would close itself on a press made during the wait, so a tile that is not ready must
  // stop the press here.
  if (look != Look::Available) return;
  if (auto* popup = GetComponentInParent<CalendarPopup_7days>()) popup->ButtonClicked();
}

// --- the popup ---------------------------------------------------------------------------------

void CalendarPopup_7days::Initialize(const std::vector<RewardTables::CalendarDay>& days, int day, bool expired) {
  countAllDays = static_cast<int>(days.size());
  rewardValueAllDays.assign(static_cast<size_t>(countAllDays), 0);
  dayTextureAllDays.assign(static_cast<size_t>(countAllDays), "");
  for (int i = 0; i < countAllDays; ++i) {
    // The arrays are shifted by one, because Claim looks them up by the day that follows. With
    // seven days, index 0 holds the seventh reward, index 1 the first and index 6 the sixth.
    const RewardTables::CalendarDay& source = days[static_cast<size_t>(i == 0 ? countAllDays - 1 : i - 1)];
    rewardValueAllDays[static_cast<size_t>(i)] = source.rewardValue;
    dayTextureAllDays[static_cast<size_t>(i)] = source.sprite;
  }
  BuildDayButtons(days);
  // Tile and day share an index because BuildDayButtons adds the tiles in day order, one for each
  // day while both holders are set.
  for (size_t i = 0; i < dayButtons.size(); ++i)
    if (dayButtons[i])
      dayButtons[i]->Initialize(static_cast<int>(i) + 1, days[i].sprite, days[i].rewardValue, day, expired);
  // Set before RefreshText, which redraws the tiles from this field once the wait is over.
  currentDay = day;
  RefreshText();
  initialized = true;
}

void CalendarPopup_7days::Refresh(int day, bool expired) {
  currentDay = day;
  for (auto& b : dayButtons)
    if (b) b->Refresh(day, expired);
}

// Called on opening and then periodically from Update, so an open popup turns from countdown to
// claimable by itself, tiles included.
void CalendarPopup_7days::RefreshText() {
  CalendarManager* calendar = CalendarManager::Instance();
  if (calendar->TimeExpired()) {
    if (subtitleText) subtitleText->text = platform::Localization::GetText("Popup_Daily_Rewards_Subtitle_Is_Ready_ID");
    if (remainingTime) remainingTime->text = platform::Localization::GetText("Popup_Daily_Rewards_Subtitle_Open_Now_ID");
    // While a reward is ready there is no close button, and the popup is left by claiming.
    SetActive(ButtonClose, false);
    Refresh(currentDay, true);
  } else {
    if (subtitleText) subtitleText->text = platform::Localization::GetText("Popup_Daily_Rewards_Subtitle_Ready_Soon_ID");
    SetActive(ButtonClose, true);
    if (remainingTime) remainingTime->text = calendar->GetRemainingTime();
  }
  CheckButtons();
}

// The plain button stays on even during the wait, when pressing it just closes the popup. Video
// availability can change at any moment, so it is asked again on each refresh.
void CalendarPopup_7days::CheckButtons() {
  SetActive(ButtonClaim, true);
  SetActive(ButtonClaim_Ads, platform::RewardedAds::IsRewardedVideoAvailable());
}

void CalendarPopup_7days::OnShowing(const Kvo::PopupData& inData) {
  Popup::OnShowing(inData);
  // Numbers each showing, so that a video started in an earlier one can be told apart when it
  // ends. The press lock is cleared too, since the callback of such a video returns without
  // clearing it.
  ++showing_;
  isClick = false;
  currentTime = 0;
}

void CalendarPopup_7days::Update() {
  if (!initialized || state == State::Hidden) return;
  currentTime += eng::Time::deltaTime();
  // Counts up frame times so that the texts and the video check are renewed once per period, not
  // every frame.
  if (currentTime > kRefreshPeriod) {
    currentTime = 0;
    RefreshText();
  }
}

void CalendarPopup_7days::ButtonClicked() {
  // Set while a video is pending, so the plain claim cannot be taken alongside it.
  if (isClick) return;
  if (!CalendarManager::Instance()->TimeExpired()) {
    ClosePopup();
    return;
  }
  Claim(false);
}

void CalendarPopup_7days::ButtonClicked_Ads() {
  if (isClick) return;
  CalendarManager* calendar = CalendarManager::Instance();
  if (!calendar->TimeExpired()) {
    ClosePopup();
    return;
  }
  // The placement of this press, also when no video is ready.
  placement_reward = "dailyrewards_day" + std::to_string(currentDay == 0 ? countAllDays : currentDay);
  placement_RV = "RV_" + placement_reward;
  GameManager* gm = GameManager::Instance();
  if (gm) {
    GameManager::RewardedVideo video;
    video.placement = placement_RV;
    video.reportEarned = true;
    eng::Ref<CalendarPopup_7days> self(this);
    // The showing number and the day are copied now, because both members may have changed by the
    // time the video ends.
    const int showing = showing_;
    const int day = currentDay;
    video.finished = [self, showing, day](bool watched) {
      CalendarPopup_7days* popup = self.get();
      // Paid only to the press that asked for it, while its day is still the one on offer.
      if (!popup || popup->showing_ != showing || popup->currentDay != day || popup->state == State::Hidden) return;
      popup->CompleteMethod(watched);
    };
    // The lock follows the call's result: if it returns false, the buttons stay usable for another
    // try.
    isClick = gm->ShowRewardedVideo(std::move(video));
  }
  rewards::Haptic();
}

void CalendarPopup_7days::CompleteMethod(bool completed) {
  // Unlocked before the other checks, so a video that was not watched to the end leaves the player
  // free to press again.
  isClick = false;
  if (!completed) return;
  // The video took time, so the wait is checked again before paying.
  if (!CalendarManager::Instance()->TimeExpired()) return;
  Claim(true);
}

void CalendarPopup_7days::Claim(bool video) {
  CalendarManager* calendar = CalendarManager::Instance();
  // Must be read before GoToNextDay moves the saved day. In a seven-day cycle that restarts, saved
  // day 0 gives 1, which holds the first day's reward, and saved day 6 gives 0, which holds the
  // seventh's.
  const int k = calendar->NextDay();
  if (k < 0 || k >= static_cast<int>(rewardValueAllDays.size())) return;
  GameManager* gm = GameManager::Instance();
  // A watched video doubles the reward: 100 becomes 200. Without a GameManager the ratio stays 1.
  if (video && gm) gm->ads_rewards_ratio = 2;
  const int ratio = video && gm ? gm->ads_rewards_ratio : 1;
  const int amount = rewardValueAllDays[static_cast<size_t>(k)] * ratio;
  const bool seventh = k == 0 || k == 7;
  int booster = 0;  // 0: coins
  // By the shifted index, days 2 and 5 give booster 2, days 3 and 6 booster 1, and days 1 and 4
  // stay with coins.
  if (k == 2 || k == 5) booster = 2;
  if (k == 3 || k == 6) booster = 1;
  eng::Debug::Log(" dayReward= " + std::to_string(k) + " valueReward= " + std::to_string(amount) +
                  " spriteReward= " + dayTextureAllDays[static_cast<size_t>(k)]);

  const bool saved = rewards::SaveClaim("the daily reward", [&] {
    // The day moves on inside the same save as the reward, so that neither is stored without the
    // other.
    calendar->GoToNextDay();
    if (seventh) {
      // The seventh reward is not paid here. A pending code is stored with the day instead, 7 for
      // the plain claim and 8 for the doubled one.
      P::SetInt(Kvo::RewardGrantedPopup::kPendingDay7Key, video ? 8 : 7);
    } else if (booster > 0) {
      rewards::AddBoosterStock(booster, amount);
    } else if (amount > 0) {
      UserProgress& progress = UserProgress::Current();
      progress.SetCoins(rewards::SaturatingAdd(progress.Coins(), amount));
    }
  });
  if (!saved) {
    // Nothing was saved: the day and its time are as the store holds them.
    calendar->initialized = false;
    calendar->Initialize();
    // GoToNextDay has already redrawn the tiles for the new day, so they are put back. The popup
    // stays open and the claim can be tried again.
    Refresh(calendar->savedDay, calendar->TimeExpired());
    return;
  }
  // ClosePopup tests this field at the end, so it must hold the day after the claim.
  currentDay = calendar->savedDay;

  RewardsServices& flights = RewardsServices::Current();
  const eng::Vector3 start = RewardsServices::Origin();
  if (seventh) {
    // Set before the popup is shown, so the code is in place when it opens.
    if (gm) gm->indexReward_Granted = video ? 8 : 7;
    if (Kvo::PopupManager* popups = Kvo::PopupManager::Current()) popups->Show(Kvo::RewardGrantedPopup::kPopupId);
  } else if (booster > 0) {
    // Without a toast to fly to, the flight ends where it starts.
    eng::Vector3 end = start;
    PlayManager* pm = PlayManager::Instance();
    if (CommonUI* ui = pm ? pm->GetCommonUI<CommonUI>() : nullptr; ui && ui->toast) end = ui->toast->position();
    flights.GetItemBooster_End(booster, amount, start, end);
    if (gm) {
      // Read after the save, so the analytics report the stock as it stands after the claim.
      const UserProgress& p = UserProgress::Current();
      const int stock = booster == 1 ? p.Booster_1() : p.Booster_2();
      const std::string currency = rewards::BoosterCurrency(booster);
      gm->Record_GameAnalytics_item_earn_buy("booster_" + std::to_string(booster), amount, stock, "dailyrewards");
      // The item id joins the currency and the amount padded to four digits, so 2 ends in 0002.
      gm->Event_GameAnalytics_Boosters_Earned(currency, static_cast<float>(amount), "DailyRewards",
                                              currency + eng::Format::Csharp("{0:0000}", amount));
    }
  } else if (amount > 0) {
    rewards::ShowCoinBar();
    flights.FlyCoins(amount, start);
  }
  ClosePopup();
}

void CalendarPopup_7days::ClosePopup() {
  // Runs on every close, whether or not a reward was claimed, and its result is not checked: the
  // popup closes even if this save fails.
  rewards::SaveClaim("the journey replays", [] {
    for (int n = 1; n <= kJourneyLevels; ++n) P::SetInt("complete_JourneyLevel_" + std::to_string(n), 0);
  });
  // Days count from 0, so this holds once the sixth day is claimed and the seventh is next, and on
  // any later close while that is still so.
  switchForRate = currentDay == 6;
  if (switchForRate) {
    // A missing key counts as 0. The rating popup is asked for only on 0 or 1; any other stored
    // value keeps it away.
    const int answer = P::GetInt("RateUsPopup", 0);
    if (answer == 0 || answer == 1)
      if (GameManager* gm = GameManager::Instance()) gm->ForceShowRateGamePopup(1);
  }
  Hide(false);
}

// --- layout ------------------------------------------------------------------------------------

void CalendarPopup_7days::BuildDayButtons(const std::vector<RewardTables::CalendarDay>& days) {
  // Keeps the existing tiles when the number of days is unchanged; Initialize refills them anyway.
  // Both counts must match, so a build that left tiles out is repeated.
  if (built_ == days.size() && dayButtons.size() == days.size()) return;
  for (auto& b : dayButtons)
    if (b) eng::Object::DestroyImmediate(b->gameObject());
  dayButtons.clear();
  eng::Ref<CalendarPopup_7days> self(this);
  for (size_t i = 0; i < days.size(); ++i) {
    // The seventh tile fills a holder of its own, while the six before it share a grid of three
    // columns.
    const bool seventh = i % 7 == 6;
    eng::Transform* holder = seventh ? buttonHolder_7days_day7.get() : buttonHolder_7days.get();
    if (!holder) continue;
    // Index 4 gives row 1 and column 1, so its centre lies at x 130 + 270 = 400 and y -130 - 280 =
    // -410 from the holder's top left corner.
    const int row = static_cast<int>(i % 7) / 3, column = static_cast<int>(i % 7) % 3;
    const UB::Layout l = seventh ? UB::Stretch() : UB::Anchored({0, 1}, {130.f + column * 270.f, -130.f - row * 280.f}, {250, 260});
    eng::GameObject* tile = UB::CreateObject("Day_" + std::to_string(i + 1), holder, l);
    eng::Image* base = UiStyle::AddPanel("Tile", tile->transform(), UB::Stretch(), UiStyle::PanelInset(), 12);
    base->raycastTarget = true;
    auto* day = tile->AddComponent<DayButtonScript>();
    eng::Image* frame = UB::AddImage("Frame", tile->transform(), UB::Stretch(-8, -8, -8, -8), eng::Sprite::Get("rounded_panel"),
                                     eng::Color::white());
    frame->type = eng::Image::Type::Sliced;
    frame->raycastTarget = false;
    // A child of the frame, so Refresh hides or shows it together with the frame.
    UB::AddImage("Glow", frame->transform(), UB::Stretch(8, 8, 8, 8), eng::Sprite::Get("rounded_panel"),
                 eng::Color(1.f, 0.85f, 0.4f, 1.f))->type = eng::Image::Type::Sliced;
    day->frameImage = frame;
    day->dayText = UiStyle::AddLabel("DayText", tile->transform(), UB::Anchored({0.5f, 1}, {0, -36}, {240, 56}), "", 34,
                                     UiStyle::Ink());
    eng::Image* picture = UB::AddImage("Reward", tile->transform(),
                                       seventh ? UB::Anchored({0.5f, 0.5f}, {-120, -10}, {150, 150})
                                               : UB::Anchored({0.5f, 0.5f}, {0, -4}, {110, 110}),
                                       eng::Sprite::Get("coin"));
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    day->rewardImage = picture;
    day->rewardValue = UiStyle::AddLabel("Value", tile->transform(),
                                         seventh ? UB::Anchored({0.5f, 0.5f}, {90, -10}, {260, 100})
                                                 : UB::Anchored({0.5f, 0}, {0, 40}, {220, 56}),
                                         "", seventh ? 72 : 44, seventh ? UiStyle::Gold() : UiStyle::Ink());
    eng::Image* bg = UB::AddImage("DayBg", tile->transform(), UB::Anchored({0.5f, 0.5f}, {0, -16}, {120, 120}),
                                  eng::Sprite::Get("lock"));
    bg->preserveAspect = true;
    bg->raycastTarget = false;
    day->dayBg = bg;
    auto* button = tile->AddComponent<eng::Button>();
    // The tile's panel is the button's graphic and accepts ray hits, so a press anywhere on the
    // tile counts; the pictures above it let presses through.
    button->targetGraphic = base;
    // The listener tests this reference, so a press reaching a tile that has been destroyed is
    // ignored.
    eng::Ref<DayButtonScript> ref(day);
    button->onClick.AddListener([ref] {
      if (ref) ref->ButtonClicked();
    });
    dayButtons.push_back(day);
  }
  built_ = days.size();
  (void)self;
}

CalendarPopup_7days* CalendarPopup_7days::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_DailyRewards_7days", parent, UB::Stretch());
  // Inactive while it is put together, and returned that way; showing it is left to the popup's
  // Show.
  root->SetActive(false);
  UiStyle::AddDimmer(root->transform());
  eng::GameObject* container = UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {940, 1480}));
  eng::Image* panel = UiStyle::AddPanel("Panel", container->transform(), UB::Stretch());
  auto* popup = root->AddComponent<CalendarPopup_7days>();
  popup->animType = AnimType::Zoom;
  popup->animDuration = 0.3f;
  popup->animCurve = ZoomCurve();
  popup->animContainer = container->rectTransform();
  popup->canAndroidBackClosePopup = false;  // the close button, shown while waiting, closes it
  UiStyle::AddLocalizedLabel("Title", panel->transform(), UB::Anchored({0.5f, 1}, {0, -90}, {760, 100}),
                             "Popup_Daily_Rewards_Title_ID", 68, UiStyle::Ink());
  popup->subtitleText = UiStyle::AddLabel("Subtitle", panel->transform(), UB::Anchored({0.5f, 1}, {0, -170}, {800, 56}), "", 38,
                                          UiStyle::InkSoft());
  popup->remainingTime = UiStyle::AddLabel("RemainingTime", panel->transform(), UB::Anchored({0.5f, 1}, {0, -228}, {800, 56}), "",
                                           40, UiStyle::Warm());
  eng::GameObject* holder = UB::CreateObject("Days", panel->transform(), UB::Anchored({0.5f, 1}, {0, -570}, {820, 560}));
  popup->buttonHolder_7days = holder->transform();
  eng::GameObject* holder7 = UB::CreateObject("Day7", panel->transform(), UB::Anchored({0.5f, 1}, {0, -1000}, {790, 230}));
  popup->buttonHolder_7days_day7 = holder7->transform();

  // Shared by the three buttons below, which do nothing once the popup is gone.
  eng::Ref<CalendarPopup_7days> self(popup);
  eng::Button* ads = UiStyle::AddPillButton("ButtonClaim_Ads", panel->transform(), UB::Anchored({0.5f, 0}, {-200, 120}, {360, 140}),
                                            UiStyle::Accent(), "", false, [self] {
                                              if (self) self->ButtonClicked_Ads();
                                            }, 40);
  eng::Image* video = UB::AddImage("Video", ads->transform(), UB::Anchored({0, 0.5f}, {58, 0}, {70, 70}), eng::Sprite::Get("video"));
  video->preserveAspect = true;
  video->raycastTarget = false;
  UiStyle::AddLocalizedLabel("Text", ads->transform(), UB::Stretch(100, 20, 10, 10), "Ads_2x_Reward_ID", 40, eng::Color::white());
  popup->ButtonClaim_Ads = ads->gameObject();
  popup->ButtonClaim = UiStyle::AddPillButton("ButtonClaim", panel->transform(), UB::Anchored({0.5f, 0}, {200, 120}, {360, 140}),
                                              UiStyle::Warm(), "Popup_Reward_Granted_Claim_ID", true, [self] {
                                                if (self) self->ButtonClicked();
                                              })->gameObject();
  // RefreshText shows this button only during the wait. It calls ClosePopup, not Hide, so the
  // resets and the rating check run here as well.
  popup->ButtonClose = UiStyle::AddIconButton("ButtonClose", container->transform(), UB::Anchored({1, 1}, {-30, -30}, {120, 120}),
                                              "close", UiStyle::Danger(), [self] {
                                                if (self) self->ClosePopup();
                                              })->gameObject();
  return popup;
}
