// What the boards look like: rendered headless and probed. With MB_SHOTS set to a folder the
// frames are also written there as PNG files.
#include <cstdlib>
#include <filesystem>

#include "path_merge_fixture.h"

namespace {

class PathMergeLook : public PathMergeTest {
 protected:
  void Shot(const std::string& name) {
    ASSERT_TRUE(eng::Display::RenderFrame());
    if (const char* folder = std::getenv("MB_SHOTS"))
      ASSERT_TRUE(eng::Display::SavePng((std::filesystem::path(folder) / (name + ".png")).string()));
  }
  eng::Color At(eng::Vector2 p) { return eng::Display::ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

TEST_F(PathMergeLook, SquareBoard) {
  GameController* board = MakeBoard(false, Saved({"1 . . . . . 2048",
                                                  ". 2 . 4 . . 512",
                                                  ". . 8 . . . 128",
                                                  ". 16 . . 32 . .",
                                                  "64 . . . . . .",
                                                  ". . 256 . 1024 . .",
                                                  "8 8 8 . . . 2"},
                                                 {1, 4, 8}));
  Tap(board, {2, 4});
  Seconds(0.3f);
  Shot("square_selected");
  Tap(board, {6, 3});
  Seconds(0.15f);
  Shot("square_moving");
  Settle(board);
  Shot("square_settled");
}

TEST_F(PathMergeLook, HexBoard) {
  GameController* board = MakeBoard(true, Saved({"1 . . . . . 2048",
                                                 ". 2 . 4 . . 512",
                                                 ". . 8 . . . 128",
                                                 ". 16 . . 32 . .",
                                                 "64 . . . . . .",
                                                 "4 . 256 . 1024 . .",
                                                 "8 8 8 . . . 2"},
                                                {1, 4, 8}));
  Tap(board, {2, 4});
  Seconds(0.3f);
  Shot("hex_selected");
  // boxed in: the warning
  Tap(board, {0, 0});
  Tap(board, {5, 5});
  Seconds(0.3f);
  Shot("hex_nopath");
  Settle(board);
}

}  // namespace
