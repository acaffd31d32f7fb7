// The level-complete popup: what each play type shows and books, the staged buttons, the claim
// by coins or video (paid once), the way home, the Classic block bar and the month trophies.
#include "core/game_data.h"
#include "engine/button.h"
#include "platform/game_services.h"
#include "platform/localization.h"
#include "play/complete_popup_fixture.h"
#include "play/game_complete_rules.h"
#include "play/popup_game_restart.h"

namespace {

using P = eng::PlayerPrefs;

// Adds shortcuts for the two things that the popup reads as it opens: the Classic stage record and
// the won days of a month. Both have to be in place before the popup is opened.
class CompletePopupTest : public LevelCompletePopupTest {
 protected:
  // A Classic stage finished: the board has raised the stage level to `stageLevel`.
  PopupGameComplete* OpenClassic(int stageLevel, int starsThisStage = 0) {
    // The stage level is the one the player has moved on to, so the popup names the level below
    // it: 16 here shows as "Lv.15".
    UserProgress::Current().SetStage_Level(stageLevel);
    UserProgress::Current().SetStars_ThisStage(starsThisStage);
    return Open(ContinueRules::kClassic);
  }
  // Writes 2, the value for a won day, under each listed day; the overload below does the same for
  // a range that includes both ends.
  void WinDays(int y, int m, std::initializer_list<int> days) {
    for (int d : days) P::SetInt(MonthTrophies::DayKey(y, m, d), 2);
  }
  void WinDays(int y, int m, int first, int last) {
    for (int d = first; d <= last; ++d) P::SetInt(MonthTrophies::DayKey(y, m, d), 2);
  }
};

// The unlock toast that comes with the popup stays clear of its title ribbon while both show.
TEST_F(CompletePopupTest, TheToastLeavesThePopupTitleInSight) {
  // Going from best level 15 to 16 is what brings up a toast together with the popup.
  GameData::SetBestStageLevel(15);
  PopupGameComplete* popup = OpenClassic(16, 23);
  ASSERT_NE(popup, nullptr);
  // Without this check a missing toast would let the test pass with nothing to compare.
  ASSERT_NE(ToastText(), "");
  engine->StepSeconds(0.8f);  // both have come in
  CommonUI* overlay = pm->GetCommonUI<CommonUI>();
  eng::Transform* pill = overlay->toast->Find("Pill");
  eng::Transform* ribbon = popup->transform()->Find("Container/Ribbon");
  ASSERT_NE(pill, nullptr);
  ASSERT_NE(ribbon, nullptr);
  eng::Vector2 a[4], b[4];
  pill->rectTransform()->GetWorldCorners(a);
  ribbon->rectTransform()->GetWorldCorners(b);
  // Corner 0 is the lower left and corner 2 the upper right. The boxes overlap only if their
  // ranges cross on both axes, and boxes that merely touch do not count.
  const bool overlap = a[0].x < b[2].x && b[0].x < a[2].x && a[0].y < b[2].y && b[0].y < a[2].y;
  EXPECT_FALSE(overlap) << "toast " << a[0].y << ".." << a[2].y << ", title " << b[0].y << ".." << b[2].y;
}

TEST_F(CompletePopupTest, ClassicStageFifteen) {
  GameData::SetBestStageLevel(15);
  // The leaderboard toast is marked as already shown, so the one read below can only be for the
  // new challenge.
  P::SetInt("setToast_UnlockedLeaderboard_Best_Levels", 1);
  PopupGameComplete* popup = OpenClassic(16, 23);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->textLevel_Classic->text, "Lv.15");
  EXPECT_EQ(popup->textPopupPanel_Title->text, "Lv.15");
  EXPECT_EQ(popup->textPopupNewDice_Classic->text, "GIFT BOX!");
  EXPECT_EQ(popup->textPopupUnlocked_Classic->text, "OPENED");
  EXPECT_EQ(popup->textNumberOfstars_ThisStage->text, "+ 23");
  // The reward is worked out from the raised level, 16, and not from the 15 in the title: 20 + 2 *
  // 14 = 48.
  EXPECT_EQ(popup->amountCoins, 48);
  EXPECT_EQ(popup->textRewardCoins->text, "48");
  EXPECT_TRUE(popup->Popup_Game_Complete_Classic->activeSelf());
  EXPECT_FALSE(popup->Popup_Game_Complete_Journey->activeSelf());
  EXPECT_FALSE(ui->ScreenBlocker->activeSelf());
  // Opening the popup also raises the stored best level, which the bar and the unlock keys below
  // depend on.
  EXPECT_EQ(GameData::BestStageLevel(), 16);
  // Best stage level 16 opens a new challenge.
  EXPECT_EQ(P::GetInt("setToast_UnlockedNewChallenge"), 1);
  EXPECT_EQ(ToastText(), platform::Localization::GetText("InternalNotification_Unlock_NewChallenge_ID"));

  engine->StepSeconds(0.8f);
  EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1.f);
  // 16 is the fifth stage of its block: a full bar and the block's chest.
  EXPECT_EQ(popup->dayCompleted_Classic->text, "5");
  EXPECT_EQ(popup->dayMax_Classic->text, "5");
  EXPECT_FLOAT_EQ(popup->imageProgressbar_Completed_Classic->fillAmount, 1.f);
  EXPECT_FLOAT_EQ(popup->position_dayCompleted_Classic->anchoredPosition.x,
                  popup->imageCompleted_Classic[4]->rectTransform()->anchoredPosition.x);
  EXPECT_TRUE(popup->ImageClassicReward_1->activeSelf());
  EXPECT_TRUE(popup->GiftBox[0]->activeSelf());
  EXPECT_FALSE(popup->GiftBox[1]->activeSelf());

  // The plain claim at 2.11 s in Classic, the video claim 0.55 s after it.
  engine->StepSeconds(1.25f);
  EXPECT_FALSE(Shown(popup->buttonClaimCoins));
  engine->StepSeconds(0.35f);
  EXPECT_TRUE(Shown(popup->buttonClaimCoins));
  EXPECT_FALSE(popup->buttonClaimCoins_Ads->activeSelf());
  engine->StepSeconds(0.6f);
  EXPECT_TRUE(Shown(popup->buttonClaimCoins_Ads));
  EXPECT_EQ(popup->textButtonClaimCoins->text, "48");
  // The video pays twice the base, 2 * 48.
  EXPECT_EQ(popup->textButtonClaimCoins_Ads->text, "96");
  EXPECT_FALSE(popup->buttonStart_AfterTutorial->activeSelf());
}

// Under "GIFT BOX! OPENED" the gift is drawn open, and the stage badge sits beside it, not on it.
TEST_F(CompletePopupTest, TheClassicGiftShowsOpenWithItsBadgeBesideIt) {
  PopupGameComplete* popup = OpenClassic(2, 6);
  ASSERT_NE(popup, nullptr);
  // The entrance has to finish first, because the corners compared below are world positions and
  // move while the popup comes in.
  engine->StepSeconds(0.8f);
  ASSERT_TRUE(popup->GiftBox[0]->activeInHierarchy());
  auto* gift = popup->GiftBox[0]->GetComponent<eng::Image>();
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(gift->sprite.name(), "gift_open");
  eng::Transform* badge = popup->Popup_Game_Complete_Classic->transform()->Find("Badge");
  ASSERT_NE(badge, nullptr);
  eng::Vector2 a[4], b[4];
  gift->rectTransform()->GetWorldCorners(a);
  badge->rectTransform()->GetWorldCorners(b);
  const bool overlap = a[0].x < b[2].x && b[0].x < a[2].x && a[0].y < b[2].y && b[0].y < a[2].y;
  EXPECT_FALSE(overlap) << "gift " << a[0].x << ".." << a[2].x << ", badge " << b[0].x << ".." << b[2].x;
  eng::Vector2 c[4];
  popup->panelContainer->GetWorldCorners(c);
  // The badge is to the side of the gift, so its right edge must also stay within the right edge
  // of the card.
  EXPECT_LE(b[2].x, c[2].x) << "the badge stays on the card";
}

// The bar repeats every five stages: stage 6 ends a block with a full bar and the chest, and stage
// 7 starts the next one at step 1 with 0.25 and no chest.
TEST_F(CompletePopupTest, ClassicBlockBarByBestStageLevel) {
  struct Case { int stage; int steps; float fill; bool reward; };
  const Case cases[] = {{2, 1, 0.25f, false}, {3, 2, 0.45f, false}, {5, 4, 0.85f, false}, {6, 5, 1.f, true},
                        {7, 1, 0.25f, false}};
  for (const Case& c : cases) {
    // The best level only ever rises through the popup, so it is set back to 0 to make each case
    // count on its own stage.
    GameData::SetBestStageLevel(0);
    PopupGameComplete* popup = OpenClassic(c.stage);
    engine->StepSeconds(0.8f);
    EXPECT_EQ(popup->dayCompleted_Classic->text, std::to_string(c.steps)) << "stage " << c.stage;
    EXPECT_FLOAT_EQ(popup->imageProgressbar_Completed_Classic->fillAmount, c.fill) << "stage " << c.stage;
    EXPECT_FLOAT_EQ(popup->position_dayCompleted_Classic->anchoredPosition.x,
                    popup->imageCompleted_Classic[static_cast<size_t>(c.steps - 1)]->rectTransform()->anchoredPosition.x);
    EXPECT_EQ(popup->ImageClassicReward_1->activeSelf(), c.reward) << "stage " << c.stage;
    ui->Popup_Game_Complete->SetActive(false);
    // The popup object is used again in the next case. Hiding the chest by hand keeps the one from
    // stage 6 from being taken for a result of stage 7.
    popup->ImageClassicReward_1->SetActive(false);
  }
}

// The cases share one store and run in rising order, so each stage meets the keys that the earlier
// ones wrote. That is how the leaderboard toast is shown to stay away after its first time.
TEST_F(CompletePopupTest, UnlockKeysAndToastsByBestStageLevel) {
  // First completed stage: the leaderboard toast, once.
  OpenClassic(2);
  EXPECT_EQ(P::GetInt("setToast_UnlockedLeaderboard_Best_Levels"), 1);
  EXPECT_EQ(ToastText(), platform::Localization::GetText("InternalNotification_Unlock_Leaderboard_Best_Levels_ID"));
  EXPECT_FALSE(P::HasKey("setToast_UnlockedNewChallenge"));
  // Four seconds let the toast leave, so the next text read belongs to the next opening.
  engine->StepSeconds(4);
  ui->Popup_Game_Complete->SetActive(false);

  // 5 records the daily challenge without a toast; 7 shows nothing.
  for (int stage : {5, 7}) {
    OpenClassic(stage);
    EXPECT_EQ(ToastText(), "") << stage;
    engine->StepSeconds(4);
    ui->Popup_Game_Complete->SetActive(false);
  }
  EXPECT_EQ(P::GetInt("setToast_UnlockedDailyChallenge"), 1);
  EXPECT_FALSE(P::HasKey("setToast_UnlockedNewChallenge"));

  // 11 opens a new challenge every time it is reached.
  GameData::SetBestStageLevel(0);
  // A best level of 11 brings the challenge toast, as 16 does in the test above.
  OpenClassic(11);
  EXPECT_EQ(P::GetInt("setToast_UnlockedNewChallenge"), 1);
  EXPECT_EQ(ToastText(), platform::Localization::GetText("InternalNotification_Unlock_NewChallenge_ID"));
  // A stage below the best keeps the best.
  ui->Popup_Game_Complete->SetActive(false);
  OpenClassic(9);
  // Completing stage 9 after 11 must not lower the stored best.
  EXPECT_EQ(GameData::BestStageLevel(), 11);
}

TEST_F(CompletePopupTest, SignInFlagFollowsTheGameServices) {
  // The sign-in takes time to finish, so it is stepped through before the popup opens and looks at
  // its state.
  platform::GameServices::SignIn([](bool) {});
  engine->StepSeconds(1);
  ASSERT_TRUE(platform::GameServices::IsSignedIn());
  OpenClassic(3);
  // With no key stored yet, a signed-in player gets the automatic login switched on. An existing 0
  // is a choice and must not be overwritten.
  EXPECT_EQ(P::GetInt("GPGS_auto_login"), 1);
  ui->Popup_Game_Complete->SetActive(false);
  // A player who signed out on purpose (0) is left alone.
  P::SetInt("GPGS_auto_login", 0);
  OpenClassic(4);
  EXPECT_EQ(P::GetInt("GPGS_auto_login"), 0);
}

TEST_F(CompletePopupTest, PlainClaimPaysOnceAtOnceAndGoesHome) {
  UserProgress::Current().SetCoins(100);
  PopupGameComplete* popup = OpenClassic(16);
  // At 2.4 s the plain claim is up but the video claim at 2.66 s is not. The direct calls below
  // therefore test the claim guard itself and not just the visibility of the buttons.
  engine->StepSeconds(2.4f);
  ASSERT_TRUE(Shown(popup->buttonClaimCoins));
  popup->buttonClaimCoins->GetComponent<eng::Button>()->onClick.Invoke();
  popup->Click_Get_Coins();  // the second tap of a double tap
  popup->Click_Get_Coins_Ads();
  // The total is 100 + 48, once, although three claims came in. It is booked before any flight or
  // scene change, so leaving early cannot lose it.
  EXPECT_EQ(UserProgress::Current().Coins(), 148) << "booked the moment it is claimed";
  EXPECT_FALSE(gm->switch_Ads_playing);
  engine->StepSeconds(0.25f);
  EXPECT_EQ(board->uncovered, 1);
  EXPECT_EQ(board->popupHidden, 1) << "the Classic board moves on to its next stage";
  EXPECT_EQ(flights.coins, std::vector<int>{48}) << "the HUD's flight of the base amount";
  // With the 0.25 s before, this is 1.65 s after the tap, just short of the load; the next 0.1 s
  // crosses the 1.7 s mark.
  engine->StepSeconds(1.4f);
  EXPECT_FALSE(pm->isLoadScene);
  engine->StepSeconds(0.1f);  // 1.7 s after the tap
  EXPECT_TRUE(pm->isLoadScene);
  EXPECT_EQ(board->goingHome, 1);
  EXPECT_TRUE(StoredGame().isGameOver) << "a finished board is never resumed";
  engine->StepSeconds(3);
  EXPECT_EQ(Scene(), Data::scene_home);
  EXPECT_EQ(UserProgress::Current().Coins(), 148);
  // The list must hold a single entry, so a second report of the same claim fails the test just as
  // a wrong amount does.
  EXPECT_EQ(ReportedCompleteCoins(), std::vector<float>{48.f});
}

// Each case ends on its way home, so each runs in a scene of its own.
struct ClaimCase {
  // The last two numbers are the coins for the plain claim and for a watched video.
  int mode, stage, base, watched;
};

// Each case gets a fresh fixture, because a claim ends by leaving the scene and nothing can be
// opened in it afterwards.
class CompleteClaimTest : public LevelCompletePopupTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(CompleteClaimTest, PlainClaimPaysTheBaseAndFliesIt) {
  const ClaimCase c = GetParam();
  UserProgress::Current().SetStage_Level(c.stage);
  // The date is fixed for all play types, but only the daily challenge needs it to know which
  // month to count.
  gm->date_DailyChallenge = eng::DateTime(2026, 3, 16);
  PopupGameComplete* popup = Open(c.mode);
  engine->StepSeconds(2.4f);
  ASSERT_TRUE(Shown(popup->buttonClaimCoins));
  popup->Click_Get_Coins();
  popup->Click_Get_Coins();
  EXPECT_EQ(UserProgress::Current().Coins(), c.base);
  engine->StepSeconds(0.25f);
  // The flight shows the base amount even though the balance already holds it, so it must not book
  // anything itself.
  EXPECT_EQ(flights.coins, std::vector<int>{c.base});
  // Outside Classic the reward panel and its button go away after the claim.
  if (c.mode != ContinueRules::kClassic) {
    EXPECT_FALSE(popup->panel_Reward_Coins->activeSelf());
    EXPECT_FALSE(popup->buttonClaimCoins->activeSelf());
  }
  // The board is told that the popup has closed only in Classic, where it goes on to another
  // stage. A finished daily or Journey board has no next stage to move to.
  EXPECT_EQ(board->popupHidden, c.mode == ContinueRules::kClassic ? 1 : 0);
  engine->StepSeconds(1.5f);
  EXPECT_TRUE(pm->isLoadScene);
  engine->StepSeconds(3);
  EXPECT_EQ(Scene(), Data::scene_home);
  EXPECT_EQ(UserProgress::Current().Coins(), c.base);
  EXPECT_EQ(ReportedCompleteCoins(), std::vector<float>{static_cast<float>(c.base)});
}

TEST_P(CompleteClaimTest, WatchedVideoPaysRatioTimesBaseAndReportsItOnce) {
  const ClaimCase c = GetParam();
  UserProgress::Current().SetStage_Level(c.stage);
  PopupGameComplete* popup = Open(c.mode);
  // At 3 s the video claim is up in every play type; in Classic it comes last, at 2.66 s.
  engine->StepSeconds(3);
  ASSERT_TRUE(Shown(popup->buttonClaimCoins_Ads));
  popup->Click_Get_Coins_Ads();
  // The running video blocks both claims, since a plain claim taken now would pay the base on top
  // of the video's amount.
  EXPECT_TRUE(popup->VideoRunning());
  EXPECT_TRUE(gm->switch_Ads_playing);
  // Taps while the video runs start nothing and pay nothing.
  popup->Click_Get_Coins_Ads();
  popup->Click_Get_Coins();
  EXPECT_EQ(UserProgress::Current().Coins(), 0);
  engine->StepSeconds(1.2f);  // the one-second video ends watched
  // The amount is credited when the video ends as watched, not when it starts, so nothing has to
  // be taken back from a player who closes it.
  EXPECT_EQ(UserProgress::Current().Coins(), c.watched);
  EXPECT_TRUE(popup->claimAlready);
  EXPECT_FALSE(popup->panel_Reward_Coins->activeSelf());
  // The claim is spent now, so taps between the payment and the scene change must not pay again.
  popup->Click_Get_Coins();
  popup->Click_Get_Coins_Ads();
  engine->StepSeconds(5);
  EXPECT_EQ(Scene(), Data::scene_home);
  EXPECT_EQ(UserProgress::Current().Coins(), c.watched);
  EXPECT_EQ(ReportedCompleteCoins(), std::vector<float>{static_cast<float>(c.watched)}) << "what was credited, once";
}

// The two Classic cases take the lowest reward, 20 at level 2, and the capped one, 50 at level 30.
// The other two use level 5, where the Classic sum would be 26, so their 20 and 50 show that the
// level plays no part.
INSTANTIATE_TEST_SUITE_P(PlayTypes, CompleteClaimTest,
                         ::testing::Values(ClaimCase{ContinueRules::kClassic, 2, 20, 40},
                                           ClaimCase{ContinueRules::kClassic, 30, 50, 100},
                                           ClaimCase{ContinueRules::kDailyChallenge, 5, 20, 40},
                                           ClaimCase{ContinueRules::kJourney, 5, 50, 100}));

TEST_F(CompletePopupTest, VideoClosedEarlyPaysNothingAndLeavesThePlainClaim) {
  // With this setting the simulated video ends as closed early, which is the only way to reach the
  // unpaid path without a player.
  eng::Settings::Override("ads.headless_watch", "false");
  UserProgress::Current().SetCoins(0);
  PopupGameComplete* popup = Open(ContinueRules::kJourney);
  engine->StepSeconds(2);
  popup->Click_Get_Coins_Ads();
  engine->StepSeconds(1.2f);
  EXPECT_EQ(UserProgress::Current().Coins(), 0);
  EXPECT_FALSE(popup->VideoRunning());
  // The claim must be open again after the failed video, or the player would lose the reward
  // altogether. The plain claim that follows pays the Journey base of 50.
  EXPECT_TRUE(popup->CanClaim());
  EXPECT_TRUE(popup->panel_Reward_Coins->activeSelf());
  popup->Click_Get_Coins();
  EXPECT_EQ(UserProgress::Current().Coins(), 50);
}

TEST_F(CompletePopupTest, JourneyCompletionBooksItsKeysAndAdvancesTheMap) {
  gm->level_Journery = 7;
  gm->levelForYou_LevelMapMax = 50;
  // The stored number is the last level cleared on the map, so finishing level 7 moves it from 6
  // to 7 and the caption offers 8.
  P::SetInt("LevelMap_levelForYou", 6);
  // The key counts how often the level was cleared, so a replay raises it from 1 to 2 and does not
  // just set it.
  P::SetInt("complete_JourneyLevel_7", 1);  // cleared once before
  P::SetInt("progress_Chest_Journey", 3);
  UserProgress::Current().SetStars_Journey(12);
  PopupGameComplete* popup = Open(ContinueRules::kJourney);
  EXPECT_EQ(popup->levelLevelMap, 7);
  EXPECT_EQ(P::GetInt("complete_JourneyLevel_7"), 2);
  EXPECT_EQ(P::GetInt("progress_Chest_Journey"), 4);
  EXPECT_EQ(P::GetInt("LevelMap_levelForYou"), 7) << "the map's next level is 8";
  EXPECT_EQ(popup->textLevel_Journey->text, platform::Localization::GetText("Panel_CHALLENGE_ID") + " Lv.7");
  EXPECT_EQ(popup->textNextLevel_Journey->text, "Play Challenge Lv.8");
  EXPECT_EQ(popup->textNumberOfstars_ThisStage->text, "+ 12");
  EXPECT_EQ(popup->amountCoins, 50);
  EXPECT_FALSE(popup->buttonNextLevel_Journey->activeSelf());

  // Replaying an earlier level counts it again and never moves the map back.
  ui->Popup_Game_Complete->SetActive(false);
  // Level 3 lies behind the map's position. Its own count and the chest progress still go up, the
  // latter from 4 to 5, but the map stays at 7.
  gm->level_Journery = 3;
  Open(ContinueRules::kJourney);
  EXPECT_EQ(P::GetInt("complete_JourneyLevel_3"), 1);
  EXPECT_EQ(P::GetInt("progress_Chest_Journey"), 5);
  EXPECT_EQ(P::GetInt("LevelMap_levelForYou"), 7);
}

TEST_F(CompletePopupTest, JourneyNextPlaysTheLevelItsCaptionNames) {
  gm->level_Journery = 7;
  gm->levelForYou_LevelMapMax = 50;
  PopupGameComplete* popup = Open(ContinueRules::kJourney);
  popup->OnClick_Play_Journey_Next();
  // The level is raised before the scene loads, since the new scene reads from the manager which
  // level to play. The finished board is marked over as well, or it would be resumed in place of
  // level 8.
  EXPECT_EQ(gm->level_Journery, 8);
  EXPECT_TRUE(StoredGame().isGameOver);
  engine->StepSeconds(3);
  EXPECT_EQ(Scene(), Data::scene_play);
}

TEST_F(CompletePopupTest, DailyTitleNamesTheDayPlayed) {
  gm->date_DailyChallenge = eng::DateTime(2026, 3, 5);
  // The day counts as won before the popup opens, as the popup counts wins but does not record
  // this one.
  WinDays(2026, 3, {5});
  PopupGameComplete* popup = Open(ContinueRules::kDailyChallenge);
  // The title is put together from localized parts, and the day is written without a leading zero,
  // unlike in the stored key.
  EXPECT_EQ(popup->textLevel_DailyChallenge->text,
            platform::Localization::GetText("Panel_DAILY_CHALLENGE_ID") + "\n" +
                platform::Localization::GetText("Daily_Month_March_ID") + " 5, 2026");
  EXPECT_EQ(popup->amountCoins, 20);
  EXPECT_FALSE(popup->panel_Stars->activeSelf());
}

// The trophy's place shows the day won until a trophy lands there, so the card has no hole.
TEST_F(CompletePopupTest, TheDayWonFillsTheTrophysPlaceUntilATrophyShows) {
  // One win earns no trophy and three earn bronze, so the two passes cover both endings of the
  // same animation.
  for (const int won : {1, 3}) {
    // Wins and trophy keys from the first pass would add to the second, so the store is emptied
    // each time.
    P::DeleteAll();
    WinDays(2026, 3, 1, won);
    gm->date_DailyChallenge = eng::DateTime(2026, 3, won);
    PopupGameComplete* popup = Open(ContinueRules::kDailyChallenge);
    // At 0.2 s the trophy is still on its way, so the day won shows in both cases. By 2.2 s it has
    // given way only where bronze has landed.
    engine->StepSeconds(0.2f);
    EXPECT_TRUE(popup->ImageDayWon->activeInHierarchy()) << won;
    engine->StepSeconds(2.f);
    EXPECT_EQ(popup->ImageDayWon->activeInHierarchy(), won != 3) << won;
    EXPECT_EQ(popup->ImageTrophy_Bronze->activeSelf(), won == 3) << won;
    ui->Popup_Game_Complete->SetActive(false);
  }
}

TEST_F(CompletePopupTest, MonthTrophiesAtThreeTenAndEveryDay) {
  // February 2026 has 28 days; today is March 16, so the whole month is playable.
  struct Case { int won; bool bronze, silver, gold; int flights; float fill; int mark; const char* next; };
  // The fill runs in a straight line between marks. Four wins are one seventh of the way from 3 to
  // 10, which gives 0.2 + 0.3 / 7. The next day offered is the last one still open, so it stays
  // the 28th until the month is complete.
  const Case cases[] = {{3, true, false, false, 1, 0.2f, 1, "Play February 28"},
                        {4, true, false, false, 0, 0.2f + 0.3f / 7.f, -1, "Play February 28"},
                        {10, false, true, false, 1, 0.5f, 2, "Play February 28"},
                        {28, false, false, true, 1, 1.f, 3, nullptr}};
  for (const Case& c : cases) {
    P::DeleteAll();
    // The flight log is cleared together with the store, because the check below adds up its
    // counters and would otherwise include earlier cases.
    flights = FlightLog{};
    WinDays(2026, 2, 1, c.won);
    // The played day is the last one won, as it would be right after finishing it.
    gm->date_DailyChallenge = eng::DateTime(2026, 2, c.won);
    PopupGameComplete* popup = Open(ContinueRules::kDailyChallenge);
    const std::string at = "won " + std::to_string(c.won);
    EXPECT_EQ(P::GetInt("numberOfTrophies_Bronze_Month_202602"), c.bronze ? 1 : 0) << at;
    EXPECT_EQ(P::GetInt("numberOfTrophies_Silver_Month_202602"), c.silver ? 1 : 0) << at;
    EXPECT_EQ(P::GetInt("numberOfTrophies_Gold_Month_202602"), c.gold ? 1 : 0) << at;
    EXPECT_EQ(flights.bronze + flights.silver + flights.gold, c.flights) << at;
    EXPECT_EQ(popup->numberOfDays_Month, 28);
    EXPECT_EQ(popup->numberOfDaysCompleted_Month, c.won);
    // The keys are already written at this point while the picture is still hidden, so the trophy
    // is kept even if the player leaves before it lands.
    EXPECT_FALSE(popup->ImageTrophy_Bronze->activeSelf()) << "shown when its flight lands";
    engine->StepSeconds(0.9f);
    const eng::Ref<eng::GameObject>& trophy =
        c.gold ? popup->ImageTrophy_Gold : c.silver ? popup->ImageTrophy_Silver : popup->ImageTrophy_Bronze;
    // With 4 wins the bronze key is set but no flight starts, so no trophy picture shows either.
    // The picture follows the threshold, not the trophy held.
    EXPECT_EQ(trophy->activeSelf(), c.flights == 1) << at;
    EXPECT_EQ(popup->EffectTrophy_3->activeSelf(), c.gold) << at;
    EXPECT_EQ(popup->dayCompleted_DailyChallenge->text, std::to_string(c.won));
    EXPECT_EQ(popup->dayMax_DailyChallenge->text, "28");
    EXPECT_NEAR(popup->imageProgressbar_Completed_DailyChallenge->fillAmount, c.fill, 1e-5f) << at;
    if (c.mark >= 0) {
      EXPECT_FLOAT_EQ(popup->position_dayCompleted_DailyChallenge->anchoredPosition.x,
                      popup->imageCompleted_DailyChallenge[static_cast<size_t>(c.mark)]->rectTransform()->anchoredPosition.x)
          << at;
    }
    if (c.next) {
      EXPECT_EQ(popup->textNextLevel_DailyChallenge->text, c.next) << at;
    }
    ui->Popup_Game_Complete->SetActive(false);
  }
}

TEST_F(CompletePopupTest, APastDayWonCreatesTodaysKeyAndPicksToday) {
  gm->date_DailyChallenge = eng::DateTime(2026, 3, 10);
  // The three wins in March meet the bronze count exactly. If the twenty in February were counted
  // too, the total would be 23 and no flight would start.
  WinDays(2026, 3, {1, 2, 10});
  WinDays(2026, 2, 1, 20);  // another month's wins do not count
  PopupGameComplete* popup = Open(ContinueRules::kDailyChallenge);
  EXPECT_EQ(popup->numberOfDaysCompleted_Month, 3);
  EXPECT_EQ(flights.bronze, 1);
  ASSERT_TRUE(P::HasKey("DailyChallenge_20260316"));
  // The new key holds 0, which opens today without counting it as won, so the total of 3 is not
  // changed by creating it.
  EXPECT_EQ(P::GetInt("DailyChallenge_20260316"), 0);
  EXPECT_EQ(popup->textNextLevel_DailyChallenge->text, "Play March 16");
  EXPECT_EQ(popup->nextDate_DailyChallenge_Selected.ToString("yyyyMMdd"), "20260316");
}

TEST_F(CompletePopupTest, TutorialOffersOnlyTheStartButton) {
  UserProgress::Current().SetCoins(10);
  PopupGameComplete* popup = Open(ContinueRules::kTutorial);
  EXPECT_TRUE(popup->Popup_Game_Complete_Tutorial->activeSelf());
  EXPECT_FALSE(popup->panel_Reward_Coins->activeSelf());
  // The start button comes up between 1.3 s and 1.7 s. The extra second after that shows that the
  // claim buttons do not follow it.
  engine->StepSeconds(1.3f);
  EXPECT_FALSE(Shown(popup->buttonStart_AfterTutorial));
  engine->StepSeconds(0.4f);
  EXPECT_TRUE(Shown(popup->buttonStart_AfterTutorial));
  engine->StepSeconds(1);
  EXPECT_FALSE(popup->buttonClaimCoins->activeSelf());
  EXPECT_FALSE(popup->buttonClaimCoins_Ads->activeSelf());
  // The start switches the play type to Classic before it loads the play scene again, and the 10
  // coins set above show that the tutorial pays nothing on the way.
  popup->buttonStart_AfterTutorial->GetComponent<eng::Button>()->onClick.Invoke();
  engine->StepSeconds(3);
  EXPECT_EQ(gm->game_mode, ContinueRules::kClassic);
  EXPECT_EQ(Scene(), Data::scene_play);
  EXPECT_EQ(UserProgress::Current().Coins(), 10);
}

TEST_F(CompletePopupTest, ABoardNotCompleteGetsOnlyTheReset) {
  gm->level_Journery = 4;
  // The second argument opens the popup over a board that is not complete. The popup then stays
  // invisible and books no level, and even a direct claim call pays nothing.
  PopupGameComplete* popup = Open(ContinueRules::kJourney, false);
  engine->StepSeconds(3);
  EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 0.f);
  EXPECT_FALSE(Shown(popup->buttonClaimCoins));
  EXPECT_FALSE(P::HasKey("complete_JourneyLevel_4"));
  popup->Click_Get_Coins();
  EXPECT_EQ(UserProgress::Current().Coins(), 0);
}

TEST_F(CompletePopupTest, BackgroundDarkensAfterAPause) {
  PopupGameComplete* popup = Open(ContinueRules::kJourney);
  // The background is still clear at 1.4 s and has reached its full half-dark value by 2.7 s, so
  // the pause and the fade both have to fit between the two checks.
  engine->StepSeconds(1.4f);
  EXPECT_FLOAT_EQ(popup->imageBackground->color.a, 0.f);
  engine->StepSeconds(1.3f);
  EXPECT_FLOAT_EQ(popup->imageBackground->color.a, 0.5f);
}

TEST_F(CompletePopupTest, RestartPanelMarksTheSavedBoardOverAndReloadsOnce) {
  ui->Popup_Game_Restart->SetActive(true);
  auto* panel = ui->Popup_Game_Restart->GetComponent<PopupGameRestart>();
  // The panel brings its buttons in after a delay, so the test waits before it expects the restart
  // button to be active.
  engine->StepSeconds(0.8f);
  ASSERT_TRUE(panel->buttonRestart->activeSelf());
  EXPECT_FALSE(StoredGame().isGameOver);
  auto& click = panel->buttonRestart->GetComponent<eng::Button>()->onClick;
  // The first tap takes the panel's only action. The second restart and the home tap come in the
  // same frame, before the load can remove the buttons, so the panel itself has to refuse them.
  click.Invoke();
  click.Invoke();
  panel->buttonHome->GetComponent<eng::Button>()->onClick.Invoke();
  EXPECT_TRUE(StoredGame().isGameOver);
  EXPECT_EQ(board->goingHome, 0) << "the home tap after the restart did nothing";
  engine->StepSeconds(3);
  EXPECT_EQ(Scene(), Data::scene_play);
}

}  // namespace
