#pragma once
// The seven-day reward calendar as the home screen checks it when it opens. The rewards
// screens install theirs; while none is installed the home finds nothing to show.
#include "core/service_slot.h"
#include "engine/date_time.h"

class DailyRewardCalendar {
 public:
  virtual ~DailyRewardCalendar() = default;
  // Loads the saved claim state.
  virtual void Initialize() = 0;
  // The claim interval since the last claim has run out.
  virtual bool TimeExpired() = 0;
  virtual eng::TimeSpan GetRemainingTimeSpan() = 0;
  // Opens the seven-day reward popup.
  virtual void Show() = 0;
  virtual void Reset() = 0;

  using Slot = ServiceSlot<DailyRewardCalendar>;
};
