// What the boards look like: rendered headless and probed where the look matters. With
// MB_SHOTS set to a folder the frames are also written there as PNG files.
#include <cstdlib>
#include <filesystem>

#include "engine/log.h"
#include "path_merge_fixture.h"

namespace {

class PathMergeLook : public PathMergeTest {
 protected:
  void Shot(const std::string& name) {
    ASSERT_TRUE(eng::Display::RenderFrame());
    if (const char* folder = std::getenv("MB_SHOTS")) {
      ASSERT_TRUE(eng::Display::SavePng((std::filesystem::path(folder) / (name + ".png")).string()));
    }
  }
  static eng::Color At(eng::Vector2 canvasPoint) {
    return eng::Display::ReadPixel(static_cast<int>(canvasPoint.x), static_cast<int>(canvasPoint.y));
  }
  static bool Golden(eng::Color c) { return c.r > 0.85f && c.b < 0.7f && c.r - c.b > 0.3f; }
  static bool Reddish(eng::Color c) { return c.r > 0.75f && c.g < 0.55f && c.b < 0.55f; }

  static std::shared_ptr<GameState> Sample() {
    return Saved({"1 . . . . . 2048",
                  ". 2 . 4 . . 512",
                  ". . 8 . . . 128",
                  ". 16 . . 32 . .",
                  "64 . . . . . .",
                  "4 . 256 . 1024 . .",
                  "8 8 8 . . . 2"},
                 {1, 4, 8});
  }
};

TEST_F(PathMergeLook, ThePickedBrickPulsesInAGoldenRim) {
  GameController* board = MakeBoard(false, Sample());
  const float halfCell = board->GetCellSize().x * 0.5f;
  // just inside the cell's edge, outside the tile: the rim shows only round the picked brick
  const eng::Vector2 pickedRim = CanvasOf(board, {2, 4}) + eng::Vector2{-halfCell + 2.f, 0.f};
  const eng::Vector2 otherRim = CanvasOf(board, {3, 5}) + eng::Vector2{-halfCell + 2.f, 0.f};
  Shot("square_start");
  EXPECT_FALSE(Golden(At(pickedRim)));
  Tap(board, {2, 4});
  Seconds(0.3f);
  Shot("square_selected");
  EXPECT_TRUE(Golden(At(pickedRim)));
  EXPECT_FALSE(Golden(At(otherRim)));
  Tap(board, {6, 3});
  Seconds(0.15f);
  Shot("square_moving");
  EXPECT_FALSE(Golden(At(pickedRim)));
  Settle(board);
  Shot("square_settled");
}

TEST_F(PathMergeLook, MergesPopAndDropCoins) {
  GameController* board = MakeBoard(false, Sample());
  board->coinProbability = 1.f;
  rng = ScriptedRandom({}, {0.f});
  Move(board, {2, 4}, {3, 0});
  Seconds(0.45f);
  Shot("square_merging");
  for (int i = 0; i < 60 && !eng::GameObject::Find("CoinVFX"); ++i) Frame();
  ASSERT_NE(eng::GameObject::Find("CoinVFX"), nullptr);
  Seconds(0.3f);
  Shot("square_coin");
  Settle(board);
  EXPECT_EQ(board->Numbers()[Vector2Int(3, 0)], 32);
}

TEST_F(PathMergeLook, HexagonsInterlockWithOddColumnsRaised) {
  GameController* board = MakeBoard(true, Sample());
  Tap(board, {2, 4});
  Seconds(0.3f);
  Shot("hex_selected");
  const eng::Vector2 cell = board->GetCellSize();
  // A fifth of a cell above the board's bottom: inside the even column's brick, below the
  // raised odd column's one (the bottom row holds 8s at x = 0, 1 and 2).
  const eng::Vector2 even = CanvasOf(board, {0, 0}) + eng::Vector2{0.f, cell.y * 0.3f};
  const eng::Vector2 odd = CanvasOf(board, {1, 0}) + eng::Vector2{0.f, cell.y * 0.8f};
  const auto warm = [](eng::Color c) { return c.r - c.b > 0.3f; };
  EXPECT_TRUE(warm(At(even)));
  EXPECT_FALSE(warm(At(odd)));
  EXPECT_TRUE(warm(At(odd - eng::Vector2{0.f, cell.y * 0.5f}))) << "half a cell higher";

  // the brick boxed in at the corner: the warning shows over the board
  const eng::Vector2 middle = board->fieldTransform->transform()->position();
  const eng::Vector2 warningAt{middle.x + 60.f, static_cast<float>(eng::Display::height()) - middle.y};
  EXPECT_FALSE(Reddish(At(warningAt)));
  Tap(board, {0, 0});
  Tap(board, {5, 5});
  Seconds(0.3f);
  Shot("hex_nopath");
  EXPECT_TRUE(Reddish(At(warningAt)));
  Seconds(2.f);
  Shot("hex_after_warning");
  EXPECT_FALSE(Reddish(At(warningAt)));
}

}  // namespace

namespace {

TEST_F(PathMergeLook, BricksWearTheThemesOfTheirOwnGame) {
  eng::Debug::BeginCapture();
  GameController* board = MakeBoard(true, Sample());
  EXPECT_FALSE(eng::Debug::CapturedContains("[ThemesCollection]"));
  EXPECT_FALSE(eng::Debug::CapturedContains("[ThemeController]"));
  eng::Debug::EndCapture();
  Frame();  // the bricks' first frame: they follow the theme from now on
  ThemeController& themes = ThemeController::Instance();
  EXPECT_EQ(themes.currentGameId, kHexId);
  ASSERT_EQ(themes.themes.size(), 42u);
  themes.SetCurrentTheme(7);
  const ThemePreset& theme = *themes.CurrentTheme();
  EXPECT_EQ(theme.name, "Theme-7");
  const NumberedBrick* eight = board->field[Vector2Int(2, 4)].get();
  const NumberedBrick* big = board->field[Vector2Int(6, 6)].get();  // 2048: the last colour
  EXPECT_EQ(eight->sprite->color, theme.spriteColors[3]);
  EXPECT_EQ(eight->label->color, theme.labelColors[3]);
  EXPECT_EQ(big->sprite->color, theme.spriteColors[11]);
  EXPECT_EQ(board->nextBricks[0]->sprite->color, theme.spriteColors[0]);
  Frame();
  Shot("hex_theme7");
}

}  // namespace
