// A Classic stage cleared on the real merge board, in the play scene with its own HUD, opens the
// level-complete popup; its claim pays, sets the next stage up and returns home. Leaving a game
// in progress (home, or the result screen) books no stage on the way.
#include "core/data.h"
#include "core/pending_claim.h"
#include "engine/scene_manager.h"
#include "merge_board_fixture.h"
#include "play/popup_game_complete.h"
#include "play/popup_game_pause.h"
#include "play/popup_pause.h"
#include "result/ctr_result.h"
#include "result/result_scene.h"
#include "ui/common_ui.h"

namespace {

class MergeCompletePopup : public MergeBoardTest {
 protected:
  // The play scene as the player gets it: the HUD and its screens stay in charge.
  void OpenClassic() { OpenPlay(0); }
  void OpenPlay(int gameMode) {
    RegisterCommonUIPrefab();
    eng::SceneManager::Register("2_Home", [] {});
    BoardScreens::Slot::Uninstall(&screens);
    RegisterPlayScene();
    App()->game_mode = gameMode;
    PlayManager::Instance();
    eng::SceneManager::LoadScene("3_Play");
    Frame();
    ASSERT_EQ(PlayManager::Instance()->sceneType, SceneType::Play);
    board = dynamic_cast<GameController_Merged*>(BaseGameController::Current());
    ASSERT_NE(board, nullptr);
    board->SetRandomSource(&random);
    Frame();
    ui = eng::Object::FindObjectOfType<CtrUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->Popup_Game_Complete);
  }

  // Stage 2 with `stageExp` of its 4 stars, resumed; a pair of 6 and 5 next to two 6s makes an 8
  // worth 3 stars.
  void ResumeStageTwo(int stageExp) {
    eng::PlayerPrefs::SetInt("BestStageLevel", 2);
    UserProgress::Current().SetStage_Level(2);
    UserProgress::Current().SetStage_Exp(stageExp);
    SaveBoard("Merged_Classic", {". . . . .", ". 3 2 . .", "1 6 . . 4", ". 6 5 . .", ". . . 1 ."}, {6, 5}, 120);
    random.Push(1);
    random.Push(2);
    OpenClassic();
    Seconds(0.6f);
    ui->Close_ScreenTapToPlay();
    Frame();
  }
  void DropThreeStars() {
    random.Push(0);
    random.Push(2);
    Drag({2, 2}, 2);
  }
  // The pause button, then one of the pause popup's buttons.
  void PauseAndPress(const std::string& button) {
    ui->Click_Pause();
    Frame(2);
    auto* pause = eng::Object::FindObjectOfType<PopupGamePause>();
    ASSERT_NE(pause, nullptr);
    for (eng::Button* b : pause->GetComponentsInChildren<eng::Button>())
      if (b->gameObject()->name == button) return b->Press();
    FAIL() << "no " << button;
  }
  std::string Scene() const { return eng::SceneManager::GetActiveSceneName(); }

  CtrUI* ui = nullptr;
};

TEST_F(MergeCompletePopup, AClearedStagePaysAndGoesHome) {
  // Stage 2 with 2 of its 4 stars: a pair of 6 and 5 next to two 6s makes an 8 worth 3 stars.
  eng::PlayerPrefs::SetInt("BestStageLevel", 2);
  UserProgress::Current().SetStage_Exp(2);
  UserProgress::Current().SetCoins(100);
  SaveBoard("Merged_Classic", {". . . . .", ". 3 2 . .", "1 6 . . 4", ". 6 5 . .", ". . . 1 ."}, {6, 5}, 120);
  random.Push(1);
  random.Push(2);
  OpenClassic();
  Seconds(0.6f);
  // Past the tap-to-play screen.
  ui->Close_ScreenTapToPlay();
  Frame();
  random.Push(0);
  random.Push(2);
  Drag({2, 2}, 2);
  ASSERT_TRUE(board->isLevelComplete);

  Seconds(4.f);  // the stars land, and the flow opens the popup 1.51 s later
  auto* popup = ui->Popup_Game_Complete->GetComponent<PopupGameComplete>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(ui->Popup_Game_Complete->activeInHierarchy());
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 3);
  EXPECT_EQ(popup->textLevel_Classic->text, "Lv.2");
  EXPECT_EQ(popup->amountCoins, 22);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("BestStageLevel"), 3);

  Seconds(2.5f);
  ASSERT_TRUE(popup->buttonClaimCoins->activeSelf());
  popup->Click_Get_Coins();
  EXPECT_EQ(UserProgress::Current().Coins(), 122);
  Seconds(0.3f);
  EXPECT_FALSE(board->isLevelComplete) << "the next stage is set up on this board";
  EXPECT_EQ(board->textCurrentLevel->text, "Lv.3");
  Seconds(4.f);
  EXPECT_EQ(eng::SceneManager::GetActiveSceneName(), "2_Home");
  EXPECT_TRUE(Saved().isGameOver);
  EXPECT_EQ(UserProgress::Current().Coins(), 122);
}

}  // namespace

// Every way home from a game in progress stops the stage clear still waiting for its popup (no
// stage booked without its pay-out) and gives back the stage experience of the visit; the board
// is kept for Classic to resume.
TEST_F(MergeCompletePopup, EveryWayHomeStopsAWaitingStageClearAndKeepsTheBoard) {
  const struct {
    const char* name;
    std::function<void()> leave;
  } ways[] = {
      {"pause popup", [this] { PauseAndPress("ButtonHome"); }},
      {"HUD", [this] { ui->LoadScene_Home_Scene(); }},
      {"pause panel", [] { eng::Object::FindObjectOfType<PopupPause>(true)->Click_Home(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    eng::PlayerPrefs::DeleteKey("ClearStageLevel_2");
    UserProgress::ResetCurrent();
    ResumeStageTwo(2);
    DropThreeStars();
    ASSERT_TRUE(board->isLevelComplete);
    EXPECT_EQ(UserProgress::Current().Stage_Exp(), 5);
    Seconds(2.5f);  // the stars have landed; the flow opens the popup 1 s later
    way.leave();
    Seconds(3.f);
    EXPECT_EQ(Scene(), "2_Home");
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("ClearStageLevel_2"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("BestStageLevel"), 2);
    UserProgress::ResetCurrent();  // as the next launch reads it
    EXPECT_EQ(UserProgress::Current().Stage_Level(), 2);
    EXPECT_EQ(UserProgress::Current().Stage_Exp(), 2);
    EXPECT_EQ(UserProgress::Current().Stars(), 3) << "the stars stay the player's";
    EXPECT_FALSE(Saved().isGameOver);
  }
}

// Journey: the win still waiting for its popup when the player goes home books nothing (no chest
// progress, no level won, the map where it was), as no pay-out follows it.
TEST_F(MergeCompletePopup, PauseHomeStopsAWaitingJourneyWinBeforeItBooksTheLevel) {
  // Journey level 3 (12 stars) at 9 stars; a 5 dropped between two 5s and two 6s merges twice into
  // a star brick of three stars. Returns the time of the drop.
  auto win = [this] {
    App()->level_Journery = 3;
    App()->game_mode_size = 1;
    UserProgress::ResetCurrent();
    for (int i = 0; i < 25; ++i) random.Push(0);  // the starting board stays empty
    random.Push(0);
    random.Push(5);  // the piece: one 5
    OpenPlay(2);
    ui->Close_ScreenTapToPlay();
    Frame();
    EXPECT_EQ(board->goal_Star, 12);
    UserProgress::Current().SetStars_Journey(9);
    board->SpawnBrick({0, 0}, 5);
    board->SpawnBrick({1, 0}, 5);
    board->SpawnBrick({3, 0}, 6);
    board->SpawnBrick({4, 0}, 6);
    random.Push(0);
    random.Push(5);
    Drag({2, 0}, 1);
    EXPECT_EQ(UserProgress::Current().Stars_Journey(), 12);
    return eng::Time::time();
  };
  // When the win's flow passes its guard, measured on a first run.
  float t0 = win();
  while (!board->isLevelComplete && eng::Time::time() - t0 < 10.f) Frame();
  ASSERT_TRUE(board->isLevelComplete);
  const float guard = eng::Time::time() - t0;
  Reload();

  // The same win, and home a tenth of a second before the flow would act.
  const int levelForYou = eng::PlayerPrefs::GetInt("LevelMap_levelForYou", 0);
  t0 = win();
  Seconds(guard - 0.1f - (eng::Time::time() - t0));
  ASSERT_FALSE(board->isLevelComplete);
  PauseAndPress("ButtonHome");
  Seconds(4.f);
  EXPECT_EQ(Scene(), "2_Home");
  EXPECT_EQ(eng::PlayerPrefs::GetInt("progress_Chest_Journey", 0), 0);
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("complete_JourneyLevel_3"));
  EXPECT_EQ(eng::PlayerPrefs::GetInt("LevelMap_levelForYou", 0), levelForYou);
}

// "End game" in a Classic game in progress ends it: the result screen shows it, and Classic then
// starts a new board rather than resuming this one on the stage the screen reset.
TEST_F(MergeCompletePopup, EndGameFromThePauseEndsTheClassicGame) {
  eng::SceneManager::Register(Data::scene_result, BuildResultScene);
  ResumeStageTwo(2);
  const std::string resumed = BoardRows();
  DropThreeStars();
  Seconds(2.5f);
  PauseAndPress("ButtonResult");
  Seconds(5.f);
  ASSERT_EQ(Scene(), Data::scene_result);
  EXPECT_TRUE(Saved().isGameOver);
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("ClearStageLevel_2")) << "no stage booked on the way out";
  ASSERT_NE(CtrResult::instance(), nullptr);
  EXPECT_FALSE(CtrResult::instance()->isShow);
  // the three stars of this game are its bonus
  EXPECT_EQ(CtrResult::instance()->stars, 3);
  EXPECT_EQ(CtrResult::instance()->bonusCoins, 3);

  // Back in Classic: a new board at the best stage, with none of the old bricks.
  UserProgress::ResetCurrent();
  App()->game_mode = 0;
  eng::SceneManager::LoadScene("3_Play");
  Frame(3);
  board = dynamic_cast<GameController_Merged*>(BaseGameController::Current());
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 2);
  EXPECT_EQ(board->stage_Exp, 0);
  EXPECT_NE(BoardRows(), resumed);
  EXPECT_FALSE(Saved().isGameOver);
}

// The result screen counts up the score of the game that ended, merges included, pays the
// stars of that game only, whatever an earlier game's continue offer left behind, and shows the
// record ribbon for the best score the game beat on the way.
TEST_F(MergeCompletePopup, TheResultScreenShowsTheScoreAndStarsOfTheGameThatEnded) {
  eng::SceneManager::Register(Data::scene_result, BuildResultScene);
  PlayManager::Instance()->stars = 9;  // an earlier game's continue offer counted nine
  eng::PlayerPrefs::SetInt("BestStageLevel", 2);
  eng::PlayerPrefs::SetInt("BestScore", 121);
  UserProgress::Current().SetStage_Level(2);
  SaveBoard("Merged_Classic", {". . . . .", ". . . . .", ". . . . .", ". . . . .", "2 2 . . 4"}, {2}, 120);
  random.Push(1);
  random.Push(2);
  OpenClassic();
  Seconds(0.6f);
  ui->Close_ScreenTapToPlay();
  Frame();
  random.Push(0);
  random.Push(2);
  Drag({2, 0}, 1);  // three 2s merge into a 3: 120 + 3
  Settle();
  ASSERT_EQ(Saved().score, 123);
  PauseAndPress("ButtonResult");
  Seconds(5.f);
  ASSERT_EQ(Scene(), Data::scene_result);
  CtrResult* result = CtrResult::instance();
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(result->textScore);
  EXPECT_EQ(result->textScore->text, "123");
  EXPECT_EQ(result->stars, 0);
  EXPECT_EQ(result->bonusCoins, 0);
  EXPECT_FALSE(PendingClaim::Current().has_value()) << "no bonus for stars this game never made";
  Seconds(2.f);
  ASSERT_TRUE(result->objRibon);
  EXPECT_TRUE(result->objRibon->activeInHierarchy() && result->objRibon->transform()->localScale().x > 0.99f)
      << "the game beat the best of 121";
  EXPECT_EQ(result->textBestScore->text, "123");
  EXPECT_EQ(eng::PlayerPrefs::GetInt("BestScore", 0), 123);
}
