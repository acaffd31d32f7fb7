#pragma once
// The daily spin wheel: the home's entry button (PopupBonusSpinButton), the wheel popup
// (PopupBonusSpin) and the prize popup (PopupRewardPopup). The first spin of a day is free,
// further ones cost coins from the price list or a rewarded video. The wheel turns under a
// fixed-step spin with drag; its stop is worked out when the spin starts, so the cost, the day's
// count and the prize are saved together then, and the prize popup pays what the wheel shows.
#include <string>
#include <vector>

#include "core/event.h"
#include "engine/audio.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/task.h"
#include "engine/text.h"
#include "rewards/reward_tables.h"
#include "ui/popup.h"

namespace spin {

// The wheel's motion, one fixed step at a time.
struct Motion {
  static constexpr float kStep = 1.f / 50.f;
  static constexpr float kBrakeTime = 3.f;
  static constexpr float kCoastTime = 1.f;
  float velocity = -3000;  // drive speed, degrees per second (negative: clockwise)
  float angularDrag = 2.f;  // per second, from the brake on
};

// The angle (degrees) where a spin from `start` ends: driven at `velocity` (after a first step
// at velocity + offset) for `driveTime`, then braked and left to coast.
float StopAngle(const Motion& m, float start, float offset, float driveTime);
// The segment highest on screen when the wheel stands at `angle` (ties to the right one), for
// `count` segments with segment i centred i * 360 / count degrees anticlockwise from the top.
int WinnerAt(float angle, int count);
// A prize as one stored number (kind * 100000 + count), and back.
int Encode(const RewardTables::Segment& s);
RewardTables::Segment Decode(int stored);

}  // namespace spin

// One prize segment on the wheel.
class PopupRewardWheel : public eng::Component {
 public:
  RewardTables::GameBoostType type = RewardTables::GameBoostType::None;
  int count = 0;
  std::string description;
  const std::string& GetDescription() const { return description; }
  bool WantsUpdate() const override { return false; }
};

// The pointer at the top of the wheel: ticks whenever a peg of the wheel runs past it.
class PopupTongue : public eng::Component {
 public:
  eng::Ref<eng::AudioSource> source;
  int ticks = 0;
  void Awake() override;
  void OnPegHit();
  bool WantsUpdate() const override { return false; }
};

class PopupRewardPopup : public Kvo::Popup {
 public:
  static inline const std::string kPopupId = "spin_reward";
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Text> countText, descriptionText;
  RewardTables::GameBoostType rewardSpinWheel = RewardTables::GameBoostType::None;
  int countReward = 0;

  void SetReward_2(const PopupRewardWheel* rewardWheel);
  void SetPrize(RewardTables::Segment prize);
  // Pays the saved prize (with its flight) and hides.
  void ClaimSpinReward();
  static PopupRewardPopup* Build(eng::Transform* parent);
};

class PopupBonusSpin : public Kvo::Popup {
 public:
  static inline const std::string kPopupId = "bonus_spin";
  static inline const std::string kSpinnedKey = "Spinned";
  static inline const std::string kSpinKey = "Spin";
  // The prize of the latest spin until its popup pays it.
  static inline const std::string kPrizeKey = "SpinPrize";
  static inline const std::string kPlacement = "RV_daily_spin_free";

  eng::Ref<eng::RectTransform> wheel;
  eng::Ref<PopupTongue> tongue;
  bool spin = false, stopspin = false;
  eng::Ref<eng::GameObject> coins, button_Ads;
  std::vector<eng::Ref<PopupRewardWheel>> boosts;
  spin::Motion motion;
  float stoptime = 3;
  eng::Ref<eng::Text> priceButton;
  eng::Ref<eng::Button> Button_BuyPlay, Button_BuyPlay_Ads, closeButton;
  std::vector<int> spinPrice;
  int spinPriceCurrent = 0;
  int spincount = 0;
  float angularVelocity = 0;
  Event<> OnSpin;

  void OnShowing(const Kvo::PopupData& inData) override;
  void Check_SpinButtons();
  void BuyStartSpin();
  void Click_Get_Ads();
  void CompleteMethod(bool completed);
  // The winner as the wheel now stands: the segment object highest on screen.
  int CheckSpin();
  void Update() override;
  bool WantsUpdate() const override { return true; }

  static PopupBonusSpin* Build(eng::Transform* parent);

 private:
  // Saves the cost, the spin and its prize together, then turns the wheel; false when not saved.
  bool StartSpin(int price);
  eng::Task Spinning(float driveTime, float offset);
  eng::Task Update_Check_SpinButtons(float delay);
  void SetUsable(bool usable);
  int showing_ = 0;
  float offset_ = 0;
  float stepTime_ = 0;
  int driveSteps_ = 0, brakeSteps_ = 0, driveTarget_ = 0;
  // The wheel's turn since it was built, unwrapped, for the pegs passing the pointer.
  float turned_ = 0;
  void TickPegs(float from, float to);
  static int TotalBrakeSteps();
};

class PopupBonusSpinButton : public eng::Component {
 public:
  // Shows or hides the button by what is left of today's spins (restarting the count a day
  // after the last spin).
  void CheckSpin();
  void OnClick();
  void OnSpin() { CheckSpin(); }
  void Start() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }

 private:
  EventToken dateToken_ = 0;
};
