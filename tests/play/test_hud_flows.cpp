// The HUD in its scene: opening, the back key, leaving for home, restarts, the start after the
// tutorial, the coin grant and the tap-to-play screen.
#include "core/sound_list.h"
#include "engine/audio.h"
#include "board/launch_services.h"
#include "ui/progress_bar.h"
#include "platform/game_services.h"
#include "play/ctr_game.h"
#include "play/hud_fixture.h"

namespace {

// Drives the HUD inside a running play scene and checks what reaches the board, the stored game,
// the coin balance and the texts on screen. Opening the scene comes first in each test, since it
// provides the HUD and the board that the later calls use; its argument picks Classic (0), daily
// challenge (1), Journey (2) or tutorial (3), optionally with a saved field. Time then moves only
// when a test steps frames or seconds, so delayed actions are pinned by one check just before they
// are due and one just after. The board counts the calls it receives, and the stored state is read
// back separately from the live one to show when a save really happened.
const std::vector<std::vector<int>> kBoard = {{0, 2, 3, 0, 1}, {1, 4, 2, 2, 0}, {0, 3, 5, 1, 4},
                                              {2, 0, 1, 3, 0}, {6, 1, 0, 2, 3}};

// The release is sent before the press, so that a second call counts as a new press and not as a
// key still held from the first.
void PressBack() {
  eng::Input::InjectKeyUp(eng::KeyCode::Escape);
  eng::Input::InjectKeyDown(eng::KeyCode::Escape);
}

TEST_F(PlayTest, OpeningSetsTheCameraAndHidesTheTransientObjects) {
  OpenPlay(0);
  EXPECT_FLOAT_EQ(eng::Camera::main()->orthographicSize, 6.4f);  // the 1080 x 1920 canvas
  EXPECT_EQ(ui->gameMode, 0);
  for (auto* go : {ui->popupBooster_1.get(), ui->popupBooster_2.get(), ui->popupBooster_3.get(),
                   ui->Popup_Game_Complete.get(), ui->Button_Reward_Ad_Coins.get(), ui->Gauge_HorizontalBar.get(),
                   ui->Goal_Star.get(), ui->imageScoreCommemt->gameObject(), ui->imageComboCommemt->gameObject()})
    EXPECT_FALSE(go->activeSelf()) << go->name;
  EXPECT_EQ(ui->textRank->text, "-");
}

TEST_F(PlayTest, RankTextShowsTheLeaderboardRank) {
  // The rank has to be set before the scene opens, because the text is filled during opening.
  GameManager::Instance()->myRank_High_Scores = 22;
  OpenPlay(0);
  EXPECT_EQ(ui->textRank->text, "#22nd");
}

TEST_F(PlayTest, DailyChallengeIsVioletWithItsDateAndJourneyOrange) {
  GameManager::Instance()->dayMM_DailyChallenge = "March 16";
  OpenPlay(1);
  EXPECT_EQ(ui->textDayMMMMd->text, "March 16");
  const eng::Color violet = ui->ImageBackground->color;
  EXPECT_FLOAT_EQ(violet.r, 0.7f);
  EXPECT_FLOAT_EQ(violet.g, 0.f);
  EXPECT_FLOAT_EQ(violet.b, 1.f);

  // The mode is changed in place, and switching the HUD off and on makes it set up its colours and
  // date again without loading another scene.
  GameManager::Instance()->game_mode = 2;
  ui->gameObject()->SetActive(false);
  ui->gameObject()->SetActive(true);
  EXPECT_EQ(ui->textDayMMMMd->text, "");
  const eng::Color orange = ui->ImageBackground->color;
  EXPECT_FLOAT_EQ(orange.r, 1.f);
  EXPECT_FLOAT_EQ(orange.g, 0.5f);
  EXPECT_FLOAT_EQ(orange.b, 0.f);
}

// The press is only counted in the first frame, and the click it leaves pending is carried out in
// the next one. That step raises the count to 2, which then serves as the mark that the settings
// were opened.
TEST_F(PlayTest, OneBackPressCountsOnceThenRestsAtTwo) {
  OpenPlay(0);
  PressBack();
  Frame();
  EXPECT_EQ(ui->ClickCount, 1);
  EXPECT_TRUE(ui->EscapeClickPending());
  Frame();  // the settings open here
  EXPECT_EQ(ui->ClickCount, 2);
  EXPECT_FALSE(ui->EscapeClickPending());
  Seconds(2);
  EXPECT_EQ(ui->ClickCount, 2);  // nothing resets a count that opened the settings
}

TEST_F(PlayTest, SecondBackPressOpensNothingUntilItsResetRan) {
  OpenPlay(0);
  PressBack();
  Frame(2);
  ASSERT_EQ(ui->ClickCount, 2);
  // The count is already 2 here, so this press takes it to 3 and starts the reset instead of
  // opening the settings. Until that reset has run, further presses are only counted.
  PressBack();
  Frame(2);
  EXPECT_EQ(ui->ClickCount, 3);  // counted, nothing opened
  Seconds(0.9f);
  EXPECT_EQ(ui->ClickCount, 3);
  Seconds(0.2f);
  EXPECT_EQ(ui->ClickCount, 0);  // the 1 s reset ran
  PressBack();
  Frame(2);
  EXPECT_EQ(ui->ClickCount, 2);  // and a press opens the settings again
}

// The second press arrives while the first is still pending, which cancels the opening. The count
// is 2, just as after a single press that opened the settings, but here the reset follows and
// brings it back to 0; the wait of 1.1 s is what tells the two cases apart.
TEST_F(PlayTest, BackPressesOnConsecutiveFramesOpenNothing) {
  OpenPlay(0);
  PressBack();
  Frame();
  PressBack();
  Frame();
  EXPECT_EQ(ui->ClickCount, 2);
  Frame();
  EXPECT_EQ(ui->ClickCount, 2);
  Seconds(1.1f);
  EXPECT_EQ(ui->ClickCount, 0);
}

TEST_F(PlayTest, EscapeClickResetsTheCount) {
  OpenPlay(0);
  PressBack();
  Frame(2);
  ui->EscapeClick();
  EXPECT_EQ(ui->ClickCount, 0);
}

TEST_F(PlayTest, HomeSavesTheGameWithoutMarkingItOver) {
  OpenPlay(0, kBoard);
  auto state = UserProgress::Current().GetGameState<GameState>(kGameId);
  // Only the live state changes here. The stored copy keeps 1280 until the way home saves it, so
  // the two scores show which one was written.
  state->score = 2222;  // played on since the last save
  ui->LoadScene_Home_Scene();
  EXPECT_TRUE(ui->ScreenBlocker->activeSelf());
  EXPECT_EQ(board->goingHome, 1);
  EXPECT_EQ(board->homeSaves, 1);
  EXPECT_EQ(Stored().score, 1280);
  // The load starts between 0.2 s and 0.3 s after the tap. The save must be done by then, because
  // the scene holding the live state is about to go.
  Seconds(0.2f);
  EXPECT_FALSE(PlayManager::Instance()->isLoadScene);
  Seconds(0.1f);
  EXPECT_TRUE(PlayManager::Instance()->isLoadScene);
  const GameState saved = Stored();
  EXPECT_FALSE(saved.isGameOver);
  EXPECT_EQ(saved.score, 2222);
  Seconds(1);
  EXPECT_EQ(eng::SceneManager::GetActiveSceneName(), Data::scene_home);
}

// Both calls come in the same frame, before any load has begun, so the guard against a repeat must
// take effect at once and cannot wait for the scene change.
TEST_F(PlayTest, HomeButtonPressedTwiceRunsTheSequenceOnce) {
  OpenPlay(0, kBoard);
  ui->LoadScene_Home_Scene();
  ui->LoadScene_Home_Scene();
  EXPECT_EQ(board->homeSaves, 1);
  EXPECT_EQ(board->goingHome, 1);
}

// This way home differs from the Classic one: the board is told about leaving, but its own home
// save is not called and the screen is not blocked. The stored game must still be left open for
// resuming.
TEST_F(PlayTest, DailyChallengeHomeKeepsTheGameToo) {
  OpenPlay(1, kBoard);
  ui->Goto_Home_Scene_DailyChallenge();
  EXPECT_EQ(board->goingHome, 1);
  EXPECT_EQ(board->homeSaves, 0);
  EXPECT_FALSE(ui->ScreenBlocker->activeSelf());
  Seconds(0.3f);
  EXPECT_TRUE(PlayManager::Instance()->isLoadScene);
  EXPECT_FALSE(Stored().isGameOver);
}

TEST_F(PlayTest, RestartFromTheContinuePopupMarksTheSavedGameOverBeforeTheReload) {
  OpenPlay(0, kBoard);
  ui->OnClick_Restart_PopupGameContinue();
  EXPECT_TRUE(ui->ScreenBlocker->activeSelf());
  // The mark is stored before the delayed reload, so a player who quits during that delay does not
  // come back to the abandoned board.
  EXPECT_TRUE(Stored().isGameOver);  // saved at once
  // The 5 x 5 field stays in the record, 25 cells; only the flag says that the game has ended.
  EXPECT_EQ(Stored().field.size(), 25u);
  Seconds(0.2f);
  EXPECT_FALSE(PlayManager::Instance()->isLoadScene);
  Seconds(0.1f);
  EXPECT_TRUE(PlayManager::Instance()->isLoadScene);
  Seconds(1);
  EXPECT_EQ(eng::SceneManager::GetActiveSceneName(), Data::scene_play);
  // the progress record was saved with it
  EXPECT_NE(eng::PlayerPrefs::GetString(UserProgress::kKey, "").find(kGameId), std::string::npos);
}

// Unlike the restart from the continue popup, there is no delay here, so the save and the start of
// the load are both checked without stepping time.
TEST_F(PlayTest, RestartFromTheSettingsReloadsAtOnce) {
  OpenPlay(2, kBoard);
  ui->OnClick_Restart_SettingPopup();
  EXPECT_TRUE(Stored().isGameOver);
  EXPECT_TRUE(PlayManager::Instance()->isLoadScene);
}

// The same destination as the plain home button, with the opposite result for the save: leaving
// from this popup gives the game up, so it must not be resumed.
TEST_F(PlayTest, HomeFromTheContinuePopupMarksTheGameOver) {
  OpenPlay(0, kBoard);
  ui->OnClick_Home_PopupGameContinue();
  EXPECT_EQ(board->goingHome, 1);
  EXPECT_TRUE(Stored().isGameOver);
  Seconds(1.2f);
  EXPECT_EQ(eng::SceneManager::GetActiveSceneName(), Data::scene_home);
}

TEST_F(PlayTest, StartAfterTheTutorialSwitchesToClassic) {
  GameManager* gm = GameManager::Instance();
  OpenPlay(3);
  // Both values are cleared so that the 1 and the 300 found later can only come from the start
  // itself.
  gm->game_mode_size = 0;
  gm->ab_CooldownTime_Ads = 0;
  ui->OnClick_Start_AfterTutorial();
  ui->OnClick_Start_AfterTutorial();  // the latch keeps it to one start
  // Nothing is stored in the frame of the tap; the board is marked over within the next two
  // frames, well before the mode changes.
  EXPECT_FALSE(eng::PlayerPrefs::HasKey(kGameId));
  Frame(2);
  EXPECT_TRUE(Stored().isGameOver);  // the tutorial board is over
  EXPECT_EQ(gm->game_mode, 3);
  // The play type switches about half a second after the tap. Until then it stays 3, so code
  // running in between still sees the tutorial.
  Seconds(0.45f);
  EXPECT_EQ(gm->game_mode, 3);
  Seconds(0.1f);
  EXPECT_EQ(gm->game_mode, 0);
  EXPECT_EQ(gm->game_mode_size, 1);
  EXPECT_EQ(gm->ab_CooldownTime_Ads, 300);  // best stage level 0
  EXPECT_TRUE(PlayManager::Instance()->isLoadScene);
  Seconds(1);
  EXPECT_EQ(eng::SceneManager::GetActiveSceneName(), Data::scene_play);
}

// Zero and negative amounts are tried through both entry points and must leave the balance alone,
// even after the time a coin flight would take.
TEST_F(PlayTest, CoinGrantIsBookedAtOnceAndOnlyForPositiveAmounts) {
  OpenPlay(0);
  UserProgress::Current().SetCoins(100);
  ui->UpdateGetCoins(0);
  ui->UpdateGetCoins(-5);
  ui->ClosePopup_Game_Complete(-5);
  ui->ClosePopup_Game_Complete(0);
  Seconds(2);
  EXPECT_EQ(UserProgress::Current().Coins(), 100);

  ui->UpdateGetCoins(50);
  EXPECT_EQ(UserProgress::Current().Coins(), 150);
  // saved with the record, so quitting now keeps it
  UserProgress::ResetCurrent();
  // The record in memory was dropped just before, so this 150 has to come from the stored one.
  // Waiting two more seconds then shows that the end of the flight does not add the coins again.
  EXPECT_EQ(UserProgress::Current().Coins(), 150);
  Seconds(2);
  EXPECT_EQ(UserProgress::Current().Coins(), 150);
}

// Closing the popup with an amount only plays the flight. The popup has booked the reward when it
// was claimed, so adding the 40 here as well would pay it twice.
TEST_F(PlayTest, LevelCompleteFlightChangesNoCoins) {
  OpenPlay(0);
  PlayManager::Instance()->SceneCheck();
  UserProgress::Current().SetCoins(10);
  ui->ClosePopup_Game_Complete(40);
  Seconds(1.5f);
  EXPECT_EQ(UserProgress::Current().Coins(), 10);
}

TEST_F(PlayTest, TapToPlayScreenTellsTheBoardAndCloses) {
  OpenPlay(0, kBoard);
  ui->Open_ScreenTapToPlay();
  EXPECT_TRUE(ui->ScreenTapToPlay->activeSelf());
  EXPECT_EQ(board->tapToPlayShown, 1);
  // A frame passes after the screen opens and after each half of the tap, so the input is handled
  // step by step as from a real finger. Without these frames the press and the release would fall
  // together.
  Frame();
  eng::Input::InjectPointerDown({540, 1500});
  Frame();
  eng::Input::InjectPointerUp({540, 1500});
  Frame();
  EXPECT_FALSE(ui->ScreenTapToPlay->activeSelf());
  EXPECT_EQ(board->tapToPlayHidden, 1);
}

TEST_F(PlayTest, ContinueAndTutorialTapReachTheCurrentBoard) {
  OpenPlay(3);
  ui->Click_Continue();
  EXPECT_EQ(board->continues, 1);
  // The blocker is switched on by hand because the tap has to land on it to reach the board as a
  // tutorial tap.
  ui->ScreenBlocker_Tutorial->SetActive(true);
  Frame();
  eng::Input::InjectPointerDown({540, 400});
  Frame();
  eng::Input::InjectPointerUp({540, 400});
  Frame();
  EXPECT_EQ(board->tutorialTaps, 1);
  ui->OnClick_Popup_Restart_SettingPopup();
  EXPECT_EQ(board->covered, 1);
}

// Without a board (another screen, or a board already gone) the hooks are skipped.
TEST_F(PlayTest, HudWorksWithoutABoard) {
  OpenPlay(0);
  // The frame after this call lets the destruction finish, so that the hooks below meet a HUD
  // whose board is really gone.
  eng::Object::Destroy(board->gameObject());
  Frame();
  ui->Open_ScreenTapToPlay();
  ui->Close_ScreenTapToPlay();
  ui->Click_Continue();
  ui->Click_ScreenBlocker_Tutorial();
  ui->OnClick_Popup_Restart_SettingPopup();
  ui->LoadScene_Home_Scene();
  Seconds(0.5f);
  // Half a second later the load may be under way or already done, so either state proves that
  // leaving works without a board.
  EXPECT_TRUE(PlayManager::Instance()->isLoadScene || eng::SceneManager::GetActiveSceneName() == Data::scene_home);
}

TEST_F(PlayTest, ButtonsPlayTheirSounds) {
  OpenPlay(0);
  // Sounds from opening the scene are dropped first, so a match can only come from the two
  // buttons.
  eng::Audio::ClearRecord();
  ui->Click_Pause();
  ui->Click_Home();
  bool dice3 = false;
  for (const auto& r : eng::Audio::Record())
    if (r.clip.find(SoundList::items_dice_03) != std::string::npos) dice3 = true;
  EXPECT_TRUE(dice3);
}

TEST_F(PlayTest, LeaderboardButtonSignedInOpensTheBoardsAndKeepsTheAutoLogin) {
  OpenPlay(0);
  bool signedIn = false;
  // The sign-in answers through its callback some time after the call, so the test steps time and
  // checks the flag before it opens the leaderboard.
  platform::GameServices::SignIn([&](bool ok) { signedIn = ok; });
  Seconds(0.5f);
  ASSERT_TRUE(signedIn);
  ui->ShowLeaderBoard_High_Scores();
  EXPECT_EQ(platform::GameServices::ScreensShown().size(), 1u);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("GPGS_auto_login", 0), 1);
}

TEST_F(PlayTest, GoalHelpersWriteCountersOnlyForTheirPlayType) {
  OpenPlay(2);
  GameManager* gm = GameManager::Instance();
  // Goal kind 4 combines score and blocks, so both parts are written by one call. A block slot
  // shows only if its goal is above zero: goals 2, 0, 5, 1 light slots 0, 2 and 3, even though
  // slot 3 has a count of 0.
  gm->goal_Journery = 4;
  std::array<int, 7> counts{1, 0, 3, 0, 0, 0, 0}, goals{2, 0, 5, 1, 0, 0, 0};
  ui->Update_Goal_Journey(100, 900, 0, 0, 0, 0, counts, goals);
  EXPECT_EQ(ui->txtGoal_Score->text, "900");
  EXPECT_TRUE(ui->Goal_Block->activeSelf());
  const bool shown[7] = {true, false, true, true, false, false, false};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(ui->Goal_Block_Sub[i]->activeSelf(), shown[i]) << i;
  EXPECT_EQ(ui->txtGoal_Block_Sub[2]->text, "3/5");
  // Slot 0 has 1 of its 2 blocks, so its check mark must stay off.
  EXPECT_FALSE(ui->imageGoal_Block_Sub_Checker[0]->enabled());

  gm->goal_Journery = 1;
  ui->Update_Goal_Journey(0, 0, 0, 0, 7, 12, counts, goals);
  EXPECT_EQ(ui->txtGoal_Star->text, "7/12");

  // the Classic bar stays as it is outside Classic
  ProgressBar* bar = ui->Gauge_HorizontalBar->GetComponent<ProgressBar>();
  // The play type is Journey here, so this Classic call must be ignored and the value stays 0.
  ui->ProgressBar_Gauge_HorizontalBar(0.5f, 2, 4);
  EXPECT_FLOAT_EQ(bar->value, 0.f);
  ProgressBar* journey = ui->Goal_Score_Gauge_HorizontalBar->GetComponent<ProgressBar>();
  gm->goal_Journery = 2;
  // The value is written only after the 0.1 s delay, as 300 / 1200 = 0.25. The checks at 0.05 s
  // and 0.15 s lie on either side of it.
  ui->ProgressBar_Goal_Score_Gauge_HorizontalBar_Delay(0.1f, 300, 1200);
  Seconds(0.05f);
  EXPECT_FLOAT_EQ(journey->value, 0.f);
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(journey->value, 0.25f);
  EXPECT_EQ(journey->maximum, 1200);
  ui->ProgressBar_Goal_Score_Gauge_HorizontalBar_Delay(0.f, 300, 0);  // no goal: an empty bar
  Seconds(0.05f);
  EXPECT_FLOAT_EQ(journey->value, 0.f);
}

TEST_F(PlayTest, ClassicBarTextWaitsForItsDelay) {
  OpenPlay(0);
  ui->Update_Goal_Tutorial(3, 5);
  EXPECT_EQ(ui->txtGoal_Star->text, "3/5");
  ProgressBar* bar = ui->Gauge_HorizontalBar->GetComponent<ProgressBar>();
  ui->ProgressBar_Gauge_HorizontalBar_SetText(0.5f, 6, 9);
  // The delay is 0.5 s: at 0.4 s the text is still empty, at 0.6 s it is set.
  Seconds(0.4f);
  EXPECT_EQ(bar->text->text, "");
  Seconds(0.2f);
  EXPECT_EQ(bar->text->text, "6/9");
}

TEST_F(PlayTest, BoosterHintsFollowTheLauncherSeam) {
  OpenPlay(0);
  // The hint is asked for through the launcher interface and not through the HUD, which shows that
  // the HUD has connected itself to it on opening.
  LaunchServices::Current().ShowBoosterHint(BoosterType::ClearNumber, true);
  EXPECT_TRUE(ui->popupBooster_3->activeSelf());
  EXPECT_FALSE(ui->popupBooster_1->activeSelf());
  LaunchServices::Current().ShowBoosterHint(BoosterType::ClearNumber, false);
  EXPECT_FALSE(ui->popupBooster_3->activeSelf());
  LaunchServices::Current().ShowBoosterHint(BoosterType::Undo, true);  // no hint of its own
  for (auto* hint : {ui->popupBooster_1.get(), ui->popupBooster_2.get(), ui->popupBooster_3.get()})
    EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
