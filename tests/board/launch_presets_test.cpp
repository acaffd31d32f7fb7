// Game presets and booster assets: the designers' files, the play type's choice of preset, and
// what a bad file turns into.
#include <gtest/gtest.h>

#include "launch_fixture.h"
#include "platform/localization.h"

namespace {

// Tests read the shipped data unless they call UseOwnData, which points the resources at a folder
// of their own. LaunchTest resets the root in TearDown, so the switch does not reach the next
// test.
class Presets : public LaunchTest {
 protected:
  // A data folder of the test's own; files written by the test.
  void UseOwnData() { eng::Resources::SetRoot(dir.Path() / "data"); }
  // Takes the path as the loaders name it, without root or extension: "Presets/Good" is written to
  // data/Presets/Good.json. Files have to be written before the Load that reads them.
  void Write(const std::string& rel, const std::string& json) { dir.Write("data/" + rel + ".json", json); }
};

TEST_F(Presets, TheShippedPresetsGiveOneMergeBoardPerPlayType) {
  const GamePresetsList list = GamePresetsList::Load();
  ASSERT_EQ(list.Count(), 4);
  // The order matters, because a play type is used as an index into this list: play type 3 has to
  // find the tutorial at position 3.
  const char* ids[] = {"Merged_Classic", "Merged_DailyChallenge", "Merged_Journey", "Merged_Tutorial"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(ids[i]);
    const GamePreset* preset = list.At(i);
    // An entry can be null when its file could not be read, so this is asserted before the preset
    // is used.
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->name, ids[i]);
    EXPECT_EQ(preset->gameTemplate, "Boards/GameController_Merged");
    EXPECT_EQ(preset->bricksCount, (Vector2Int{5, 5}));
    EXPECT_TRUE(preset->price.IsFree());
    // The board has five rows, so a last chance cannot clear more lines than that.
    EXPECT_LE(preset->lastChance.LinesCount, 5);
    // the three boosters with a player stock, booster 1 first
    ASSERT_EQ(preset->BoosterConfigs().size(), 3u);
    EXPECT_EQ(preset->BoosterConfigs()[0].booster->Type, BoosterType::Explosion);
    EXPECT_EQ(preset->BoosterConfigs()[1].booster->Type, BoosterType::ClearBrick);
    EXPECT_EQ(preset->BoosterConfigs()[2].booster->Type, BoosterType::ClearNumber);
    // the store is not offered during the tutorial
    EXPECT_EQ(preset->canBuyBoosters, i != 3);
  }
  // presets that name the same booster asset share it
  EXPECT_EQ(list.At(0)->BoosterConfigs()[0].booster, list.At(2)->BoosterConfigs()[0].booster);
}

TEST_F(Presets, BoosterAssetsCarryTheirIconDescriptionPriceAndPacks) {
  struct Row {
    const char* asset;
    BoosterType type;
    const char* icon;
    int price;
    std::vector<std::pair<int, int>> packs;  // count, price
  };
  // In the first three rows the one-unit pack costs the same as the booster's own price. The last
  // two expect an empty list, which is valid: these boosters have no packs.
  const Row rows[] = {
      {"Booster_Explosion", BoosterType::Explosion, "bomb", 100, {{1, 100}, {5, 450}, {10, 800}}},
      {"Booster_ClearBrick", BoosterType::ClearBrick, "hammer", 50, {{1, 50}, {5, 225}, {10, 400}}},
      {"Booster_ClearNumber", BoosterType::ClearNumber, "magic_wand", 50, {{1, 50}, {5, 225}, {10, 400}}},
      {"Booster_Undo", BoosterType::Undo, "booster_undo", 50, {}},
      {"Booster_RemoveFigure", BoosterType::RemoveFigure, "booster_remove_figure", 50, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.asset);
    // Boosters are loaded by their bare asset name; the loader looks in the Boosters folder
    // itself.
    auto preset = BoosterPreset::Load(row.asset);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->name, row.asset);
    EXPECT_EQ(preset->Type, row.type);
    EXPECT_EQ(preset->Icon.name(), row.icon);
    EXPECT_EQ(preset->Price.type, PriceType::Coins);
    EXPECT_EQ(preset->Price.value, row.price);
    EXPECT_EQ(preset->CountToBuy, 1);
    std::vector<std::pair<int, int>> packs;
    // Packs are flattened to pairs so that a single comparison covers their number, order and
    // values.
    for (const BoosterPack& p : preset->packs) packs.emplace_back(p.count, p.price);
    EXPECT_EQ(packs, row.packs);
    // the description is a text of every language
    for (platform::Language lang : platform::Localization::SupportedLanguages())
      EXPECT_TRUE(platform::Localization::HasKey(lang, preset->Description)) << preset->Description;
  }
}

TEST_F(Presets, ThePlayTypeChoosesThePresetAndAnUnknownOneFallsBackToTheFirst) {
  GamePresetsList list;
  for (const char* id : {"A", "B", "C", "D"}) list.presets.push_back(TestPreset(id));
  struct Row {
    int gameMode;
    int index;
    bool logged;
  };
  // Play types 0 to 3 map to their own index. -1 gives the first preset silently, while 4, the
  // first number past the end, gives it too but logs a line.
  const Row rows[] = {{0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 3, false},
                      {-1, 0, false}, {4, 0, true},  {99, 0, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.gameMode);
    // Each row has a capture of its own, so a line logged for one play type cannot satisfy the
    // check of the next.
    eng::Debug::BeginCapture();
    EXPECT_EQ(list.IndexForPlayType(row.gameMode), row.index);
    EXPECT_EQ(eng::Debug::CapturedContains("[GameStarter] No game preset for play type"), row.logged);
    eng::Debug::EndCapture();
  }
  // a preset that could not be read counts as unknown; with no first preset nothing starts
  list.presets[2] = nullptr;
  // Position 2 is null, so the first preset steps in. Further down, play type 1 still gets its own
  // preset although the first is null, and play type 2 gets -1 because both its own and the
  // fallback are gone.
  EXPECT_EQ(list.IndexForPlayType(2), 0);
  list.presets[0] = nullptr;
  EXPECT_EQ(list.IndexForPlayType(1), 1);
  EXPECT_EQ(list.IndexForPlayType(2), -1);
  // Null entries keep their place, so "D" is still at 3, and the search steps over them without
  // failing.
  EXPECT_EQ(list.IndexOf("D"), 3);
  EXPECT_EQ(list.IndexOf("C"), -1);
}

TEST_F(Presets, CarouselStepsWrapAtBothEnds) {
  struct Row {
    int index, count, next, previous;
  };
  // The ends are the cases to watch: back from 0 of 3 must give 2, while a plain (0 - 1) % 3 is -1
  // in C++. With a count of 0 there is no page and a modulo would divide by zero, so both steps
  // give 0.
  const Row rows[] = {{0, 3, 1, 2}, {1, 3, 2, 0}, {2, 3, 0, 1}, {0, 1, 0, 0}, {0, 0, 0, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(GamePresetsList::Next(r.index, r.count), r.next) << r.index << "/" << r.count;
    EXPECT_EQ(GamePresetsList::Previous(r.index, r.count), r.previous) << r.index << "/" << r.count;
  }
}

TEST_F(Presets, BadValuesTakeSaneOnesAndBadFilesAreLeftOutWithALine) {
  UseOwnData();
  // Only the first of the three names can be read. The other two still take up their positions as
  // null, so the count stays 3 and the indices of later presets do not shift.
  Write("Presets/GamePresetsList", R"({"presets": ["Good", "Broken", "Missing"]})");
  // Nearly every value here is out of range, yet the preset loads with each one replaced: 40 by 2
  // bricks become 5 by 5, 7 lines become 5, and the unknown price type becomes coins. The booster
  // list mixes usable and unusable names.
  Write("Presets/Good", R"({"template": "Boards/TestBoard", "bricksCount": {"x": 40, "y": 2},
      "lastChance": {"LastChanceType": 9, "MaxNumber": 0, "LinesCount": 7},
      "price": {"type": 5, "value": 10},
      "boosters": [{"booster": "Bomb", "startCount": -3}, {"booster": "Nothing", "startCount": 1},
                   {"booster": "Odd", "startCount": 1}, {"booster": "Bomb", "startCount": 2}]})");
  Write("Presets/Broken", "{\"template\": ");
  // Bad numbers are corrected one by one: the price of -5 becomes 0 and a pack size of 0 becomes
  // 1. The pack of 0 units is dropped instead, and the pack of 5 stays.
  Write("Boosters/Bomb", R"({"type": "Explosion", "icon": "no_such_icon", "price": {"value": -5}, "countToBuy": 0,
      "packs": [{"count": 0, "price": 10}, {"count": 5, "price": 40}]})");
  // An unknown type makes the whole asset unusable, unlike the unknown icon of Bomb, which costs
  // it only the picture.
  Write("Boosters/Odd", R"({"type": "Teleport", "icon": "bomb"})");

  // The capture has to surround Load, since the lines are written while the files are read.
  eng::Debug::BeginCapture();
  const GamePresetsList list = GamePresetsList::Load();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.At(1), nullptr);
  EXPECT_EQ(list.At(2), nullptr);
  EXPECT_TRUE(eng::Debug::CapturedContains("[GamePreset] No readable game preset \"Broken\""));
  EXPECT_TRUE(eng::Debug::CapturedContains("[GamePreset] No readable game preset \"Missing\""));
  EXPECT_TRUE(eng::Debug::CapturedContains("[BoosterPreset] Odd: unknown booster type \"Teleport\""));
  EXPECT_TRUE(eng::Debug::CapturedContains("[BoosterPreset] Bomb: unknown icon \"no_such_icon\""));
  eng::Debug::EndCapture();

  const GamePreset* good = list.At(0);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->bricksCount, (Vector2Int{5, 5}));
  EXPECT_EQ(good->lastChance.LastChanceType, LastChanceType::Numbers);
  EXPECT_EQ(good->lastChance.MaxNumber, 4);
  EXPECT_EQ(good->lastChance.LinesCount, 5);  // no more lines than the board has
  EXPECT_EQ(good->price.type, PriceType::Coins);
  EXPECT_EQ(good->canBuyBoosters, true);
  // the two unusable boosters are left out, the one asset is shared by its two configs
  ASSERT_EQ(good->BoosterConfigs().size(), 2u);
  // Of the four configs in the file the first and the last remain, in their order. The start count
  // of -3 is raised to 0 and the 2 is kept.
  EXPECT_EQ(good->BoosterConfigs()[0].startCount, 0);
  EXPECT_EQ(good->BoosterConfigs()[1].startCount, 2);
  const auto& bomb = good->BoosterConfigs()[0].booster;
  EXPECT_EQ(bomb, good->BoosterConfigs()[1].booster);
  EXPECT_FALSE(bomb->Icon);
  EXPECT_EQ(bomb->Price.value, 0);
  EXPECT_EQ(bomb->CountToBuy, 1);
  ASSERT_EQ(bomb->packs.size(), 1u);
  EXPECT_EQ(bomb->packs[0].count, 5);

  // no list at all: no presets, and a line
  eng::Debug::BeginCapture();
  EXPECT_EQ(GamePresetsList::Load("Presets/Nowhere").Count(), 0);
  EXPECT_TRUE(eng::Debug::CapturedContains("[GamePreset] No readable list of game presets"));
  eng::Debug::EndCapture();
}

TEST_F(Presets, TheGameStockOfABoosterBelongsToItsGame) {
  BoostersController& controller = BoostersController::Instance();
  auto bomb = TestBooster("Booster_Explosion", BoosterType::Explosion, 5);
  // The bomb starts each game with 2 units, and a purchase adds its pack of 5. The different
  // numbers tell the two apart below.
  controller.SetBoostersConfig({{bomb, 2}});
  UserProgress& progress = UserProgress::Current();

  // The stock is kept under the game's id followed by the booster's name, so the current game has
  // to be set before the controller is asked about it.
  progress.SetCurrentGameId("Merged_Classic");
  progress.OnItemPurchased("Merged_ClassicBooster_Explosion");  // left from an earlier game
  progress.OnItemPurchased("Merged_ClassicBooster_Explosion");
  progress.OnItemPurchased("Merged_ClassicBooster_Explosion");
  int updates = 0;
  const EventToken token = controller.BoosterUpdated.Subscribe([&](const BoostersController::PresetPtr& p) {
    updates += p == bomb;
  });
  // The leftover count is 3 and the start count 2. SetBoosters replaces the one with the other, as
  // adding would give 5, and announces the booster once.
  controller.SetBoosters();
  EXPECT_EQ(controller.GetBoosterPurchaseCount(*bomb), 2);
  EXPECT_EQ(updates, 1);

  // another game with the same asset keeps a stock of its own
  progress.SetCurrentGameId("Merged_Journey");
  // SetBoosters has not run for this game, so its stock is still empty. The purchase then brings
  // it from 0 to 5, and the first game keeps its 2.
  EXPECT_FALSE(controller.IsBoosterPurchased(*bomb));
  controller.OnBoosterPurchased(bomb);
  EXPECT_EQ(controller.GetBoosterPurchaseCount(*bomb), 5);
  EXPECT_EQ(progress.GetItemsPurchasedCount("Merged_ClassicBooster_Explosion"), 2);

  // an applied booster takes one unit and clears its part payment; a refused one takes none
  controller.CurrentBooster = bomb;
  progress.SetItemPurchaseProgress("Merged_JourneyBooster_Explosion", 30);
  // The call acts on CurrentBooster and leaves it set after a refusal, which is why the next call
  // works without choosing the booster again.
  controller.OnBoosterProceeded(false);
  EXPECT_EQ(controller.GetBoosterPurchaseCount(*bomb), 5);
  controller.OnBoosterProceeded(true);
  EXPECT_EQ(controller.GetBoosterPurchaseCount(*bomb), 4);
  EXPECT_EQ(progress.GetItemPurchaseProgress("Merged_JourneyBooster_Explosion"), 0);
  // The handler refers to a local variable of this test, and the controller is a shared instance,
  // so the subscription must end here.
  controller.BoosterUpdated.Unsubscribe(token);
}

// ClearNumber and RemoveFigure share the third stock and its page.
TEST_F(Presets, EachKindNamesItsPlayerStockAndStorePage) {
  UserProgress& progress = UserProgress::Current();
  // Three different stocks, so a kind that reads the wrong one shows up as a wrong number.
  progress.SetBooster_1(7);
  progress.SetBooster_2(8);
  progress.SetBooster_3(9);
  struct Row {
    BoosterType type;
    int stock;
    int page;
  };
  // A page of 0 means that the kind has no store page. Its stock reads 0 as well, just like a
  // stock that is used up, so HasPlayerStock is what tells the two apart.
  const Row rows[] = {{BoosterType::Explosion, 7, 21},   {BoosterType::ClearBrick, 8, 22},
                      {BoosterType::ClearNumber, 9, 23}, {BoosterType::Undo, 0, 0},
                      {BoosterType::RemoveFigure, 9, 23}, {BoosterType::ClearHorizontalLine, 0, 0},
                      {BoosterType::ClearVerticalLine, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.type));
    EXPECT_EQ(BoostersController::PlayerStock(r.type), r.stock);
    EXPECT_EQ(BoostersController::StorePage(r.type), r.page);
    // Having a stock and having a page go together: a kind with one and not the other would leave
    // its button with nothing to count or nowhere to send the player.
    EXPECT_EQ(BoostersController::HasPlayerStock(r.type), r.page != 0);
  }
}

}  // namespace
