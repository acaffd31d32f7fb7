#pragma once
// The seven-day login reward. CalendarManager is the app-wide service (the home's
// DailyRewardCalendar) that keeps the claim time and the day; CalendarPopup_7days is its popup
// with the day buttons and the claims; DayButtonScript is one day. A claim advances the day and
// saves what it pays in one store batch; the seventh day hands its coins to the reward-granted
// popup through a pending mark saved in that batch.
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "engine/image.h"
#include "engine/text.h"
#include "home/daily_reward_calendar.h"
#include "rewards/reward_tables.h"
#include "ui/popup.h"

// Claim time and day in the store. A time is the decimal text of the local time's 64-bit
// binary form; text that cannot be read counts as no time at all.
namespace TimeMethods {
void SaveTime(const std::string& key);
// The stored time, or nothing when the key is absent or unreadable.
bool TryLoadTime(const std::string& key, eng::DateTime& out);
eng::DateTime LoadTime(const std::string& key);
int LoadDay(const std::string& key);
void MakeButtonAvailable(const std::string& key, eng::TimeSpan interval);
eng::TimeSpan SubtractTime(eng::DateTime t);
}  // namespace TimeMethods

class CalendarPopup_7days;

class CalendarManager : public eng::Component, public DailyRewardCalendar {
 public:
  static inline const std::string kSavedTimeKey = "DailyRewardSavedTime";
  static inline const std::string kCurrentDayKey = "DailyRewardCurrentDay";

  std::vector<RewardTables::CalendarDay> allDays;
  eng::DateTime savedTime;
  eng::TimeSpan timeToPass;
  int savedDay = 0;
  bool resetAtEnd = false;
  bool initialized = false;

  // The service, created on first use on an object that outlives the scenes.
  static CalendarManager* Instance();

  void Initialize() override;
  bool TimeExpired() override;
  eng::TimeSpan GetRemainingTimeSpan() override;
  void Show() override { ShowCalendar(); }
  void Reset() override { ResetCalendar(); }
  void ShowCalendar();
  void ResetCalendar();
  std::string GetRemainingTime();
  // Advances the day and stamps the claim time (inside the claim's batch when there is one).
  void GoToNextDay();
  void ClosePopup();
  // The day index a claim now would leave.
  int NextDay() const;

  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  CalendarPopup_7days* OpenPopup() const;
};

class DayButtonScript : public eng::Component {
 public:
  enum class Look { Claimed, Available, Current, Locked };
  eng::Ref<eng::Image> frameImage, rewardImage, dayBg;
  eng::Ref<eng::Text> dayText, rewardValue;
  int dayNumber = 1;
  int reward = 0;
  Look look = Look::Locked;

  void Initialize(int dayNumber, const std::string& sprite, int value, int currentDay, bool timeExpired);
  void Refresh(int currentDay, bool timeExpired);
  // The current day, ready: the same as the plain claim.
  void ButtonClicked();
  bool WantsUpdate() const override { return false; }
};

class CalendarPopup_7days : public Kvo::Popup {
 public:
  static inline const std::string kPopupId = "daily_reward_7days";
  static constexpr float kRefreshPeriod = 0.3f;

  eng::Ref<eng::Transform> buttonHolder_7days, buttonHolder_7days_day7;
  eng::Ref<eng::Text> subtitleText, remainingTime;
  eng::Ref<eng::GameObject> ButtonClaim_Ads, ButtonClaim, ButtonClose;
  std::vector<eng::Ref<DayButtonScript>> dayButtons;
  float currentTime = 0;
  int currentDay = 0;
  bool initialized = false;
  bool isClick = false;
  std::string placement_RV, placement_reward;
  int countAllDays = 7;
  std::vector<int> rewardValueAllDays;
  std::vector<std::string> dayTextureAllDays;
  bool switchForRate = false;

  using Kvo::Popup::Initialize;
  void Initialize(const std::vector<RewardTables::CalendarDay>& days, int currentDay, bool timeExpired);
  void Refresh(int currentDay, bool timeExpired);
  void RefreshText();
  void CheckButtons();
  void ClosePopup();
  void ButtonClicked();
  void ButtonClicked_Ads();
  void CompleteMethod(bool completed);

  void OnShowing(const Kvo::PopupData& inData) override;
  void Update() override;
  bool WantsUpdate() const override { return true; }

  static CalendarPopup_7days* Build(eng::Transform* parent);

 private:
  // Advances the day and pays day `k`'s grant (doubled by video) in one batch, then flies it.
  void Claim(bool video);
  void BuildDayButtons(const std::vector<RewardTables::CalendarDay>& days);
  int showing_ = 0;
  size_t built_ = 0;
};
