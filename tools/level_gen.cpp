// Writes the fifty journey level assets into data/Levels/Level_<n>.json.
//
// Every level is 5 x 7 cells, which fits each board that reads levels (the countdown board is 5
// columns by 7 rows, the block board is larger). Its goal is one the readers all win by: stars
// on an open board, stars among fixed blocks, or a score among fixed blocks. Goals, fixed blocks
// and loose items grow slowly with the level. Blocks rest on the bottom rows and stack without
// gaps (the countdown board has gravity), never reach its warning rows, and no two blocks of a
// kind with the same colour touch. Loose items use colours 1..4, which both readers place.
// The layout is random but fixed: each level has its own seed.
//
// usage: level_gen [out_dir]   (default data/Levels)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kLevels = 50;
constexpr int kWidth = 5, kHeight = 7;
constexpr int kFixedRows = 2;  // fixed blocks stand in rows 0..1
constexpr int kStackRows = 3;  // nothing above row 2

struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  int Int(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

enum Type { None = 0, Item = 2, ItemFixed = 3 };
struct Cell {
  int type = None;
  int color = 0;
};

struct Plan {
  std::string goal;
  int count;
  int fixed, loose, moves, colors, starStep;
};

Plan PlanFor(int n) {
  static const char* const cycle[] = {"FixedBlocks_w_StarGoal", "EmptyStarGoal", "FixedBlocks_w_ScoreGoal",
                                      "FixedBlocks_w_StarGoal", "EmptyStarGoal"};
  Plan p;
  p.goal = n <= 3 ? "EmptyStarGoal" : cycle[(n - 4) % 5];
  const bool withFixed = p.goal != "EmptyStarGoal";
  const int stars = 2 + (n * 9) / kLevels;  // 2 at the start, 11 at level 50
  if (p.goal == "FixedBlocks_w_ScoreGoal")
    p.count = 500 + 50 * (n - 1);
  else
    p.count = withFixed ? std::max(2, stars - 1) : stars;
  p.fixed = withFixed ? std::min(2 + (n - 4) / 7, 8) : 0;
  p.loose = n == 1 ? 0 : std::min(1 + (n - 2) / 8, 6);
  p.moves = 20 + (n - 1) / 10 * 2;
  p.colors = n <= 10 ? 4 : n <= 30 ? 5 : 6;
  p.starStep = 100 + 25 * (n - 1);
  return p;
}

bool Clashes(const std::vector<Cell>& grid, int x, int y, int type, int color) {
  const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
  for (int d = 0; d < 4; ++d) {
    const int nx = x + dx[d], ny = y + dy[d];
    if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight) continue;
    const Cell& c = grid[static_cast<size_t>(nx + ny * kWidth)];
    if (c.type == type && c.color == color) return true;
  }
  return false;
}

// Puts `count` blocks of a type on top of the column stacks, below `maxRow`.
void Place(std::vector<Cell>& grid, std::vector<int>& heights, Rng& rng, int count, int type, int maxRow,
           int minColor, int maxColor) {
  for (int i = 0; i < count; ++i) {
    std::vector<int> columns;
    for (int x = 0; x < kWidth; ++x)
      if (heights[static_cast<size_t>(x)] < maxRow) columns.push_back(x);
    if (columns.empty()) return;
    const int x = columns[static_cast<size_t>(rng.Int(static_cast<int>(columns.size())))];
    const int y = heights[static_cast<size_t>(x)];
    int color = minColor + rng.Int(maxColor - minColor + 1);
    for (int tries = 0; tries < 8 && Clashes(grid, x, y, type, color); ++tries)
      color = color == maxColor ? minColor : color + 1;
    grid[static_cast<size_t>(x + y * kWidth)] = Cell{type, color};
    ++heights[static_cast<size_t>(x)];
  }
}

std::string LevelJson(int n) {
  const Plan p = PlanFor(n);
  Rng rng(static_cast<uint32_t>(n));
  std::vector<Cell> grid(kWidth * kHeight);
  std::vector<int> heights(kWidth, 0);
  // Fixed dice show faces 1..6; from level 20 on a few are the top face (colour 0) as well.
  Place(grid, heights, rng, p.fixed, ItemFixed, kFixedRows, n >= 20 ? 0 : 1, 6);
  Place(grid, heights, rng, p.loose, Item, kStackRows, 1, 4);

  std::string s = "{\n";
  s += "  \"num\": " + std::to_string(n) + ",\n";
  s += "  \"moves\": " + std::to_string(p.moves) + ",\n";
  s += "  \"colors\": " + std::to_string(p.colors) + ",\n";
  s += "  \"size\": {\"x\": " + std::to_string(kWidth) + ", \"y\": " + std::to_string(kHeight) + "},\n";
  s += "  \"stars\": {\"values\": [" + std::to_string(p.starStep) + ", " + std::to_string(2 * p.starStep) + ", " +
       std::to_string(3 * p.starStep) + "]},\n";
  s += "  \"targets\": [{\"index\": 0, \"target\": \"" + p.goal + "\", \"count\": {\"values\": [" +
       std::to_string(p.count) + "]}}],\n";
  s += "  \"Blocks\": [\n";
  for (int y = 0; y < kHeight; ++y) {
    s += "    ";
    for (int x = 0; x < kWidth; ++x) {
      const Cell& c = grid[static_cast<size_t>(x + y * kWidth)];
      if (c.type == None)
        s += "{}";
      else
        s += "{\"type\": " + std::to_string(c.type) + ", \"color\": " + std::to_string(c.color) + "}";
      if (x + 1 < kWidth || y + 1 < kHeight) s += x + 1 < kWidth ? ", " : ",";
    }
    s += "\n";
  }
  s += "  ]\n}\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path out = argc > 1 ? argv[1] : "data/Levels";
  std::filesystem::create_directories(out);
  for (int n = 1; n <= kLevels; ++n) {
    const std::filesystem::path file = out / ("Level_" + std::to_string(n) + ".json");
    std::ofstream f(file, std::ios::binary);
    f << LevelJson(n);
    if (!f) {
      std::fprintf(stderr, "level_gen: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  std::printf("level_gen: %d levels in %s\n", kLevels, out.string().c_str());
  return 0;
}
