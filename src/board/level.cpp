/*
 * Loads numbered levels and their goal kinds from resources and makes them fit to play. TryLoad
 * picks the path, reads the record and then either mends small faults or swaps in a plain built-in
 * level, logging the cause. Each target is then linked to its goal kind by name. Callers thus get
 * a usable level either way, and only TryLoad's result tells whether the asset itself was used.
 */
#include "board/level.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/resources.h"

namespace {

const std::string kTag = "[Level] ";

}  // namespace

// A threshold counts once the score equals it, and their order does not matter: with 100, 200 and
// 300, a score of 200 earns 2.
int StarsArray::GetEarnedStars(int score) const {
  return static_cast<int>(std::count_if(values.begin(), values.end(), [score](int t) { return t <= score; }));
}

const std::vector<std::string>& TargetScriptable::KnownNames() {
  static const std::vector<std::string> names = {"DefaultStoneGoal",        "EmptyScoreGoal",
                                                 "EmptyStarGoal",           "FixedBlocks_w_ScoreGoal",
                                                 "FixedBlocks_w_StarGoal",  "RemoveFixedBlocks",
                                                 "RemoveFixedBlocks_w_Scrollingboard"};
  return names;
}

// The result is never null. An unknown or unreadable kind yields a blank goal that still carries
// the requested name, so callers can use it without a check.
std::shared_ptr<const TargetScriptable> TargetScriptable::Load(const std::string& name) {
  auto goal = std::make_shared<TargetScriptable>();
  const auto& known = KnownNames();
  if (std::find(known.begin(), known.end(), name) == known.end()) {
    eng::Debug::LogWarning(kTag + "\"" + name + "\" is not a goal kind; that target sets no goal");
    goal->name = name;
    return goal;
  }
  const std::string path = std::string(kFolder) + name;
  if (!eng::Resources::LoadRecord(path, *goal)) {
    eng::Debug::LogWarning(kTag + "The goal kind " + path + " cannot be read; that target sets no goal");
    *goal = TargetScriptable{};
  }
  // Set last because the reset after a failed read wipes the name.
  goal->name = name;
  return goal;
}

std::string Level::PathFor(int num, std::string_view set) {
  return std::string(set) + "/Level_" + std::to_string(num);
}

// TryLoad returns this level without running its repairs, so it has to be consistent by itself: 5
// x 7 gives 35 blocks, and the target is already linked to its goal.
Level Level::Fallback(int num) {
  Level level;
  level.num = num;
  level.size = {5, 7};
  level.Blocks.assign(static_cast<size_t>(level.size.x * level.size.y), LevelBlock{});
  Target stars;
  stars.targetName = "EmptyStarGoal";
  stars.count.values[0] = 3;
  stars.target = TargetScriptable::Load(stars.targetName);
  level.targets.push_back(std::move(stars));
  return level;
}

bool Level::TryLoad(int num, Level& out, std::string_view set) {
  if (set != kSharedSet && set != kBlock1010Set) {
    eng::Debug::LogWarning(kTag + "\"" + std::string(set) + "\" is not a level set; the shared levels are used");
    set = kSharedSet;
  }
  const std::string path = PathFor(num, set);
  Level level;
  if (!eng::Resources::Exists(path)) {
    eng::Debug::LogWarning(kTag + "No level asset at " + path + "; a plain star level stands in");
    out = Fallback(num);
    return false;
  }
  if (!eng::Resources::LoadRecord(path, level)) {
    eng::Debug::LogWarning(kTag + path + " cannot be read; a plain star level stands in");
    out = Fallback(num);
    return false;
  }
  // The sides are checked before they are multiplied into a cell count. A bad size cannot be
  // mended like the faults below, since the layout has no meaning without it.
  if (level.size.x < 1 || level.size.y < 1 || level.size.x > kMaxSide || level.size.y > kMaxSide) {
    eng::Debug::LogWarning(kTag + path + " has an impossible size " + std::to_string(level.size.x) + " x " +
                           std::to_string(level.size.y) + "; a plain star level stands in");
    out = Fallback(num);
    return false;
  }

  auto mend = [&](const std::string& what) { eng::Debug::LogWarning(kTag + path + ": " + what); };
  if (level.num != num) {
    mend("it calls itself level " + std::to_string(level.num) + "; it is level " + std::to_string(num));
    level.num = num;
  }
  // Readers count spawn steps modulo the budget, so it must be at least one.
  if (level.moves < 1) {
    mend("a move budget of " + std::to_string(level.moves) + " is read as 20");
    level.moves = 20;
  }
  if (level.colors < 1) {
    mend(std::to_string(level.colors) + " colours are read as 6");
    level.colors = 6;
  }
  // With no thresholds GetEarnedStars would return 0 for any score, so the defaults are restored.
  if (level.stars.values.empty()) level.stars = StarsArray{};
  const size_t cells = static_cast<size_t>(level.size.x) * static_cast<size_t>(level.size.y);
  if (level.Blocks.size() != cells) {
    mend(std::to_string(level.Blocks.size()) + " layout cells for " + std::to_string(level.size.x) + " x " +
         std::to_string(level.size.y) + "; the layout is cut or filled with empty cells to fit");
    // Cells are stored row by row, so the change falls on the last rows: 30 cells for a 5 x 7
    // level leave row 6 empty.
    level.Blocks.resize(cells);
  }
  for (Target& t : level.targets) {
    t.target = TargetScriptable::Load(t.targetName);
    // One count per sprite of the goal kind at least, so a reader never reads past the counts.
    const size_t need = std::max<size_t>(CountArray::kCount, t.target->targetSprites.size());
    if (t.count.values.size() < need) t.count.values.resize(need, 0);
  }
  out = std::move(level);
  return true;
}

Level Level::Load(int num, std::string_view set) {
  Level level;
  TryLoad(num, level, set);
  return level;
}

// The index runs along rows, unlike Grid's columns: at width 5, x 2 in row 3 is 2 + 3 * 5 = 17.
// Outside the level, or past a layout that is too short, the result is null, so callers must test
// it.
const LevelBlock* Level::Block(int x, int row) const {
  if (x < 0 || row < 0 || x >= size.x || row >= size.y) return nullptr;
  const size_t i = static_cast<size_t>(x) + static_cast<size_t>(row) * static_cast<size_t>(size.x);
  return i < Blocks.size() ? &Blocks[i] : nullptr;
}
