// A merge game in the real play scene, with the overlay: the board fills the HUD's panels and
// captions through the HUD, and the whole screen renders.
#include <filesystem>

#include "app/game_scenes.h"
#include "engine/display.h"
#include "hud_fixture.h"
#include "modes/merge/game_controller_merged.h"
#include "board/set_theme_color.h"
#include "engine/camera.h"
#include "engine/graphic.h"
#include "play/ctr_ui.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"

namespace {

class MergeGameHud : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    RegisterGameScenes();
    eng::SceneManager::Register(Data::scene_home, [] {});
    PlayManager::Instance();
    Frame();
  }
  CtrUI* Open(int gameMode) {
    GameManager::Instance()->game_mode = gameMode;
    PlayManager::Instance()->LoadScene(Data::scene_play);
    Seconds(1.f);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneName(), Data::scene_play);
    return CtrUI::instance();
  }
  BaseGameController* Board() const { return BaseGameController::Current(); }
};

TEST_F(MergeGameHud, ClassicBoardShowsItsCaptionThroughTheHud) {
  GameData::SetBestStageLevel(12);
  CtrUI* hud = Open(0);
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(dynamic_cast<GameController_Merged*>(Board()), nullptr);
  EXPECT_TRUE(hud->textCurrentLevel->gameObject()->activeSelf());
  EXPECT_EQ(hud->textCurrentLevel->text, "Lv.12");
  EXPECT_FALSE(hud->textCurrentLevel_Daily->gameObject()->activeSelf());
  EXPECT_FALSE(hud->Panel_Best->activeSelf());
  // every board start waits behind the tap-to-play screen; a tap lets the player in
  EXPECT_TRUE(hud->ScreenTapToPlay->activeSelf());
  Tap({540, 1000});
  EXPECT_FALSE(hud->ScreenTapToPlay->activeSelf());
}

// The caption names the day played; nothing else on the screen says it again.
TEST_F(MergeGameHud, DailyChallengeNamesItsDayOnce) {
  GameManager::Instance()->dayMM_DailyChallenge = "March 16";
  CtrUI* hud = Open(1);
  EXPECT_TRUE(hud->textCurrentLevel_Daily->gameObject()->activeSelf());
  EXPECT_EQ(hud->textCurrentLevel_Daily->text, "DAILY CHALLENGE\nMarch 16, 2026");
  EXPECT_FALSE(hud->textCurrentLevel->gameObject()->activeSelf());
  std::vector<std::string> dates;
  for (const eng::Text* t : eng::Object::FindObjectsOfType<eng::Text>())
    if (t->gameObject()->activeInHierarchy() && t->text.find("March 16") != std::string::npos) dates.push_back(t->gameObject()->name);
  EXPECT_EQ(dates, std::vector<std::string>{"textCurrentLevel_Daily"});
}

TEST_F(MergeGameHud, TutorialHidesThePauseButtonAndTheBoosters) {
  CtrUI* hud = Open(3);
  EXPECT_FALSE(hud->ButtonPause->activeSelf());
  EXPECT_FALSE(hud->Boosters_Panel->activeSelf());
}

// The tutorial opens on its intro, not on tap to play; the intro's tap opens the board to the
// player's fingers: a drag of the first piece lands on the board.
TEST_F(MergeGameHud, TheTutorialIntroIsShownAndItsTapStartsTheBoard) {
  CtrUI* hud = Open(3);
  auto* board = dynamic_cast<GameController_Merged*>(Board());
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(hud->ScreenBlocker_Tutorial->activeSelf());
  EXPECT_FALSE(hud->ScreenTapToPlay->activeSelf());
  EXPECT_TRUE(board->isPopup);
  EXPECT_FALSE(board->isTapToPlay);

  Tap({540, 400});
  EXPECT_FALSE(hud->ScreenBlocker_Tutorial->activeSelf());
  EXPECT_FALSE(hud->ScreenBlocker->activeSelf());
  EXPECT_FALSE(board->isPopup);
  Seconds(0.5f);

  const std::vector<int> before = board->Board().field.cells;
  eng::Vector2 corners[4];
  board->fieldTransform->GetWorldCorners(corners);
  const eng::Vector2 cell = board->GetWorldBrickSize();
  // the middle of the board's lowest row, with the piece riding above the finger
  eng::Vector2 target = eng::Input::ScreenToCanvas({(corners[0].x + corners[2].x) * 0.5f, corners[0].y + cell.y * 0.5f});
  target.y += board->nextBrickController->verticalOffset;
  const eng::Vector2 home = eng::Input::ScreenToCanvas(board->nextBrickController->transform()->position());
  eng::Input::InjectPointerDown(home);
  Frame();
  eng::Input::InjectPointerMove({home.x + 30, home.y - 30});
  Frame();
  eng::Input::InjectPointerMove(target);
  Seconds(0.3f);
  eng::Input::InjectPointerUp(target);
  Frame();
  EXPECT_NE(board->Board().field.cells, before);
}

// Every board start turns dark mode on (the first tutorial plays light): then the whole play
// screen is dark, not only the empty cells: background, camera, the board's panel, the cards
// and the ink on them.
TEST_F(MergeGameHud, DarkModeDressesTheWholePlayScreen) {
  struct Case {
    int gameMode;
    bool dark;
  } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameMode);
    Open(c.gameMode);
    ASSERT_EQ(!GameData::DarkModeOff(), c.dark);
    eng::GameObject* canvas = eng::GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto colour = [&](const std::string& path) {
      eng::Transform* t = canvas->transform()->Find(path);
      EXPECT_NE(t, nullptr) << path;
      eng::Graphic* g = t ? t->gameObject()->GetComponent<eng::Graphic>() : nullptr;
      return g ? g->color : eng::Color(-1, -1, -1, -1);
    };
    const eng::Color field(0.83f, 0.83f, 0.83f, 0.1f);
    const eng::Color background = colour("Background");
    const eng::Color panel = colour("Board/Panel");
    eng::GameObject* top = eng::GameObject::Find("TopScore");
    ASSERT_NE(top, nullptr);
    const eng::Color card = top->transform()->Find("Face")->GetComponent<eng::Graphic>()->color;
    const eng::Color camera = eng::Camera::main()->backgroundColor;
    const ThemePreset& theme = *ThemeController::Instance().currentTheme;
    if (c.dark) {
      EXPECT_EQ(background, SetThemeColor::DarkBackground(c.gameMode));
      EXPECT_EQ(camera, SetThemeColor::DarkBackground(c.gameMode));
      EXPECT_EQ(panel, field);
      EXPECT_EQ(card, field);
    } else {
      EXPECT_EQ(background, theme.backgroundColor);
      EXPECT_EQ(camera, theme.backgroundColor);
      EXPECT_EQ(panel, eng::Color::FromRGBA8(0xff, 0xff, 0xff).WithAlpha(0.96f));
      EXPECT_EQ(card.a, 0.94f);
    }
    // the score's ink follows the theme in both
    eng::GameObject* scoreText = eng::GameObject::Find("TextScore");
    EXPECT_EQ(scoreText->GetComponent<eng::Graphic>()->color, theme.text);
    // its lift: a light glint on the light screen, a dark drop on the dark one
    EXPECT_EQ(scoreText->GetComponent<eng::Shadow>()->effectColor.r < 0.5f, c.dark);
    PlayManager::Instance()->LoadScene(Data::scene_home);
    Seconds(1.f);
  }
}

TEST_F(MergeGameHud, MergeGameScreenShot) {
  UserProgress::Current().SetCoins(1250);
  UserProgress::Current().SetBooster_1(3);
  UserProgress::Current().SetBooster_2(2);
  GameData::SetBestStageLevel(4);
  CtrUI* hud = Open(0);
  Tap({540, 1000});
  hud->ShowScoreComment(3);
  Seconds(0.25f);
  const std::filesystem::path png = dir / "merge_game.png";
  ASSERT_TRUE(eng::Display::SavePng(png.string()));
  if (const char* keep = std::getenv("MB_SHOT_DIR"))
    eng::Display::SavePng((std::filesystem::path(keep) / "hud_merge_game.png").string());
  EXPECT_GT(std::filesystem::file_size(png), 10000u);
}

}  // namespace
