/*
 * Runs a prize wheel whose result is settled before it turns. StartSpin draws a random push and
 * drive time, works out the stopping angle and the winning segment, and saves the price, the spin
 * count, the time and the prize in one batch. Spinning and Update then play the same motion on
 * screen, step by step, and open the prize popup when it ends. That popup shows the segment under
 * the pointer but pays what was saved, deleting the saved prize in the same batch. The entry
 * button reads the stored count and time to decide whether spins are left.
 */
#include "rewards/daily_spin.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/game_manager.h"
#include "core/services_rewards.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "engine/time.h"
#include "engine/ui_builder.h"
#include "platform/rewarded_ads.h"
#include "rewards/reward_support.h"
#include "ui/popup_manager.h"
#include "ui/ui_style.h"

namespace {
using P = eng::PlayerPrefs;
using UB = eng::UIBuilder;
using Kind = RewardTables::GameBoostType;
constexpr float kPi = 3.14159265f;
const char* const kTickClip = "spin_tick";

// Kind::None stands for coins throughout this code, and Booster_0 is the kind that carries no
// count; it falls to the default here.
const char* KindArt(Kind k) {
  switch (k) {
    case Kind::Booster_1: return "bomb";
    case Kind::Booster_2: return "hammer";
    case Kind::Booster_3: return "magic_wand";
    case Kind::None: return "coin";
    default: return "heart";
  }
}

Kvo::PopupManager* Popups() { return Kvo::PopupManager::Current(); }

// Gives null when there is no manager, when the id is unknown to it, or when the popup has another
// type, so callers need only one test.
template <class T>
T* PopupOf(const std::string& id) {
  Kvo::PopupManager* m = Popups();
  return m ? dynamic_cast<T*>(m->GetPopupById(id)) : nullptr;
}
}  // namespace

// --- motion ------------------------------------------------------------------------------------

namespace spin {

// Plays the whole turn ahead of time. Update repeats this arithmetic on the real wheel, so a
// change to the step order, the rounding or the drag in one must be made in the other, or the
// wheel would stop on a different prize from the saved one.
float StopAngle(const Motion& m, float start, float offset, float driveTime) {
  float angle = start;
  float w = m.velocity + offset;
  // At least one step is driven, because the start offset is spent in the first step and would
  // otherwise be lost.
  const int drive = std::max(1, static_cast<int>(std::lround(driveTime / Motion::kStep)));
  for (int i = 0; i < drive; ++i) {
    // fmod keeps the sign, so a wheel turning backwards stays between -360 and 0: -370 becomes
    // -10. WinnerAt copes with that, as sine and cosine repeat every 360 degrees.
    angle = std::fmod(angle + w * Motion::kStep, 360.f);
    w = m.velocity;  // the start offset lasts one step
  }
  const int brake = static_cast<int>(std::lround((Motion::kBrakeTime + Motion::kCoastTime) / Motion::kStep));
  const int brakeOnly = static_cast<int>(std::lround(Motion::kBrakeTime / Motion::kStep));
  for (int i = 0; i < brake; ++i) {
    // Two things slow the wheel. During the brake steps a negative speed is raised towards zero by
    // kStep each time, and the drag divides the speed in all steps, including the coast that
    // follows.
    if (i < brakeOnly && w < 0) w += Motion::kStep;
    w /= 1.f + m.angularDrag * Motion::kStep;
    angle = std::fmod(angle + w * Motion::kStep, 360.f);
  }
  return angle;
}

// Finds the segment nearest the top, with segment i standing at i * 360 / count + angle degrees,
// counted counterclockwise from the top. With 8 segments and an angle of 90, segment 6 stands at
// 270 + 90 = 360 and wins. A count of 0 gives -1.
int WinnerAt(float angle, int count) {
  int best = -1;
  float bestY = -2, bestX = -2;
  for (int i = 0; i < count; ++i) {
    const float a = (static_cast<float>(i) * 360.f / static_cast<float>(count) + angle) * kPi / 180.f;
    const float y = std::cos(a), x = -std::sin(a);
    // Two segments equally near the top go to the right-hand one: at 22.5 degrees with 8 segments,
    // 0 and 7 are level, and 7 wins because its x is positive. The small tolerance keeps rounding
    // from deciding such a tie.
    if (y > bestY + 1e-5f || (std::fabs(y - bestY) <= 1e-5f && x > bestX)) {
      best = i;
      bestY = y;
      bestX = x;
    }
  }
  return best;
}

// Packs kind and count into one integer, the count in the last five digits: kind 2 with count 5 is
// 200005. The clamp keeps a large count from spilling into the kind.
int Encode(const RewardTables::Segment& s) { return static_cast<int>(s.type) * 100000 + std::clamp(s.count, 0, 99999); }

RewardTables::Segment Decode(int stored) {
  const int kind = stored / 100000;
  // The sign needs its own test, since integer division turns -1 into kind 0. Anything out of
  // range becomes Booster_0 with no count, which pays nothing.
  if (stored < 0 || kind > 4) return {Kind::Booster_0, 0};
  return {static_cast<Kind>(kind), stored % 100000};
}

}  // namespace spin

// --- pointer -----------------------------------------------------------------------------------

void PopupTongue::Awake() {
  // An audio source already on the object is reused, and one is added only when there is none.
  source = GetComponent<eng::AudioSource>();
  if (!source) source = gameObject()->AddComponent<eng::AudioSource>();
  if (source) source->SetClip(eng::AudioClip::Load(Data::path_sound + kTickClip));
}

void PopupTongue::OnPegHit() {
  // The hit is counted even when there is no source to play it. The volume is read on each hit, so
  // a changed setting applies from the next tick.
  ++ticks;
  if (!source) return;
  source->SetVolume(Data::VolumeEffect());
  source->Play();
}

// --- prize popup -------------------------------------------------------------------------------

void PopupRewardPopup::SetReward_2(const PopupRewardWheel* rewardWheel) {
  if (rewardWheel) SetPrize({rewardWheel->type, rewardWheel->count});
}

// Sets only what the popup shows. ClaimSpinReward does not use these fields; it pays from the
// stored prize.
void PopupRewardPopup::SetPrize(RewardTables::Segment prize) {
  rewardSpinWheel = prize.type;
  countReward = prize.count;
  if (icon) icon->sprite = eng::Sprite::Get(KindArt(prize.type));
  if (countText) countText->text = prize.type == Kind::Booster_0 ? "" : "x" + std::to_string(prize.count);
  if (descriptionText) descriptionText->text = prize.type == Kind::None ? "You got coins" : "You got the boost";
}

void PopupRewardPopup::ClaimSpinReward() {
  // No stored prize means it was already paid, for example by an earlier press, so the popup just
  // closes.
  if (!P::HasKey(PopupBonusSpin::kPrizeKey)) {
    Hide(false);
    return;
  }
  const RewardTables::Segment prize = spin::Decode(P::GetInt(PopupBonusSpin::kPrizeKey, -1));
  const int booster = prize.type == Kind::Booster_1 ? 1 : prize.type == Kind::Booster_2 ? 2 : prize.type == Kind::Booster_3 ? 3 : 0;
  const bool saved = rewards::SaveClaim("the spin prize", [&] {
    // Booster_0 fits neither branch: its key is deleted and nothing is added. Deleting the key in
    // the same batch as the payment keeps a prize from being paid twice, or removed without being
    // paid.
    if (booster > 0) {
      rewards::AddBoosterStock(booster, prize.count);
    } else if (prize.type == Kind::None) {
      UserProgress& progress = UserProgress::Current();
      progress.SetCoins(rewards::SaturatingAdd(progress.Coins(), prize.count));
    }
    P::DeleteKey(PopupBonusSpin::kPrizeKey);
  });
  if (!saved) return;  // the prize stays saved for the next try
  GameManager* gm = GameManager::Instance();
  if (prize.type != Kind::Booster_0) rewards::ShowCoinBar();
  RewardsServices& flights = RewardsServices::Current();
  // Pads the count to four digits for the event names, so 7 becomes "0007".
  const std::string count4 = eng::Format::Csharp("{0:0000}", prize.count);
  if (booster > 0) {
    flights.GetItemBooster(booster, prize.count, RewardsServices::Origin());
    const std::string currency = rewards::BoosterCurrency(booster);
    if (gm) gm->Event_GameAnalytics_Boosters_Earned(currency, static_cast<float>(prize.count), "DailySpin", currency + count4);
  } else if (prize.type == Kind::None) {
    flights.FlyCoins(prize.count, RewardsServices::Origin());
    if (gm) gm->Event_GameAnalytics_Coins_Earned(static_cast<float>(prize.count), "DailySpin", "Coins" + count4);
  }
  Hide(false);
}

PopupRewardPopup* PopupRewardPopup::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_SpinReward", parent, UB::Stretch());
  root->SetActive(false);
  UiStyle::AddDimmer(root->transform());
  eng::GameObject* container = UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 20}, {820, 900}));
  eng::Image* panel = UiStyle::AddPanel("Panel", container->transform(), UB::Stretch());
  auto* popup = root->AddComponent<PopupRewardPopup>();
  popup->animType = AnimType::Zoom;
  popup->animDuration = 0.3f;
  popup->animCurve = ZoomCurve();
  popup->animContainer = container->rectTransform();
  popup->canAndroidBackClosePopup = false;  // the prize is taken by its button
  UiStyle::AddLocalizedLabel("Header", panel->transform(), UB::Anchored({0.5f, 1}, {0, -100}, {700, 110}),
                             "Popup_Reward_Granted_Title_ID", 72, UiStyle::Ink());
  popup->descriptionText = UiStyle::AddLabel("Description", panel->transform(), UB::Anchored({0.5f, 1}, {0, -190}, {700, 70}), "", 42,
                                             UiStyle::InkSoft());
  eng::Image* glow = UB::AddImage("IconPivot", panel->transform(), UB::Anchored({0.5f, 1}, {0, -420}, {340, 340}),
                                  eng::Sprite::Get("circle_soft"), eng::Color(1.f, 0.86f, 0.35f, 0.55f));
  glow->raycastTarget = false;
  popup->icon = UB::AddImage("Icon", glow->transform(), UB::Stretch(60, 60, 60, 60), eng::Sprite::Get("coin"));
  popup->icon->preserveAspect = true;
  popup->icon->raycastTarget = false;
  popup->countText = UiStyle::AddLabel("Count", panel->transform(), UB::Anchored({0.5f, 1}, {0, -640}, {500, 100}), "", 80, UiStyle::Gold());
  eng::Ref<PopupRewardPopup> self(popup);
  UiStyle::AddPillButton("Button_ClaimSpinReward", panel->transform(), UB::Anchored({0.5f, 0}, {0, 110}, {420, 140}), UiStyle::Warm(),
                         "Popup_Reward_Granted_Claim_ID", true, [self] {
                           if (self) self->ClaimSpinReward();
                         });
  return popup;
}

// --- wheel popup -------------------------------------------------------------------------------

void PopupBonusSpin::OnShowing(const Kvo::PopupData& inData) {
  Popup::OnShowing(inData);
  // A new number for each showing lets a video callback started in an earlier one be recognised
  // and dropped.
  ++showing_;
  spin = stopspin = false;
  spinPriceCurrent = 0;
  const int length = static_cast<int>(spinPrice.size());
  // Beyond the end of the price list the last price goes on applying: with 5 prices, a stored
  // count of 7 becomes 4. An empty list gives 0, which is the free spin.
  spincount = std::clamp(P::GetInt(kSpinnedKey, 0), 0, std::max(0, length - 1));
  if (spincount == 0) {
    // BuyStartSpin compares the label with this exact word to tell a free spin from a paid one, so
    // the two must be changed together.
    if (priceButton) priceButton->text = "Free";
    if (coins) coins->SetActive(false);
    if (button_Ads) button_Ads->SetActive(false);
  } else {
    spinPriceCurrent = spinPrice[static_cast<size_t>(spincount)];
    if (priceButton) priceButton->text = std::to_string(spinPriceCurrent);
    if (coins) coins->SetActive(true);
    if (button_Ads) button_Ads->SetActive(true);
  }
  Check_SpinButtons();
}

void PopupBonusSpin::SetUsable(bool usable) {
  if (Button_BuyPlay) Button_BuyPlay->SetInteractable(usable);
  if (Button_BuyPlay_Ads) Button_BuyPlay_Ads->SetInteractable(usable);
}

void PopupBonusSpin::Check_SpinButtons() {
  if (closeButton) closeButton->SetInteractable(true);
  for (auto* b : {Button_BuyPlay.get(), Button_BuyPlay_Ads.get()})
    if (b) {
      b->gameObject()->SetActive(false);
      b->SetInteractable(false);
    }
  // With no video ready yet, the longer wait gives one a little time to arrive before the task
  // checks again.
  RunTask(Update_Check_SpinButtons(platform::RewardedAds::IsRewardedVideoAvailable() ? 0.01f : 0.25f));
}

eng::Task PopupBonusSpin::Update_Check_SpinButtons(float delay) {
  co_await eng::Delay(delay);
  // The answer is kept for the whole task, so the spin button's position below matches whether the
  // video button was really shown, even if availability changes meanwhile. The first, free spin
  // offers no video.
  const bool video = Button_BuyPlay_Ads && spincount > 0 && platform::RewardedAds::IsRewardedVideoAvailable();
  if (video) {
    Button_BuyPlay_Ads->gameObject()->SetActive(true);
    Button_BuyPlay_Ads->SetInteractable(true);
  }
  co_await eng::Delay(0.75f);
  if (Button_BuyPlay) {
    // alone, the spin button sits in the middle
    if (eng::RectTransform* rt = Button_BuyPlay->gameObject()->rectTransform()) rt->anchoredPosition.x = video ? 190.f : 0.f;
    Button_BuyPlay->gameObject()->SetActive(true);
    Button_BuyPlay->SetInteractable(true);
  }
}

void PopupBonusSpin::BuyStartSpin() {
  if (spin || stopspin) return;
  // Both buttons go off before anything else happens, and come back on each path where no spin
  // starts.
  SetUsable(false);
  GameManager* gm = GameManager::Instance();
  if (gm) gm->LogEvent_FirebaseAnalytics_EventGetDailySpin(spincount);
  if (priceButton && priceButton->text == "Free") {
    if (!StartSpin(0)) SetUsable(true);
    return;
  }
  const int balance = UserProgress::Current().Coins();
  eng::Debug::Log(" Coins= " + std::to_string(balance) + " spinPriceCurrent= " + std::to_string(spinPriceCurrent));
  // Too few coins sends the player to the store instead. StartSpin checks the balance again just
  // before it charges.
  if (balance < spinPriceCurrent) {
    SetUsable(true);
    Hide(false);
    if (gm) gm->indexShopCategory = 1;
    if (Kvo::PopupManager* m = Popups()) m->Show("store");
    return;
  }
  if (!StartSpin(spinPriceCurrent)) {
    SetUsable(true);
    return;
  }
  rewards::ShowCoinBar();
  if (gm) gm->Event_GameAnalytics_Coins_Spent(static_cast<float>(spinPriceCurrent), "DailySpin", "Spin1");
}

void PopupBonusSpin::Click_Get_Ads() {
  if (spin || stopspin) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  GameManager::RewardedVideo video;
  video.placement = kPlacement;
  eng::Ref<PopupBonusSpin> self(this);
  const int showing = showing_;
  video.finished = [self, showing](bool watched) {
    PopupBonusSpin* popup = self.get();
    // Only the showing that asked for the video spins for it.
    if (!popup || popup->showing_ != showing || popup->state == State::Hidden) return;
    popup->CompleteMethod(watched);
  };
  gm->ShowRewardedVideo(std::move(video));
}

// A watched video makes the spin free, but StartSpin still adds it to the day's count and stamps
// its time.
void PopupBonusSpin::CompleteMethod(bool completed) {
  if (!completed) return;
  SetUsable(false);
  if (!StartSpin(0)) SetUsable(true);
  if (button_Ads) button_Ads->SetActive(false);
}

// The order matters: draw the random values, work out the winner, save, and only then turn the
// wheel. If the app closes during the turn, the price and the prize are already stored. False
// means that no turn was started.
bool PopupBonusSpin::StartSpin(int price) {
  if (spin || stopspin || boosts.empty()) return false;
  const float offset = eng::Random::Range(-200.f, 200.f);
  const float drive = stoptime + eng::Random::Range(0.f, 2.f);
  // The turn starts from where the wheel stands now, so the prediction needs its present rotation.
  const float start = wheel ? wheel->localRotation() : 0.f;
  // The list is known not to be empty here, so the winner is a valid index and not -1.
  const int winner = spin::WinnerAt(spin::StopAngle(motion, start, offset, drive), static_cast<int>(boosts.size()));
  const PopupRewardWheel* prize = boosts[static_cast<size_t>(winner)].get();
  const RewardTables::Segment segment{prize ? prize->type : Kind::Booster_0, prize ? prize->count : 0};
  if (price > 0 && UserProgress::Current().Coins() < price) return false;
  const bool saved = rewards::SaveClaim("the spin", [&] {
    if (price > 0) {
      UserProgress& progress = UserProgress::Current();
      progress.SetCoins(progress.Coins() - price);
    }
    // The stored count is raised, not the clamped spincount, so it can reach the length of the
    // price list, which is how the entry button knows the day is used up.
    P::SetInt(kSpinnedKey, P::GetInt(kSpinnedKey, 0) + 1);
    P::SetString(kSpinKey, rewards::StoredTimeText(rewards::ServerTime()));
    P::SetInt(kPrizeKey, spin::Encode(segment));
  });
  if (!saved) return false;
  // The same drive time and offset that went into the prediction are passed on; fresh random
  // values would end on another segment.
  RunTask(Spinning(drive, offset));
  return true;
}

eng::Task PopupBonusSpin::Spinning(float driveTime, float offset) {
  if (closeButton) closeButton->SetInteractable(false);
  spin = true;
  stopspin = false;
  offset_ = offset;
  stepTime_ = 0;
  driveSteps_ = brakeSteps_ = 0;
  // Rounded exactly as in StopAngle, so both make the same number of driven steps.
  driveTarget_ = std::max(1, static_cast<int>(std::lround(driveTime / spin::Motion::kStep)));
  angularVelocity = motion.velocity + offset;
  // stopspin already drops when the brake part ends, while the wheel is still coasting, so the
  // wait counts brake steps rather than testing that flag.
  co_await eng::WaitUntil([this] { return !spin && brakeSteps_ >= TotalBrakeSteps(); });
  angularVelocity = 0;
  stopspin = false;
  // The winner is read from the segments' positions on the stopped wheel and is used only for
  // display.
  const int winner = CheckSpin();
  OnSpin.Invoke();
  Hide(false);
  if (PopupRewardPopup* prize = PopupOf<PopupRewardPopup>(PopupRewardPopup::kPopupId)) {
    if (winner >= 0) prize->SetReward_2(boosts[static_cast<size_t>(winner)].get());
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundList::items_dice_03);
    Popups()->Show(PopupRewardPopup::kPopupId);
  }
}

int PopupBonusSpin::TotalBrakeSteps() {
  return static_cast<int>(std::lround((spin::Motion::kBrakeTime + spin::Motion::kCoastTime) / spin::Motion::kStep));
}

// The fixed steps of the motion, as StopAngle steps them.
void PopupBonusSpin::Update() {
  // Idle frames leave here: Spinning sets the speed to 0 once the motion is over.
  if (!wheel || (!spin && angularVelocity == 0)) return;
  stepTime_ += eng::Time::deltaTime();
  const int brakeOnly = static_cast<int>(std::lround(spin::Motion::kBrakeTime / spin::Motion::kStep));
  // Frame time is collected and spent in whole steps, so the result does not depend on the frame
  // rate. A frame worth 2.5 steps makes two and leaves half a step for the next.
  while (stepTime_ >= spin::Motion::kStep) {
    stepTime_ -= spin::Motion::kStep;
    float angle = wheel->localRotation();
    if (spin) {
      angle = std::fmod(angle + angularVelocity * spin::Motion::kStep, 360.f);
      // From the second step on the wheel runs at its plain speed, as the random offset counts for
      // one step only.
      angularVelocity = motion.velocity;
      if (++driveSteps_ >= driveTarget_) {
        spin = false;
        stopspin = true;
      }
    } else if (brakeSteps_ < TotalBrakeSteps()) {
      if (brakeSteps_ < brakeOnly && angularVelocity < 0) angularVelocity += spin::Motion::kStep;
      angularVelocity /= 1.f + motion.angularDrag * spin::Motion::kStep;
      angle = std::fmod(angle + angularVelocity * spin::Motion::kStep, 360.f);
      // The brake part is over, but the steps go on until the coast is used up as well.
      if (++brakeSteps_ >= brakeOnly) stopspin = false;
    } else {
      break;
    }
    // The pegs are checked before the new angle is set, while the wheel still holds the old one.
    TickPegs(wheel->localRotation(), angle);
    wheel->SetLocalRotation(angle);
  }
}

// A peg sits between every two prizes; one passes the pointer (at the top) each time the turn
// crosses a segment boundary.
void PopupBonusSpin::TickPegs(float from, float to) {
  if (boosts.empty()) return;
  float delta = std::fmod(to - from, 360.f);
  // Takes the shorter way round: from 350 to 5 the difference of -345 becomes +15. This holds as
  // long as one step turns less than half a circle.
  if (delta > 180.f) delta -= 360.f;
  if (delta < -180.f) delta += 360.f;
  const float seg = 360.f / static_cast<float>(boosts.size());
  // Adding half a segment puts the boundaries at the pegs. With 8 prizes a segment is 45 degrees,
  // so a turn from 20 to 25 goes from floor(42.5 / 45) = 0 to floor(47.5 / 45) = 1, which is one
  // hit.
  const float before = std::floor((turned_ + seg * 0.5f) / seg);
  turned_ += delta;
  const float after = std::floor((turned_ + seg * 0.5f) / seg);
  // A fast step can pass two pegs; each is a hit.
  for (float n = std::fabs(after - before); n > 0.5f && tongue; n -= 1.f) tongue->OnPegHit();
}

int PopupBonusSpin::CheckSpin() {
  // Highest on screen first; of two at one height the one further right.
  int best = -1;
  eng::Vector3 bestPos;
  for (size_t i = 0; i < boosts.size(); ++i) {
    if (!boosts[i]) continue;
    const eng::Vector3 p = boosts[i]->transform()->position();
    // The same rule as WinnerAt, applied to positions on screen, hence the wider tolerance. Empty
    // entries are skipped, and -1 comes back if no segment is left.
    if (best < 0 || p.y > bestPos.y + 0.01f || (std::fabs(p.y - bestPos.y) <= 0.01f && p.x > bestPos.x)) {
      best = static_cast<int>(i);
      bestPos = p;
    }
  }
  return best;
}

PopupBonusSpin* PopupBonusSpin::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_BonusSpin", parent, UB::Stretch());
  root->SetActive(false);
  UiStyle::AddDimmer(root->transform());
  eng::GameObject* container = UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {940, 1400}));
  eng::Image* panel = UiStyle::AddPanel("Panel", container->transform(), UB::Stretch());
  auto* popup = root->AddComponent<PopupBonusSpin>();
  popup->animType = AnimType::Zoom;
  popup->animDuration = 0.3f;
  popup->animCurve = ZoomCurve();
  popup->animContainer = container->rectTransform();
  popup->spinPrice = RewardTables::SpinPrices();
  UiStyle::AddLocalizedLabel("Title", panel->transform(), UB::Anchored({0.5f, 1}, {0, -90}, {760, 100}), "Popup_Daily_Spin_Title_ID",
                             68, UiStyle::Ink());

  // The wheel: a disc with its prizes around the rim, under a fixed pointer at the top.
  eng::GameObject* wheelHolder = UB::CreateObject("WheelHolder", panel->transform(), UB::Anchored({0.5f, 1}, {0, -600}, {760, 760}));
  eng::Image* rim = UB::AddImage("Rim", wheelHolder->transform(), UB::Stretch(-14, -14, -14, -14), eng::Sprite::Get("circle"),
                                 UiStyle::Warm());
  rim->raycastTarget = false;
  eng::Image* disc = UB::AddImage("Wheel", wheelHolder->transform(), UB::Stretch(), eng::Sprite::Get("circle"), eng::Color::white());
  disc->raycastTarget = false;
  popup->wheel = disc->rectTransform();
  const std::vector<RewardTables::Segment>& segments = RewardTables::SpinSegments();
  const int n = static_cast<int>(segments.size());
  const eng::Color tints[2] = {eng::Color(1.f, 0.93f, 0.8f, 1.f), eng::Color(0.86f, 0.95f, 0.93f, 1.f)};
  for (int i = 0; i < n; ++i) {
    const float a = static_cast<float>(i) * 360.f / static_cast<float>(n);
    const float rad = a * kPi / 180.f;
    // Uses the same layout as WinnerAt, counterclockwise from the top: with 8 prizes, segment 2 is
    // at 90 degrees and sits at (-255, 0), on the left. Changing the direction or the starting
    // point here would break the prediction.
    const eng::Vector2 at{-std::sin(rad) * 255.f, std::cos(rad) * 255.f};
    eng::Image* seat = UB::AddImage("Segment_" + std::to_string(i), disc->transform(), UB::Anchored({0.5f, 0.5f}, at, {190, 190}),
                                    eng::Sprite::Get("circle"), tints[i % 2]);
    seat->raycastTarget = false;
    // Turning the seat by its own angle makes its icon point away from the hub, so a prize stands
    // upright when it reaches the top.
    seat->rectTransform()->SetLocalRotation(a);
    auto* segment = seat->gameObject()->AddComponent<PopupRewardWheel>();
    segment->type = segments[static_cast<size_t>(i)].type;
    segment->count = segments[static_cast<size_t>(i)].count;
    segment->description = segment->type == Kind::None ? "Coins" : "Booster";
    eng::Image* art = UB::AddImage("Icon", seat->transform(), UB::Anchored({0.5f, 0.5f}, {0, 22}, {96, 96}),
                                   eng::Sprite::Get(KindArt(segment->type)));
    art->preserveAspect = true;
    art->raycastTarget = false;
    UiStyle::AddLabel("Count", seat->transform(), UB::Anchored({0.5f, 0.5f}, {0, -50}, {170, 50}),
                      segment->type == Kind::Booster_0 ? "" : std::to_string(segment->count), 36, UiStyle::Ink());
    // The list must follow the order of the angles, because WinnerAt returns an index into it.
    popup->boosts.push_back(segment);
  }
  eng::Image* hub = UB::AddImage("Hub", wheelHolder->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {150, 150}),
                                 eng::Sprite::Get("circle"), UiStyle::Warm());
  hub->raycastTarget = false;
  UB::AddImage("Star", hub->transform(), UB::Stretch(30, 30, 30, 30), eng::Sprite::Get("star_gold"))->raycastTarget = false;
  // The pegs on the rim, between the prizes.
  for (int i = 0; i < n; ++i) {
    // Half a segment further on than the prizes, matching the boundaries TickPegs counts; with 8
    // prizes the first peg is at 22.5 degrees.
    const float rad = (static_cast<float>(i) + 0.5f) * 2.f * kPi / static_cast<float>(n);
    eng::Image* peg = UB::AddImage("Peg_" + std::to_string(i), disc->transform(),
                                   UB::Anchored({0.5f, 0.5f}, {-std::sin(rad) * 362.f, std::cos(rad) * 362.f}, {26, 26}),
                                   eng::Sprite::Get("circle"), UiStyle::Warm());
    peg->raycastTarget = false;
  }
  // Attached to the holder and not to the disc, so the pointer stays still while prizes and pegs
  // turn beneath it.
  eng::Image* pointer = UB::AddImage("Tongue", wheelHolder->transform(), UB::Anchored({0.5f, 1}, {0, 30}, {110, 130}),
                                     eng::Sprite::Get("wheel_pointer"), UiStyle::Danger());
  pointer->preserveAspect = true;
  pointer->raycastTarget = false;
  popup->tongue = pointer->gameObject()->AddComponent<PopupTongue>();

  eng::Ref<PopupBonusSpin> self(popup);
  eng::Button* buy = UiStyle::AddPillButton("Button_BuyPlay", panel->transform(), UB::Anchored({0.5f, 0}, {190, 120}, {380, 150}),
                                            UiStyle::Warm(), "", false, [self] {
                                              if (self) self->BuyStartSpin();
                                            });
  eng::Image* coin = UB::AddImage("Coins", buy->transform(), UB::Anchored({0, 0.5f}, {64, 0}, {72, 72}), eng::Sprite::Get("coin"));
  coin->preserveAspect = true;
  coin->raycastTarget = false;
  popup->coins = coin->gameObject();
  popup->priceButton = UiStyle::AddLabel("Price", buy->transform(), UB::Stretch(100, 30, 10, 10), "Free", 52, eng::Color::white());
  popup->Button_BuyPlay = buy;
  eng::Button* ads = UiStyle::AddPillButton("Button_BuyPlay_Ads", panel->transform(), UB::Anchored({0.5f, 0}, {-190, 120}, {380, 150}),
                                            UiStyle::Accent(), "", false, [self] {
                                              if (self) self->Click_Get_Ads();
                                            });
  eng::Image* video = UB::AddImage("Video", ads->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {90, 90}), eng::Sprite::Get("video"));
  video->preserveAspect = true;
  video->raycastTarget = false;
  popup->Button_BuyPlay_Ads = ads;
  popup->button_Ads = ads->gameObject();
  popup->closeButton = UiStyle::AddIconButton("Button_CloseSpin", container->transform(), UB::Anchored({1, 1}, {-30, -30}, {120, 120}),
                                              "close", UiStyle::Danger(), [self] {
                                                // Spinning switches this button off during the turn,
                                                // and the handler tests that state itself before it
                                                // closes the popup.
                                                if (self && self->closeButton && self->closeButton->interactable()) self->Hide(true);
                                              });
  return popup;
}

// --- entry button ------------------------------------------------------------------------------

void PopupBonusSpinButton::Start() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->dateReceived) {
    CheckSpin();
    return;
  }
  eng::Ref<PopupBonusSpinButton> self(this);
  dateToken_ = GameManager::OnDateReceived.Subscribe([self] {
    if (self) self->CheckSpin();
  });
  // The button is also set at once from the stored values, and the date event then repeats the
  // check.
  CheckSpin();
}

void PopupBonusSpinButton::OnDisable() {
  if (dateToken_) GameManager::OnDateReceived.Unsubscribe(dateToken_);
  dateToken_ = 0;
}

void PopupBonusSpinButton::CheckSpin() {
  eng::DateTime last;
  // No readable spin time counts as never having spun, so the button is shown.
  if (!rewards::ParseStoredTime(P::GetString(PopupBonusSpin::kSpinKey, ""), last)) {
    gameObject()->SetActive(true);
    return;
  }
  const int length = static_cast<int>(RewardTables::SpinPrices().size());
  // The 24 hours run from the latest spin, since StartSpin stamps the time on every one. Once they
  // have passed the count returns to 0, which makes the next spin free.
  if ((rewards::ServerTime() - last).TotalHours() >= 24) {
    P::SetInt(PopupBonusSpin::kSpinnedKey, 0);
    gameObject()->SetActive(true);
    return;
  }
  // The upper limit is the full length here, unlike in the popup, so that a used-up day can be
  // told apart: with 5 prices a count of 4 still shows the button and 5 hides it.
  const int n = std::clamp(P::GetInt(PopupBonusSpin::kSpinnedKey, 0), 0, length);
  gameObject()->SetActive(n < length);
}

void PopupBonusSpinButton::OnClick() {
  if (Kvo::PopupManager* m = Popups()) m->Show(PopupBonusSpin::kPopupId);
}
