// "3_Play" built headless: what the player sees of the board and the booster row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/game_data.h"
#include "engine/display.h"
#include "play_fixture.h"

namespace {

class PlayScreen : public PlaySceneTest {};

TEST_F(PlayScreen, TheBoardSitsCentredOnItsPanelWithTheBoostersAlongTheBottom) {
  UserProgress& progress = UserProgress::Current();
  progress.SetBooster_1(3);
  progress.SetBooster_2(1);
  GameData::SetDarkModeOff(true);  // the light colours, whose contrasts this reads
  Load(0);
  TemplateBoard* board = Board();
  ASSERT_NE(board, nullptr);
  const int numbers[5][5] = {{1, 2, 0, 3, 1}, {2, 4, 2, 0, 0}, {0, 3, 5, 1, 0}, {0, 0, 2, 0, 0}, {0, 0, 0, 0, 0}};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      if (numbers[y][x]) board->Spawn({x, y}, numbers[y][x]);
  Seconds(0.5f);

  // the board fills the panel's inner area, centred on the screen's width
  eng::Vector2 corners[4];
  board->fieldTransform->GetWorldCorners(corners);
  const float inner = PlayScene::kBoardSize - 2 * PlayScene::kBoardInset;
  EXPECT_NEAR(corners[2].x - corners[0].x, inner, 0.5f);
  EXPECT_NEAR(corners[2].y - corners[0].y, inner, 0.5f);
  EXPECT_NEAR((corners[0].x + corners[2].x) / 2, 540.f, 0.5f);
  EXPECT_NEAR((corners[0].y + corners[2].y) / 2, 1920.f - PlayScene::kBoardCentre.y + PlayScene::kBoardLift, 0.5f);

  const std::filesystem::path png = dir / "play.png";
  ASSERT_TRUE(eng::Display::SavePng(png.string()));
  EXPECT_GT(std::filesystem::file_size(png), 10000u);
  if (const char* keep = std::getenv("MB_SCREENSHOT_DIR")) eng::Display::SavePng((std::filesystem::path(keep) / "play_scene.png").string());

  // what the pixels say: a pale panel around the board, the coloured bricks on it, white
  // round booster faces with their badges, and the backdrop behind it all
  auto lum = [](eng::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  const eng::Color panel = eng::Display::ReadPixel(static_cast<int>(PlayScene::kBoardCentre.x - PlayScene::kBoardSize / 2 + 30),
                                                  static_cast<int>(PlayScene::kBoardCentre.y));
  EXPECT_GT(lum(panel), 0.9f);
  const eng::Vector2 brick = Cell(2, 2);  // a 5
  const eng::Color five = eng::Display::ReadPixel(static_cast<int>(brick.x) - 60, static_cast<int>(brick.y) + 60);
  EXPECT_GT(std::abs(five.r - five.b) + std::abs(five.g - five.b), 0.1f) << "a brick shows its colour";
  const eng::Vector2 booster = BoosterAt(2);
  const eng::Color face = eng::Display::ReadPixel(static_cast<int>(booster.x) - 70, static_cast<int>(booster.y));
  EXPECT_GT(lum(face), 0.9f);
  // the empty stock of the third booster wears the green "+" badge, the first its red count
  const eng::Color plus = eng::Display::ReadPixel(static_cast<int>(booster.x) + 68 - 20, static_cast<int>(booster.y) - 68);
  EXPECT_GT(plus.g, plus.r);
  const eng::Vector2 first = BoosterAt(0);
  const eng::Color count = eng::Display::ReadPixel(static_cast<int>(first.x) + 68 - 20, static_cast<int>(first.y) - 68);
  EXPECT_GT(count.r, count.g);

  // a booster waiting for its target dims the screen; the lifted board and button stay bright
  const eng::Color backdrop = eng::Display::ReadPixel(40, 200);
  const eng::Color hammer = eng::Display::ReadPixel(static_cast<int>(BoosterAt(1).x) - 70, static_cast<int>(BoosterAt(1).y));
  Tap(BoosterAt(0));
  Seconds(0.2f);
  ASSERT_TRUE(eng::Display::SavePng(png.string()));
  if (const char* keep = std::getenv("MB_SCREENSHOT_DIR"))
    eng::Display::SavePng((std::filesystem::path(keep) / "play_scene_booster.png").string());
  EXPECT_LT(lum(eng::Display::ReadPixel(40, 200)), lum(backdrop) - 0.3f);
  EXPECT_LT(lum(eng::Display::ReadPixel(static_cast<int>(BoosterAt(1).x) - 70, static_cast<int>(BoosterAt(1).y))),
            lum(hammer) - 0.3f);
  const eng::Color stillFive = eng::Display::ReadPixel(static_cast<int>(brick.x) - 60, static_cast<int>(brick.y) + 60);
  EXPECT_NEAR(lum(stillFive), lum(five), 0.02f);
  EXPECT_GT(lum(eng::Display::ReadPixel(static_cast<int>(first.x) - 70, static_cast<int>(first.y))), 0.9f);
}

}  // namespace
