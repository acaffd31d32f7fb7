#pragma once
// Journey level assets, "Levels/Level_" + the level number: the goals, the move budget, the size
// of the layout and what stands in each of its cells. The countdown and block boards read them
// for their journey levels; each reader decides which board row a layout row becomes.
// Goal kinds are assets of their own ("Targets/" + name), shared by every level that uses them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct GridSize {
  int x = 0;
  int y = 0;
  template <class V>
  void Visit(V& v) {
    v("x", x);
    v("y", y);
  }
};

struct Vector2Record {
  float x = 0, y = 0;
  template <class V>
  void Visit(V& v) {
    v("x", x);
    v("y", y);
  }
};

struct Vector3Record {
  float x = 0, y = 0, z = 0;
  template <class V>
  void Visit(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
  }
};

enum class BlocksTypes { None = 0, Square = 1, Item = 2, ItemFixed = 3, Overlap = 4 };

// One picture layer of a cell's editor icon.
struct TexPos {
  std::string sprite;
  Vector2Record pos;
  Vector2Record scale{1, 1};
  Vector3Record rotation;
  template <class V>
  void Visit(V& v) {
    v("sprite", sprite);
    v("pos", pos);
    v("scale", scale);
    v("rotation", rotation);
  }
};

// One cell of a level's layout. The readers use `type` and `color`; the rest is the editor's.
struct LevelBlock {
  BlocksTypes type = BlocksTypes::None;
  std::string template_;  // object template, by name
  int color = 0;          // the item's colour or number; 0 or less for none
  std::string icon;
  int layer = 0;
  std::string overlapBlockObject;
  std::vector<TexPos> layers;
  GridSize size{1, 1};
  int secondClick = 0;  // editor icon kind
  bool rotate = false;

  template <class V>
  void Visit(V& v) {
    v("type", type);
    v("template", template_);
    v("color", color);
    v("icon", icon);
    v("layer", layer);
    v("overlapBlockObject", overlapBlockObject);
    v("layers", layers);
    v("size", size);
    v("secondClick", secondClick);
    v("rotate", rotate);
  }
};

enum class TargetActions {
  DefaultStoneGoal = 0,
  EmptyScoreGoal = 1,
  EmptyStarGoal = 2,
  FixedBlocks_w_ScoreGoal = 3,
  FixedBlocks_w_StarGoal = 4,
  RemoveFixedBlocks = 5,
  RemoveFixedBlocks_w_Scrollingboard = 6,
};

struct SpriteObject {
  std::string icon;
  bool uiSprite = false;
  int count = 0;
  template <class V>
  void Visit(V& v) {
    v("icon", icon);
    v("uiSprite", uiSprite);
    v("count", count);
  }
};

using Spritelist = std::vector<SpriteObject>;

// A goal kind. Readers tell the kinds apart by the asset's name.
struct TargetScriptable {
  std::string name;  // the asset name; not stored in the asset itself
  bool showInEditor = true;
  TargetActions action = TargetActions::EmptyScoreGoal;
  bool countFromField = false;  // the count comes from the board, not from the level
  Spritelist targetSprites;
  std::string template_;

  template <class V>
  void Visit(V& v) {
    v("showInEditor", showInEditor);
    v("action", action);
    v("countFromField", countFromField);
    v("targetSprites", targetSprites);
    v("template", template_);
  }

  static constexpr std::string_view kFolder = "Targets/";
  // The names of the goal kinds, by TargetActions value.
  static const std::vector<std::string>& KnownNames();
  // The goal asset of that name. A name that is no goal kind, or an asset that cannot be read,
  // gives a goal of that name with nothing to count (it sets no goal), and a log line.
  static std::shared_ptr<const TargetScriptable> Load(const std::string& name);
};

struct CountArray {
  static constexpr int kCount = 20;
  std::vector<int> values = std::vector<int>(kCount, 0);  // one count per sprite of the goal kind
  template <class V>
  void Visit(V& v) {
    v("values", values);
  }
};

// One goal of a level.
struct Target {
  int index = 0;
  std::string targetName;  // the goal kind's asset name, stored as "target"
  CountArray count;
  std::shared_ptr<const TargetScriptable> target;  // the goal kind, found by name when loaded

  template <class V>
  void Visit(V& v) {
    v("index", index);
    v("target", targetName);
    v("count", count);
  }
};

using TargetListLevelEditor = std::vector<Target>;

// Score thresholds for one, two and three stars.
struct StarsArray {
  std::vector<int> values = {100, 200, 300};
  // How many thresholds the score reaches.
  int GetEarnedStars(int score) const;
  template <class V>
  void Visit(V& v) {
    v("values", values);
  }
};

// Balancing results kept with a level; nothing in the game reads them.
struct TSVParseObject {
  int id = 0, score = 0, stars = 0, level = 0, colors = 0, moves = 0;
  bool fail = false;
  int winChance = 0;
  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("score", score);
    v("stars", stars);
    v("level", level);
    v("colors", colors);
    v("moves", moves);
    v("fail", fail);
    v("winChance", winChance);
  }
};

// Editor records kept with the level tools; nothing in the game reads them.
struct TargetSprite {
  std::vector<std::string> sprites;
  int count = 0;
  bool countFromField = false;
  std::string template_;
  template <class V>
  void Visit(V& v) {
    v("sprites", sprites);
    v("count", count);
    v("countFromField", countFromField);
    v("template", template_);
  }
};
using TemplateList = std::vector<std::string>;
struct JsonLevelSettings {
  std::string level, colors, moves;
  template <class V>
  void Visit(V& v) {
    v("level", level);
    v("colors", colors);
    v("moves", moves);
  }
};

struct Level {
  static constexpr int kNewAssetBlocks = 36;  // a new asset's room until the editor sizes it
  static constexpr int kMaxSide = 64;         // the rising board keeps up to 60 rows below its own

  int num = 0;
  int moves = 20;  // the readers' number of spawn steps
  int colors = 6;
  GridSize size{12, 12};
  StarsArray stars;
  TargetListLevelEditor targets;
  std::vector<LevelBlock> Blocks = std::vector<LevelBlock>(kNewAssetBlocks);
  std::vector<TSVParseObject> simulationAggregate;

  template <class V>
  void Visit(V& v) {
    v("num", num);
    v("moves", moves);
    v("colors", colors);
    v("size", size);
    v("stars", stars);
    v("targets", targets);
    v("Blocks", Blocks);
    v("simulationAggregate", simulationAggregate);
  }

  // The shared level set, and the sets of boards whose levels need other contents (the 1010 board's
  // stones); a board names its set by one of these, never by a path it was given.
  static constexpr std::string_view kSharedSet = "Levels";
  static constexpr std::string_view kBlock1010Set = "Levels/Block1010";

  // The set's folder + "/Level_" + the level number ("Levels/Level_12").
  static std::string PathFor(int num, std::string_view set = kSharedSet);

  // Level `num` as its asset says, with its goal kinds found. False, with a log line, when the
  // asset is missing or unreadable or its size is impossible; `out` is then Fallback(num).
  // Smaller faults are mended and logged: a layout of the wrong length, a move budget or colour
  // count below 1, a number that is not the level's own. Counts the asset leaves out are 0.
  static bool TryLoad(int num, Level& out, std::string_view set = kSharedSet);
  // TryLoad's level, or the fallback.
  static Level Load(int num, std::string_view set = kSharedSet);

  // What a level plays like when its asset cannot be read: an empty 5 x 7 layout (it fits every
  // board that reads levels) with a small star goal.
  static Level Fallback(int num);

  // The layout cell in column x of layout row `row` (entry x + row * size.x); null outside the
  // layout.
  const LevelBlock* Block(int x, int row) const;
};
