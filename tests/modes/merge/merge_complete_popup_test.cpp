// A Classic stage cleared on the real merge board, in the play scene with its own HUD, opens the
// level-complete popup; its claim pays, sets the next stage up and returns home.
#include "engine/scene_manager.h"
#include "merge_board_fixture.h"
#include "play/popup_game_complete.h"
#include "ui/common_ui.h"

namespace {

class MergeCompletePopup : public MergeBoardTest {
 protected:
  // The play scene as the player gets it: the HUD and its screens stay in charge.
  void OpenClassic() {
    RegisterCommonUIPrefab();
    eng::SceneManager::Register("2_Home", [] {});
    BoardScreens::Slot::Uninstall(&screens);
    RegisterPlayScene();
    App()->game_mode = 0;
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
