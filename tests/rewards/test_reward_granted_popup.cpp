// The reward-granted popup as the home screen opens it: what each index pays by a plain claim
// and by video, the marks it leaves, the rate prompt, and a kill at every step of a claim.
#include "rewards/reward_granted_popup.h"

#include "engine/format.h"
#include "rewards_flow_fixture.h"

namespace {

using P = eng::PlayerPrefs;
using Kvo::RewardGrantedPopup;

// Drives the reward-granted popup through the running game. Open leaves the reward's index and
// level in GameManager, shows the popup by its id and steps half a second; the tests then tap its
// buttons or call their handlers. Results are read from the coins in memory, the stored progress
// record and the preference keys that mark a reward as taken. The game has to be launched before
// Open, and coins and marks have to be set before the claim.
class RewardGrantedTest : public RewardsFlow {
 protected:
  // Show takes just the popup's id, so the request travels in GameManager and has to be there
  // first. A claim puts the index back to 0, so a new showing needs it set again.
  RewardGrantedPopup* Open(int index, int level = 0) {
    Gm()->indexReward_Granted = index;
    Gm()->levelReward_Granted = level;
    Kvo::PopupManager::Current()->Show(RewardGrantedPopup::kPopupId);
    Seconds(0.5f);
    return PopupById<RewardGrantedPopup>(RewardGrantedPopup::kPopupId);
  }
  // Asks the engine's clock, so the key follows the test's date: a day in March 2026 gives 202603
  // and the key reward_1_Month_202603.
  std::string Month() const { return eng::DateTime::Today().ToString("yyyyMM"); }
};

TEST_F(RewardGrantedTest, EachIndexPaysItsCoinsPlainlyOrDoubledByVideoAndLeavesItsMark) {
  struct Case {
    int index;
    int plain;
    int picture;
    std::string mark;  // key that reads 1 (or the chest count) after the claim; empty: none
    int markAfter;
  };
  // Index 6 takes ten from the chest count, so 13 leaves 3. Indexes 0 and 11 stand for no reward:
  // no coins, and picture -1 matches none of the four images.
  const std::vector<Case> cases = {
      {1, 200, 0, "reward_1_Month_", 1}, {2, 500, 0, "reward_2_Month_", 1}, {3, 1500, 1, "reward_3_Month_", 1},
      {4, 25, 0, "JourneyLevel_00012_Reward_1", 1}, {5, 50, 1, "JourneyLevel_00012_Reward_2", 1},
      {6, 500, 2, "progress_Chest_Journey", 3}, {7, 500, 3, "", 0}, {8, 1000, 3, "", 0}, {0, 0, -1, "", 0},
      {11, 0, -1, "", 0}};
  LaunchToHome();
  for (bool video : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "index " << c.index << (video ? " by video" : " plain"));
      std::string mark = c.mark;
      // A prefix test: the month keys get their suffix here, while the journey and chest keys are
      // already complete.
      if (mark.rfind("reward_", 0) == 0) mark += Month();
      // The chest key must exist, because a claim leaves a missing one alone; 0 means present and
      // not yet taken.
      if (c.index == 4 || c.index == 5) P::SetInt(mark, 0);
      if (c.index == 6) P::SetInt(mark, 13);
      Progress().SetCoins(100);
      // Level 12 is what the 00012 in the chest keys stands for.
      RewardGrantedPopup* popup = Open(c.index, 12);
      ASSERT_TRUE(IsShown(popup));
      for (int i = 0; i < 4; ++i) EXPECT_EQ(popup->imageReward[i]->activeSelf(), i == c.picture) << i;
      EXPECT_EQ(popup->text1More->gameObject()->activeSelf(), c.index == 8);
      EXPECT_EQ(popup->textAmountOfCoins->text, c.index == 8 ? "2x 500" : std::to_string(c.plain));
      EXPECT_FALSE(popup->ButtonClose->activeSelf());
      if (video) {
        // The video pays when it ends, not at the tap, so this path steps further before the coins
        // are checked.
        Tap(popup->ButtonClaim_Ads);
        Seconds(1.5f);
      } else {
        Tap(popup->ButtonClaim);
      }
      Seconds(0.6f);
      // For index 3 the video pays 3000, taking the balance from 100 to 3100.
      const int paid = video ? 2 * c.plain : c.plain;
      EXPECT_EQ(Progress().Coins(), 100 + paid);
      EXPECT_EQ(StoredProgress().coins, 100 + paid) << "saved at the claim";
      // A missing key reads -1, so it cannot pass for a mark.
      if (!mark.empty()) EXPECT_EQ(P::GetInt(mark, -1), c.markAfter);
      EXPECT_EQ(Gm()->indexReward_Granted, 0);
      EXPECT_FALSE(IsShown(popup));
      if (c.index == 6) P::SetInt(mark, 0);
    }
  }
}

TEST_F(RewardGrantedTest, PressesAfterTheFirstPayNothingMore) {
  LaunchToHome();
  Progress().SetCoins(0);
  RewardGrantedPopup* popup = Open(2);
  // No frame runs between these calls, so the first one has to block the rest itself, before the
  // popup has hidden.
  popup->Click_Claim_Coins();
  popup->Click_Claim_Coins();
  popup->Click_Claim_Coins_Ads();
  Seconds(2.f);
  EXPECT_EQ(Progress().Coins(), 500);

  // A plain press while the video plays is blocked; the video pays once, doubled.
  popup = Open(3);
  Tap(popup->ButtonClaim_Ads);
  popup->Click_Claim_Coins();
  popup->Click_Claim_Coins_Ads();
  Seconds(2.f);
  // The 500 already there plus twice 1500.
  EXPECT_EQ(Progress().Coins(), 500 + 3000);
  popup->CompleteMethod(true);  // a stray second completion
  EXPECT_EQ(Progress().Coins(), 500 + 3000);
}

TEST_F(RewardGrantedTest, AVideoPaysOnlyTheShowingThatAskedForIt) {
  LaunchToHome();
  Progress().SetCoins(0);
  RewardGrantedPopup* popup = Open(1);
  Tap(popup->ButtonClaim_Ads);
  popup->Hide(true);  // gone before the video ends
  Seconds(0.4f);
  // Another reward is on show when the first video ends. Paying either one doubled would give 400
  // or 50 instead of 0.
  popup = Open(4, 3);
  Seconds(1.5f);
  EXPECT_EQ(Progress().Coins(), 0) << "the first showing's video pays neither showing";
  EXPECT_TRUE(IsShown(popup));
}

TEST_F(RewardGrantedTest, NoVideoReportsTheFailureAndKeepsBothClaimsUsable) {
  eng::Settings::Override("ads.available", "false");
  LaunchToHome();
  Progress().SetCoins(0);
  RewardGrantedPopup* popup = Open(5, 8);
  EXPECT_FALSE(popup->ButtonClaim_Ads->activeSelf());
  // The button is hidden, so its handler is called directly to reach the failure path.
  popup->Click_Claim_Coins_Ads();
  Seconds(1.f);
  EXPECT_EQ(AnalyticsLines("RV_journey_giftbox_2"), 1);
  // The press guard is released again; otherwise the plain claim below would be ignored.
  EXPECT_FALSE(popup->isClick);
  popup->Click_Claim_Coins();
  Seconds(0.5f);
  EXPECT_EQ(Progress().Coins(), 50) << "a chest key that does not exist is left alone; the coins are paid";
  EXPECT_FALSE(P::HasKey("JourneyLevel_00008_Reward_2"));
}

TEST_F(RewardGrantedTest, TheRatePromptFollowsMonthRewardOneAndChestOneOfEveryFiftiethLevelFromFour) {
  struct Case {
    int index, level, rateAnswer;
    bool prompt;
  };
  // Level 54 is four plus fifty and prompts; 55 is off the cycle. Level 104 is on it, but the
  // stored answer 3 holds the prompt back, as 2 does for index 1.
  for (const Case& c : std::vector<Case>{{1, 0, 0, true}, {1, 0, 2, false}, {2, 0, 0, false}, {3, 0, 1, false},
                                         {4, 54, 1, true}, {4, 55, 0, false}, {4, 104, 3, false}, {5, 54, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " level " << c.level << " answer " << c.rateAnswer);
    LaunchToHome();
    P::SetInt("RateUsPopup", c.rateAnswer);
    // Pads the level to five digits, so 54 gives JourneyLevel_00054_Reward_1.
    P::SetInt(eng::Format::Csharp("JourneyLevel_{0:00000}_Reward_1", c.level), 0);
    RewardGrantedPopup* popup = Open(c.index, c.level);
    popup->Click_Claim_Coins();
    Seconds(1.5f);
    EXPECT_EQ(!platform::RatingPrompt::Answers().empty(), c.prompt);
    Quit();
  }
}

TEST_F(RewardGrantedTest, AProgressChestNeverTakesTheCountBelowZero) {
  LaunchToHome();
  // Fewer than the ten a claim takes, so 7 must stop at 0 and not reach -3.
  P::SetInt("progress_Chest_Journey", 7);
  Open(6)->Click_Claim_Coins();
  Seconds(0.3f);
  EXPECT_EQ(P::GetInt("progress_Chest_Journey", -1), 0);
}

TEST_F(RewardGrantedTest, AKillAtAnyStepOfAClaimKeepsTheCoinsAndTheMarkTogether) {
  for (bool video : {false, true}) {
    SCOPED_TRACE(video ? "by video" : "plain");
    snapshots.clear();
    LaunchToHome();
    Progress().SetCoins(40);
    // Creates the key, and on the second pass clears the mark the first one left.
    P::SetInt("JourneyLevel_00020_Reward_1", 0);
    RewardGrantedPopup* popup = Open(4, 20);
    Snapshot();
    if (video) popup->Click_Claim_Coins_Ads(); else popup->Click_Claim_Coins();
    StepAndSnapshot(2.5f);
    int paid = 0;
    ForEachSnapshot([&](size_t i, const UserProgress::Record& r) {
      const int mark = P::GetInt("JourneyLevel_00020_Reward_1", -1);
      // 40 plus 25 plainly, or plus 50 by video.
      const int coins = video ? 90 : 65;
      EXPECT_TRUE((r.coins == 40 && mark == 0) || (r.coins == coins && mark == 1)) << i << ": " << r.coins << " " << mark;
      if (mark == 1) ++paid;
    });
    // Without this, copies that all showed the unclaimed state would pass.
    EXPECT_GT(paid, 0);
    // The copies were read through the same preferences, so the game's own store is opened again
    // for the next pass.
    ASSERT_TRUE(P::Open(StorePath()));
  }
}

}  // namespace
