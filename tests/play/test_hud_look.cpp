// Renders the play screen headless and checks it draws what the player should see.
#include <filesystem>

#include "play/combo_effect_text.h"
#include "play/hud_fixture.h"

namespace {

std::filesystem::path ShotPath(const std::string& name) {
  const char* out = std::getenv("MB_SHOT_DIR");
  return std::filesystem::path(out ? out : ".") / name;
}

TEST_F(PlayTest, ClassicScreenShowsScoreHeaderBoardAndTray) {
  OpenPlay(0, {{0, 2, 3, 0, 1}, {1, 4, 2, 2, 0}, {0, 3, 5, 1, 4}, {2, 0, 1, 3, 0}, {6, 1, 0, 2, 3}});
  ui->textCurrentLevel->text = "Lv.12";
  ui->textCurrentLevel->gameObject()->SetActive(true);
  Frame(30);
  ASSERT_TRUE(eng::Display::SavePng(ShotPath("hud_classic.png").string()));
}

}  // namespace

namespace {

TEST_F(PlayTest, FeedbackShotShowsCommentBannerAndOffer) {
  OpenPlay(1, {{0, 2, 3, 0, 1}, {1, 4, 2, 2, 0}, {0, 3, 5, 1, 4}, {2, 0, 1, 3, 0}, {6, 1, 0, 2, 3}});
  GameManager::Instance()->dayMM_DailyChallenge = "March 16";
  ui->textCurrentLevel_Daily->text = "DAILY CHALLENGE\nMarch 16, 2026";
  ui->textCurrentLevel_Daily->gameObject()->SetActive(true);
  ui->Panel_dayMMMMd->SetActive(true);
  ui->OnEnable();
  ui->_Show_Button_Reward_Ad_Coins();
  ui->popupBooster_1->SetActive(true);
  ui->ShowScoreComment(3);
  ui->GetStarBonus_Triple(3);
  Seconds(1.3f);
  ui->ShowAddScore(board->fieldTransform.get(), 120);
  ui->ShowScoreComment(3);
  Seconds(0.12f);
  ASSERT_TRUE(eng::Display::SavePng(ShotPath("hud_feedback.png").string()));
}

TEST_F(PlayTest, TapToPlayAndTutorialScreens) {
  OpenPlay(3);
  ui->Open_ScreenTapToPlay();
  Frame(2);
  ASSERT_TRUE(eng::Display::SavePng(ShotPath("hud_taptoplay.png").string()));
  ui->Close_ScreenTapToPlay();
  ui->ScreenBlocker_Tutorial->SetActive(true);
  Frame(2);
  ASSERT_TRUE(eng::Display::SavePng(ShotPath("hud_tutorial.png").string()));
}

}  // namespace
