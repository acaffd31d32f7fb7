#pragma once
// The game presets: which board a play type runs, how big it is, its last chance and its
// boosters. Designers keep them in data/Presets/: GamePresetsList names one preset per play type
// (GameManager.game_mode 0 Classic, 1 Daily challenge, 2 Journey, 3 Tutorial), and each preset
// file is named after its game id, which is the board's save key and UserProgress.CurrentGameId.
#include <memory>
#include <string>
#include <vector>

#include "board/boosters_controller.h"
#include "board/last_chance.h"
#include "board/price.h"
#include "board/vector2_int.h"

struct BoosterConfigList {
  std::vector<BoosterConfig> list;
};

struct GamePreset {
  std::string name;  // the asset name: the game id
  ::Price price;     // above 0 the carousel shows the game locked; the play scene never does
  std::string gameTemplate;  // object template path of the board controller
  Vector2Int bricksCount{5, 5};
  float coinProbability = 0.f;  // chance that a merge drops a coin, on the boards that give coins
  ::LastChance lastChance;
  bool canBuyBoosters = true;
  BoosterConfigList boosters;

  const std::vector<BoosterConfig>& BoosterConfigs() const { return boosters.list; }

  static constexpr int kMinBoardSize = 3;
  static constexpr int kMaxBoardSize = 12;
  // A new game's own stock of one booster, at most.
  static constexpr int kMaxStartCount = 99;
  static inline const std::string kFolder = "Presets/";

  // "Presets/<gameId>"; null with a "[GamePreset] ..." line when missing or unreadable. Out of
  // range values take sane ones with a line each; unknown boosters are left out.
  static std::shared_ptr<GamePreset> Load(const std::string& gameId);
};

struct GamePresetsList {
  static inline const std::string kPath = "Presets/GamePresetsList";

  // By play type. An entry whose file could not be read stays null, so the indexes hold.
  std::vector<std::shared_ptr<const GamePreset>> presets;

  // The list and every preset it names (presets sharing a booster asset share its object).
  static GamePresetsList Load(const std::string& path = kPath);
  // The presets of these game ids, in order (an unreadable one stays null).
  static GamePresetsList FromIds(const std::vector<std::string>& ids);

  int Count() const { return static_cast<int>(presets.size()); }
  const GamePreset* At(int index) const;
  // The index of the play type: a negative play type takes the first preset; one with no
  // readable preset logs a line and takes the first too. -1 when the first is missing as well.
  int IndexForPlayType(int gameMode) const;
  // The index of the preset with that game id, or -1.
  int IndexOf(const std::string& gameId) const;

  // Carousel steps: after the last comes the first, before the first the last.
  static int Next(int index, int count);
  static int Previous(int index, int count);
};
