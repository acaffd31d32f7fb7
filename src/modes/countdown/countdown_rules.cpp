/*
 * Computes the board's rules from plain arguments, without touching the scene. Randomness comes in
 * through the RandomSource parameter, so the same sequence of draws gives the same pieces and
 * opening row, and changing the number or order of draws changes the results after it. The
 * controller asks for the size of a piece first and for its faces afterwards, and uses the other
 * functions for landing spots, fall speed and the check of a saved record. What is written back
 * goes through reference parameters: the chance of larger pieces and the reason a record is
 * refused.
 */
#include "modes/countdown/countdown_rules.h"

#include <algorithm>
#include <cstdint>

#include "board/game_state_2048_bricks.h"

namespace CountdownRules {

namespace {
// Uniform 1..n.
int Roll(RandomSource& random, int n) { return random.Range(1, n + 1); }

// g of the face draws: 1..5 until the game has earned six stars, then 1..6.
int Early(int stars, RandomSource& random) { return Roll(random, stars <= 5 ? 5 : 6); }
}  // namespace

// Each die beyond the target adds one step. Plain faces step by 1, so three 3s make 5 and two 7s
// make 8. A star die steps by the stars it pays: three 8s give 8 + 2 * 2 = 12, worth 6 stars, the
// sum of what the three would have paid.
int MergedFace(int face, int groupSize) {
  const int step = face <= kHighestPlainFace ? 1 : face - 6;
  return face + (groupSize - 1) * step;
}

// The target itself earns nothing, so a group of one scores 0. Three dice making a 4 give 10 * 4 *
// 2 = 80; two dice making a 9 give (900 - 600) * 1 = 300, which is 100 for each of its three
// stars.
int MergePoints(int newFace, int groupSize) {
  const int extra = groupSize - 1;
  if (newFace <= 0) return 0;
  if (newFace <= 6) return 10 * newFace * extra;
  if (newFace == kHighestPlainFace) return 100 * extra;
  return (100 * newFace - 600) * extra;
}

// Draws all the faces first, then deals them by removing a random entry for each column, so no
// drawn face is used twice. The first draw can only be 1, which puts at least one 1 in the row.
std::vector<int> ClassicOpeningRow(int width, RandomSource& random) {
  std::vector<int> faces;
  for (int k = 1; k <= width; ++k) faces.push_back(Roll(random, k));
  std::vector<int> row;
  for (int x = 0; x < width; ++x) {
    const int i = random.Range(0, static_cast<int>(faces.size()));
    row.push_back(faces[static_cast<std::size_t>(i)]);
    faces.erase(faces.begin() + i);
  }
  return row;
}

// Draws a candidate size and then cuts it down by what stands in the centre column, where the
// piece will appear. Both branches return 1 when the piece about to fall has two or more dice, so
// large pieces do not follow each other.
int PieceSize(const PieceSizeInput& in, int& doubleDiceChance, RandomSource& random) {
  switch (in.gameMode) {
    case 0: {
      const int s = in.stageLevel;
      if (s < 11) return 1;
      int candidate = 1;
      // The percentage equals the stage, up to 20. At stage 40 a double comes up in 20 of 100
      // draws, and a second roll turns 10 of 100 of the rest into a triple, about 8 in 100 overall
      // before the column is considered.
      if (Roll(random, 100) <= std::min(s, 20))
        candidate = in.row3 && in.row4 ? 1 : 2;
      else if (s >= 31)
        candidate = Roll(random, 100) <= std::min(s - 4, 10) ? 3 : 1;
      if (in.countCurrentBrick >= 2) candidate = 1;
      if (!in.row2) return candidate;
      // With the stack above row 2 the roll no longer matters: the size follows from rows 3 and 4
      // alone, and a double is chosen when both are free.
      if (in.topFilledBlocks_y > 2) {
        if (in.row3) return 1;
        candidate = in.row4 ? 1 : 2;
      }
      if (in.countCurrentBrick >= 2) return 1;
      return candidate == 3 ? 2 : candidate;
    }
    case 1:
    case 2: {
      if (in.countCurrentBrick >= 2) return 1;
      int& v = doubleDiceChance;
      // The chance of more than one die is twice the stored value: 15 gives 30 in 100. A stored 40
      // would give 80, so p becomes 60 and the caller's value is set to 30. At 0 the roll of
      // 1..100 is above p each time, and the piece is single.
      int p = 2 * v;
      if (p > 60) {
        p = 60;
        v = 30;
      } else if (p < 0) {
        p = 0;
        v = 0;
      }
      if (Roll(random, 100) > p) return 1;
      int candidate;
      // A second roll splits the larger pieces. With a stored 15, a triple is tried in 15 of 100
      // of them, and the others become doubles if rows 3 and 4 are free.
      if (Roll(random, 100) <= std::min(v, 30))
        candidate = in.row3 ? 1 : 3;
      else
        candidate = !in.row3 && !in.row4 ? 2 : 1;
      if (in.topFilledBlocks_y > 2) {
        if (in.row3) return 1;
        candidate = in.row4 ? 1 : 2;
      }
      if (candidate == 3 && in.row2) candidate = 2;
      // the rising board brings single dice only
      if (in.gameMode == 2 && in.journeyGoalKind == 5) return 1;
      return candidate;
    }
    default:
      return 1;
  }
}

// The draw for g is made even where the mode ignores it, so a change that skips it would shift the
// later results of a seeded source.
int BottomFace(int gameMode, int stars, RandomSource& random) {
  const int g = Early(stars, random);
  if (gameMode == 0) return Roll(random, 4);
  if (gameMode == 3) return 5;
  return g;
}

int SecondFace(int gameMode, int stars, RandomSource& random) {
  const int g = Early(stars, random);
  return gameMode == 0 ? Roll(random, 5) : g;
}

int TopFace(int gameMode, int stars, RandomSource& random) {
  const int g = Early(stars, random);
  return gameMode == 0 ? Roll(random, 6) : g;
}

// The goal rises by one every second stage: 4 at stages 1 and 2, 5 at stage 3, 20 at stage 34.
// Experience is wrapped by the unclamped goal, so 7 at stage 3 leaves 2.
StageRules StageFor(int stageLevel, int stageExp) {
  StageRules r;
  r.stageLevel = stageLevel <= 0 ? 1 : stageLevel;
  r.stageExp = stageExp >= 1000 ? stageExp % 1000 : stageExp;
  if (r.stageExp < 0) r.stageExp = 0;
  int raw = r.stageLevel == 1 ? 4 : static_cast<int>((r.stageLevel - 1) * 0.5) + 4;
  if (raw < 1) raw = 4;
  r.stageExp %= raw;
  // past stage 34 the raw goal is above the bar's 20: the experience may stand at the bar's end
  r.max_Stage_Exp = std::clamp(raw, 4, 20);
  // no star number on this board: every face above the highest plain one is a star die
  r.numberForStars = kHighestPlainFace + 1;
  return r;
}

// Stage 1 has a base of 0.3; with 2 of 4 experience the band is 5, giving 0.3 + 0.6 = 0.9 cells
// per second. The base stops at 5 from stage 48, so the top speed is 6. Without a positive goal
// the band is 0.
float ClassicSpeed(int stageLevel, int stageExp, int maxStageExp) {
  const int s = stageLevel <= 0 ? 1 : stageLevel;
  const float base = std::min(0.1f * static_cast<float>(s) + 0.2f, 5.f);
  // a tenth of the goal per band, counted in whole numbers so a band edge is exact
  int band = 0;
  if (maxStageExp > 0 && stageExp > 0) band = std::min(stageExp * 10 / maxStageExp, 9);
  return base + 0.1f * static_cast<float>(band + 1);
}

// Uses no random source, so a date gives the same layout each time. Columns 0 and 4 share a, 1 and
// 3 share c, and 2 takes e, which makes the board mirror itself. With d = 1, m = 1, y = 2000 the
// first cell of a is 2000 % 17 = 11, which the last pass empties for being above 7.
Grid<int> DailyLayout(int d, int m, int y, int width, int height) {
  int B;
  if (d <= 4) B = 11;
  else if (d <= 9) B = 10;
  else if (d <= 14) B = 9;
  else if (d <= 19) B = 8;
  else if (d <= 22) B = 7;
  else if (d <= 26) B = 6;
  else if (d <= 29) B = 5;
  else B = 4;
  const std::int32_t P = d * m * y;
  const std::int32_t S = d + m + y;
  auto V = [P, S](int k, int n) { return static_cast<int>((P + k * S) % n); };

  // Going down from row 3, a cell equal to the one above it (as that one stands) becomes R.
  auto topDown = [](int v[5], const int replacement[4]) {
    // Comparing against the already changed cell above matters: with 2 in rows 1 to 3 and another
    // value in row 4, row 3 stays, row 2 becomes the replacement 0, and row 1 keeps its 2. The
    // fifth value serves this comparison and is not placed on the board.
    for (int r = 3; r >= 0; --r)
      if (v[r] == v[r + 1]) v[r] = replacement[r];
  };
  const int zeros[4] = {0, 0, 0, 0};

  int a[5] = {V(0, B + 6), V(1, B + 5), V(2, B + 4), V(3, B + 5), V(4, B + 7)};
  for (int r = 0; r < 4; ++r)
    if (a[r] == 8) a[r] = 1;
  topDown(a, zeros);

  int c[5] = {V(1, B + 7), V(2, B + 6), V(3, B + 5), V(4, B + 6), V(5, B + 8)};
  topDown(c, zeros);
  // Keeps equal faces from standing side by side: c gives way to a here, and e gives way to c
  // further down.
  for (int r = 0; r < 4; ++r)
    if (c[r] == a[r]) c[r] = 0;

  int e[5] = {V(2, B + 8), V(3, B + 7), V(4, B + 6), V(5, B + 7), V(6, B + 9)};
  const int alternating[4] = {0, 1, 0, 1};
  topDown(e, alternating);
  for (int r = 0; r < 4; ++r)
    if (e[r] == c[r]) e[r] = alternating[r];
  // When both outer pairs are filled in row 3, the centre column is opened in rows 2 and 3.
  if (!(a[3] < 1 || c[3] < 1)) e[2] = e[3] = 0;

  Grid<int> g(width, height, 0);
  if (width < 5 || height < 5) return g;
  for (int r = 0; r < 4; ++r) {
    g[{0, r}] = g[{4, r}] = a[r];
    g[{1, r}] = g[{3, r}] = c[r];
    g[{2, r}] = e[r];
  }

  bool bottomFull = true;
  for (int x = 0; x < 5; ++x) bottomFull = bottomFull && g[{x, 0}] > 0;
  // A closed bottom row gets gaps, but just in columns with a die in row 1. The day picks the
  // first pair: d = 8 gives r = 2, the centre; the outer pairs are then tried on any day.
  if (bottomFull) {
    const int r = d % 3;
    if (g[{r, 1}] != 0) g[{r, 0}] = g[{4 - r, 0}] = 0;
    if (g[{1, 1}] != 0) g[{1, 0}] = g[{3, 0}] = 0;
    if (g[{0, 1}] != 0) g[{0, 0}] = g[{4, 0}] = 0;
  }

  // Puts a 1 on the board if none is left. With m = 5 and d = 10 it lands in column 2, row 2,
  // where the mirrored cell is the same one.
  if (std::find(g.cells.begin(), g.cells.end(), 1) == g.cells.end()) {
    const int col = m % 3, row = d % 4;
    g[{col, row}] = g[{4 - col, row}] = 1;
  }
  // only faces of plain dice stand on the board
  for (int& v : g.cells)
    if (v < 1 || v > kHighestPlainFace) v = 0;
  return g;
}

// For two dice over a top of 3 the spots mark rows 4, white, and 5, red. Over a top of 6, the
// first marks row 7 in red and the second, in row 8, is hidden. An empty column starts at row 0
// and gives no red spots.
std::vector<Spot> LandingSpots(int top, bool bottomEmpty, int dice) {
  std::vector<Spot> spots;
  const int first = bottomEmpty ? 0 : top + 1;
  for (int k = 0; k < dice; ++k) {
    Spot s;
    s.row = first + k;
    s.shown = s.row < kHiddenRow;
    s.red = !bottomEmpty && s.row >= kRedRow;
    s.alpha = k == 0 && dice == 1 ? 0.1f : 0.5f;
    if (!s.shown) s.red = false;
    spots.push_back(s);
  }
  return spots;
}

// Stops at the first failed test and leaves `why` untouched on success. LoadGame relies on it for
// the cell count, the faces and the range of the piece counts. Of the falling piece just the
// bottom die is tested, as no other comes back.
bool CanResume(const GameState2048Bricks& state, Vector2Int size, std::string& why) {
  const std::size_t cells = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
  auto face = [](int f) { return f >= 1 && f <= kMaxFace; };
  if (state.isGameOver) {
    why = "the game is over";
    return false;
  }
  if (state.field.empty() || state.field.size() != cells) {
    why = "its board has " + std::to_string(state.field.size()) + " cells, not " + std::to_string(cells);
    return false;
  }
  for (int f : state.field)
    if (f != 0 && !face(f)) {
      why = "its board holds the face " + std::to_string(f);
      return false;
    }
  if (state.numberOfCurrentBricks < 1 || state.numberOfCurrentBricks > 3 || state.numberOfNextBricks < 1 ||
      state.numberOfNextBricks > 3) {
    why = "its pieces hold " + std::to_string(state.numberOfCurrentBricks) + " and " +
          std::to_string(state.numberOfNextBricks) + " dice";
    return false;
  }
  const int next[3] = {state.nextBrick, state.nextBrick_1, state.nextBrick_2};
  for (int i = 0; i < state.numberOfNextBricks; ++i)
    if (!face(next[i])) {
      why = "its next piece shows the face " + std::to_string(next[i]);
      return false;
    }
  if (!face(state.currentBrick)) {
    why = "its falling die shows the face " + std::to_string(state.currentBrick);
    return false;
  }
  // the piece comes back at the top of the centre column
  const std::size_t spawn = static_cast<std::size_t>(size.x / 2) * static_cast<std::size_t>(size.y) +
                            static_cast<std::size_t>(size.y - 1);
  // Cells are stored column after column: on 5 x 7 the centre top cell (2, 6) has index 2 * 7 + 6
  // = 20.
  if (state.field[spawn] != 0) {
    why = "a die stands where the piece comes back";
    return false;
  }
  return true;
}

}  // namespace CountdownRules
