// Stars on the merge board: what a payment books at once and shows when it lands, the star
// records, the goals of each play type and their level-complete flows up to the popup.
#include <algorithm>
#include <array>

#include "core/services_rewards.h"
#include "merge_board_fixture.h"
#include "platform/haptics.h"
#include "play/score_counter.h"

namespace {

using P = eng::PlayerPrefs;
using Panel = BoardScreens::Panel;

class RecordingRewards : public RewardsServices {
 public:
  struct Bolt {
    eng::Vector3 from, to, end;
  };
  std::vector<std::pair<int, eng::Vector3>> stars;
  std::vector<Bolt> bolts;

  void GetItemStars_Game(int value, eng::Vector3 firstPos) override { stars.push_back({value, firstPos}); }
  void GetItemLightning_End(int value, eng::Vector3 firstPos, eng::Vector3 endPos, eng::Vector3 bolt) override {
    EXPECT_EQ(value, 1);
    bolts.push_back({firstPos, endPos, bolt});
  }
};

class MergeStars : public MergeBoardTest {
 protected:
  void SetUp() override {
    MergeBoardTest::SetUp();
    RewardsServices::Slot::Install(hud, &rewards);
  }
  void TearDown() override {
    RewardsServices::Slot::Uninstall(&rewards);
    MergeBoardTest::TearDown();
  }

  // A resumed Classic game at stage 2 (star number 7, 4 stars a stage).
  void ResumeClassic(int stageExp) {
    P::SetInt("BestStageLevel", 2);
    UserProgress::Current().SetStage_Exp(stageExp);
    // a pair of 6 and 5 onto ". 6" / "6 ." makes an 8: three stars
    SaveBoard("Merged_Classic", {". . . . .", ". 3 2 . .", "1 6 . . 4", ". 6 5 . .", ". . . 1 ."}, {6, 5}, 120);
    random.Push(1);
    random.Push(2);
    MakeBoard(0);
    Seconds(0.6f);  // the stage bar shows its numbers
  }
  // The pair goes in; returns the time of the drop. The star brick is made 0.2 s later.
  float DropClassicStar() {
    NextPiece(2);
    Drag({2, 2}, 2);
    return eng::Time::time();
  }

  // A new game of that play type on an empty board, the piece one brick of `piece`.
  void NewGame(int mode, const std::string& gameId, int piece) {
    if (mode == 2)
      for (int i = 0; i < 25; ++i) random.Push(0);  // the journey's starting board stays empty
    NextPiece(piece);
    MakeBoard(mode, gameId);
  }
  // Bricks of `low` and `low + 1` either side of (2, 0): a brick of `low` dropped there merges
  // with the two on its left and then with the two on its right into a star brick of three
  // stars, 0.65 s after the drop. Returns the time of the drop.
  float DropChainStar(int low) {
    board->SpawnBrick({0, 0}, low);
    board->SpawnBrick({1, 0}, low);
    board->SpawnBrick({3, 0}, low + 1);
    board->SpawnBrick({4, 0}, low + 1);
    NextPiece(low);
    Drag({2, 0}, 1);
    return eng::Time::time();
  }

  void NextPiece(int number) {
    random.Push(0);
    random.Push(number);
  }
  void At(float t0, float seconds) { Seconds(t0 + seconds - eng::Time::time()); }
  bool PopupShown() const { return screens.popupGameComplete->activeSelf(); }
  bool Blocked() { return screens.panels[Panel::ScreenBlocker]; }
  int ProgressionCount(const std::string& p) const {
    const auto all = Progressions();
    return static_cast<int>(std::count(all.begin(), all.end(), p));
  }
  int StarSparkles() const {
    eng::Transform* parent = board->fieldTransform->parent();
    int n = 0;
    for (int i = 0; i < parent->childCount(); ++i) {
      eng::GameObject* go = parent->GetChild(i)->gameObject();
      n += go->name == "StarVFX_3" && !go->IsDestroyRequested();
    }
    return n;
  }

  RecordingRewards rewards;
};

TEST_F(MergeStars, AClassicPaymentIsSavedAtTheDropAndShownWhenTheStarsLand) {
  ResumeClassic(0);
  ASSERT_EQ(board->Gauge_HorizontalBar->text->text, "0/4");
  const float t0 = DropClassicStar();
  // booked with the drop: stars, experience, the record of three at once, the day's high score
  UserProgress& progress = UserProgress::Current();
  EXPECT_EQ(progress.Stars(), 3);
  EXPECT_EQ(progress.Stage_Exp(), 3);
  EXPECT_EQ(progress.Stars_ThisStage(), 3);
  EXPECT_EQ(Saved().stars, 3);
  EXPECT_EQ(Saved().score, 120 + 8 + 3000);
  EXPECT_EQ(P::GetInt("getstars_multiple_3"), 1);
  EXPECT_EQ(P::GetInt("My_High_Scores_Today_20260316"), 3);
  EXPECT_FALSE(board->isLevelComplete);
  EXPECT_FALSE(Blocked());

  // the check picks its payer 0.25 s after the star brick: the stars fly off it
  At(t0, 0.42f);
  EXPECT_TRUE(rewards.stars.empty());
  At(t0, 0.5f);
  ASSERT_EQ(rewards.stars.size(), 1u);
  EXPECT_EQ(rewards.stars[0].first, 3);
  EXPECT_EQ(screens.scoreComments, (std::vector<int>{3}));

  // and land 1.76 s after it was made
  At(t0, 1.9f);
  EXPECT_EQ(board->Gauge_HorizontalBar->text->text, "0/4");
  EXPECT_EQ(Played("special_powerup_5"), 0);
  At(t0, 2.02f);
  EXPECT_EQ(board->Gauge_HorizontalBar->text->text, "3/4");
  EXPECT_NEAR(board->Gauge_HorizontalBar->value, 0.75f, 1e-5f);
  EXPECT_EQ(Played("special_powerup_5"), 1);
  EXPECT_TRUE(board->Effect_GetStars->activeSelf());
  At(t0, 3.1f);
  EXPECT_FALSE(board->Effect_GetStars->activeSelf());
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(P::GetInt("getstars_multiple_3"), 1);
}

// The move is settled and saved at the drop, but the counters count along with what the player
// sees: the merge's points when its bricks meet, the star points when the stars land.
TEST_F(MergeStars, TheScoreCountersFollowThePlaybackNotTheSettledMove) {
  ResumeClassic(0);
  eng::GameObject* go = eng::GameObject::Create("Counters");
  auto* score = go->AddComponent<ScoreCounter>();
  eng::GameObject* topGo = eng::GameObject::Create("Top");
  auto* top = topGo->AddComponent<TopScoreCounter>();
  Frame();
  board->gameState->SetTopScore(1000);
  ASSERT_EQ(score->label->text, "120");
  const float t0 = DropClassicStar();
  ASSERT_EQ(Saved().score, 120 + 8 + 3000);
  struct Step {
    float at;
    const char *score, *top;
  } steps[] = {{0.f, "120", "1000"},    {0.1f, "120", "1000"},  {0.3f, "128", "1000"},
               {1.9f, "128", "1000"},   {2.02f, "3128", "3128"}, {4.f, "3128", "3128"}};
  for (const Step& s : steps) {
    if (s.at > 0.f) At(t0, s.at);
    EXPECT_EQ(score->label->text, s.score) << s.at;
    EXPECT_EQ(top->label->text, s.top) << s.at;
  }
}

// The saved state outlives the scene: a board that goes before its stars land leaves the whole
// score for the counters of the next one.
TEST_F(MergeStars, ABoardLeftBeforeItsStarsLandLeavesTheWholeScoreShown) {
  ResumeClassic(0);
  const std::shared_ptr<GameState> state = board->gameState;
  const float t0 = DropClassicStar();
  At(t0, 0.5f);
  ASSERT_EQ(state->ShownScore(), 128);
  eng::Object::Destroy(board->gameObject());
  Frame();
  EXPECT_EQ(state->ShownScore(), 3128);
  EXPECT_EQ(state->ShownTopScore(), state->TopScore());
  Seconds(3.f);  // nothing of the old board's is shown twice
  EXPECT_EQ(state->ShownScore(), 3128);
}

TEST_F(MergeStars, StarsThatCoverTheStageHoldTheBoardClearItAndOpenThePopup) {
  P::SetInt("ClearStageLevel_2", 2);
  ResumeClassic(2);
  const float t0 = DropClassicStar();
  EXPECT_TRUE(board->isLevelComplete);
  EXPECT_TRUE(Blocked());  // at once, long before the stars land
  EXPECT_EQ(UserProgress::Current().Stage_Exp(), 5);

  // a popup closing before the stage is raised moves nothing on
  At(t0, 1.f);
  board->OnLevelCompletePopupHidden();
  EXPECT_TRUE(board->isLevelComplete);
  EXPECT_TRUE(Blocked());

  // the popup opens 1.51 s after the stars land (1.96 s after the drop)
  At(t0, 3.4f);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 2);
  At(t0, 3.53f);
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(screens.popupGameCompleteShown, 1);
  EXPECT_EQ(P::GetInt("ClearStageLevel_2"), 3);
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 3);
  EXPECT_EQ(UserProgress::Current().Stage_Exp(), 1);  // the surplus is kept
  EXPECT_TRUE(board->isLevelComplete_Popup);
  EXPECT_TRUE(board->isPopup);
  EXPECT_FALSE(board->imageGoalCurrentLevel_Lock->activeSelf());
  EXPECT_EQ(ProgressionCount("complete:GameMode00:Level0002"), 1);
  ASSERT_EQ(platform::Haptics::Played().size(), 1u);
  EXPECT_EQ(platform::Haptics::Played()[0].amplitude, 1.f);

  // the pay-out sets up stage 3 on this board; the registry closing the popup after it
  // changes nothing more
  board->Reset_AfterStageLevelUp();
  board->OnLevelCompletePopupHidden();
  EXPECT_EQ(board->max_Stage_Exp, 5);
  EXPECT_EQ(board->Gauge_HorizontalBar->text->text, "1/5");
  EXPECT_EQ(board->textCurrentLevel->text, "Lv.3");
  EXPECT_FALSE(board->isLevelComplete);
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(ProgressionCount("start:GameMode00:Level0003"), 1);
  Seconds(3.f);
  EXPECT_EQ(screens.popupGameCompleteShown, 1);
  EXPECT_EQ(P::GetInt("ClearStageLevel_2"), 3);
}

TEST_F(MergeStars, GoingHomeGivesBackTheVisitsStageExperienceAndStopsTheStageClear) {
  ResumeClassic(2);
  EXPECT_EQ(board->stage_Exp, 2);
  const float t0 = DropClassicStar();
  At(t0, 2.5f);  // the stars have landed; the popup is 1 s away
  board->SetGoingHome(true);
  board->Pause_GoHome_Save_Temp_GetStars_Multiple();
  EXPECT_EQ(UserProgress::Current().Stage_Exp(), 2);
  EXPECT_EQ(UserProgress::Current().Stars(), 3);  // the stars stay the player's
  EXPECT_EQ(P::GetInt("getstars_multiple_3"), 1);
  Seconds(3.f);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 2);
  EXPECT_FALSE(P::HasKey("ClearStageLevel_2"));
}

TEST_F(MergeStars, ADailyTripleDayIsWonAtTheThirdStarMergeAndItsRecordsFollowThePopup) {
  App()->date_DailyChallenge = eng::DateTime(2026, 3, 16);  // 16 mod 3 = 1: a triple day
  NewGame(1, "Merged_DailyChallenge", 4);
  ASSERT_EQ(board->numberForStars, 6);
  EXPECT_EQ(board->txtGoal_Latch->text, "0/3");
  for (int round = 1; round <= 2; ++round) {
    const float t = DropChainStar(4);
    At(t, 2.6f);
    EXPECT_EQ(board->txtGoal_Latch->text, std::to_string(round) + "/3");
  }
  EXPECT_FALSE(Blocked());
  const float t0 = DropChainStar(4);
  EXPECT_TRUE(board->isLevelComplete);
  EXPECT_TRUE(Blocked());
  EXPECT_EQ(board->count_Latch, 3);
  // the stars land 2.41 s after the drop, the popup 1.51 s later
  At(t0, 3.85f);
  EXPECT_FALSE(PopupShown());
  EXPECT_FALSE(P::HasKey("DailyChallenge_20260316"));
  At(t0, 3.98f);
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(board->txtGoal_Latch->text, "3/3");
  EXPECT_EQ(P::GetInt("DailyChallenge_20260316"), 2);
  EXPECT_EQ(ProgressionCount("complete:GameMode01:Level0016"), 1);
  EXPECT_EQ(Played("sound_gameover_sfx_newhighscore"), 1);
  EXPECT_TRUE(board->isUsingBooster);
  // the three payments of three stars are pending until 1.45 s after the popup
  At(t0, 5.3f);
  EXPECT_FALSE(P::HasKey("getstars_multiple_3"));
  At(t0, 5.45f);
  EXPECT_EQ(P::GetInt("getstars_multiple_3"), 3);
  EXPECT_EQ(P::GetInt("My_High_Scores_Today_20260316"), 9);
  EXPECT_EQ(screens.popupGameCompleteShown, 1);
}

TEST_F(MergeStars, AJourneyGoalOfTwelveStrikesTheRegularBricksAndSparklesBeforeThePopup) {
  App()->level_Journery = 3;
  App()->game_mode_size = 1;
  NewGame(2, "Merged_Journey", 5);
  ASSERT_EQ(board->goal_Star, 12);
  UserProgress::Current().SetStars_Journey(9);  // as after three earlier payments
  board->SpawnBrick({0, 4}, 2);
  board->SpawnBrick({2, 3}, 1);
  board->SpawnBrick({4, 4}, 4);
  const float t0 = DropChainStar(5);
  EXPECT_EQ(UserProgress::Current().Stars_Journey(), 12);
  EXPECT_FALSE(board->isLevelComplete);

  // stars land at 2.41 s, the flow passes its guard 1.51 s later and strikes at once
  At(t0, 3.85f);
  EXPECT_TRUE(rewards.bolts.empty());
  EXPECT_EQ(board->txtGoal_Star->text, "12/12");
  At(t0, 3.98f);
  EXPECT_TRUE(board->isLevelComplete);
  ASSERT_EQ(rewards.bolts.size(), 3u);
  const eng::Vector3 top = board->field[{2, 3}]->transform()->position();
  EXPECT_NEAR(rewards.bolts[1].to.x, top.x, 1e-3f);
  EXPECT_NEAR(rewards.bolts[1].end.x, top.x - 0.4f * RewardsServices::kUnit, 1e-3f);  // column 2
  EXPECT_NEAR(rewards.bolts[1].end.y, top.y, 1e-3f);
  EXPECT_EQ(Played("voxel_explosion_lightning"), 1);
  EXPECT_EQ(StarSparkles(), 0);

  At(t0, 5.47f);
  EXPECT_EQ(Played("voxel_shoot_lightning"), 1);
  EXPECT_EQ(StarSparkles(), 3);
  EXPECT_FALSE(PopupShown());
  At(t0, 5.58f);
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(ViewRows(), "2 . . . 4\n. . 1 . .\n. . . . .\n. . . . .\n. . . . .\n");  // the bricks stay
  EXPECT_EQ(ProgressionCount("complete:GameMode02:Level0003"), 1);
  EXPECT_FALSE(P::HasKey("getstars_multiple_3"));
  At(t0, 7.05f);
  EXPECT_EQ(P::GetInt("getstars_multiple_3"), 1);
  EXPECT_EQ(StarSparkles(), 0);
}

// A drop whose stars reach the goal holds the board from the drop on: no move gets in while the
// stars fly and the level-complete flow runs, up to the popup.
TEST_F(MergeStars, AGoalReachedByADropStopsInputAtOnceUntilThePopup) {
  struct Case {
    int gameMode;
    const char* gameId;
    int journeyStarsBefore;
    bool reached;
  } cases[] = {{2, "Merged_Journey", 9, true}, {2, "Merged_Journey", 5, false}, {3, "Merged_Tutorial", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gameId) + " " + std::to_string(c.journeyStarsBefore));
    App()->level_Journery = 3;
    App()->game_mode_size = 1;
    screens.panels[Panel::ScreenBlocker] = false;
    screens.popupGameComplete->SetActive(false);
    NewGame(c.gameMode, c.gameId, c.gameMode == 2 ? 5 : 3);
    if (c.gameMode == 2) UserProgress::Current().SetStars_Journey(c.journeyStarsBefore);
    const float t0 = DropChainStar(c.gameMode == 2 ? 5 : 3);
    Frame();
    EXPECT_EQ(Blocked(), c.reached);
    At(t0, 2.5f);  // the stars have landed
    EXPECT_EQ(Blocked(), c.reached);
    At(t0, 7.f);
    EXPECT_EQ(PopupShown(), c.reached);
    Reload();
  }
}

TEST_F(MergeStars, TheTutorialCompletesAtTwoStarsAndReportsItOnlyTheFirstTime) {
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    NewGame(3, "Merged_Tutorial", 3);
    ASSERT_EQ(board->numberForStars, 5);
    const float t0 = DropChainStar(3);
    At(t0, 3.36f);  // the stars land at 2.41 s, the popup 1.01 s later
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(board->count_Star, 3);
    EXPECT_EQ(board->txtGoal_Star->text, "2/2");  // a met goal reads full
    At(t0, 3.48f);
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(board->isLevelComplete);
    EXPECT_FALSE(board->isPopup);
    EXPECT_EQ(P::GetInt("complete_the_tutorial"), 1);
    EXPECT_EQ(GameData::PlayerLevel(), 1);
    EXPECT_FALSE(screens.panels[Panel::ScreenBlocker]);
    EXPECT_FALSE(screens.panels[Panel::ScreenBlocker_Tutorial]);
    EXPECT_FALSE(P::HasKey("getstars_multiple_3"));  // the tutorial keeps no star records
    const auto events = FirebaseEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "tutorial_complete"), 1);
    EXPECT_EQ(P::HasKey("complete_first_play"), run == 1);

    Reload();
    P::DeleteKey("complete_first_play");
    P::SetInt("PlayerLevel", 4);
    screens.popupGameComplete->SetActive(false);
  }
}

TEST_F(MergeStars, TheBoosterFollowUpHoldsTheBoardWhileItSettlesLeftoverStarBricks) {
  // a stage level-up left two 7s; the follow-up's check pays the last one and clears both
  P::SetInt("BestStageLevel", 2);
  SaveBoard("Merged_Classic", {". . . . 7", ". . . . .", ". . 2 . .", ". . . . .", "7 . . . ."}, {3});
  random.Push(1);
  MakeBoard(0);
  Seconds(0.6f);
  board->CheckMergingAfterUsingBooster();
  EXPECT_TRUE(Blocked());
  EXPECT_TRUE(board->isUsingBooster);
  Seconds(1.25f);
  EXPECT_EQ(UserProgress::Current().Stars(), 0);
  Seconds(0.1f);
  EXPECT_EQ(UserProgress::Current().Stars(), 2);  // decided and saved with the check
  EXPECT_EQ(Saved().stars, 2);
  EXPECT_EQ(Rows(Saved().field), ". . . . .\n. . . . .\n. . 2 . .\n. . . . .\n. . . . .\n");
  EXPECT_TRUE(Blocked());
  Seconds(1.5f);
  EXPECT_FALSE(Blocked());
  EXPECT_FALSE(board->isUsingBooster);
  EXPECT_EQ(ViewRows(), ". . . . .\n. . . . .\n. . 2 . .\n. . . . .\n. . . . .\n");
  EXPECT_EQ(UserProgress::Current().Stage_Exp(), 2);
}

TEST_F(MergeStars, WithoutALevelCompletePopupInTheSceneTheFlowLogsOnceAndGoesOn) {
  screens.popupGameComplete = eng::Ref<eng::GameObject>();
  ResumeClassic(2);
  eng::Debug::BeginCapture();
  DropClassicStar();
  Seconds(4.f);
  const auto logged = eng::Debug::EndCapture();
  const auto missing = std::count_if(logged.begin(), logged.end(), [](const auto& line) {
    return line.second.find("[Merged_Classic] The play scene has no level-complete popup") != std::string::npos;
  });
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 3);
  EXPECT_EQ(P::GetInt("ClearStageLevel_2"), 1);
}

}  // namespace

namespace {

TEST_F(MergeStars, JourneyBlockGoalsCountTheirKindsAndCompleteWhenEveryUsedKindIsReached) {
  App()->level_Journery = 1;
  NewGame(2, "Merged_Journey", 1);
  App()->goal_Journery = 4;  // a level asset's block goal
  board->goal_Block_Sub[1] = 2;
  board->goal_Block_Sub[0] = 1;
  struct Step {
    int items, block;
    std::array<int, 8> counts;
    bool reached;
  } steps[] = {
      {1, 1, {0, 1}, false},
      {3, 9, {0, 1}, false},  // not a block kind
      {1, 7, {1, 1}, false},  // kind 7 counts at index 0
      {1, 1, {1, 2}, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.block);
    board->CheckWin_Journey(s.items, s.block);
    EXPECT_EQ(board->count_Block_Sub, s.counts);
    board->CheckWin_Journey_Win();
    EXPECT_EQ(board->isPopup, s.reached);
  }
  Seconds(1.55f);
  EXPECT_TRUE(board->isLevelComplete);
  Seconds(1.7f);
  EXPECT_TRUE(PopupShown());
}

TEST_F(MergeStars, InThePlaySceneTheStageClearActivatesTheHudsPopupHolder) {
  BoardScreens::Slot::Uninstall(&screens);  // the real HUD serves the board
  P::SetInt("BestStageLevel", 2);
  App()->game_mode = 0;
  BuildPlayScene();
  Frame();
  auto* merged = dynamic_cast<GameController_Merged*>(BaseGameController::Current());
  ASSERT_NE(merged, nullptr);
  Frame();
  CtrUI* ui = CtrUI::instance();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->Popup_Game_Complete);
  EXPECT_FALSE(ui->Popup_Game_Complete->activeSelf());
  UserProgress::Current().SetStage_Exp(merged->max_Stage_Exp);
  merged->LevelComplete_Classic();
  Seconds(1.55f);
  EXPECT_TRUE(ui->Popup_Game_Complete->activeSelf());
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 3);
}

}  // namespace
