// Renders the play screen headless and checks it draws what the player should see.
#include <filesystem>

#include "core/game_data.h"
#include "play/combo_effect_text.h"
#include "play/hud_fixture.h"

namespace {

// Shots are kept where MB_SHOT_DIR points, else in the test's own folder.
class HudLook : public PlayTest {
 protected:
  static float Lum(eng::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
  std::filesystem::path ShotPath(const std::string& name) const {
    const char* out = std::getenv("MB_SHOT_DIR");
    return out ? std::filesystem::path(out) / name : dir / name;
  }
};

TEST_F(HudLook, ClassicScreenShowsScoreHeaderBoardAndTray) {
  GameData::SetDarkModeOff(true);  // the light colours, whose contrasts this reads
  OpenPlay(0, {{0, 2, 3, 0, 1}, {1, 4, 2, 2, 0}, {0, 3, 5, 1, 4}, {2, 0, 1, 3, 0}, {6, 1, 0, 2, 3}});
  ui->textCurrentLevel->text = "Lv.12";
  ui->textCurrentLevel->gameObject()->SetActive(true);
  Frame(30);
  ASSERT_TRUE(eng::Display::SavePng(ShotPath("hud_classic.png").string()));
  EXPECT_GT(Lum(eng::Display::ReadPixel(600, 190)), 0.85f);  // the top-score pill
  const eng::Color ribbon = eng::Display::ReadPixel(440, 364);  // the caption's ribbon, in the theme's ink
  EXPECT_LT(Lum(ribbon), 0.6f);
  EXPECT_GT(ribbon.r, ribbon.b);
}

}  // namespace

namespace {

TEST_F(HudLook, FeedbackShotShowsCommentBannerAndOffer) {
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
  const eng::Color banner = eng::Display::ReadPixel(300, 930);  // the pink x3 ribbon over the board
  EXPECT_GT(banner.r, banner.g + 0.2f);
  const eng::Color top = eng::Display::ReadPixel(540, 12);  // the violet glow of the daily challenge
  EXPECT_GT(top.b, top.g + 0.1f);
}

TEST_F(HudLook, TapToPlayAndTutorialScreens) {
  OpenPlay(3);
  ui->Open_ScreenTapToPlay();
  Frame(2);
  ASSERT_TRUE(eng::Display::SavePng(ShotPath("hud_taptoplay.png").string()));
  EXPECT_LT(Lum(eng::Display::ReadPixel(100, 1500)), 0.75f);  // dimmed behind the call to play
  ui->Close_ScreenTapToPlay();
  ui->ScreenBlocker_Tutorial->SetActive(true);
  Frame(2);
  ASSERT_TRUE(eng::Display::SavePng(ShotPath("hud_tutorial.png").string()));
}

}  // namespace
