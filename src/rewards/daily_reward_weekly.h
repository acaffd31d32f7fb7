#pragma once
// The weekly login reward: seven coin tiles, one claimable a day after the last claim. The
// claim's tile, its time, the coins and the week count are saved in one store batch.
#include <string>
#include <vector>

#include "core/event.h"
#include "engine/date_time.h"
#include "engine/image.h"
#include "engine/text.h"
#include "ui/popup.h"

// One day of the week: its coins, and whether it is passed, today's or ahead.
class PopupDayReward : public eng::Component {
 public:
  enum class Look { Passed, Current, Ahead };
  eng::Ref<eng::Image> check, image;
  eng::Ref<eng::Text> count, textday;
  eng::Color colorCurrent, colorPassed, colorAhead;
  eng::Color colorCurrentBackground, colorPassedBackground, colorAheadBackground;
  Look look = Look::Ahead;

  void SetPassedDay();
  void SetCurrentDay();
  void SetDayAhead();
  // The coins the tile shows; 0 (logged) when its text is not a plain number.
  int Amount() const;
  bool WantsUpdate() const override { return false; }
};

class PopupDailyReward : public Kvo::Popup {
 public:
  static inline const std::string kPopupId = "daily_reward_weekly";
  static inline const std::string kLatestDayKey = "LatestDay";
  static inline const std::string kDateRewardKey = "DateReward";
  static inline const std::string kWeekKey = "week_dailyreward";

  std::vector<eng::Ref<PopupDayReward>> days;
  eng::Ref<eng::Text> description;
  eng::Ref<eng::GameObject> ButtonClaimReward;
  int currentDay = 0;
  // Today's tile may be taken (a day after the last claim, or no readable claim yet).
  bool claimable = false;

  // Lays out the tiles and the claim from the stored claim and the game's clock.
  void CheckDaily();
  // The claim button: pays the current tile once, then hides.
  void Ok();
  void UpdateGetCoins(int amountCoins);

  void OnShowing(const Kvo::PopupData& inData) override;
  void OnHiding() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  static PopupDailyReward* Build(eng::Transform* parent);

 private:
  void Unsubscribe();
  EventToken dateToken_ = 0;
};
