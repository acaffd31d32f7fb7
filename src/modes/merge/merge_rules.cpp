/*
 * Decides what happens on a merge board and when, without drawing anything: a drop or star check
 * changes the board and the game state at once and returns a list of timed events to play back
 * later. Drop checks the cells and hands the board to a DropRun, which works through a queue of
 * timed items until no merge, payment or explosion is left, then the next piece is drawn and the
 * game-over test made. Loading, continuing and boosters change the same board directly. A board
 * needs its next piece filled in before Drop will accept a move, and changes reach the saved state
 * through WriteBoard.
 */
#include "modes/merge/merge_rules.h"

#include <algorithm>
#include <queue>
#include <string>
#include <tuple>

#include "board/wave_algorithm.h"
#include "engine/log.h"
#include "engine/saturating.h"

// Works for each event kind through its own time member, so a new kind added to MergeEvent must
// have one too or this stops compiling.
float EventTime(const MergeEvent& e) {
  return std::visit([](const auto& ev) { return ev.time; }, e);
}

// Short walks wait so that all arrive together. With lockSteps 3 and a path of 1 cell the wait is
// 2: steps 0 and 1 give nothing and step 2 gives path[0]. An unknown walk index or a step past the
// end gives nothing as well.
std::optional<Vector2Int> MergeStepEvent::WalkTarget(std::size_t w, int s) const {
  if (w >= walks.size()) return std::nullopt;
  const auto& path = walks[w].path;
  const int wait = lockSteps - static_cast<int>(path.size());
  if (s < wait || s >= lockSteps) return std::nullopt;
  return path[static_cast<std::size_t>(s - wait)];
}

MergeRules::MergeRules(MergeRulesConfig config) : config_(config), geometry_(config.bricksCount, false) {}

MergeBoard MergeRules::NewBoard() const {
  MergeBoard board;
  board.field = Grid<int>(config_.bricksCount.x, config_.bricksCount.y, 0);
  return board;
}

// Below the last ordinary number the group size does not matter; from there on it does. With
// numberForStars 7, three 4s make a 5, but three 6s make 6 + 3 - 1 = 8, so bigger groups make
// higher star bricks.
int MergeRules::GetMergeNumberUpdate(int baseNumber, int mergedBlocks) const {
  if (baseNumber < config_.numberForStars - 1) return baseNumber + 1;
  return baseNumber + mergedBlocks - 1;
}

// The upper bound is exclusive: with numberForStars 7 the result is 1 to 5, so a number drawn here
// is at least two short of a star brick.
int MergeRules::GetRandomNumber(RandomSource& random) const {
  return random.Range(1, config_.numberForStars - 1);
}

bool MergeRules::IsCanPlaceBricks(const Grid<int>& field, int count) const {
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y)
      if (IsCanPlaceBricks(field, x, y, count)) return true;
  return false;
}

// For one brick a free cell is enough. Any other count gets the same test, a free cell with at
// least one free neighbour, which is exact for a pair but does not look for room for a third
// brick.
bool MergeRules::IsCanPlaceBricks(const Grid<int>& field, int x, int y, int count) const {
  const Vector2Int c{x, y};
  if (!field.Contains(c) || field[c] != 0) return false;
  if (count == 1) return true;
  const BoardGeometry geometry(field.Size(), false);
  for (const Vector2Int& n : geometry.GetAdjacentCoords(c))
    if (field[n] == 0) return true;
  return false;
}

// Fills board.nextBricks with a new piece, or with the saved one when given. The field must
// already be settled, because its free cells decide whether the piece is cut by one brick. A saved
// piece that is cut keeps its first numbers.
NextPieceResult MergeRules::SpawnNextBricks(MergeBoard& board, RandomSource& random,
                                            const std::vector<int>* saved) const {
  NextPieceResult result;
  int count = saved ? static_cast<int>(saved->size()) : random.Range(0, config_.nextBrickMaxCount) + 1;
  if (count > 1 && !IsCanPlaceBricks(board.field, count)) {
    --count;
    result.cut = true;
  }
  board.nextBricks.clear();
  const int lowest = 1, highest = config_.numberForStars - 2;
  for (int i = 0; i < count; ++i) {
    // the draw is made for a restored piece too, so the random sequence matches a fresh one
    int drawn = random.Range(lowest, highest + 1);
    auto taken = [&](int n) { return std::find(board.nextBricks.begin(), board.nextBricks.end(), n) != board.nextBricks.end(); };
    // Counts the values the piece does not hold yet. The redraw below would loop for ever if none
    // were left, so a repeat is then let through: with numberForStars 3 the only value is 1, and a
    // pair becomes 1 and 1.
    int free = 0;
    for (int n = lowest; n <= highest; ++n) free += !taken(n);
    while (free > 0 && taken(drawn)) drawn = random.Range(lowest, highest + 1);
    board.nextBricks.push_back(saved ? (*saved)[static_cast<std::size_t>(i)] : drawn);
  }
  result.numbers = board.nextBricks;
  return result;
}

// A lone brick sits in the centre. Otherwise index 0 goes left and any other index right, by the
// fixed offset plus the pivot's share of the width: 100 wide with pivot 0.5 adds 50 on each side.
eng::Vector2 MergeRules::NextBrickPosition(int i, int count, float brickWidth, float pivotX) {
  if (count <= 1) return {0, 0};
  const float s = i == 0 ? -1.f : 1.f;
  return {s * OffsetBetweenNextBricks + s * brickWidth * pivotX, 0};
}

// Judges the piece held in board.nextBricks, so it has to run after that piece is drawn. Testing
// before the draw would use a count of 0, which gets the test for a pair.
bool MergeRules::CheckGameOver(const MergeBoard& board) const {
  return !IsCanPlaceBricks(board.field, static_cast<int>(board.nextBricks.size()));
}

bool MergeRules::IsStarBrick(int number) const { return number >= config_.numberForStars && number <= kMaxNumber; }

// Each star brick found overwrites the one before, so the last in scan order pays: the highest x,
// then the highest y. With star bricks at (1, 4) and (3, 0), the one at (3, 0) is paid and the
// other is left out.
StarCheckResult MergeRules::CheckStarBricks(const Grid<int>& field) const {
  StarCheckResult result;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) {
      const int n = field[{x, y}];
      if (n == 0 || !IsStarBrick(n)) continue;
      result.found = true;
      result.paidCell = Vector2Int{x, y};
      result.paidNumber = n;
    }
  if (result.paidCell) result.stars = StarsFor(result.paidNumber);
  return result;
}

std::vector<StarLeftovers> MergeRules::ClearStarLeftovers(Grid<int>& field) const {
  std::vector<StarLeftovers> cleared;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) {
      const int n = field[{x, y}];
      if (n == 0 || !IsStarBrick(n)) continue;
      auto cells = BoosterCells::ClearNumber(
          field.Size(), n, [&](Vector2Int c) { return field[c] != 0; }, [&](Vector2Int c) { return field[c]; });
      // The cells are emptied before the scan moves on, so it meets them as 0 and does not list
      // the same bricks again.
      for (const Vector2Int& c : cells) field[c] = 0;
      cleared.push_back({n, std::move(cells)});
    }
  return cleared;
}

void MergeRules::WriteBoard(const MergeBoard& board, GameState& state) {
  state.SetField(board.field.cells);
  state.SetNextBricks(board.nextBricks);
}

void MergeRules::NewGame(GameState& state) {
  state.score = 0;
  if (state.topScore < 0) state.topScore = 0;
  // Listeners are told after the score is reset but before the game-over flag is lowered, so a
  // handler that reads the flag here still sees its former value.
  state.StateUpdate.Invoke();
  state.isGameOver = false;
  state.ClearSave();
}

// The caller must look at resumed and not at the board. Most refusals leave the board empty, but a
// missing or damaged piece is noticed after the field has been filled, so the saved bricks are
// then on it although resumed is false.
LoadGameResult MergeRules::LoadGame(const GameState& state, MergeBoard& board, RandomSource& random) const {
  LoadGameResult result;
  board = NewBoard();
  const std::size_t cells = board.field.cells.size();
  if (state.isGameOver) return result;
  if (state.field.size() != cells) {
    if (!state.field.empty())
      eng::Debug::LogWarning("[MergeRules] The saved board has " + std::to_string(state.field.size()) +
                             " cells where this board has " + std::to_string(cells) + "; a new game starts");
    return result;
  }
  // numbers beyond the largest star brick never come from play, and their merges would overflow
  const auto beyond = std::find_if(state.field.begin(), state.field.end(), [](int n) { return n > kMaxNumber; });
  if (beyond != state.field.end()) {
    eng::Debug::LogWarning("[MergeRules] The saved board holds the number " + std::to_string(*beyond) +
                           ", beyond the board's " + std::to_string(kMaxNumber) + "; a new game starts");
    return result;
  }
  // Zero and negative numbers are passed over, which leaves those cells empty.
  for (std::size_t i = 0; i < cells; ++i)
    if (state.field[i] > 0) board.field.cells[i] = state.field[i];

  // a saved piece is taken only whole: 1 to nextBrickMaxCount numbers, each 1 to kMaxNumber
  const std::vector<int>& saved = state.nextBricks;
  const bool sound = !saved.empty() && static_cast<int>(saved.size()) <= config_.nextBrickMaxCount &&
                     std::all_of(saved.begin(), saved.end(), [](int n) { return n >= 1 && n <= kMaxNumber; });
  // A save with no piece at all is refused without a warning; the log is kept for a piece that is
  // there but unusable.
  if (!saved.empty() && !sound)
    eng::Debug::LogWarning("[MergeRules] The saved piece of " + std::to_string(saved.size()) +
                           " bricks is damaged; a new game starts");
  if (!sound) return result;
  // The saved piece goes through the same fit test as a fresh one, so a saved pair can come back
  // as a single brick when the loaded field has no two free neighbouring cells.
  result.nextPiece = SpawnNextBricks(board, random, &saved);
  result.resumed = true;
  return result;
}

// ---- the drop -----------------------------------------------------------------------------

namespace {

// Routine resolves the placed bricks one after another and FollowUp looks again around a merged
// brick. StarCheck, StarPay and LeftoverScan follow one another, and Explode clears the
// surroundings of a new star brick. A merge that forms a star calls the check directly, so the
// StarCheck kind is queued just for a check without a drop and after a leftover clear.
enum class ItemKind { Routine, FollowUp, StarCheck, StarPay, Explode, LeftoverScan };

// One record serves all kinds, and each reads just its own part. A follow-up uses cells, chain and
// step; a payment uses brickId, cell and landTime; an explosion uses cell, cells and effectStart.
struct Item {
  float time = 0;
  int phase = 0;  // 1: the drop routine, which resumes a frame after the timers of its moment
  int seq = 0;
  ItemKind kind = ItemKind::Routine;
  std::vector<Vector2Int> cells;
  int chain = 0;
  int step = 0;
  Vector2Int cell;
  int brickId = 0;
  float landTime = 0;     // star payment: when the stars land
  float effectStart = 0;  // explosion: when its effect appeared
};

Item MakeItem(ItemKind kind, float time, int phase) {
  Item item;
  item.kind = kind;
  item.time = time;
  item.phase = phase;
  return item;
}

struct ItemLater {
  bool operator()(const Item& a, const Item& b) const {
    // The priority queue puts its greatest element on top, so the comparison is turned round to
    // bring the earliest out first. At time 0.5, an item of phase 0 with seq 9 still comes before
    // one of phase 1 with seq 3.
    return std::tie(a.time, a.phase, a.seq) > std::tie(b.time, b.phase, b.seq);
  }
};

// Runs one drop on a virtual clock. Merge steps never overlap: each starts on a settled board,
// in the order the game schedules them (the drop routine's next brick right after a step,
// a chain's next look 0.25 s after its merge, the star check's steps at their delays).
class DropRun {
 public:
  DropRun(const MergeRules& rules, MergeBoard& board, GameState& state, DropResult& result)
      : rules_(rules), cfg_(rules.Config()), field_(board.field), state_(state), result_(result),
        ids_(board.field.width, board.field.height, 0) {
    events_.reserve(32);  // a drop with a chain and a star makes about twenty: one allocation, not six
    // Slot 0 of each list is a dummy, so real bricks get ids from 1 and an id of 0 can mean an
    // empty cell.
    number_.push_back(0);
    where_.push_back({});
    onGrid_.push_back(0);
    claimed_.push_back(0);
    for (int x = 0; x < field_.width; ++x)
      for (int y = 0; y < field_.height; ++y)
        if (field_[{x, y}] != 0) Track({x, y});
  }

  // Expects free, distinct cells inside the grid and one number for each, which Drop has checked.
  // With 5 and 2 placed, the 2 is tried first; equal numbers keep the order of their cells.
  void Place(const std::vector<Vector2Int>& cells, const std::vector<int>& numbers) {
    PlacedEvent placed{0.f, cells, numbers};
    std::vector<int> placedIds;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      field_[cells[i]] = numbers[i];
      placedIds.push_back(Track(cells[i]));
    }
    // the lower number is resolved first
    std::stable_sort(placedIds.begin(), placedIds.end(), [&](int a, int b) { return number_[a] < number_[b]; });
    order_ = std::move(placedIds);
    events_.push_back(std::move(placed));
    Schedule(MakeItem(ItemKind::Routine, 0.f, 1));
  }

  // A star check on the board as it stands (no piece placed).
  void CheckStars() { Schedule(MakeItem(ItemKind::StarCheck, 0.f, 0)); }

  // Returns the time the board has settled.
  float Run() {
    while (!queue_.empty()) {
      Item item = queue_.top();
      queue_.pop();
      // An item due while a merge is still moving is held until that merge arrives: one due at 0.5
      // with the board busy until 0.6 runs at 0.6. Handlers may queue more items, so the loop goes
      // on until nothing is left.
      const float now = std::max(item.time, busyUntil_);
      switch (item.kind) {
        case ItemKind::Routine: RoutineStep(now); break;
        case ItemKind::FollowUp: Pass(now, item.cells, item.chain, item.step); break;
        case ItemKind::StarCheck: StarCheck(now); break;
        case ItemKind::StarPay: StarPay(now, item); break;
        case ItemKind::Explode: Explode(now, item); break;
        case ItemKind::LeftoverScan: LeftoverScan(now); break;
      }
    }
    // Either can be the later one: merges and clears move settled_, while the drop routine may
    // finish after them without merging anything.
    return std::max(settled_, routineDone_);
  }

  std::vector<MergeEvent>& Events() { return events_; }

 private:
  struct PassOutcome {
    bool merged = false;
    bool star = false;
    float completion = 0;
  };

  int Track(Vector2Int c) {
    // The id is the index the new entry gets in all four lists, so they have to grow together.
    const int id = static_cast<int>(number_.size());
    number_.push_back(field_[c]);
    where_.push_back(c);
    onGrid_.push_back(1);
    claimed_.push_back(0);
    ids_[c] = id;
    return id;
  }

  // Takes the brick off the grid but keeps its number and its claim, which a payment still waiting
  // for this brick needs.
  void Remove(Vector2Int c) {
    const int id = ids_[c];
    if (id != 0) onGrid_[static_cast<std::size_t>(id)] = 0;
    ids_[c] = 0;
    field_[c] = 0;
  }

  void Schedule(Item item) {
    // The running number is given here and not in MakeItem, so items with equal time and phase run
    // in the order they were queued.
    item.seq = ++seq_;
    queue_.push(std::move(item));
  }

  std::vector<Vector2Int> Neighbours(Vector2Int c) const { return rules_.Geometry().GetAdjacentCoords(c); }

  // Tries the placed bricks in turn until one merges, then queues itself for the release time and
  // stops. next_ keeps the place, so the following call goes on with the next brick. If the first
  // brick's merge took in the second, the second is skipped.
  void RoutineStep(float now) {
    while (next_ < order_.size()) {
      const std::size_t index = next_++;
      const int id = order_[index];
      if (!onGrid_[static_cast<std::size_t>(id)]) continue;  // consumed earlier in this drop
      const PassOutcome o = Pass(now, {where_[static_cast<std::size_t>(id)]}, static_cast<int>(index), 0);
      if (o.merged) {
        // a star step lets the routine go on once its explosion has cleared the bricks
        const float release = o.star ? o.completion + MergeRules::kExplosionDelay : o.completion;
        Schedule(MakeItem(ItemKind::Routine, release, 1));
        return;
      }
    }
    routineDone_ = std::max(routineDone_, now);
  }

  // Tries a merge at each listed cell. A follow-up passes the whole area of the earlier merge, but
  // all its cells except the target were emptied then, so they drop out at the zero test and the
  // merged brick is what gets looked at.
  PassOutcome Pass(float now, const std::vector<Vector2Int>& cells, int chain, int step) {
    PassOutcome out;
    for (const Vector2Int& c : cells) {
      if (!field_.Contains(c) || field_[c] == 0) continue;
      const int n = field_[c];
      auto same = [n](int v) { return v != 0 && v == n; };
      auto nb = [this](Vector2Int q) { return Neighbours(q); };
      std::vector<Vector2Int> area = WaveAlgorithm::GetArea(field_, c, nb, same);
      if (static_cast<int>(area.size()) < cfg_.bricksToMerge) continue;

      MergeStepEvent ev;
      ev.time = now;
      ev.chain = chain;
      ev.stepIndex = step;
      ev.into = c;
      ev.number = n;
      ev.groupSize = static_cast<int>(area.size());
      ev.group = area;
      // Starts at 1 because area[0] is taken to be the target cell itself, which stays and does
      // not walk.
      for (std::size_t i = 1; i < area.size(); ++i) {
        std::vector<Vector2Int> path = WaveAlgorithm::GetPath(field_, area[i], c, nb, same);
        // The first cell of the path is where the brick already stands. Without this each walk
        // would be one step too long: a path of 3 cells means 2 moves. The longest path sets
        // lockSteps.
        if (!path.empty()) path.erase(path.begin());
        ev.lockSteps = std::max(ev.lockSteps, static_cast<int>(path.size()));
        ev.walks.push_back({area[i], std::move(path)});
      }
      // The group leaves the grid after all paths are found, since each path runs over cells that
      // still hold the number n.
      for (std::size_t i = 1; i < area.size(); ++i) Remove(area[i]);

      // With 3 lock steps of 0.1 s a merge that starts at 1.0 arrives at 1.3. The field and the
      // score change now all the same; the arrival time goes into the events for the playback.
      const float arrive = now + static_cast<float>(ev.lockSteps) * cfg_.moveDuration;
      const int newNumber = rules_.GetMergeNumberUpdate(n, ev.groupSize);
      field_[c] = newNumber;
      number_[static_cast<std::size_t>(ids_[c])] = newNumber;
      state_.SetScore(eng::SatAdd(state_.Score(), newNumber));
      result_.scoreGained += newNumber;
      ev.arriveTime = arrive;
      ev.newNumber = newNumber;
      events_.push_back(std::move(ev));
      events_.push_back(ScoreAddedEvent{arrive, newNumber, c, false});

      const bool star = newNumber > cfg_.numberForStars - 1;
      if (star) {
        result_.starBrickMade = true;
        events_.push_back(StarFormedEvent{arrive, c, newNumber});
        // The check runs at once, while the new star brick is still on the field, so that it can
        // be claimed for payment. The explosion queued below takes the brick away later.
        StarCheck(arrive);
        Item explode = MakeItem(ItemKind::Explode, arrive + MergeRules::kExplosionDelay, 0);
        explode.cell = c;
        explode.cells = rules_.Geometry().GetAdjacentAreaCoords(c);
        explode.effectStart = arrive;
        Schedule(std::move(explode));
        out.star = true;
      } else {
        // the merged brick looks at its new neighbours once its merge animation is over
        Item follow = MakeItem(ItemKind::FollowUp, arrive + MergeRules::kMergeAnimationTime, 0);
        // The event already holds its own copy of the area, so the list can be moved from here on.
        follow.cells = std::move(area);
        follow.chain = chain;
        follow.step = step + 1;
        Schedule(std::move(follow));
      }
      out.merged = true;
      out.completion = std::max(out.completion, arrive);
      // busyUntil_ keeps later items from starting before the bricks arrive, and settled_ holds
      // back the next piece.
      busyUntil_ = std::max(busyUntil_, arrive);
      settled_ = std::max(settled_, arrive);
    }
    return out;
  }

  // Claims at most one star brick, the last unclaimed one in scan order, and queues its payment. A
  // brick that is already claimed still counts as found and so lengthens the wait before the
  // leftover scan.
  void StarCheck(float now) {
    bool found = false;
    int paidId = 0;
    Vector2Int paidCell;
    for (int x = 0; x < field_.width; ++x)
      for (int y = 0; y < field_.height; ++y) {
        const Vector2Int c{x, y};
        if (field_[c] == 0 || !rules_.IsStarBrick(field_[c])) continue;
        found = true;
        // a brick another check already pays for is not paid twice
        if (claimed_[static_cast<std::size_t>(ids_[c])]) continue;
        paidId = ids_[c];
        paidCell = c;
      }
    const float leftover = now + MergeRules::kStarPayDelay + (found ? MergeRules::kStarFoundWait : 0.f) +
                           MergeRules::kStarLeftoverWait;
    if (paidId != 0) {
      claimed_[static_cast<std::size_t>(paidId)] = 1;
      Item pay = MakeItem(ItemKind::StarPay, now + MergeRules::kStarPayDelay, 0);
      pay.brickId = paidId;
      pay.cell = paidCell;
      pay.landTime = leftover + MergeRules::kStarCheckEndWait + MergeRules::kStarLandDelay;
      Schedule(std::move(pay));
    }
    // The scan is queued even when no star brick was found. It asks for another check only after
    // clearing something, so the rounds of check and scan end once no star brick is left.
    Schedule(MakeItem(ItemKind::LeftoverScan, leftover, 0));
  }

  void StarPay(float now, const Item& item) {
    // pays even when the brick has been destroyed meanwhile
    const int number = number_[static_cast<std::size_t>(item.brickId)];
    if (!rules_.IsStarBrick(number)) return;
    const int stars = rules_.StarsFor(number);
    const int bonus = stars * MergeRules::kStarBonus;
    // The bonus enters the score now, but its score event carries the landing time, so the display
    // can follow later.
    state_.SetScore(eng::SatAdd(state_.Score(), bonus));
    result_.scoreGained += bonus;
    result_.starsPaid += stars;
    events_.push_back(StarPaidEvent{now, item.landTime, item.cell, number, stars, bonus});
    events_.push_back(ScoreAddedEvent{item.landTime, bonus, item.cell, true});
  }

  void Explode(float now, const Item& item) {
    StarExplosionEvent ev;
    ev.time = item.effectStart;
    ev.destroyTime = now;
    ev.effectEndTime = item.effectStart + MergeRules::kExplosionEffectTime;
    ev.center = item.cell;
    ev.cells.push_back(item.cell);
    ev.cells.insert(ev.cells.end(), item.cells.begin(), item.cells.end());
    for (const Vector2Int& c : ev.cells) {
      // Cells are judged as they stand at this moment. A brick that merged away since the
      // explosion was queued is not reported as destroyed, and cells outside the grid are skipped.
      if (!field_.Contains(c) || field_[c] == 0) continue;
      Remove(c);
      ev.destroyed.push_back(c);
    }
    events_.push_back(std::move(ev));
    settled_ = std::max(settled_, now);
  }

  void LeftoverScan(float now) {
    for (int x = 0; x < field_.width; ++x)
      for (int y = 0; y < field_.height; ++y) {
        const int n = field_[{x, y}];
        if (n == 0 || !rules_.IsStarBrick(n)) continue;
        StarLeftoversClearedEvent ev{now, n, {}};
        ev.cells = BoosterCells::ClearNumber(
            field_.Size(), n, [&](Vector2Int c) { return field_[c] != 0; }, [&](Vector2Int c) { return field_[c]; });
        // Removing at once keeps the scan from meeting the same bricks again. Two different star
        // numbers give two events, and each queues its own check.
        for (const Vector2Int& c : ev.cells) Remove(c);
        events_.push_back(std::move(ev));
        // the clear's completion saves and checks for star bricks again
        const float done = now + MergeRules::kDestroyAnimationTime;
        settled_ = std::max(settled_, done);
        Schedule(MakeItem(ItemKind::StarCheck, done, 0));
      }
  }

  const MergeRules& rules_;
  const MergeRulesConfig& cfg_;
  // Refers to the caller's board, not a copy, so each change made during the run is there when Run
  // returns.
  Grid<int>& field_;
  GameState& state_;
  DropResult& result_;
  // Holds the brick id of each cell, 0 for an empty one. It has to change together with field_: a
  // cell with a number but id 0 would point at the dummy slot.
  Grid<int> ids_;
  std::vector<int> number_;
  std::vector<Vector2Int> where_;
  std::vector<char> onGrid_;
  // Marks bricks whose payment is queued, so that overlapping star checks do not pay for one
  // twice.
  std::vector<char> claimed_;
  std::vector<int> order_;
  std::size_t next_ = 0;
  std::priority_queue<Item, std::vector<Item>, ItemLater> queue_;
  int seq_ = 0;
  float busyUntil_ = 0;
  float settled_ = 0;
  float routineDone_ = 0;
  std::vector<MergeEvent> events_;
};

// The events come out nearly in time order. An insertion sort keeps equal times in the order
// they were made, as a stable sort does, without the buffer std::stable_sort allocates each move.
void SortByTime(std::vector<MergeEvent>& events) {
  for (std::size_t i = 1; i < events.size(); ++i) {
    const float t = EventTime(events[i]);
    std::size_t j = i;
    while (j > 0 && t < EventTime(events[j - 1])) --j;
    // Turns the event into its place and shifts the ones between up by one. With times 0.1, 0.4,
    // 0.2 the third moves to index 1.
    if (j != i) std::rotate(events.begin() + static_cast<std::ptrdiff_t>(j), events.begin() + static_cast<std::ptrdiff_t>(i),
                            events.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
}

}  // namespace

// Plays the whole move in one call. A refused move returns with placed false before the board or
// the state is touched.
DropResult MergeRules::Drop(MergeBoard& board, GameState& state, const std::vector<Vector2Int>& cells,
                            RandomSource& random) const {
  DropResult result;
  if (cells.empty() || cells.size() != board.nextBricks.size()) return result;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Each cell must be inside the grid, empty and named once. Whether the cells of a pair touch
    // is not tested here, so that is up to the caller.
    if (!board.field.Contains(cells[i]) || board.field[cells[i]] != 0) return result;
    for (std::size_t j = 0; j < i; ++j)
      if (cells[j] == cells[i]) return result;
  }
  result.placed = true;
  // The snapshot for undo is taken after the checks, so a refused move adds none, and before the
  // first change, so it holds the state from before the drop.
  state.SaveGameState();

  const std::vector<int> numbers = board.nextBricks;
  board.nextBricks.clear();
  DropRun run(*this, board, state, result);
  run.Place(cells, numbers);
  const float settled = run.Run();
  std::vector<MergeEvent> events = std::move(run.Events());

  result.nextPieceTime = settled + kNextPieceDelay;
  // Drawn once the run is over, because the piece is cut to fit the free cells left after all
  // merges and explosions.
  NextPieceResult next = SpawnNextBricks(board, random);
  events.push_back(NextPieceEvent{result.nextPieceTime, next.numbers, next.cut});
  WriteBoard(board, state);
  if (CheckGameOver(board)) {
    state.isGameOver = true;
    result.gameOver = true;
    events.push_back(GameOverEvent{result.nextPieceTime});
  }
  // The game-over event has the same time as the next piece but was added after it, and the sort
  // keeps that order, so the piece is shown first.
  SortByTime(events);
  result.events = std::move(events);
  return result;
}

// Runs the queue without placing bricks or drawing a piece: board.nextBricks stays as it is, and
// nextPieceTime here means just the moment the board has settled.
DropResult MergeRules::StarCheck(MergeBoard& board, GameState& state) const {
  DropResult result;
  DropRun run(*this, board, state, result);
  run.CheckStars();
  result.nextPieceTime = run.Run();
  result.events = std::move(run.Events());
  SortByTime(result.events);
  WriteBoard(board, state);
  return result;
}

// ---- continue and boosters ----------------------------------------------------------------

namespace {
BoardClear Execute(Grid<int>& field, const std::vector<Vector2Int>& cells) {
  return BoosterCells::Execute(field, cells, [](int n) { return n != 0; }, 0);
}
}  // namespace

ContinueResult MergeRules::ContinueGame(MergeBoard& board, GameState& state, RandomSource& random) const {
  ContinueResult result;
  state.isGameOver = false;
  state.countContinue += 1;
  const Vector2Int size = board.field.Size();
  result.x = random.Range(0, size.x);
  result.y = random.Range(0, size.y);
  // On a 5 x 5 board this is row index 3. The random row below may be the same one, and then the
  // second clear meets cells that are already empty.
  result.clears.push_back(Execute(board.field, BoosterCells::ClearHorizontalLines(size, size.y - 2, 1)));
  result.clears.push_back(Execute(board.field, BoosterCells::ClearHorizontalLines(size, result.y, 1)));
  result.clears.push_back(Execute(board.field, BoosterCells::ClearVerticalLines(size, result.x, 1)));
  // what each clear's OnLastChanceCompleted leaves behind
  state.isGameOver = false;
  state.ClearSave();
  // Comes after ClearSave, so the state ends up holding the board as the three clears left it.
  WriteBoard(board, state);
  return result;
}

// Removing the piece and undo return early and take no snapshot. The other types take one before
// looking at the target, so a missed target gives snapshotTaken true and acted false.
BoosterResult MergeRules::ExecuteBooster(MergeBoard& board, GameState& state, BoosterType type, Vector2Int target,
                                         RandomSource& random) const {
  BoosterResult result;
  if (type == BoosterType::RemoveFigure) {
    board.nextBricks.clear();
    result.nextPiece = SpawnNextBricks(board, random);
    result.acted = true;
    WriteBoard(board, state);
    return result;
  }
  if (type == BoosterType::Undo) {
    result.proceeded = state.UndoGameState();
    // The board is loaded from the state whether or not the undo went through; proceeded tells the
    // caller which it was.
    LoadGame(state, board, random);
    result.acted = true;
    return result;
  }

  state.SaveGameState();
  result.snapshotTaken = true;
  const Vector2Int size = board.field.Size();
  const bool inGrid = board.field.Contains(target);
  const bool onBrick = inGrid && board.field[target] != 0;
  auto occupied = [&](Vector2Int c) { return board.field[c] != 0; };
  auto number = [&](Vector2Int c) { return board.field[c]; };
  std::vector<Vector2Int> cells;
  switch (type) {
    case BoosterType::ClearBrick:
      if (!onBrick) return result;
      cells = BoosterCells::ClearBrick(size, target);
      break;
    case BoosterType::ClearNumber:
      if (!onBrick) return result;
      cells = BoosterCells::ClearNumber(size, board.field[target], occupied, number);
      break;
    // Needs a cell inside the grid but no brick on it. The target and its surroundings are cleared
    // as two separate entries, and the completion time is fixed, however many bricks were hit.
    case BoosterType::Explosion: {
      if (!inGrid) return result;
      result.clears.push_back(Execute(board.field, {target}));
      result.clears.push_back(Execute(board.field, geometry_.GetAdjacentAreaCoords(target)));
      result.acted = true;
      result.completionTime = kExplosionEffectTime;
      WriteBoard(board, state);
      return result;
    }
    case BoosterType::ClearHorizontalLine:
      if (!inGrid) return result;
      cells = BoosterCells::ClearHorizontalLines(size, target.y, 1);
      break;
    case BoosterType::ClearVerticalLine:
      if (!inGrid) return result;
      cells = BoosterCells::ClearVerticalLines(size, target.x, 1);
      break;
    default:
      return result;
  }
  result.clears.push_back(Execute(board.field, cells));
  result.acted = true;
  // The entry was added just above, so back() is valid. When that clear has nothing to wait for,
  // completion is immediate.
  result.completionTime = result.clears.back().completionWaitsForDestroy ? kDestroyAnimationTime : 0.f;
  WriteBoard(board, state);
  return result;
}
